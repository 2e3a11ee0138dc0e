// The text box defaults a new text box takes and the text commands write back: border,
// shadow, fill, justifications, alignment, margins and flow orientation. Stateless: every
// call reads or writes the registry (set "TextBox", prefkeeper/preferences.h). A getter
// answers the default when nothing is stored, E_POINTER for a null out pointer.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "win/types.h"

class KalPrefsTextBox {
 public:
  HRESULT GetHorizontalJustification(int* value) const;  // 0..5, default 0
  HRESULT SetHorizontalJustification(int value);
  HRESULT GetVerticalJustification(int* value) const;  // 0..9, default 1
  HRESULT SetVerticalJustification(int value);
  HRESULT GetTextBoxAlignment(int* value) const;  // 0..3, default 0
  HRESULT SetTextBoxAlignment(int value);
  HRESULT GetFlowOri(int* value) const;  // 0 across, 1 down; default 0
  HRESULT SetFlowOri(int value);
  HRESULT GetBorder(int* on) const;  // default 0; setters store any nonzero value as 1
  HRESULT SetBorder(int on);
  HRESULT GetShadow(int* on) const;  // default 0
  HRESULT SetShadow(int on);
  HRESULT GetFill(int* on) const;  // default 0
  HRESULT SetFill(int on);
  HRESULT GetParagraphSeparators(int* on) const;  // default 0
  HRESULT SetParagraphSeparators(int on);
  HRESULT GetBorderType(int* type) const;  // 1..24, default 1
  HRESULT SetBorderType(int type);
  HRESULT GetBorderColor(COLORREF* color) const;  // default black
  HRESULT SetBorderColor(COLORREF color);
  HRESULT GetFillColor(COLORREF* color) const;  // default white
  HRESULT SetFillColor(COLORREF color);
  // Lengths in metres, not negative; default 0.
  HRESULT GetLeftMargin(double* margin) const;
  HRESULT SetLeftMargin(double margin);
  HRESULT GetRightMargin(double* margin) const;
  HRESULT SetRightMargin(double margin);
  HRESULT GetTopMargin(double* margin) const;
  HRESULT SetTopMargin(double margin);
  HRESULT GetBottomMargin(double* margin) const;
  HRESULT SetBottomMargin(double margin);
  HRESULT GetShadowOffset(double* offset) const;
  HRESULT SetShadowOffset(double offset);
  HRESULT GetBorderLineWidth(double* width) const;
  HRESULT SetBorderLineWidth(double width);
  // The linear style name of the border, default "Solid"; *name is allocated with
  // SysAllocString for the caller (E_OUTOFMEMORY when it can not be).
  HRESULT GetBorderLineStyle(BSTR* name) const;
  HRESULT SetBorderLineStyle(LPCOLESTR name);

  // Inside an open undo group of the document, the defaults as they stand are recorded, so
  // that undoing the group's step puts them back; outside one, nothing is recorded.
  // E_INVALIDARG for an object that is no document.
  static HRESULT RecordForUndo(IUnknown* document);
};
