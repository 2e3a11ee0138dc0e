// The general page of the text property sheet: layer, origin, size and size modes, angle,
// justification, alignment, flow orientation, unit kind and margins of the text boxes.
// Choosing the unit kind converts the shown lengths by the active sheet's scale without
// marking them changed; the text box alignment is offered on the axis the flow puts it on.
#pragma once

#include "propspt/kallaycb.h"
#include "txtpage.h"

class CTxtInfo : public CTxtPage {
  DECLARE_DYNAMIC(CTxtInfo)

 public:
  CTxtInfo();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnLayerChosen();
  void OnWidthMode();
  void OnHeightMode();
  void OnComboChosen(UINT id);
  void OnFlowChosen();
  void OnUnitKindChosen();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\scribe\\txtinfo";
  void FillCombos();
  void EnableSizeField(int fieldId, TextProp size, TextProp mode, int modeValue);
  void OfferBoxAlignment();
  void ExchangeAlignment(CDataExchange* dx);
  HRESULT ActiveSheetScale(double* scale) const;
  static TextProp PropertyOf(int id);

  KalLayerCombo m_layers;
  VexUnitEdit m_originX, m_originY, m_width, m_height, m_angle, m_top, m_bottom, m_left, m_right;
  KalComboBox m_widthMode, m_heightMode, m_horizontalJustification, m_verticalJustification, m_horizontalAlignment,
      m_verticalAlignment, m_flow, m_unitKind;
};
