/*
 * Joins two extendable elements at a corner, by two clicks or by one stroke. While clicking, the
 * first element follows the pointer until ClickDone fixes it; Hover then finds a second, asks it
 * for the change and shows it, and the next click makes it. A stroke finds its own two elements in
 * StrokeDone and leaves the hover members alone. Both ways end in CornerWithRelations. A change
 * comes from the second element, which must still be held when the change is freed.
 */
#include "corner.h"

#include "clipperids.h"
#include "cmdframe/cmdreport.h"
#include "kaltrmcmd.h"
#include "planar/curves.h"
#include "strokespt.h"
#include "trimrels.h"
#include "waitcur.h"

namespace {

// One crossed element of a stroke and where the stroke crossed it.
struct CornerPick {
  com::Ref<IVexExtendable> element;
  tagGPosition2d at{};
};

// The corner's elements of a stroke: exactly two candidates crossed once each. False (none
// kept) for a candidate crossed twice or a third one crossed.
HRESULT PickStrokeCorner(const G2dBspline& stroke, IUnknown** candidates, ULONG count, CornerPick picks[2],
                         bool* found) {
  // Crossing counts of 1, 0, 1 give a corner; 1, 2 or 1, 1, 1 end the search. The picks follow the
  // order of the candidates, not the order along the stroke, and count only when found is true.
  int recorded = 0;
  bool none = false;
  HRESULT hr = S_OK;
  for (ULONG i = 0; i < count && !none && SUCCEEDED(hr); ++i) {
    std::vector<StrokeCrossing> crossings;
    hr = StrokeCrossings(stroke, candidates[i], &crossings);
    // The test for a third element also keeps the write below inside the two picks.
    if (crossings.size() > 1 || (crossings.size() == 1 && recorded == 2)) none = true;
    if (crossings.size() == 1 && !none) {
      // The cast relies on the candidates having been located by IID_IVexExtendable. The pick has
      // to outlive the candidate array, which StrokeDone closes before it uses the picks.
      picks[recorded].element = com::Ref<IVexExtendable>(static_cast<IVexExtendable*>(candidates[i]));
      picks[recorded++].at = crossings[0].at;
    }
  }
  *found = SUCCEEDED(hr) && !none && recorded == 2;
  return hr;
}

}  // namespace

IMPLEMENT_KAL_COMMAND_CMDINIT(KalCornerTrimCmd, KalTrimMsgTarget, CLSID_KalCornerTrimCmd, kCornerTrimProgId)

BEGIN_MESSAGE_MAP(KalCornerTrimCmd, KalTrimMsgTarget)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

KalCornerTrimCmd::~KalCornerTrimCmd() { ReleasePicks(); }

// Once a click has fixed the first element, the corner has to be finished by clicking.
int KalCornerTrimCmd::StrokeAllowed() { return m_bFirstFixed ? 0 : 1; }

int KalCornerTrimCmd::ShownChange() { return m_pSecond ? 1 : 0; }

HRESULT KalCornerTrimCmd::HitShown(const tagGPosition2d* point, double tolerance, int* hit) {
  // Needs a second element, so it may be asked only while ShownChange returns 1.
  return m_pSecond->HitChange(point, tolerance, m_pChange, hit);
}

// The display goes first, then the change, then the element that frees it. The fixed first element
// stays, so Hover can look for another second one.
void KalCornerTrimCmd::DropSecond() {
  m_highlight.RemoveAll();
  DrawDynamicLists();
  m_pSecond->FreeChange(&m_pChange);
  m_pSecond.reset();
}

void KalCornerTrimCmd::ReleasePicks() {
  if (m_pSecond) m_pSecond->FreeChange(&m_pChange);
  m_pSecond.reset();
  m_pFirst.reset();
  m_bFirstFixed = false;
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
    // Adopted, because the locate call hands over a counted pointer.
    m_pFirst = com::Ref<IVexExtendable>::Adopt(static_cast<IVexExtendable*>(found));
    if (FAILED(hr = DCToModel(point, &m_firstPick))) return REPORT(hr);
    m_firstHighlight.AttachView(m_pView, 0);
    m_firstHighlight.AddElement(found, 1);
  }
  // Redrawn even when nothing was found, so that the highlight OnMouseMove cleared disappears.
  return DrawDynamicLists();
}

