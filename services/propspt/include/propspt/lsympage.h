// The linear symbology page: the named linear style, dash style, colour and width of every
// selected element at once. A value is shown only when all elements agree on it; each change
// is applied to every element the moment it is made (the sheet's preview follows), and Cancel
// writes every element's original symbology back.
//
// Its measuring of combo box entries serves the text ribbons and the dialogs with name lists
// too: an entry's width in the stock variable-pitch font, and a drop-down list widened to show
// the widest entry.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "afx/combobox.h"
#include "control/vexcolorcombobox.h"
#include "control/vexstylecombobox.h"
#include "control/vexunitcombobox.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "propspt/kalcmdpagesheet.h"
#include "propspt/kalprpg.h"
#include "propspt/selrecords.h"

// In the environments that draw cutting planes and background sheets the dash list lacks its
// entries 6 to 8 (removed from the last). A failure to ask the environment is returned.
HRESULT KalTrimDashListForEnvironment(VexStyleComboBox& dash);

class CKalLinearSymbPage : public CKalPropertyPage, public KalCommandPageTarget {
  DECLARE_DYNCREATE(CKalLinearSymbPage)

 public:
  CKalLinearSymbPage();
  ~CKalLinearSymbPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // Width in pixels of text drawn in the window's display context with ANSI_VAR_FONT.
  static int GetTextWidth(CWnd* window, const char* text);
  // Widens the combo's drop-down list to textWidth plus a margin when it is narrower.
  static void FitDropDownWidth(CWnd* combo, int textWidth);

 protected:
  void OnDashSelChange();
  void OnColourSelChange();
  void OnStyleSelChange();
  LRESULT OnWidthChanged(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "services/propspt/lsympage";
  // One selected element with a line symbology, as it was when the page opened.
  struct Record : KalSelectionRecord<IVexLinearSymbology> {
    ~Record();
    HRESULT Read();
    COLORREF Composed(COLORREF color) const;

    BSTR dashName = nullptr;
    COLORREF color = static_cast<COLORREF>(-1);
    DWORD highByte = 0;
    double width = -1.0;
    LONG widthKind = -1;
    BSTR styleName = nullptr;
  };

  HRESULT FillStyleList();
  HRESULT ReadRecords();
  HRESULT TrimDashListForEnvironment();
  void ShowMerged();
  void OpenAndCloseDropDowns();
  template <class Set>
  void ApplyToAll(Set set);

  VexStyleComboBox m_wndDash;
  VexColorComboBox m_wndColour;
  VexUnitComboBox m_wndWidth;
  CComboBox m_wndStyle;
  std::vector<std::unique_ptr<Record>> m_records;
  bool m_bChanged = false;
};
