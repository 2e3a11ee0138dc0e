// The balloon page of the balloon property sheet: the shape (the picker under button 1647),
// the number of sides of a polygon (1649, enabled for the polygon only, 3 to 18), the height
// (1657) and the text (1650) of the selected balloons. It shows the first balloon's values,
// the text empty when the balloons' texts differ, and writes only what the user changed, to
// every selected balloon.
#pragma once

#include "afx/cstring.h"
#include "control/vexunitedit.h"
#include "annselpg.h"
#include "drawcore/document_interfaces.h"
#include "kalbtnvs.h"

class BalloonPg : public AnnotateSelectionPage {
 public:
  explicit BalloonPg(IVexSelectSet* selectSet);
  ~BalloonPg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnShapeButton();
  void OnShapePicked();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\callout\\BLNPG";
  HRESULT ReadElement(IUnknown* element, bool first) override;
  HRESULT ApplyTo(IUnknown* element) override;
  void RefuseTyped(int sides, const CString& text);

  int m_shape = 1;
  int m_sides = 0;
  double m_height = 0.0;
  CString m_text;
  CString m_heightShown;  // the height's text as shown: while it stays, the height is exact
  KalButtonValueSet m_picker;
  VexUnitEdit m_heightEdit;
  bool m_shapeChanged = false;
  bool m_sidesChanged = false;
  bool m_heightChanged = false;
  bool m_textChanged = false;
};
