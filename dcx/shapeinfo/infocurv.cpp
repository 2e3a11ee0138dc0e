/*
 * Fills the page for one B-spline curve and writes back its layer. OnInitDialog finds the curve in
 * the select set, reads it into members through Read and ReadGeometry, and ExchangeValues then
 * moves the members to the controls. Picking a node or entering a value goes through
 * ExchangeValues again, with m_bRefillList deciding whether the node list is rebuilt. The geometry
 * record is held only during a read, while m_pCurve stays for the page's life; without a curve the
 * handlers do nothing.
 */
#include "infocurv.h"

#include <string>

#include "afx/dataexchange.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "control/vexunitedit.h"
#include "drawcore/element_kind_interfaces.h"
#include "geomspt/kalbspcrv.h"
#include "numerics/numerics.h"
#include "planar/bsplines.h"
#include "planar/memory.h"
#include "planar/regions.h"
#include "propspt/kalprpsht.h"
#include "shapeinfoids.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/messages.h"
#include "verbframe/vexselectsetwalk.h"

namespace {

// Both markers are negative, so they cannot be mistaken for the string ids that share
// m_nNodeClassText.
constexpr int kCurveThreeSpaces = -2;
constexpr int kCurveLeaveAsIs = -1;
constexpr unsigned char kCurveKindBspline = 127;
constexpr double kCurveNodeAngle = 0.5;

}  // namespace

BEGIN_MESSAGE_MAP(CKalCurveInfoPage, CKalPropertyPage)
  ON_LBN_SELCHANGE(IDC_CURVE_NODES, OnNodeSelChange)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_CBN_SELCHANGE(IDC_CURVE_LAYER, OnLayerSelChange)
END_MESSAGE_MAP()

CKalCurveInfoPage::CKalCurveInfoPage() : CKalElementInfoPage(IDD_INFO_CURVE) { m_psp.dwFlags |= PSP_HASHELP; }

CKalCurveInfoPage::~CKalCurveInfoPage() {
  FreeGeometryCopy();
}

void CKalCurveInfoPage::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_CURVE_NODES, m_nodes);
}

BOOL CKalCurveInfoPage::OnInitDialog() {
  // The base call runs the data exchange that attaches m_nodes; FillNodeList, reached from
  // ExchangeValues below, returns early without that window.
  CPropertyPage::OnInitDialog();
  LookUpControls();
  // The layers are filled in before ExchangeValues asks the combo to show the curve's own layer.
  FillLayerCombo();
  FindCurve();
  ReadCurve(FALSE, FALSE);
  ExchangeValues(TRUE);
  UpdateData(FALSE);
  Invalidate();
  return TRUE;
}

void CKalCurveInfoPage::LookUpControls() {
  // Answers null when the template lacks the control or subclassing fails, which is why each use
  // of these edits tests the pointer first.
  auto edit = [this](int id, int unit) {
    auto control = std::make_unique<VexUnitEdit>(unit);
    if (!::GetDlgItem(m_hWnd, id) || !control->SubclassDlgItem(static_cast<UINT>(id), this)) return std::unique_ptr<VexUnitEdit>();
    control->SendMessage(EM_SETREADONLY, TRUE, 0);
    return control;
  };
  m_nodeX = edit(IDC_CURVE_NODE_X, UOM_TYPE_LENGTH);
  m_nodeY = edit(IDC_CURVE_NODE_Y, UOM_TYPE_LENGTH);
  m_value = edit(IDC_CURVE_LENGTH, UOM_TYPE_LENGTH);
  m_area = edit(IDC_CURVE_AREA, UOM_TYPE_AREA);
}

void CKalCurveInfoPage::FindCurve() {
  if (!m_pSelectSet) return;
  // Elements without the curve interface are passed over with S_OK. A curve found answers S_FALSE,
  // which is not a failure and so is not reported below.
  const HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    const HRESULT answered = element->QueryInterface(IID_IVexBsplineCurveGeometry, m_pCurve.put_void());
    if (answered == E_NOINTERFACE) return S_OK;
    return FAILED(answered) ? answered : S_FALSE;
  });
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
}

void CKalCurveInfoPage::ReadCurve(BOOL apply, BOOL keep) {
  if (!m_pCurve) return;
  if (apply) Apply();
  else Read(keep);
}

