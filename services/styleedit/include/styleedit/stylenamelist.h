// The based-on list of a style name page holds every name a new name may not take (the
// document's styles of the kind and the entry for none), so a name is taken when an entry
// equals it without regard to letter case. The sheets of the style kinds fill it, select in it
// and check a typed name against it alike.
#pragma once

#include "afx/wnd.h"
#include "drawcore/guid.h"

BOOL StyleNameListed(CWnd* combo, const wchar_t* name);

// Adds the names of the document's styles of a type, each once (an override bears the name
// of the style it overrides), in the order they came, leaving out the sheet's working style
// and the style edited (own; null: none).
HRESULT StyleNameListFill(CWnd* combo, IUnknown* document, REFGUID type, const wchar_t* working, const wchar_t* own);
// Selects the entry of that name, or the first entry (none) when the name is empty or not
// listed there.
void StyleNameListSelect(CWnd* combo, const wchar_t* name);

// The sheet's check of a typed name: the rules every style name follows (a message of the
// resources tells the user which it breaks), then a name the based-on list holds is taken
// (message takenId, caption captionId, icon takenIcon). The messages are owned by owner
// (null: none).
BOOL StyleNameAccepted(HWND owner, HINSTANCE resources, CWnd* basedOnList, const wchar_t* name, UINT takenId,
                       UINT captionId, UINT takenIcon);
// The name edit of a refused name: its text selected, scrolled into view, and focused.
void StyleSheetFocusName(CWnd* edit);
