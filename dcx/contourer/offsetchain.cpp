// The offset command's chain walk: from the picked element, every element joined to it end
// to end is gathered as long as the join is unambiguous. The walk goes from the picked
// element's start first, then from its end; from each end it follows one element after the
// other from the far end of the one just added, until an end nothing continues, a branch
// point, a closed curve or an element already in the chain. It keeps the ends still to walk
// in a list instead of nesting a call per element, so a chain of any length walks in
// constant stack depth, in the order and with the highlight a nested walk would give.
#include <cmath>
#include <deque>
#include <utility>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "offset.h"
#include "offsetmsg.h"
#include "verbframe/vexlocate2d.h"

namespace {

constexpr double kOffsetCoincident = 1e-6;

// The rectangle a line is a side of (a reference), or null.
com::Ref<IUnknown> OffsetSideOwner(IUnknown* element) {
  if (!com::QueryAs<IUnknown>(element, IID_IVexLine2d)) return {};
  com::Ref<IUnknown> owner;
  if (FAILED(EngGetObjectOwner(element, 0, IID_IUnknown, owner.put_void())) || !owner) return {};
  if (!com::QueryAs<IUnknown>(owner.get(), IID_IVexRectangle2d)) return {};
  return com::IdentityOf(owner.get());
}

// Which of the candidate's ends touches the end point: 1 its start, 2 its end, 4 it has none.
int OffsetTouchingEnd(const tagGPosition2d& point, IUnknown* candidate, tagGPosition2d* touching) {
  tagGPosition2d start{}, end{};
  int hasEnds = 0;
  if (FAILED(ElementEndPoints(candidate, &start, &end, &hasEnds)) || !hasEnds) return 4;
  if (NumDistance2d(point, end) >= NumDistance2d(point, start)) {
    *touching = start;
    return 1;
  }
  *touching = end;
  return 2;
}

}  // namespace

HRESULT PlaceOffset::PreviewChain(LONG highlight) {
  if (!m_pPicked) return S_OK;
  if (!highlight) {
    OffsetElementCurve curve;
    HRESULT hr = curve.Load(m_pPicked.get(), true, false);
    if (FAILED(hr)) return REPORT(hr);
  }
  return WalkChain(m_pPicked.get(), highlight, 3);
}

HRESULT PlaceOffset::WalkChain(IUnknown* element, LONG highlight, int whichEnds) {
  // The ends still to walk, the next first. Each element added continues from its far end
  // before the walk goes on with the ends left behind it.
  std::deque<std::pair<com::Ref<IUnknown>, int>> pending;
  com::Ref<IUnknown> first(element);
  if (whichEnds & 1) pending.emplace_back(first, 1);
  if (whichEnds & 2) pending.emplace_back(first, 2);
  const size_t firstAdded = m_chain.size();
  while (!pending.empty()) {
    auto [from, end] = pending.front();
    pending.pop_front();
    IUnknown* next = nullptr;
    int nextEnd = 0;
    if (FAILED(WalkChainEnd(from.get(), end, &next, &nextEnd)) || !next) continue;
    m_chain.push_back(next);  // the array holds the walk's reference
    m_chainIds.insert(next);
    pending.emplace_front(com::Ref<IUnknown>(next), nextEnd);
  }
  // Each element added is highlighted, in the walk's order; the view is drawn once.
  if (highlight && m_chain.size() > firstAdded)
    m_ui.m_chainHighlight.AddElements({m_chain.begin() + static_cast<std::ptrdiff_t>(firstAdded), m_chain.end()}, 1);
  return S_OK;
}

HRESULT PlaceOffset::WalkChainEnd(IUnknown* element, int end, IUnknown** next, int* nextEnd) {
  *next = nullptr;
  tagGPosition2d start{}, finish{};
  int hasEnds = 0;
  HRESULT hr = ElementEndPoints(element, &start, &finish, &hasEnds);
  if (FAILED(hr)) return REPORT(hr);
  if (!hasEnds) return S_OK;
  const tagGPosition2d& point = end == 1 ? start : finish;
  POINT device{};
  if (FAILED(hr = ModelToDC(point, &device))) return REPORT(hr);
  VexLocate2d locate;
  locate.SetInterfaceArray(kOffsetInterfaceCount, kOffsetInterfaces);
  if (FAILED(hr = locate.LocateElements(m_pView, 2, device, 1))) return REPORT(hr);
  if (locate.GetCount() <= 1) return S_OK;
  IUnknown* candidate = nullptr;
  if (FAILED(hr = ChooseNextChainElement(point, element, locate, &candidate, nextEnd))) return REPORT(hr);
  if (!candidate) return S_OK;
  if (!IsNewChainElement(candidate)) {
    candidate->Release();
    return S_OK;
  }
  *next = candidate;
  return S_OK;
}

HRESULT PlaceOffset::ChooseNextChainElement(const tagGPosition2d& end, IUnknown* element, const VexLocate2d& located,
                                            IUnknown** candidate, int* nextEnd) {
  *candidate = nullptr;
  com::Ref<IUnknown> self = com::IdentityOf(element);
  com::Ref<IUnknown> best;
  int bestClass = 2, bestTouch = 0, ambiguous = 0;
  for (LONG i = 0; i < located.GetCount(); ++i) {
    com::Ref<IUnknown> each = com::IdentityOf(located.GetElement(i));
    if (!each || each.get() == self.get()) continue;
    tagGPosition2d touching{};
    const int touch = OffsetTouchingEnd(end, each.get(), &touching);
    if (touch == 4) continue;
    const int join = ClassifyJoin(end, touching);
    if (join == 0) {
      if (bestClass == 0) ambiguous = 1;
      else {
        best = each;
        bestClass = 0;
        bestTouch = touch;
      }
    } else if (join == 1) {
      if (bestClass == 2) {
        best = each;
        bestClass = 1;
        bestTouch = touch;
      } else if (bestClass == 1) {
        ambiguous = 1;
      }
    }
  }
  if (ambiguous || !best) return S_OK;
  *nextEnd = bestTouch == 1 ? 2 : 1;
  *candidate = best.detach();
  return S_OK;
}

int PlaceOffset::ClassifyJoin(const tagGPosition2d& a, const tagGPosition2d& b) const {
  const double d = NumDistance2d(a, b);
  if (d < kOffsetCoincident) return 0;
  tagGPosition2d one{}, origin{};
  if (FAILED(DCToModel(POINT{1, 0}, &one)) || FAILED(DCToModel(POINT{0, 0}, &origin))) return 2;
  const double pixel = NumDistance2d(one, origin);
  return pixel > d && d < NumZeroTolerance() ? 1 : 2;
}

int PlaceOffset::IsNewChainElement(IUnknown* candidate) const {
  com::Ref<IUnknown> identity = com::IdentityOf(candidate);
  if (m_pPicked && identity.get() == com::IdentityOf(m_pPicked.get()).get()) return 0;
  com::Ref<IUnknown> rectangle = m_pPicked ? OffsetSideOwner(m_pPicked.get()) : com::Ref<IUnknown>();
  com::Ref<IUnknown> candidateRectangle = rectangle ? OffsetSideOwner(candidate) : com::Ref<IUnknown>();
  // A rectangle is offset whole: its other sides never join the chain of one of them.
  if (rectangle && candidateRectangle.get() == rectangle.get()) return 0;
  return m_chainIds.count(identity.get()) ? 0 : 1;
}
