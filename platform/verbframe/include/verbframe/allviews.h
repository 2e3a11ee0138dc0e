// Every view of every open document redraws whole: after a change whose extent the caller
// does not know (a style that many elements follow).
#pragma once

#include "com/unknown.h"

HRESULT UpdateAllViews();
