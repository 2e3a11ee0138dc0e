// "EditTextStyle": the style manager's editor of text styles (IStyleEditor). It keeps
// nothing between calls: new, modified and overriding styles are edited on the text style
// sheet; the others work on the document's text style tables, its style librarian and the
// selected elements. The document's active text style is never deleted.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "styleedit/styleeditorpart.h"
#include "verbframe/vexmsgtarget.h"

class EditTextStyle : public KalCommand<EditTextStyle, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(EditTextStyle, VexMsgTarget, "dcx\\letterstyle\\edittextstyle")

 public:
  HRESULT GetStyleType(wchar_t* name, unsigned* length, GUID* type);
  HRESULT EnumStyles(IUnknown** enumerator, IUnknown* document);
  HRESULT GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);
  HRESULT NewStyle(IUnknown* base, IUnknown** style, IUnknown* document);
  HRESULT ModifyStyle(IUnknown* style, IUnknown* document);
  HRESULT DeleteStyle(IUnknown* style, IUnknown* document);
  HRESULT OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document);
  HRESULT ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document);
  HRESULT DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);

 protected:
  DECLARE_INTERFACE_MAP()

  DECLARE_STYLE_EDITOR_PART()
};