// With keep false the node list is marked for refilling and the layer is remembered as the
// original; with keep true the list and its picked entry stay. Either way a successful read blanks
// the node class text.
void CKalCurveInfoPage::Read(BOOL keep) {
  com::Ref<IVexBsplineCurveElement> element;
  HRESULT hr = m_pCurve->QueryInterface(IID_IVexBsplineCurveElement, element.put_void());
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kSource, __LINE__);
    return;
  }
  BSTR layer = nullptr;
  // A null layer becomes an empty string, since SysStringLen answers 0 for null.
  if (SUCCEEDED(element->GetLayer(&layer))) m_strLayer.assign(layer ? layer : L"", SysStringLen(layer));
  SysFreeString(layer);
  if (SUCCEEDED(ReadGeometry())) {
    m_nNodeClassText = kCurveThreeSpaces;
    if (!keep) {
      m_bRefillList = true;
      m_strOriginalLayer = m_strLayer;
    }
  }
  // Runs after a failed read too, because ReadGeometry can return early while still holding the
  // record.
  FreeGeometryCopy();
}

// Takes a fresh record into m_pGeometry, which the caller frees. Order, length and openness are
// set for every curve read through; the area is computed only for a closed one, and m_areaValue is
// left as it was for an open one.
HRESULT CKalCurveInfoPage::ReadGeometry() {
  FreeGeometryCopy();
  void* record = nullptr;
  HRESULT hr = m_pCurve->GetGeometry(&record);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  m_pGeometry = static_cast<G2dBspline*>(record);
  m_pCurve->GetLength(&m_curveValue);
  m_nOrder = m_pGeometry ? m_pGeometry->order : 0;
  int closed = 0, status = 0;
  G2dBsplineIsClosed(m_pGeometry, &closed, &status);
  if (status != 0) return E_FAIL;
  m_bOpen = !closed;
  ShowArea(closed);
  if (!closed) return S_OK;
  // The region is bounded by this single curve, handed over as a pointer with its kind code. The
  // area tolerance is a ten-thousandth of the length tolerance.
  G2dCurveRef curve{reinterpret_cast<tagGCurve2d*>(m_pGeometry), kCurveKindBspline};
  G2dRegionArea(&curve, 1, NumLengthTolerance() * 0.0001, &m_areaValue, &status);
  if (status != 0) return E_FAIL;
  if (m_area) m_area->SetValue(m_areaValue);
  return S_OK;
}

void CKalCurveInfoPage::ShowArea(BOOL closed) {
  ShowWindowOf(IDC_CURVE_AREA, closed);
  ShowWindowOf(IDC_CURVE_AREA_LABEL, closed);
}

void CKalCurveInfoPage::ShowWindowOf(int id, BOOL shown) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// The arrays go before the record that points to them. Clearing the pointer makes repeated calls
// harmless, as happens when Read and then the destructor both call this.
void CKalCurveInfoPage::FreeGeometryCopy() {
  if (!m_pGeometry) return;
  int status = 0;
  G2dBsplineFreeArrays(m_pGeometry, &status);
  G2dFree(m_pGeometry);
  m_pGeometry = nullptr;
}

// Only the layer is written, and only one the user chose; the name is passed whole however
// long it is.
void CKalCurveInfoPage::Apply() {
  if (!m_layers.Changed()) return;
  com::Ref<IVexBsplineCurveElement> element;
  if (FAILED(m_pCurve->QueryInterface(IID_IVexBsplineCurveElement, element.put_void()))) return;
  HRESULT hr = element->SetLayer(m_layers.Chosen().c_str());
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
}

