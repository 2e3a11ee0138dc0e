// Everything of the operating-system layer: types and constants, calls, and the session host.
#pragma once

#include "win/types.h"
#include "win/api.h"
#include "win/host.h"
