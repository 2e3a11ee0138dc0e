// The style box of the leader and balloon ribbons: fills a combo box with the document's
// dimension styles (the active one shown), makes the chosen one the active style, and makes
// a new dimension style from a name typed into the box, with the active style's values. A
// typed name must be one a dimension style may take; a name breaking the rules is told to
// the user and nothing is made.
#pragma once

#include "afx/wnd.h"
#include "drawcore/style_interfaces.h"

class AnnotateStyleCombo {
 public:
  static HRESULT GetLibrarian(IUnknown* document, IVexStyleLibrarian** librarian);
  // A null combo box: S_OK, nothing done.
  static HRESULT FillStyleCombo(IUnknown* document, REFCLSID styleClass, CWnd* combo);
  static HRESULT ApplyStyleChoice(IUnknown* document, REFCLSID styleClass, CWnd* combo);
  // 0: empty text, nothing made; 1: the text is a listed name, nothing made; S_FALSE: a
  // name no style may take (the user was told); otherwise the result of making the style,
  // which then is listed and shown.
  static HRESULT AddStyleFromText(IUnknown* document, REFCLSID styleClass, CWnd* combo, HINSTANCE resources);
  static LPARAM GetSelectedItemData(CWnd* combo);
};
