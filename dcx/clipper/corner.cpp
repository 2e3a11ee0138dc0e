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

// The corner's elements of a stroke: exactly two candidates crossed once each. False (none
// kept) for a candidate crossed twice or a third one crossed.
HRESULT PickStrokeCorner(const G2dBspline& stroke, IUnknown** candidates, ULONG count, CornerPick picks[2],
                         bool* found) {
  int recorded = 0;
  bool none = false;
  HRESULT hr = S_OK;
  for (ULONG i = 0; i < count && !none && SUCCEEDED(hr); ++i) {
    std::vector<StrokeCrossing> crossings;
    hr = StrokeCrossings(stroke, candidates[i], &crossings);
    if (crossings.size() > 1 || (crossings.size() == 1 && recorded == 2)) none = true;
    if (crossings.size() == 1 && !none) {
      picks[recorded].element = static_cast<IVexExtendable*>(candidates[i]);
      picks[recorded].element->AddRef();
      picks[recorded++].at = crossings[0].at;
    }
  }
  *found = SUCCEEDED(hr) && !none && recorded == 2;
  return hr;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(KalCornerTrimCmd, KalTrimMsgTarget, CLSID_KalCornerTrimCmd, kCornerTrimProgId)

BEGIN_MESSAGE_MAP(KalCornerTrimCmd, KalTrimMsgTarget)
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

int KalCornerTrimCmd::StrokeAllowed() { return m_bFirstFixed ? 0 : 1; }

int KalCornerTrimCmd::ShownChange() { return m_pSecond ? 1 : 0; }

HRESULT KalCornerTrimCmd::HitShown(const tagGPosition2d* point, double tolerance, int* hit) {
  return m_pSecond->HitChange(point, tolerance, m_pChange, hit);
}

void KalCornerTrimCmd::DropSecond() {
  m_cornerHighlight.RemoveAll();
  DrawDynamicLists();
  m_pSecond->FreeChange(&m_pChange);
  ReleaseAndClear(m_pSecond);
}

void KalCornerTrimCmd::ReleasePicks() {
  if (m_pSecond) m_pSecond->FreeChange(&m_pChange);
  ReleaseAndClear(m_pSecond);
  ReleaseAndClear(m_pFirst);
  m_bFirstFixed = 0;
}

// ---- Hover --------------------------------------------------------------------------------

// The prompt follows what the base's hover found, also while nothing new is hovered.
HRESULT KalCornerTrimCmd::OnIdle(LONG count) {
  HRESULT hr = KalTrimMsgTarget::OnIdle(count);
  UpdatePrompt();
  return hr;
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
  TrackPointer(flags, point);
  if (!m_bFirstFixed && !m_bStrokeInProgress) {
    m_firstHighlight.Clear(1);
    ReleaseAndClear(m_pFirst);
    FollowWithFirst(point);
    return;
  }
  if (LeftShownChange(point)) DropSecond();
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

HRESULT KalCornerTrimCmd::ClickDone() {
  if (m_pFirst && !m_bFirstFixed) {
    m_bFirstFixed = 1;
    return S_OK;
  }
  return m_pSecond ? MakeShownCorner() : S_OK;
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

HRESULT KalCornerTrimCmd::StrokeDone() {
  ClipWaitCursor wait;
  IUnknown** candidates = nullptr;
  ULONG count = 0;
  HRESULT hr = LocateStrokeCandidates(this, IID_IVexExtendable, &candidates, &count);
  if (FAILED(hr)) return REPORT(hr);
  CornerPick picks[2];
  bool found = false;
  hr = PickStrokeCorner(m_stroke, candidates, count, picks, &found);
  ReleaseLocatedArray(candidates, count);
  void* change = nullptr;
  if (found) hr = picks[1].element->FindCorner(picks[0].element, &picks[0].at, &picks[1].at, &change);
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
