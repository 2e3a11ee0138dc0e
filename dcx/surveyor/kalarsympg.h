// The fill properties page: fill colour, pattern colour, pattern name and the three hatch
// values of every selected fill at once. A control shows a value only when every fill has the
// same one; each change goes to every fill the moment it is made (the sheet's preview follows),
// and Cancel after a change writes back what the fills had when the page opened. The pattern
// controls are off unless all fills share a pattern type other than none; the crossing angle
// is off for named patterns.
#pragma once

#include <memory>
#include <vector>

#include "control/vexcolorcombobox.h"
#include "control/vexunitcombobox.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "propspt/kalcmdpagesheet.h"
#include "propspt/kalprpg.h"
#include "propspt/selrecords.h"

class CKalAreaSymbPage : public CKalPropertyPage, public KalCommandPageTarget {
  DECLARE_DYNCREATE(CKalAreaSymbPage)

 public:
  CKalAreaSymbPage();
  ~CKalAreaSymbPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

 protected:
  void OnFillColourChosen();
  void OnPatternColourChosen();
  LRESULT OnValueChanged(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx/surveyor/kalarsympg";
  // One selected fill, its values as they were when the page opened.
  struct Record : KalSelectionRecord<IVexAreaSymbology> {
    ~Record();
    HRESULT Read();

    COLORREF fillColour = static_cast<COLORREF>(-2);
    DWORD fillValue = 0;
    COLORREF patternColour = static_cast<COLORREF>(-2);
    DWORD patternValue = 0;
    double valueA = 0.0;
    LONG valueAKind = 0;
    double valueB = 0.0;
    double valueC = 0.0;
    BSTR patternName = nullptr;
    LONG patternType = 0;
  };

  HRESULT ReadRecords();
  void EnableAndShow();
  void OpenAndCloseDropDowns();
  // Writes one value to every fill, announcing each change; the first failing announcement
  // ends the walk (earlier fills keep the value) and leaves the changed flag as it was.
  template <class Write>
  HRESULT ApplyToAll(Write write);
  void RefreshPreview();

  VexColorComboBox m_wndFill;
  VexColorComboBox m_wndPattern;
  VexUnitComboBox m_wndValueA;
  VexUnitComboBox m_wndValueB;
  VexUnitComboBox m_wndValueC;
  int m_noFillIndex = -1;
  std::vector<std::unique_ptr<Record>> m_records;
  bool m_bChanged = false;
};