HRESULT KalCornerTrimCmd::Hover() {
  if (!m_pFirst) return FollowWithFirst(m_position);
  // Nothing to look for while the first element still follows the pointer or a corner is already
  // shown.
  if (!m_bFirstFixed || m_pSecond) return S_OK;
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexExtendable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  if (!found) return S_OK;
  m_pSecond = com::Ref<IVexExtendable>::Adopt(static_cast<IVexExtendable*>(found));
  tagGPosition2d secondPick{};
  hr = DCToModel(m_position, &secondPick);
  if (SUCCEEDED(hr)) hr = m_pSecond->FindCorner(m_pFirst.get(), &m_firstPick, &secondPick, &m_pChange);
  if (hr == S_OK && m_pChange) hr = ShowChange(found, m_pChange);
  if (FAILED(hr)) REPORT(hr);
  // Without a corner that can be shown the second element is let go, so the next hover searches
  // again.
  if (!m_pChange || FAILED(hr)) {
    if (m_pChange) m_pSecond->FreeChange(&m_pChange);
    m_pSecond.reset();
  }
  return hr;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalCornerTrimCmd::OnMouseMove(UINT flags, CPoint point) {
  TrackPointer(flags, point);
  // Until the first element is fixed, each move outside a stroke drops it and locates afresh.
  if (!m_bFirstFixed && !m_bStrokeInProgress) {
    m_firstHighlight.Clear(1);
    m_pFirst.reset();
    FollowWithFirst(point);
    return;
  }
  if (LeftShownChange(point)) DropSecond();
}

HRESULT KalCornerTrimCmd::ElementCleanup() {
  m_highlight.RemoveAll();
  m_firstHighlight.Clear(1);
  HRESULT hr = DrawDynamicLists();
  if (FAILED(hr)) REPORT(hr);
  // Reached even if the redraw failed; that failure is only reported.
  ReleasePicks();
  UpdatePrompt();
  return 0;
}

HRESULT KalCornerTrimCmd::ClickDone() {
  // The first click only fixes the element; a later click without a second element does nothing.
  if (m_pFirst && !m_bFirstFixed) {
    m_bFirstFixed = true;
    return S_OK;
  }
  return m_pSecond ? MakeShownCorner() : S_OK;
}

// ---- Making corners -----------------------------------------------------------------------

HRESULT KalCornerTrimCmd::CornerWithRelations(IVexExtendable* first, IVexExtendable* second, void* change) {
  KalTrimRelations relations(m_pDocument);
  // The relations of both elements are taken before MakeCorner alters them and settled only once
  // it has succeeded.
  HRESULT hr = relations.Take(first);
  if (SUCCEEDED(hr)) hr = relations.Take(second);
  if (SUCCEEDED(hr)) hr = second->MakeCorner(change);
  if (SUCCEEDED(hr)) hr = relations.SettleCorner();
  return hr;
}

HRESULT KalCornerTrimCmd::MakeShownCorner() {
  m_firstHighlight.Clear(1);
  return MakeShownChange([this] { return CornerWithRelations(m_pFirst.get(), m_pSecond.get(), m_pChange); });
}

HRESULT KalCornerTrimCmd::StrokeDone() {
  ClipWaitCursor wait;
  CornerPick picks[2];
  bool found = false;
  HRESULT hr = S_OK;
  {
    LocatedArray<IUnknown> candidates;
    hr = LocateStrokeCandidates(this, IID_IVexExtendable, candidates.put(), candidates.put_count());
    if (FAILED(hr)) return REPORT(hr);
    hr = PickStrokeCorner(m_stroke, candidates.get(), candidates.size(), picks, &found);
  }
  void* change = nullptr;
  if (found) hr = picks[1].element->FindCorner(picks[0].element.get(), &picks[0].at, &picks[1].at, &change);
  if (hr == S_OK && change) {
    hr = CornerWithRelations(picks[0].element.get(), picks[1].element.get(), change);
    if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
    if (SUCCEEDED(hr)) {
      Calculate();
      hr = RecordUndoStep();
    }
  }
  // Runs after failures too, through the element whose FindCorner made the change.
  if (change) picks[1].element->FreeChange(&change);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
