// The class library: run-time classes, strings, command targets with message, dispatch and
// interface maps.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/cstring.h"
#include "afx/dispmap.h"
#include "afx/intfmap.h"
#include "afx/msgmap.h"
#include "afx/object.h"
#include "afx/point.h"
#include "afx/rect.h"
#include "afx/runtimeclass.h"
