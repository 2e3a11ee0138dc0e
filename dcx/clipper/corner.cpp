#include "corner.h"

#include "clipperids.h"
#include "cmdframe/cmdreport.h"
#include "kaltrmcmd.h"
#include "planar/curves.h"
#include "strokespt.h"
#include "trimrels.h"
#include "waitcur.h"

namespace {

constexpr char kSource[] = "dcx\\clipper\\corner";

// One crossed element of a stroke and where the stroke crossed it.
struct CornerPick {
  IVexExtendable* element = nullptr;  // counted
  tagGPosition2d at{};
};

}  // namespace

IMPLEMENT_VEX_COMMAND(KalCornerTrimCmd, KalTrimMsgTarget, CLSID_KalCornerTrimCmd, kCornerTrimProgId)

BEGIN_MESSAGE_MAP(KalCornerTrimCmd, KalTrimMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

KalCornerTrimCmd::KalCornerTrimCmd() { CmdInit(); }

KalCornerTrimCmd::KalCornerTrimCmd(IUnknown* outer) : KalTrimMsgTarget(outer) { CmdInit(); }

KalCornerTrimCmd::~KalCornerTrimCmd() {
  ReleasePicks();
  CmdFrameUnlockModule();
}

int KalCornerTrimCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalCornerTrimCmd::CmdInit() {
  EnableAutomation();
  m_pFirst = nullptr;
  m_bFirstFixed = 0;
  m_pSecond = nullptr;
  m_pChange = nullptr;
  m_position = {-1, -1};
  const UINT prompts[3] = {IDS_CORNER_FIRST, IDS_CORNER_SECOND, IDS_CORNER_STROKE};
  LoadPrompts(3, prompts, m_prompts);
  CmdFrameLockModule();
  return S_OK;
}

HRESULT KalCornerTrimCmd::WakeUp(LONG flags) {
  m_cornerHighlight.SetDisplayMode(1);
  HRESULT hr = KalTrimMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_CORNER, 0))) return REPORT(hr);
  if (FAILED(hr = InitState())) return REPORT(hr);
  return S_OK;
}

HRESULT KalCornerTrimCmd::Sleep(LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Sleep(flags);
  EndUndoRecording(1);
  return hr;
}

HRESULT KalCornerTrimCmd::InitState() {
  HRESULT hr = KalTrimMsgTarget::InitState();
  if (FAILED(hr)) return hr;
  return UpdatePrompt();
}

HRESULT KalCornerTrimCmd::UpdatePrompt() {
  if (m_bStrokeInProgress) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_bFirstFixed ? 1 : 0]);
}

HRESULT KalCornerTrimCmd::ConstraintCleanup() { return 0; }

void KalCornerTrimCmd::ReleasePicks() {
  if (m_pSecond) m_pSecond->FreeChange(&m_pChange);
  ReleaseAndClear(m_pSecond);
  ReleaseAndClear(m_pFirst);
  m_bFirstFixed = 0;
}

// ---- Hover --------------------------------------------------------------------------------

HRESULT KalCornerTrimCmd::OnIdle(LONG count) {
  if (m_position.x == m_lastPosition.x && m_position.y == m_lastPosition.y) {
    UpdatePrompt();
    return S_FALSE;
  }
  m_lastPosition = m_position;
  if (m_bStrokeInProgress || m_position.x < 0) {
    UpdatePrompt();
    return S_FALSE;
  }
  HRESULT hr = Hover();
  if (FAILED(hr)) return hr;
  UpdatePrompt();
  return S_FALSE;
}

HRESULT KalCornerTrimCmd::FollowWithFirst(POINT point) {
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(point, m_nPickTolerance, IID_IVexExtendable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  if (found) {
    m_pFirst = static_cast<IVexExtendable*>(found);
    if (FAILED(hr = DCToModel(point, &m_firstPick))) return REPORT(hr);
    m_firstHighlight.AttachView(m_pView, 0);
    m_firstHighlight.AddElement(found, 1);
  }
  return DrawDynamicLists();
}

HRESULT KalCornerTrimCmd::Hover() {
  if (!m_pFirst) return FollowWithFirst(m_position);
  if (!m_bFirstFixed || m_pSecond) return S_OK;
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexExtendable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  if (!found) return S_OK;
  m_pSecond = static_cast<IVexExtendable*>(found);
  tagGPosition2d secondPick{};
  hr = DCToModel(m_position, &secondPick);
  if (SUCCEEDED(hr)) hr = m_pSecond->FindCorner(m_pFirst, &m_firstPick, &secondPick, &m_pChange);
  if (hr == S_OK && m_pChange) {
    m_cornerHighlight.Attach(m_pView, 0);
    hr = m_cornerHighlight.Add(found, m_pChange);
    if (SUCCEEDED(hr)) hr = DrawDynamicLists();
  }
  if (FAILED(hr)) REPORT(hr);
  if (!m_pChange || FAILED(hr)) {
    if (m_pChange) m_pSecond->FreeChange(&m_pChange);
    ReleaseAndClear(m_pSecond);
  }
  return hr;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalCornerTrimCmd::OnMouseMove(UINT flags, CPoint point) {
  m_position = point;
  if (m_bStrokeInProgress) m_ffHelper.OnPoint(flags, point);
  if (!m_bFirstFixed && !m_bStrokeInProgress) {
    m_firstHighlight.Clear(1);
    ReleaseAndClear(m_pFirst);
    FollowWithFirst(point);
    return;
  }
  if (!m_pSecond) return;
  tagGPosition2d model{};
  double tolerance = 0.0;
  HRESULT hr = DCToModel(point, &model);
  if (SUCCEEDED(hr)) hr = DCToModel(static_cast<double>(m_nPickTolerance), &tolerance);
  int hit = 0;
  if (SUCCEEDED(hr)) hr = m_pSecond->HitChange(&model, tolerance, m_pChange, &hit);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (hit) return;
  m_cornerHighlight.RemoveAll();
  DrawDynamicLists();
  m_pSecond->FreeChange(&m_pChange);
  ReleaseAndClear(m_pSecond);
}

HRESULT KalCornerTrimCmd::ElementCleanup() {
  m_cornerHighlight.RemoveAll();
  m_firstHighlight.Clear(1);
  HRESULT hr = DrawDynamicLists();
  if (FAILED(hr)) REPORT(hr);
  ReleasePicks();
  UpdatePrompt();
  return 0;
}

void KalCornerTrimCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_bFirstFixed) {
    HRESULT hr = m_ffHelper.OnStart(flags, point, m_pView, m_pDocument);
    if (FAILED(hr)) {
      REPORT(hr);
      return;
    }
    m_bStrokeInProgress = TRUE;
  }
  UpdatePrompt();
}

