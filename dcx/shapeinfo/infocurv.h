// The information page of one B-spline curve: its order, its nodes (every third pole), the
// position and class of the node picked in the list, its length, the area a closed curve
// encloses, and its layer. Only the layer can be changed: OK writes it when the user chose
// another layer from the list; Cancel writes nothing.
#pragma once

#include <memory>
#include <string>

#include "afx/listbox.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "propspt/kalinfopg.h"

class VexUnitEdit;

class CKalCurveInfoPage : public CKalElementInfoPage {
 public:
  CKalCurveInfoPage();
  ~CKalCurveInfoPage() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnNodeSelChange();
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx/shapeinfo/infocurv";

  void LookUpControls();
  void FindCurve();
  void ReadCurve(BOOL apply, BOOL keep);
  void Read(BOOL keep);
  HRESULT ReadGeometry();
  void ShowArea(BOOL closed);
  void Apply();
  void ExchangeValues(BOOL toControls) override;
  void ShowNodeClass();
  void FillLayerCombo();
  void FillNodeList();
  HRESULT NodeClassText(int node, int* textId);
  void FreeGeometryCopy();
  void ShowWindowOf(int id, BOOL shown);

  CListBox m_nodes;
  std::unique_ptr<VexUnitEdit> m_nodeX, m_nodeY, m_value, m_area;
  bool m_bOpen = false;
  double m_nodeXValue = 0.0, m_nodeYValue = 0.0;
  double m_curveValue = 0.0;
  double m_areaValue = 0.0;
  LONG m_nOrder = 0;
  int m_nPickedNode = -1;
  bool m_bRefillList = false;
  int m_nNodeClassText = -1;  // a string id; kThreeSpaces or kLeaveAsIs
  G2dBspline* m_pGeometry = nullptr;  // owned, held only while the curve is read
  com::Ref<IVexBsplineCurveGeometry> m_pCurve;
};
