/*
 * Collects an axis line and then pairs of elements, and adds a symmetric relationship for a pair
 * once it is complete. A click fills the next empty place in TakePick, which takes the locator
 * from lines to geometry and then to the first element's own kind. ResetPicks drops the pair after
 * a commit but leaves m_pAxis, so further pairs need no new axis.
 */
#include "kalsymcmd.h"

#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalSymCmd, ConstraintTarget, CLSID_KalSymCmd, kSymProgId)

BEGIN_MESSAGE_MAP(KalSymCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

bool SymAnswers(IUnknown* element, REFIID iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); }

// The kinds the first element is classified by, in order, with the prompt of the second.
struct SymKind {
  const IID* kind;
  int prompt;
};
// The first match wins, so an element that answers both as elliptical arc and as arc counts as
// elliptical. The numbers index kPrompts; they go from 5 to 7 because 6 is IDS_CANNOT_ADD.
const SymKind kSymKinds[] = {
    {&IID_IVexLine2d, 2},   {&IID_IVexEllipticalArcElement, 3}, {&IID_IVexArc2d, 3},
    {&IID_IVexCircle2d, 4}, {&IID_IVexEllipse2d, 5},           {&IID_IVexPoint2d, 7},
};

}  // namespace

KalSymCmd::KalSymCmd() { ResetPicks(); }

KalSymCmd::~KalSymCmd() { m_pAxis.reset(); }

HRESULT KalSymCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = ConstraintTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  ResetPicks();
  return S_OK;
}

void KalSymCmd::ResetPicks() {
  m_pair.Reset();
  m_bAxisKnown = false;
  m_kind = GUID_NULL;
  m_locator.SetInterface(IID_IVexLine2d);
  // During construction there is no axis, so the reset ends here with the locator on lines.
  if (!m_pAxis) return;
  m_bAxisKnown = true;
  m_locator.SetInterface(IID_IVexGeometry2d);
  if (!m_pView) return;
  m_selectedDisplay.AttachView(m_pView, 1);
  m_selectedDisplay.AddElement(m_pAxis.get(), 1);
  DrawDynamicLists();
}

HRESULT KalSymCmd::SetFilterKinds() {
  const IID& kind = !m_bAxisKnown ? IID_IVexLine2d : m_pair.aPicked ? m_kind : IID_IVexGeometry2d;
  HRESULT hr = m_locator.SetInterface(kind);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

int KalSymCmd::PromptIndex() const {
  if (!m_bAxisKnown) return 0;
  return m_pair.aPicked ? m_nSecondPrompt : 1;
}

bool KalSymCmd::ClassifyFirst() {
  for (const SymKind& k : kSymKinds)
    if (SymAnswers(m_pair.a.get(), *k.kind)) {
      m_kind = *k.kind;
      m_nSecondPrompt = k.prompt;
      return true;
    }
  return false;
}

HRESULT KalSymCmd::TakePick() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  // S_OK lets the template redraw, so the highlights cleared above leave the screen.
  if (!m_pPickedGraphic) return S_OK;
  if (!m_bAxisKnown) {
    m_pAxis = TakePickedElement();
    ShowPicked(m_pAxis.get(), false);
    m_locator.SetInterface(IID_IVexGeometry2d);
    m_bAxisKnown = true;
  } else if (!m_pair.aPicked) {
    m_pair.a = TakePickedElement();
    ShowPicked(m_pair.a.get(), false);
    m_pair.aPicked = true;
    // An element of no listed kind is let go, and the next click is again a first pick.
    if (!ClassifyFirst()) {
      m_pair.a.reset();
      m_pair.aPicked = false;
    } else {
      m_locator.SetInterface(m_kind);
    }
  } else if (!m_pair.bPicked) {
    m_pair.b = TakePickedElement();
    ShowPicked(m_pair.b.get(), true);
    m_pair.bPicked = true;
  }
  return S_OK;
}

// Never a B-spline curve, the axis or a pick; after an ellipse no circle, after an arc no
// elliptical arc.
int KalSymCmd::Accepts(IUnknown* candidate) const {
  // The template's filter refuses the pair itself; the axis lies outside the pair and has to be
  // refused here.
  if (SymAnswers(candidate, IID_IVexBspline2d) || Holds(candidate, {m_pAxis.get()})) return 0;
  if (m_kind == IID_IVexEllipse2d && SymAnswers(candidate, IID_IVexCircle2d)) return 0;
  if (m_kind == IID_IVexArc2d && SymAnswers(candidate, IID_IVexEllipticalArcElement)) return 0;
  return 1;
}

HRESULT KalSymCmd::Build(IUnknown* container, IUnknown** relationship) {
  return RelAddSymmetric(m_pAxis.get(), m_pair.a.get(), m_pair.b.get(), m_pDocument, relationship, 0);
}
