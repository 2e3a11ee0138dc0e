// The properties page of the line style sheet, in every mode: the dash style, width and
// colour of the working style, each written into it the moment the user changes it, with a
// description of the style as it stands.
#pragma once

#include "control/vexcolorcombobox.h"
#include "control/vexstylecombobox.h"
#include "control/vexunitcombobox.h"
#include "drawcore/style_interfaces.h"
#include "propspt/kalprpg.h"
#include "strokestyleids.h"

class LineStyleNameDlg;

class LineStylePropertiesDlg : public CKalPropertyPage {
 public:
  LineStylePropertiesDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  LineSheetMode m_mode = LineSheetMode::New;
  IUnknown* m_pSourceStyle = nullptr;          // the sheet's, not owned
  LineStyleNameDlg* m_pNamePage = nullptr;     // not owned
  IUnknown* m_pDocument = nullptr;             // not owned
  IVexLinearStyle* m_pWorkingStyle = nullptr;  // the sheet's, not owned
  // The dash name the user chose, when the dash combo has an entry other than the first
  // selected; empty otherwise.
  std::wstring ChosenDashName() const;

 protected:
  void OnColourChosen();
  void OnDashChosen();
  LRESULT OnWidthEntered(WPARAM id, LPARAM);
  void OnWidthLeft();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\strokestyle\\linestyleprop";
  HRESULT ShowStyleName();
  HRESULT ShowValues();
  void ShowDescription();
  void TakeWidth();

  VexColorComboBox m_colour;
  VexUnitComboBox m_width;
  VexStyleComboBox m_dash;
};
