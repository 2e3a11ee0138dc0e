// The preview module's own state: its instance. The counts of live preview objects and
// server locks that decide whether it may be unloaded are the class factory's
// (core/uclsfact.h).
#pragma once

#include "win/types.h"

HINSTANCE GlanceInstance();
