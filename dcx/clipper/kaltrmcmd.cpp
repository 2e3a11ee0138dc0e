#include "kaltrmcmd.h"

#include "clipperids.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "strokespt.h"
#include "trimrels.h"
#include "waitcur.h"
#include "win/api.h"

namespace {

constexpr char kSource[] = "dcx\\clipper\\kaltrmcmd";
}  // namespace

HRESULT ShowChangeRefused(KalTrimMsgTarget* command) {
  wchar_t title[260] = L"";
  IVexApplicationService* application = nullptr;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&application)))) {
    application->GetApplicationName(title, 260);
    application->Release();
  }
  HINSTANCE resources = nullptr;
  GUserText text;
  if (command->GetResourceHandle(&resources)) text.LoadStringResource(resources, IDS_CHANGE_REFUSED);
  win::MessageBoxWithId(nullptr, IDS_CHANGE_REFUSED, text.c_str(), title, MB_TASKMODAL | MB_ICONINFORMATION);
  return S_OK;
}

IMPLEMENT_VEX_COMMAND(KalTrimCmd, KalTrimMsgTarget, CLSID_KalTrimCmd, kTrimProgId)

BEGIN_MESSAGE_MAP(KalTrimCmd, KalTrimMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

KalTrimCmd::KalTrimCmd() { CmdInit(); }

KalTrimCmd::KalTrimCmd(IUnknown* outer) : KalTrimMsgTarget(outer) { CmdInit(); }

KalTrimCmd::~KalTrimCmd() {
  if (m_pPicked) m_pPicked->FreePiece(&m_pPiece);
  ReleaseAndClear(m_pPicked);
  CmdFrameUnlockModule();
}

int KalTrimCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalTrimCmd::CmdInit() {
  EnableAutomation();
  m_position = {-1, -1};
  m_pPicked = nullptr;
  m_pPiece = nullptr;
  const UINT prompts[3] = {IDS_TRIM_PICK, IDS_TRIM_PIECE_SHOWN, IDS_TRIM_STROKE};
  LoadPrompts(3, prompts, m_prompts);
  CmdFrameLockModule();
  return S_OK;
}

HRESULT KalTrimCmd::WakeUp(LONG flags) {
  m_pieceHighlight.SetDisplayMode(0);
  HRESULT hr = KalTrimMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_TRIM, 0))) return REPORT(hr);
  if (FAILED(hr = InitState())) return REPORT(hr);
  return S_OK;
}

HRESULT KalTrimCmd::Sleep(LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Sleep(flags);
  EndUndoRecording(1);
  return hr;
}

HRESULT KalTrimCmd::InitState() {
  HRESULT hr = KalTrimMsgTarget::InitState();
  if (FAILED(hr)) return hr;
  return UpdatePrompt();
}

HRESULT KalTrimCmd::UpdatePrompt() {
  if (m_bStrokeInProgress) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_pPicked ? 1 : 0]);
}

HRESULT KalTrimCmd::ConstraintCleanup() { return 0; }

// ---- Hover --------------------------------------------------------------------------------

HRESULT KalTrimCmd::OnIdle(LONG count) {
  if (m_position.x == m_lastPosition.x && m_position.y == m_lastPosition.y) return S_FALSE;
  m_lastPosition = m_position;
  if (m_pPicked || m_bStrokeInProgress || m_position.x < 0) return S_FALSE;
  HRESULT hr = Hover();
  return FAILED(hr) ? hr : S_FALSE;
}

