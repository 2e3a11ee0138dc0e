// The 2D geometry test the commands that read an element's curves share: whether the element
// answers the 2D geometry interface (IVexGeometry2d).
#pragma once

#include "com/unknown.h"

// 1 when element answers IVexGeometry2d with an interface, otherwise 0 (also for null). The
// interface is released before the answer; nothing is reported.
int IsGeometry2d(IUnknown* element);
