// The based-on list of a style name page holds every name a new name may not take (the
// document's styles of the kind and the entry for none), so a name is taken when an entry
// equals it without regard to letter case.
#pragma once

#include "afx/wnd.h"

BOOL StyleNameListed(CWnd* combo, const wchar_t* name);
