// The text ribbons: the main text ribbon (style, font and size of the characters and the
// character buttons) and the box ribbon (the next box's height, width and angle). Each is
// a value ribbon built from its template with the value fields of that template. The main
// ribbon's size field shows sizes in paper units, its style box the document's text styles.
#pragma once

#include <string>

#include "control/vexunitcombobox.h"
#include "drawcore/style_interfaces.h"
#include "verbframe/vexribbon.h"

class KalTxtRibbon : public VexRibbon {
  DECLARE_DYNAMIC(KalTxtRibbon)

 public:
  KalTxtRibbon(IUnknown* document, CCmdTarget* owner, UINT dialogId, HINSTANCE resources, CWnd* hostBar,
               int ownerKind);

  // Adds the value fields of the template the ribbon was built from (E_FAIL when the
  // template is missing one), lists the font manager's fonts in the font box and sets the
  // size field to paper units.
  HRESULT AddTemplateFields();
  // Lists the document's text style names in the style box, its drop-down as wide as the
  // widest, and shows the active text style's name (its nearest named parent's when it has
  // none of its own).
  HRESULT FillStyleCombo();

 protected:
  // The picks of the style and font boxes go to the command as well as its buttons.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  static constexpr char kSource[] = "dcx\\scribe\\sktxtrib";
  HRESULT FillFontList();
  HRESULT UsePaperUnits();
  HRESULT ActiveStyleName(IVexStyleLibrarian* librarian, std::wstring& name);

  CWnd* m_fontCombo = nullptr;
  CCmdTarget* m_owner;
  int m_ownerKind;
  BOOL m_sleeping = FALSE;
  VexUnitComboBox m_sizeCombo;
  IUnknown* m_document;  // not counted: the owner holds it
};
