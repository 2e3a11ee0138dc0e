// The ribbon bar of the dimension commands, built from one of three templates: the main
// ribbon (6072), the upper and lower tolerance ribbon (6098) and the tolerance class ribbon
// (6099). The ribbon fills the style list and the precision list itself; every other
// control reaches the owning command as an ordinary command of its message map, except the
// command 0x800F, which the ribbon passes on as kDimRibbonCommand with its template id.
#pragma once

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "drawcore/style_interfaces.h"
#include "verbframe/vexsleepribbon.h"

class VexMsgTarget;

class KalDimRibbon : public VexSleepRibbon {
  DECLARE_DYNCREATE(KalDimRibbon)

 public:
  KalDimRibbon();
  KalDimRibbon(IUnknown* document, VexMsgTarget* command, UINT dialogId, HINSTANCE resources);

  // The names of the document's dimension styles in the style box, the active one in its
  // edit field. A failing librarian call ends it; what was listed stays.
  HRESULT FillStyleCombo();
  // The name a style goes by: its own, or its nearest named parent's when it has none (the
  // active style the ribbon changed is unnamed).
  static HRESULT ShownStyleName(IVexStyleLibrarian* librarian, LONG key, wchar_t* name, LONG capacity);
  // The precision list for a dimension of sub-kind kind (1 to 7), the style's units mode
  // and format (its angle format for angles, else its primary units). Sub-kind 0 keeps the
  // entries and selects none.
  HRESULT FillPrecisionCombo(short kind, int unitsMode, int format, HINSTANCE resources);
  // Empties combo and adds the angular list, or the linear list of the units mode (0 both
  // fractions and decimals, 1 decimals, 2 fractions, any other none). *lastIndex: the
  // index of the last entry (0 when none).
  static HRESULT AddPrecisionEntries(CWnd* combo, HINSTANCE resources, BOOL angular, int unitsMode, int* lastIndex);
  // The text with its first "." or "," made the C locale's decimal point.
  static GUserText LocalizeDecimalSeparator(GUserText text);

  // The three ribbons of a dimension command, from the command's resources: the main one
  // (the command's value ribbon), the tolerance and the tolerance class ribbon. False when
  // the main ribbon could not be built.
  static bool CreateSet(IUnknown* document, VexMsgTarget* command, afx::TargetRef<KalDimRibbon>& main,
                        afx::TargetRef<KalDimRibbon>& tolerance, afx::TargetRef<KalDimRibbon>& toleranceClass);
  // The name typed into the style box when it names none of the listed styles (else empty).
  static GUserText UnlistedStyleName(CWnd* combo);

 protected:
  // Every notification of a control that is no value field reaches the command.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr char kSource[] = "dcx\\gauging\\kaldimrib";

  IUnknown* m_document = nullptr;   // not counted: the command holds it
  VexMsgTarget* m_command = nullptr;
  UINT m_dialogId = 0;
};