void KalCornerTrimCmd::OnLButtonUp(UINT flags, CPoint point) {
  HRESULT hr = S_OK;
  int stroked = 0;
  if (m_bStrokeInProgress) hr = ProcessLButtonUp(flags, point, 32, 2, 1, &stroked);
  if (SUCCEEDED(hr) && stroked) {
    hr = StrokeCorner();
  } else if (SUCCEEDED(hr) && m_pFirst && !m_bFirstFixed) {
    m_bFirstFixed = 1;
  } else if (SUCCEEDED(hr) && m_pSecond) {
    hr = MakeShownCorner();
  }
  if (FAILED(hr)) REPORT(hr);
  m_bStrokeInProgress = FALSE;
  UpdatePrompt();
}

// ---- Making corners -----------------------------------------------------------------------

HRESULT KalCornerTrimCmd::CornerWithRelations(IVexExtendable* first, IVexExtendable* second, void* change) {
  KalTrimRelations relations(m_pDocument);
  HRESULT hr = relations.Take(first);
  if (SUCCEEDED(hr)) hr = relations.Take(second);
  if (SUCCEEDED(hr)) hr = second->MakeCorner(change);
  if (SUCCEEDED(hr)) hr = relations.SettleCorner();
  return hr;
}

HRESULT KalCornerTrimCmd::MakeShownCorner() {
  ClipWaitCursor wait;
  m_cornerHighlight.RemoveAll();
  m_firstHighlight.Clear(1);
  DrawDynamicLists();
  HRESULT hr = CornerWithRelations(m_pFirst, m_pSecond, m_pChange);
  if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
  if (FAILED(hr)) return REPORT(hr);
  ReleasePicks();
  Calculate();
  if (FAILED(hr = RestartUndoRecording(0, IDS_UNDO_CORNER))) return REPORT(hr);
  return S_OK;
}

HRESULT KalCornerTrimCmd::StrokeCorner() {
  ClipWaitCursor wait;
  tagGBox box = StrokeBox(m_stroke);
  IUnknown** candidates = nullptr;
  ULONG count = 0;
  HRESULT hr = TrimTopLocateElements(&box, IID_IVexExtendable, 1, kStrokeCandidates, 1, &candidates, &count);
  if (FAILED(hr)) return REPORT(hr);
  tagGCurve2d strokeRecord{};
  strokeRecord.bspline = m_stroke;
  G2dCurveRef stroke{&strokeRecord, G2D_KIND_BSPLINE};
  CornerPick picks[2];
  int recorded = 0;
  bool none = false;  // a candidate crossed twice, or a third one: no corner
  for (ULONG i = 0; i < count && !none && SUCCEEDED(hr); ++i) {
    IVexGeometry2d* geometry = nullptr;
    ULONG curveCount = 0;
    G2dCurveRef* curves = nullptr;
    if (SUCCEEDED(candidates[i]->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)))) {
      hr = geometry->GetCurves(4, 0, &curveCount, &curves);
      geometry->Release();
    }
    tagGPosition2d points[G2D_MAX_INTERSECTIONS];
    double onStroke[G2D_MAX_INTERSECTIONS], onCurve[G2D_MAX_INTERSECTIONS];
    int found = 0;
    for (ULONG c = 0; c < curveCount && found == 0 && SUCCEEDED(hr); ++c) {
      G2dCurveRef accepted{};
      int status = 0;
      if (!AcceptCurveKind(&curves[c], &accepted, &status)) continue;
      G2dCurveCurveIntersect(&stroke, &accepted, 1, &found, points, onStroke, onCurve, &status);
      if (status != 0) hr = E_FAIL;
    }
    FreeCurveRefArray(curveCount, curves);
    if (found > 1 || (found == 1 && recorded == 2)) none = true;
    if (found == 1 && !none) {
      picks[recorded].element = static_cast<IVexExtendable*>(candidates[i]);
      picks[recorded].element->AddRef();
      picks[recorded++].at = points[0];
    }
  }
  ReleaseLocatedArray(candidates, count);
  void* change = nullptr;
  if (SUCCEEDED(hr) && !none && recorded == 2)
    hr = picks[1].element->FindCorner(picks[0].element, &picks[0].at, &picks[1].at, &change);
  if (hr == S_OK && change) {
    hr = CornerWithRelations(picks[0].element, picks[1].element, change);
    if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
    if (SUCCEEDED(hr)) {
      Calculate();
      hr = RestartUndoRecording(0, IDS_UNDO_CORNER);
    }
  }
  if (change) picks[1].element->FreeChange(&change);
  for (CornerPick& pick : picks) ReleaseAndClear(pick.element);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