HRESULT KalTrimCmd::LocateCutters(IUnknown* element, IVexGraphic*** cutters, ULONG* count) {
  IVexElementUpdate* update = nullptr;
  HRESULT hr = element->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(&update));
  if (FAILED(hr)) return REPORT(hr);
  tagGBox box{};
  hr = update->GetRange2d(&box.low.x, &box.low.y, &box.high.x, &box.high.y);
  update->Release();
  if (FAILED(hr)) return REPORT(hr);
  hr = TrimLocateElements(&box, IID_IVexGeometry2d, 1, 0, 1, cutters, count);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalTrimCmd::Hover() {
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexTrimmable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  IVexGraphic** cutters = nullptr;
  ULONG count = 0;
  if (found) {
    m_pPicked = static_cast<IVexTrimmable*>(found);
    tagGPosition2d model{};
    hr = DCToModel(m_position, &model);
    if (SUCCEEDED(hr)) hr = LocateCutters(found, &cutters, &count);
    if (SUCCEEDED(hr) && count) hr = m_pPicked->FindPiece(count, cutters, &model, &m_pPiece);
    if (SUCCEEDED(hr) && m_pPiece) {
      m_pieceHighlight.Attach(m_pView, 0);
      hr = m_pieceHighlight.Add(found, m_pPiece);
      if (SUCCEEDED(hr)) hr = DrawDynamicLists();
    }
    if (FAILED(hr)) REPORT(hr);
  }
  if (SUCCEEDED(hr)) UpdatePrompt();
  if (!m_pPiece) ReleaseAndClear(m_pPicked);
  ReleaseLocatedArray(cutters, count);
  if (SUCCEEDED(hr) && !m_pPicked) UpdatePrompt();
  return hr;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalTrimCmd::OnMouseMove(UINT flags, CPoint point) {
  m_position = point;
  if (m_bStrokeInProgress) m_ffHelper.OnPoint(flags, point);
  if (!m_pPicked) return;
  tagGPosition2d model{};
  double tolerance = 0.0;
  HRESULT hr = DCToModel(point, &model);
  if (SUCCEEDED(hr)) hr = DCToModel(static_cast<double>(m_nPickTolerance), &tolerance);
  int hit = 0;
  if (SUCCEEDED(hr)) hr = m_pPicked->HitPiece(&model, tolerance, m_pPiece, &hit);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (!hit) ElementCleanup();
}

HRESULT KalTrimCmd::ElementCleanup() {
  if (m_pPicked) {
    HRESULT hr = m_pieceHighlight.RemoveAll();
    if (SUCCEEDED(hr)) hr = DrawDynamicLists();
    if (FAILED(hr)) REPORT(hr);
    m_pPicked->FreePiece(&m_pPiece);
    ReleaseAndClear(m_pPicked);
  }
  UpdatePrompt();
  return 0;
}

void KalTrimCmd::OnLButtonDown(UINT flags, CPoint point) {
  HRESULT hr = m_ffHelper.OnStart(flags, point, m_pView, m_pDocument);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  m_bStrokeInProgress = TRUE;
  UpdatePrompt();
}

void KalTrimCmd::OnLButtonUp(UINT flags, CPoint point) {
  HRESULT hr = S_OK;
  int stroked = 0;
  if (m_bStrokeInProgress) hr = ProcessLButtonUp(flags, point, 32, 2, 1, &stroked);
  if (SUCCEEDED(hr)) hr = stroked ? StrokeTrim() : (m_pPicked ? CommitToDataBase() : S_OK);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  m_bStrokeInProgress = FALSE;
  UpdatePrompt();
}

// ---- Click trim ---------------------------------------------------------------------------

HRESULT KalTrimCmd::TrimPiece(IVexTrimmable* element, void* piece) {
  IVexGraphic** cutters = nullptr;
  ULONG count = 0;
  HRESULT hr = LocateCutters(element, &cutters, &count);
  KalTrimRelations relations(m_pDocument);
  if (SUCCEEDED(hr)) hr = relations.Take(element);
  if (SUCCEEDED(hr)) hr = element->Trim(piece);
  if (SUCCEEDED(hr)) hr = relations.Settle(count, cutters);
  ReleaseLocatedArray(cutters, count);
  return hr;
}

HRESULT KalTrimCmd::CommitToDataBase() {
  ClipWaitCursor wait;
  m_pieceHighlight.RemoveAll();
  DrawDynamicLists();
  HRESULT hr = TrimPiece(m_pPicked, m_pPiece);
  if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
  if (FAILED(hr)) return REPORT(hr);
  m_pPicked->FreePiece(&m_pPiece);
  ReleaseAndClear(m_pPicked);
  Calculate();
  if (FAILED(hr = RestartUndoRecording(0, IDS_UNDO_TRIM))) return REPORT(hr);
  UpdatePrompt();
  if (m_pSelectSet) m_pSelectSet->Clear();
  return S_OK;
}

// ---- Stroke trim --------------------------------------------------------------------------

HRESULT KalTrimCmd::StrokeTrim() {
  ClipWaitCursor wait;
  tagGBox box = StrokeBox(m_stroke);
  IUnknown** candidates = nullptr;
  ULONG count = 0;
  HRESULT hr = TrimTopLocateElements(&box, IID_IVexTrimmable, 1, kStrokeCandidates, 1, &candidates, &count);
  if (FAILED(hr)) return REPORT(hr);
  VexArray<StrokeHit> hits;
  tagGCurve2d strokeRecord{};
  strokeRecord.bspline = m_stroke;
  G2dCurveRef stroke{&strokeRecord, G2D_KIND_BSPLINE};
  for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i) hr = CollectStrokeHits(stroke, candidates[i], hits);
  ReleaseLocatedArray(candidates, count);
  if (FAILED(hr)) return REPORT(hr);
  bool stopped = false, tried = false;
  int refusals = 0;
  while (hits.GetSize() > 0 && SUCCEEDED(hr)) {
    stopped = stopped || EscapeDown();
    StrokeHit hit = hits[0];
    hits.RemoveAt(0);
    if (stopped) continue;
    int refused = 0;
    hr = TrimAtPoint({hit.x, hit.y}, &refused);
    tried = true;
    refusals += refused;
  }
  // What was trimmed before a failure is still one step: the failure is reported, and
  // nothing is left in the open group for the next action to take in.
  HRESULT closed = tried ? RestartUndoRecording(0, IDS_UNDO_TRIM) : S_OK;
  if (refusals) ShowChangeRefused(this);
  if (FAILED(hr)) return REPORT(hr);
  return FAILED(closed) ? REPORT(closed) : S_OK;
}

