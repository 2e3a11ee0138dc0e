#include "ordercmd.h"

#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "grpcmds.h"
#include "numerics/numerics.h"

#define VEX_SOURCE_PATH "dcx\\clusters\\ORDERCMD"

namespace {

// A selected element and its position among the owner's members (0 the backmost).
struct PositionPair {
  ULONG position;
  IUnknown* element;  // held by the selection array
};

// The common owner of every selected element; S_FALSE (nothing to do) when they differ.
HRESULT CommonOwner(ElementArray& selected, IVexGraphicContainer** owner) {
  HRESULT hr = GetOwnerContainer(selected[0], owner);
  if (FAILED(hr)) return REPORT(hr);
  if (hr != S_OK || !*owner) return REPORT(E_UNEXPECTED);
  for (LONG i = 1; i < selected.Count(); ++i) {
    com::Ref<IVexGraphicContainer> other;
    if (FAILED(hr = GetOwnerContainer(selected[i], other.put()))) return REPORT(hr);
    if (other.get() != *owner) return S_FALSE;
  }
  return S_OK;
}

HRESULT PositionOf(IEnumUnknown* members, IUnknown* element, ULONG* position) {
  HRESULT hr = members->Reset();
  if (FAILED(hr)) return REPORT(hr);
  *position = 0;
  for (com::Ref<IUnknown> member; members->Next(1, member.put(), nullptr) == S_OK; ++*position)
    if (member.get() == element) return S_OK;
  return REPORT(E_UNEXPECTED);
}

HRESULT RangeOf(IUnknown* element, tagGBox* range) {
  auto graphic = COM_QUERY_AS(IVexGraphic, element);
  if (!graphic) return REPORT(E_NOINTERFACE);
  tagVexFUZZDEFN fuzz{};
  HRESULT hr = graphic->GetRange(range, &fuzz);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

bool AxisOverlaps(double low1, double high1, double low2, double high2, double t) {
  return high1 + t >= low2 && high2 + t >= low1;
}

// Boxes that touch within the zero tolerance overlap.
bool Overlaps(const tagGBox& a, const tagGBox& b) {
  const double t = NumZeroTolerance();
  return AxisOverlaps(a.low.x, a.high.x, b.low.x, b.high.x, t) && AxisOverlaps(a.low.y, a.high.y, b.low.y, b.high.y, t) &&
         AxisOverlaps(a.low.z, a.high.z, b.low.z, b.high.z, t);
}

bool AmongPairs(const PositionPair* begin, const PositionPair* end, IUnknown* element) {
  return std::any_of(begin, end, [&](const PositionPair& pair) { return pair.element == element; });
}

class Reorder {
 public:
  Reorder(IVexGraphicContainer* owner, PositionPair* pairs, LONG count) : m_owner(owner), m_pairs(pairs), m_count(count) {}

  HRESULT Run(OrderMove move) {
    switch (move) {
      case OrderMove::ToFront:
        for (LONG i = 0; i < m_count; ++i)
          if (HRESULT hr = Move(1, m_pairs[i].element, nullptr); FAILED(hr)) return hr;
        return S_OK;
      case OrderMove::ToBack:
        for (LONG i = m_count - 1; i >= 0; --i)
          if (HRESULT hr = Move(0, m_pairs[i].element, nullptr); FAILED(hr)) return hr;
        return S_OK;
      case OrderMove::Forward:
        for (LONG i = m_count - 1; i >= 0; --i)
          if (HRESULT hr = MoveBesideOverlapping(i, true); FAILED(hr)) return hr;
        return S_OK;
      case OrderMove::Backward:
        for (LONG i = 0; i < m_count; ++i)
          if (HRESULT hr = MoveBesideOverlapping(i, false); FAILED(hr)) return hr;
        return S_OK;
    }
    return E_INVALIDARG;
  }

 private:
  // The members as they stand now, after the moves made so far.
  HRESULT Members(IEnumUnknown** members) {
    HRESULT hr = m_owner->EnumMembers(members);
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }

  HRESULT Move(LONG front, IUnknown* element, IUnknown* reference) {
    HRESULT hr = EngNotifyModify(element, IID_IVexGraphic);
    if (FAILED(hr)) return REPORT(hr);
    if (FAILED(hr = EngNotifyModifyContainer(m_owner))) return REPORT(hr);
    if (FAILED(hr = m_owner->MoveInDrawingOrder(front, element, reference))) return REPORT(hr);
    return S_OK;
  }

  // Forward (inFront): just in front of the first overlapping member in front of the element
  // that is not a selected element already handled (those of higher position). Backward: just
  // behind the nearest overlapping member behind the element that is not a selected element
  // already handled (those of lower position).
  HRESULT MoveBesideOverlapping(LONG index, bool inFront) {
    com::Ref<IUnknown> nearest;
    HRESULT hr = WalkOverlapping(index, inFront, [&](const com::Ref<IUnknown>& member) {
      nearest = member;
      return !inFront;  // behind the element the last one met is the nearest
    });
    if (FAILED(hr) || !nearest) return hr;
    return Move(inFront ? 1 : 0, m_pairs[index].element, nearest.get());
  }

  // The members in front of the pair's element (inFront) or behind it, back to front, whose
  // range overlaps the element's, leaving out the selected elements already handled on that
  // side; visit answers whether to go on.
  template <class Visit>
  HRESULT WalkOverlapping(LONG index, bool inFront, Visit visit) {
    IUnknown* element = m_pairs[index].element;
    const PositionPair* handledBegin = inFront ? m_pairs + index + 1 : m_pairs;
    const PositionPair* handledEnd = inFront ? m_pairs + m_count : m_pairs + index;
    tagGBox range{};
    HRESULT hr = RangeOf(element, &range);
    com::Ref<IEnumUnknown> members;
    if (FAILED(hr) || FAILED(hr = Members(members.put()))) return hr;
    bool passed = false;
    for (com::Ref<IUnknown> member; members->Next(1, member.put(), nullptr) == S_OK;) {
      if (member.get() == element) {
        if (!inFront) break;
        passed = true;
        continue;
      }
      if (inFront != passed || AmongPairs(handledBegin, handledEnd, member.get())) continue;
      tagGBox other{};
      if (FAILED(hr = RangeOf(member.get(), &other))) return hr;
      if (Overlaps(range, other) && !visit(member)) break;
    }
    return S_OK;
  }

  IVexGraphicContainer* m_owner;
  PositionPair* m_pairs;
  LONG m_count;
};

}  // namespace

HRESULT ReorderSelection(OrderMove move, IVexSelectSet* selectSet) {
  LONG count = 0;
  HRESULT hr = selectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  if (count == 0) return S_OK;
  ElementArray selected;
  if (FAILED(hr = ReadSelection(selectSet, count, selected))) return hr;
  com::Ref<IVexGraphicContainer> owner;
  if ((hr = CommonOwner(selected, owner.put())) != S_OK) return FAILED(hr) ? hr : S_OK;
  com::Ref<IEnumUnknown> members;
  if (FAILED(hr = owner->EnumMembers(members.put()))) return REPORT(hr);
  StackOrHeapArray<PositionPair> pairs;
  if (FAILED(hr = pairs.Reserve(count))) return REPORT(hr);
  for (LONG i = 0; i < count; ++i) {
    pairs[i].element = selected[i];
    if (FAILED(hr = PositionOf(members.get(), selected[i], &pairs[i].position))) return hr;
  }
  std::sort(pairs.Data(), pairs.Data() + count,
            [](const PositionPair& a, const PositionPair& b) { return a.position < b.position; });
  if (FAILED(hr = Reorder(owner.get(), pairs.Data(), count).Run(move))) return hr;
  if (FAILED(hr = EngRecompute())) return REPORT(hr);
  return S_OK;
}
