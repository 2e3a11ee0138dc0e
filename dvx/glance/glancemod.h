// The preview module's own state: its instance and the counts of live preview objects and
// server locks that decide whether it may be unloaded.
#pragma once

#include "win/types.h"

HINSTANCE GlanceInstance();
void GlanceObjectCreated();
void GlanceObjectDestroyed();
void GlanceLockServer(BOOL lock);
