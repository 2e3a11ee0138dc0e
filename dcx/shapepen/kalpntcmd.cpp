#include "kalpntcmd.h"

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/elements/class_ids.h"
#include "shapeids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_KAL_PLACE_COMMAND(KalPntCmd, CLSID_KalPntCmd, kPointProgId)

BEGIN_MESSAGE_MAP(KalPntCmd, KalPlace)
  ON_KAL_PLACE_POINTER()
  ON_KAL_PLACE_VALUES()
END_MESSAGE_MAP()

KalPntCmd::~KalPntCmd() = default;

void KalPntCmd::CmdInit() { KalPlace::CmdInit(); }

// ---- Engine protocol ------------------------------------------------------------------------

// Both ribbons and the prompt are made whatever the show flags say: no client drives the
// point command.
HRESULT KalPntCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kAnswered);
  if (FAILED(hr)) return hr;
  const UINT prompt = IDS_POINT_PROMPT;
  LoadPrompts(1, &prompt, &m_prompt);
  hr = BuildOwnRibbons(IDD_STANDARD_OPEN, IDD_POINT_RIBBON,
                       {{IDC_POINT_X, UOM_TYPE_LENGTH}, {IDC_POINT_Y, UOM_TYPE_LENGTH}});
  if (FAILED(hr)) return hr;
  InitState();
  return SetState();
}

// The ribbon shows the live value of each coordinate that is not locked.
HRESULT KalPntCmd::OnIdle(LONG count) {
  HRESULT hr = KalPlace::OnIdle(count);
  if (FAILED(hr)) return hr;
  if (!m_bDynamicsDrawn || !m_pValueRibbon) return 1;
  if (m_pTempElement) {
    if (!m_x.locked) m_pValueRibbon->SetDoubleValue(IDC_POINT_X, m_point.x, 0);
    if (!m_y.locked) m_pValueRibbon->SetDoubleValue(IDC_POINT_Y, m_point.y, 0);
  }
  m_pValueRibbon->SetCurrentFocus();
  m_bDynamicsDrawn = FALSE;
  return 1;
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalPntCmd::InitState() {
  KalPlace::InitState();
  m_x.value = m_y.value = 0.0;
  m_point = {0.0, 0.0};
  m_clicked = false;
  m_x.locked = m_y.locked = false;
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleLockValue(IDC_POINT_X, 0.0, 0, 1);
    m_pValueRibbon->SetDoubleLockValue(IDC_POINT_Y, m_y.value, m_y.locked, 0);
  }
  return S_OK;
}

HRESULT KalPntCmd::SetState() {
  UpdatePrompt();
  return S_OK;
}

HRESULT KalPntCmd::UpdatePrompt() { return SetPrompt(m_prompt); }

// A locked coordinate stays; the other follows the pointer. (Both are never locked for
// long: the second lock places the point at once.)
void KalPntCmd::TakePointer(const tagGPosition2d& model) {
  if (m_x.locked)
    m_point.y = model.y;
  else if (m_y.locked)
    m_point.x = model.x;
  else
    m_point = model;
}

HRESULT KalPntCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (m_x.locked && m_y.locked) return TakeTypedPoint();
  if ((m_x.locked || m_y.locked) && m_pTempElement) return EvaluateOnGuide();
  return SensingHelper()->Evaluate(m_pView, m_pDocument, &m_point, &m_holder, 0);
}

