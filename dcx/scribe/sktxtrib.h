// The text ribbons: the main text ribbon (the characters' size; style, font and the
// character buttons) and the box ribbon (the next box's height, width and angle). Each is
// a value ribbon built from its template with the value fields of that template.
#pragma once

#include "verbframe/vexribbon.h"

class KalTxtRibbon : public VexRibbon {
  DECLARE_DYNAMIC(KalTxtRibbon)

 public:
  KalTxtRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources);

  // Adds the value fields of the template the ribbon was built from (E_FAIL when the
  // template is missing one) and lists the font manager's fonts in the font box.
  HRESULT AddTemplateFields();

 protected:
  // The picks of the style and font boxes go to the command as well as its buttons.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  static constexpr char kSource[] = "dcx\\scribe\\sktxtrib";
  HRESULT FillFontList();
  CCmdTarget* m_pCommand;
};
