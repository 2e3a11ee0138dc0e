// The module's resource library made current while a sheet is built and shown: the scope
// every style editor shares.
#pragma once

#include "styleedit/styleresscope.h"

using CDimResourceScope = StyleResourceScope;