// With a coordinate locked the point is sensed on the guide line of that coordinate: the
// guide is fixed and the point kept on it for this one solve.
HRESULT KalPntCmd::EvaluateOnGuide() {
  HRESULT hr = MakeGuideLine();
  if (FAILED(hr)) return hr;
  G2dLine record{};
  tagGPosition2d a{m_x.value, 0.0}, b{m_x.value, 1.0};
  if (m_y.locked) a = {0.0, m_y.value}, b = {1.0, m_y.value};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  if (status) return E_FAIL;
  if (FAILED(hr = m_pGuideLine->SetCurve(&record))) return REPORT(hr);
  KalSMHelper* sensing = SensingHelper();
  ULONG fixedId = 0, onGuideId = 0;
  hr = sensing->AddTempConstraint(solvekit::kTempFixed, m_pGuideLine.get(), -1, &fixedId);
  if (SUCCEEDED(hr))
    hr = sensing->AddTempConstraint(solvekit::kTempPointOn, m_pTempElement, 0, m_pGuideLine.get(), -1, &onGuideId);
  tagGPosition2d unsnapped = m_point;
  (m_y.locked ? unsnapped.y : unsnapped.x) = m_y.locked ? m_y.value : m_x.value;
  if (FAILED(hr))
    REPORT(hr);
  else
    hr = sensing->Evaluate(m_pView, m_pDocument, &m_point, &m_holder, 0);
  if (onGuideId) sensing->DeleteTempConstraint(&onGuideId);
  if (fixedId) sensing->DeleteTempConstraint(&fixedId);
  if (SUCCEEDED(hr)) KeepOnlyWhatHoldsOnGuide(unsnapped);
  return hr;
}

// What was sensed off the guide cannot hold with the typed coordinate: made permanent it
// would pull the point off that coordinate and move the element it was sensed on. The
// point then stays where the pointer put it on the guide.
void KalPntCmd::KeepOnlyWhatHoldsOnGuide(const tagGPosition2d& unsnapped) {
  const auto& sensed = m_holder.Relationships();
  if (sensed.empty() || NumPoints2dEqual(sensed.front().position, m_point)) return;
  m_holder.Release();
  m_point = unsnapped;
}

// Both coordinates typed: the point goes exactly there and is tied to nothing sensed.
HRESULT KalPntCmd::TakeTypedPoint() {
  m_point = {m_x.value, m_y.value};
  m_holder.Release();
  return S_OK;
}

HRESULT KalPntCmd::MakeGuideLine() {
  if (m_pGuideLine) return S_OK;
  HRESULT hr = VexCoCreateInstance(CLSID_Line2d, nullptr, 1, IID_IVexLine2d, m_pGuideLine.put_void(), 1);
  if (FAILED(hr)) {
    m_pGuideLine.reset();
    return REPORT(hr);
  }
  return S_OK;
}

// Dynamics follow a locked coordinate. A click makes the element too, so that it can be
// committed: without it a plain click would have nothing to place.
int KalPntCmd::ReadyForDynamics() {
  if (HasInput()) return 1;
  if (m_pTempElement) ElementCleanup();
  return 0;
}

bool KalPntCmd::HasInput() const { return m_x.locked || m_y.locked || m_clicked; }

int KalPntCmd::ReadyForCommit() { return m_clicked || (m_x.locked && m_y.locked) ? 1 : 0; }

HRESULT KalPntCmd::BuildGeometry() {
  m_record = m_point;
  return S_OK;
}

HRESULT KalPntCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr)) return hr;
  if (FAILED(hr = CreateTempElement(PixCreatePoint, &m_record, IID_IVexPointGeometry, m_pPointGeometry))) return hr;
  // What was sensed so far ties the new point.
  m_holder.ReplaceTarget(m_pTempElement, 0);
  return SensingHelper()->SetTarget(m_pTempElement);
}

// The guide of a locked coordinate across the whole view and a marker at the point.
HRESULT KalPntCmd::ShowDynamics(bool erase) {
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  if (!m_x.locked && !m_y.locked && !m_pTempElement) return S_OK;
  tagGCurve2d curves[2] = {};
  unsigned char kinds[2] = {};
  int styles[2] = {0, 0}, weights[2] = {0, 0};
  COLORREF colours[2] = {};
  int count = 0;
  if (m_x.locked || m_y.locked) {
    HRESULT hr = ViewGuide(&curves[count]);
    if (FAILED(hr)) return hr;
    kinds[count] = G2D_KIND_LINE, colours[count] = m_crConstruction;
    ++count;
  }
  int status = 0;
  G2dLineFromPoints(&curves[count].line, &m_point, &m_point, &status);
  if (status) return REPORT(E_FAIL);
  kinds[count] = VexDisplayGType2d::kPointMarker, weights[count] = 2, colours[count] = m_crElement;
  ++count;
  return m_dynamics.DisplayElements(m_pView, 1, curves, kinds, count, styles, weights, colours);
}