// Towards the controls it shows the members, and it needs a curve; the other way it only collects
// the node position and the chosen layer into members and writes nothing to the element.
void CKalCurveInfoPage::ExchangeValues(BOOL toControls) {
  if (!toControls) {
    if (m_nodeX && m_nodeY) {
      m_nodeX->GetValue(&m_nodeXValue);
      m_nodeY->GetValue(&m_nodeYValue);
    }
    if (m_layers.Exists()) m_strLayer = m_layers.Chosen();
    return;
  }
  if (!m_pCurve) return;
  m_layers.Show(m_strLayer);
  if (m_nodeX && m_nodeY) {
    m_nodeX->SetValue(m_nodeXValue);
    m_nodeY->SetValue(m_nodeYValue);
  }
  if (m_value) m_value->SetValue(m_curveValue);
  if (m_area && !m_bOpen) m_area->SetValue(m_areaValue);
  ShowNodeClass();
  if (m_bOpen) {
    CString note;
    note.LoadString(IDS_CURVE_OPEN);
    SetDlgItemText(IDC_CURVE_OPEN_NOTE, note);
  }
  // Refilling only after a fresh read keeps the user's pick: OnNodeSelChange also ends here, and
  // resetting the list would drop the selection it is answering.
  if (m_bRefillList) {
    FillNodeList();
    SetDlgItemText(IDC_CURVE_ORDER, std::to_wstring(m_nOrder).c_str());
    m_bRefillList = false;
  }
}

void CKalCurveInfoPage::ShowNodeClass() {
  if (m_nNodeClassText == kCurveLeaveAsIs) return;
  if (m_nNodeClassText == kCurveThreeSpaces) {
    SetDlgItemText(IDC_CURVE_NODE_CLASS, L"   ");
    return;
  }
  CString text;
  text.LoadString(static_cast<UINT>(m_nNodeClassText));
  SetDlgItemText(IDC_CURVE_NODE_CLASS, text);
}

void CKalCurveInfoPage::FillNodeList() {
  if (!m_nodes.m_hWnd) return;
  m_nodes.ResetContent();
  LONG poles = 0;
  m_pCurve->GetPoleCount(&poles);
  long number = 0;
  // Nodes are every third pole, numbered from 0: 7 poles give poles 0, 3 and 6, listed as 0, 1 and
  // 2. The list index is therefore the node number.
  for (LONG pole = 0; pole < poles; pole += 3) m_nodes.AddString(std::to_wstring(number++).c_str());
}

void CKalCurveInfoPage::OnNodeSelChange() {
  if (!m_pCurve || !m_nodes.m_hWnd) return;
  m_nPickedNode = m_nodes.GetCurSel();
  // A list without a selection answers a negative index, which must not reach the pole arithmetic.
  if (m_nPickedNode < 0) return;
  int textId = 0;
  if (FAILED(NodeClassText(m_nPickedNode, &textId))) return;
  m_nNodeClassText = textId;
  // GetPole is given 3n + 1 where ClassifyNode is given 3n: node 2 is pole 7 here and 6 there.
  HRESULT hr = m_pCurve->GetPole(3 * m_nPickedNode + 1, &m_nodeXValue, &m_nodeYValue);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kSource, __LINE__);
    return;
  }
  ExchangeValues(TRUE);
}

// Writes textId only on success. A class that is neither symmetric nor corner is shown as smooth.
HRESULT CKalCurveInfoPage::NodeClassText(int node, int* textId) {
  KalBspCurveHelper helper;
  HRESULT hr = helper.SetCurve(m_pCurve.get());
  int nodeClass = KalNodeSmooth;
  if (SUCCEEDED(hr)) hr = helper.ClassifyNode(3 * node, &nodeClass, kCurveNodeAngle);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  *textId = nodeClass == KalNodeSymmetric ? IDS_NODE_SYMMETRIC : nodeClass == KalNodeCorner ? IDS_NODE_CORNER : IDS_NODE_SMOOTH;
  if (helper.HasGeometryCopy()) helper.FreeGeometryCopy();
  helper.Release();
  return S_OK;
}

LRESULT CKalCurveInfoPage::OnValueEntered(WPARAM, LPARAM) {
  if (!m_pCurve) return 0;
  // Recomputing comes first so that the reread picks up the recomputed curve; the preview is
  // refreshed last, after the controls.
  if (m_pCommand) m_pCommand->Calculate();
  ReadCurve(FALSE, TRUE);
  ExchangeValues(TRUE);
  if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CKalPropertiesSheet)))
    static_cast<CKalPropertiesSheet*>(parent)->RefreshPreview();
  return 0;
}

// Takes the Apply branch, where the second argument plays no part.
void CKalCurveInfoPage::OnOK() { ReadCurve(TRUE, TRUE); }

void CKalCurveInfoPage::FillLayerCombo() {
  m_layers.Fill(this, IDC_CURVE_LAYER, IDC_CURVE_SHEET_NAME, kSource, KalLayerCombo::KeepEmptyQuietWithoutSheet);
}
