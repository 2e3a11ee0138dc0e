// The information page of the symbol property sheet: the symbol document's file name (shown
// only), the symbol's layer (a list of the active sheet's layers; disabled without one), its
// origin and its placement value. The page reads the symbol when it is first shown, keeps a
// bit per changed control and writes only what changed when the sheet applies.
#pragma once

#include <memory>

#include "basekit/usertext.h"
#include "control/vexunitedit.h"
#include "symbchgpage.h"

class EditSymbolProperties_Info : public EditSymbolProperties_ChangesPage {
 public:
  EditSymbolProperties_Info();

  BOOL OnInitDialog() override;

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbinfo";
  enum Changed : BYTE {
    kFileNameChanged = 0x01,
    kLayerChanged = 0x04,
    kOriginXChanged = 0x08,
    kOriginYChanged = 0x10,
    kValueChanged = 0x40,
  };
  HRESULT ReadSymbol();
  HRESULT ListLayers();
  void ShowValues();
  void TakeBaseline();
  double ShownNumber(int id) const;
  GUserText ControlText(int id) const;
  bool IsChangeNotice(int id, UINT code) const override;
  void MarkControl(int id) override;
  HRESULT Apply() override;

  GUserText m_strFileName;
  GUserText m_strLayer;
  double m_dOrigin[3] = {};
  double m_dValue = 0.0;
  double m_dBaselineX = 0.0;
  double m_dBaselineY = 0.0;
  double m_dBaselineValue = 0.0;
  std::unique_ptr<VexUnitEdit> m_originX;
  std::unique_ptr<VexUnitEdit> m_originY;
};