// The guide runs from edge to edge of the view's client area through the point: vertical
// for a locked x alone, horizontal for a locked y.
HRESULT KalPntCmd::ViewGuide(tagGCurve2d* guide) {
  HWND window = nullptr;
  if (FAILED(m_pView->GetWindow(&window)) || !window) return REPORT(E_POINTER);
  RECT area{};
  GetClientRect(window, &area);
  POINT at{};
  if (FAILED(ModelToDC(m_point, &at))) return REPORT(E_FAIL);
  POINT from{at.x, area.bottom}, to{at.x, area.top};
  if (m_y.locked) from = {area.right, at.y}, to = {area.left, at.y};
  tagGPosition2d a{}, b{};
  if (FAILED(DCToModel(from, &a)) || FAILED(DCToModel(to, &b))) return REPORT(E_FAIL);
  int status = 0;
  G2dLineFromPoints(&guide->line, &a, &b, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

HRESULT KalPntCmd::CommitToDataBase() {
  HRESULT hr = Commit();
  LetGoOfPlaced(m_pPointGeometry);
  // The placed point is no longer the one being input.
  SensingHelper()->Clear();
  // A failed click is not tried again at every pointer move.
  if (FAILED(hr)) m_clicked = false;
  return hr;
}

HRESULT KalPntCmd::Commit() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (!m_pTempElement || !m_pPointGeometry) return REPORT(E_POINTER);
  HRESULT hr = CommitPlacement(m_pPointGeometry.get());
  if (FAILED(hr)) return hr;
  return InitState();
}

HRESULT KalPntCmd::CommitRelationships() {
  m_holder.Commit(m_pView, 0);
  // Once permanent, what was sensed must not follow to the next point.
  m_holder.Release();
  return S_OK;
}

HRESULT KalPntCmd::ElementCleanup() {
  DropTempElement(m_pPointGeometry);
  return S_OK;
}

HRESULT KalPntCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  m_holder.Release();
  return S_OK;
}

// ---- Pointer input ---------------------------------------------------------------------------------

void KalPntCmd::OnLButtonDown(UINT, CPoint) {
  RestoreBitmap();
  Transition();
}

void KalPntCmd::OnMouseMove(UINT, CPoint point) {
  if (!ViewsReady()) return;
  tagGPosition2d model{};
  DCToModel(point, &model);
  TakePointer(model);
  SensingHelper()->Locate(m_pView, point, 1);
  Transition();
}

void KalPntCmd::OnLButtonUp(UINT, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  tagGPosition2d model{};
  DCToModel(point, &model);
  TakePointer(model);
  m_clicked = true;
  SensingHelper()->Locate(m_pView, point, 0);
  Transition();
}

// ---- Typed values ------------------------------------------------------------------------------------

// Coordinates are taken as typed, any sign and zero included.
LRESULT KalPntCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  const bool x = fieldId == IDC_POINT_X;
  if (!x && fieldId != IDC_POINT_Y) return 0;
  double& value = x ? m_x.value : m_y.value;
  if (m_pValueRibbon) m_pValueRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  (x ? m_x.locked : m_y.locked) = true;
  (x ? m_point.x : m_point.y) = value;
  Transition();
  return 0;
}

// The coordinate is free again; it reads 0 until the pointer moves.
LRESULT KalPntCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  const bool x = fieldId == IDC_POINT_X;
  if (!x && fieldId != IDC_POINT_Y) return 0;
  (x ? m_x.value : m_y.value) = 0.0;
  (x ? m_x.locked : m_y.locked) = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(static_cast<UINT>(fieldId), 0.0, 0, 1);
  (x ? m_point.x : m_point.y) = 0.0;
  Transition();
  return 0;
}