HRESULT KalTrimCmd::CollectStrokeHits(const G2dCurveRef& stroke, IUnknown* candidate, VexArray<StrokeHit>& hits) {
  IVexGeometry2d* geometry = nullptr;
  HRESULT hr = candidate->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry));
  if (hr == E_NOINTERFACE) return S_OK;
  if (FAILED(hr)) return E_FAIL;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  hr = geometry->GetCurves(4, 0, &count, &curves);
  geometry->Release();
  if (FAILED(hr)) return hr;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double onStroke[G2D_MAX_INTERSECTIONS], onCurve[G2D_MAX_INTERSECTIONS];
  int found = 0;
  for (ULONG c = 0; c < count && found == 0 && SUCCEEDED(hr); ++c) {
    G2dCurveRef accepted{};
    int status = 0;
    if (!AcceptCurveKind(&curves[c], &accepted, &status)) continue;
    G2dCurveCurveIntersect(&stroke, &accepted, 1, &found, points, onStroke, onCurve, &status);
    if (status != 0) hr = E_FAIL;
  }
  for (int i = 0; i < found && SUCCEEDED(hr); ++i) {
    int at = 0;
    while (at < hits.GetSize() && hits[at].param <= onStroke[i]) ++at;
    hits.InsertAt(at, StrokeHit{points[i].x, points[i].y, onStroke[i]});
  }
  FreeCurveRefArray(count, curves);
  return hr;
}

HRESULT KalTrimCmd::TrimAtPoint(const tagGPosition2d& point, int* refused) {
  *refused = 0;
  POINT device{};
  HRESULT hr = ModelToDC(point, &device);
  if (FAILED(hr)) return REPORT(hr);
  IUnknown* found = nullptr;
  if (FAILED(hr = TrimTopLocateElement(device, 1, IID_IVexTrimmable, 1, &found))) return REPORT(hr);
  if (!found) {
    if (m_pSelectSet) m_pSelectSet->Clear();
    return S_OK;
  }
  auto* element = static_cast<IVexTrimmable*>(found);
  IVexGraphic** cutters = nullptr;
  ULONG count = 0;
  void* piece = nullptr;
  hr = LocateCutters(found, &cutters, &count);
  if (SUCCEEDED(hr) && count) hr = element->FindPiece(count, cutters, &point, &piece);
  if (SUCCEEDED(hr) && piece) {
    hr = TrimPiece(element, piece);
    if (hr == kVexChangeRefused) {
      *refused = 1;
      hr = S_OK;
    }
    if (SUCCEEDED(hr)) Calculate();
  }
  if (SUCCEEDED(hr) && m_pSelectSet) m_pSelectSet->Clear();
  ReleaseLocatedArray(cutters, count);
  if (piece) element->FreePiece(&piece);
  element->Release();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
