// Everything of the object model and automation subset.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "com/runtime.h"
#include "com/safearray.h"
#include "com/unknown.h"
#include "com/variant.h"
