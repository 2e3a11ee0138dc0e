/*
 * Keeps a list of elements and highlights them by drawing their curves in one display list of the
 * attached view. Adding an element takes a reference that Clear or the destructor releases, and a
 * pointer already held is not added again. Redisplay rebuilds the display list from all held
 * elements, so several can be added with redraw 0 and drawn once at the end. Each live highlight
 * also enters itself in a list, from which a view dump reports its look and element ids.
 */
#include "verbframe/vexhiliteelement.h"

#include <algorithm>
#include <unordered_set>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "vexlivedisplays.h"

namespace {

constexpr LONG kHiliteList = 8;  // the dynamics list mode whole-element highlights draw in

// Per highlight showing elements in the dumped view: how it shows them and which.
nlohmann::json HilitesJson() {
  return VexDumpedViewEntries<VexHiliteElement>([](const VexHiliteElement& hilite) {
    std::vector<LONG> ids = hilite.ElementIds();
    return ids.empty() ? nlohmann::json() : nlohmann::json{{"look", hilite.Look()}, {"elements", ids}};
  });
}

// The constant exists for its initialiser, which registers the dump entry when the module's
// statics are set up.
const bool hilitesRegistered = verbframe::RegisterDisplayEntry("highlights", HilitesJson);

}  // namespace

VexHiliteElement::VexHiliteElement() { VexLiveObjects<VexHiliteElement>().push_back(this); }

VexHiliteElement::~VexHiliteElement() {
  // A pointer left in the live list would dangle at the next dump.
  std::erase(VexLiveObjects<VexHiliteElement>(), this);
  for (IUnknown* element : m_elements) element->Release();
}

HRESULT VexHiliteElement::AttachView(IUnknown* view, LONG flag) {
  if (!view) return E_POINTER;
  // The drawing in the previous view is removed, but the elements stay held; they appear in the
  // new view at the next Redisplay.
  if (m_pView && m_pView != view) m_display.ClearElements(m_pView, kHiliteList);
  m_pView = view;
  return S_OK;
}

HRESULT VexHiliteElement::AddElement(IUnknown* element, LONG redraw) {
  if (!element) return E_POINTER;
  if (std::find(m_elements.begin(), m_elements.end(), element) == m_elements.end()) {
    element->AddRef();
    m_elements.push_back(element);
  }
  // An element that was already held still causes a redraw when one is asked for.
  return redraw ? Redisplay() : S_OK;
}

HRESULT VexHiliteElement::AddElements(const std::vector<IUnknown*>& elements, LONG redraw) {
  // The set spares a search of m_elements for each new element, and also catches repeats within
  // the input.
  std::unordered_set<IUnknown*> held(m_elements.begin(), m_elements.end());
  for (IUnknown* element : elements) {
    if (!element || !held.insert(element).second) continue;
    element->AddRef();
    m_elements.push_back(element);
  }
  return redraw ? Redisplay() : S_OK;
}

HRESULT VexHiliteElement::AddMember(IUnknown* element, LONG redraw) { return AddElement(element, redraw); }

HRESULT VexHiliteElement::Clear(LONG redraw) {
  for (IUnknown* element : m_elements) element->Release();
  m_elements.clear();
  return m_pView ? m_display.ClearElements(m_pView, kHiliteList) : S_OK;
}

std::vector<LONG> VexHiliteElement::ElementIds() const {
  std::vector<LONG> ids;
  for (IUnknown* element : m_elements) {
    drawcore::Element* e = drawcore::Element::From(element);
    // An object that is not a drawcore element gives 0, which keeps the ids in step with
    // m_elements.
    ids.push_back(e ? e->Id() : 0);
  }
  return ids;
}

HRESULT VexHiliteElement::Redisplay() {
  if (!m_pView) return S_OK;
  std::vector<std::pair<ULONG, G2dCurveRef*>> held;  // freed once the list has copied them
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  for (IUnknown* element : m_elements) {
    com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
    // An element without this geometry, or whose curves cannot be read, adds nothing and does not
    // stop the others.
    if (!geometry) continue;
    ULONG count = 0;
    G2dCurveRef* refs = nullptr;
    if (SUCCEEDED(geometry->GetCurves(4, 0, &count, &refs))) {
      held.emplace_back(count, refs);
      for (ULONG i = 0; i < count; ++i) {
        // This copies the record alone. Arrays that a B-spline record points to still belong to
        // refs, so nothing in held may be freed before DisplayElements returns.
        curves.push_back(*refs[i].curve);
        kinds.push_back(refs[i].kind);
      }
    }
  }
  COLORREF colour = 0;
  KalPrefsColor().GetColor(ColourIndex(), &colour);
  int count = static_cast<int>(curves.size());
  std::vector<int> styles(count, 0), weights(count, 2);
  std::vector<COLORREF> colours(count, colour);
  HRESULT hr = m_display.DisplayElements(m_pView, kHiliteList, curves.data(), kinds.data(), count, styles.data(),
                                         weights.data(), colours.data());
  for (auto& [refCount, refs] : held) {
    for (ULONG i = 0; i < refCount; ++i) {
      int status = 0;
      // What each entry holds is freed before the array that contains the entries; the other order
      // would read freed memory.
      G2dCurveRefFree(&refs[i], &status);
    }
    G2dFree(refs);
  }
  return hr;
}
