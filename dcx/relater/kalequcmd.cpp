/*
 * Relates two elements as equal, with the first pick narrowing what the second may be.
 * ClassifyFirst records the kind of A and sets the interface list and prompt for B; SetFilterKinds
 * then hands that list to the locator. Accepts refines the locator's choice where interfaces alone
 * cannot tell the kinds apart. ResetPicks returns to the wide list of lines, arcs and ellipses.
 */
#include "kalequcmd.h"

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/ellipses.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalEquCmd, ConstraintTarget, CLSID_KalEquCmd, kEquProgId)

BEGIN_MESSAGE_MAP(KalEquCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Whether element is an arc, and then (in *circular) whether it is a circular one; a planar
// failure answers E_FAIL.
HRESULT EqualArcIsCircular(IUnknown* element, bool* isArc, bool* circular) {
  *isArc = *circular = false;
  com::Ref<IVexArc2d> arc = COM_QUERY_AS(IVexArc2d, element);
  if (!arc) return S_OK;
  *isArc = true;
  G2dArc record{};
  HRESULT hr = arc->GetCurve(&record);
  if (FAILED(hr)) return hr;
  int isCircle = 0, status = 0;
  G2dEllipseIsCircle(&record.ellipse, &isCircle, &status);
  // planar reports failure through status, so isCircle is read only after it is zero.
  if (status != 0) return E_FAIL;
  *circular = isCircle != 0;
  return S_OK;
}

bool Answers(IUnknown* element, REFIID iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); }

}  // namespace

KalEquCmd::KalEquCmd() { ResetPicks(); }

void KalEquCmd::SetKinds(std::initializer_list<IID> kinds) {
  m_nKinds = 0;
  // m_kinds has room for three entries, so a longer list needs a larger array.
  for (const IID& kind : kinds) m_kinds[m_nKinds++] = kind;
}

void KalEquCmd::ResetPicks() {
  m_pair.Reset();
  m_kindOfA = GUID_NULL;
  SetKinds({IID_IVexLine2d, IID_IVexArc2d, IID_IVexEllipse2d});
}

HRESULT KalEquCmd::SetFilterKinds() {
  HRESULT hr = m_locator.SetInterfaceArray(m_nKinds, m_kinds);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalEquCmd::ClassifyFirst() {
  bool isArc = false, circular = false;
  if (Answers(m_pair.a.get(), IID_IVexLine2d)) {
    m_kindOfA = IID_IVexLine2d;
    SetKinds({IID_IVexLine2d});
    m_nSecondPrompt = 1;
    return S_OK;
  }
  HRESULT hr = EqualArcIsCircular(m_pair.a.get(), &isArc, &circular);
  if (FAILED(hr)) return hr;
  // An arc is judged by its geometry, while a full circle is recognized by its interface. A
  // circular arc therefore gets the same kind as a circle, and an elliptical arc the kind of an
  // ellipse.
  if (isArc || Answers(m_pair.a.get(), IID_IVexCircle2d)) {
    const bool round = isArc ? circular : true;
    m_kindOfA = round ? IID_IVexCircle2d : IID_IVexEllipse2d;
    if (round) SetKinds({IID_IVexArc2d, IID_IVexCircle2d});
    else SetKinds({IID_IVexArc2d, IID_IVexEllipse2d});
    m_nSecondPrompt = 2;
    return S_OK;
  }
  if (Answers(m_pair.a.get(), IID_IVexEllipse2d)) {
    m_kindOfA = IID_IVexEllipse2d;
    SetKinds({IID_IVexEllipse2d, IID_IVexArc2d});
    m_nSecondPrompt = 3;
    return S_OK;
  }
  // S_FALSE means an unsupported kind, not an error; TakePick then drops the element and waits for
  // another first pick.
  return S_FALSE;
}

HRESULT KalEquCmd::TakePick() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  if (!m_pPickedGraphic) return S_OK;
  if (!m_pair.aPicked) {
    m_pair.a.reset();
    m_pair.a = TakePickedElement();
    ShowPicked(m_pair.a.get(), false);
    HRESULT hr = ClassifyFirst();
    if (FAILED(hr)) return E_FAIL;
    if (hr == S_FALSE) {
      m_selectedDisplay.Clear(1);
      m_pair.a.reset();
      return S_OK;
    }
    // Set only after classification succeeds, because Accepts and PromptIndex rely on the kind and
    // prompt once this flag is true.
    m_pair.aPicked = true;
    return SetFilterKinds();
  }
  if (m_pair.bPicked) return S_OK;
  m_pair.b = TakePickedElement();
  ShowPicked(m_pair.b.get(), true);
  m_pair.bPicked = true;
  SetKinds({IID_IVexGeometry2d});
  return SetFilterKinds();
}

// Circular and elliptical arcs share IVexArc2d, so the locator lets both through and this test
// separates them. After a circle, a circular arc gives 1 and an elliptical arc 0; after an
// ellipse, a full circle gives 0. Lines need no further test.
int KalEquCmd::Accepts(IUnknown* candidate) const {
  if (!m_pair.aPicked || m_kindOfA == IID_IVexLine2d) return 1;
  const bool wantCircle = m_kindOfA == IID_IVexCircle2d;
  bool isArc = false, circular = false;
  if (FAILED(EqualArcIsCircular(candidate, &isArc, &circular))) return 0;
  if (isArc) return circular == wantCircle;
  return Answers(candidate, IID_IVexCircle2d) == wantCircle;
}

HRESULT KalEquCmd::Build(IUnknown* container, IUnknown** relationship) {
  return RelAddEqual(m_pair.a.get(), m_pair.b.get(), container, relationship, 0);
}
