#include "verbframe/vexhiliteelement.h"

#include <algorithm>
#include <unordered_set>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "verbframe/displaydump.h"
#include "vexidentity.h"

namespace {

constexpr LONG kHiliteList = 8;  // the dynamics list mode whole-element highlights draw in

std::vector<const VexHiliteElement*>& LiveHilites() {
  static std::vector<const VexHiliteElement*> live;
  return live;
}

// Per highlight showing elements in the dumped view: how it shows them and which.
nlohmann::json HilitesJson() {
  nlohmann::json shown = nlohmann::json::array();
  auto* view = static_cast<IUnknown*>(verbframe::DisplayDumpView());
  for (const VexHiliteElement* hilite : LiveHilites()) {
    std::vector<LONG> ids = hilite->ElementIds();
    if (ids.empty() || VexIdentity(hilite->View()) != view) continue;
    shown.push_back({{"look", hilite->Look()}, {"elements", ids}});
  }
  return shown;
}

const bool hilitesRegistered = verbframe::RegisterDisplayEntry("highlights", HilitesJson);

}  // namespace

VexHiliteElement::VexHiliteElement() { LiveHilites().push_back(this); }

VexHiliteElement::~VexHiliteElement() {
  auto& live = LiveHilites();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (IUnknown* element : m_elements) element->Release();
}

HRESULT VexHiliteElement::AttachView(IUnknown* view, LONG flag) {
  if (!view) return E_POINTER;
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
  return redraw ? Redisplay() : S_OK;
}

HRESULT VexHiliteElement::AddElements(const std::vector<IUnknown*>& elements, LONG redraw) {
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
    if (!geometry) continue;
    ULONG count = 0;
    G2dCurveRef* refs = nullptr;
    if (SUCCEEDED(geometry->GetCurves(4, 0, &count, &refs))) {
      held.emplace_back(count, refs);
      for (ULONG i = 0; i < count; ++i) {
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
      G2dCurveRefFree(&refs[i], &status);
    }
    G2dFree(refs);
  }
  return hr;
}
