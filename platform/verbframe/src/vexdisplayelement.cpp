/*
 * Keeps a set of elements to be shown dynamically in one attached view and tells the renderer when
 * to show or hide them. Objects enter a live list on construction and leave it on destruction; the
 * dump and SvgOfShown walk that list. Changes to the set reach the renderer only through Redraw,
 * which AddElement, EraseElement and Clear call when asked to. Each kept element holds one
 * reference, given back on erase, clear or destruction.
 */
#include "verbframe/vexdisplayelement.h"

#include <algorithm>
#include <cstdio>

#include "drawcore/element.h"
#include "render/timer.h"
#include "vexlivedisplays.h"

namespace {

// Per display showing elements in the dumped view: which, and how often it drew them.
nlohmann::json ElementDisplaysJson() {
  return VexDumpedViewEntries<VexDisplayElement>([](const VexDisplayElement& display) {
    std::vector<LONG> ids = display.ElementIds();
    // A display without elements answers null JSON instead of an entry.
    return ids.empty() ? nlohmann::json() : nlohmann::json{{"elements", ids}, {"drew", display.DrawCount()}};
  });
}

const bool elementDisplaysRegistered = verbframe::RegisterDisplayEntry("displayedElements", ElementDisplaysJson);

}  // namespace

VexDisplayElement::VexDisplayElement() : m_displayId(render::NewDisplayId()) { VexLiveObjects<VexDisplayElement>().push_back(this); }

VexDisplayElement::~VexDisplayElement() {
  // Taken off the live list first, so that a walk over it cannot meet an object being torn down.
  std::erase(VexLiveObjects<VexDisplayElement>(), this);
  render::HideDynamicsDisplay(m_displayId);
  for (IUnknown* element : m_elements) element->Release();
}

HRESULT VexDisplayElement::AttachView(IUnknown* view, LONG) {
  if (!view) return E_POINTER;
  m_pView = view;
  return S_OK;
}

HRESULT VexDisplayElement::AddElement(IUnknown* element, LONG redraw) {
  IUnknown* identity = VexIdentity(element);
  if (!identity) return E_POINTER;
  // Identities are compared, so an element passed again through another interface is not added
  // twice. A repeated add takes no new reference but still redraws if asked.
  if (std::find(m_elements.begin(), m_elements.end(), identity) == m_elements.end()) {
    identity->AddRef();
    m_elements.push_back(identity);
  }
  return redraw ? Redraw() : S_OK;
}

HRESULT VexDisplayElement::EraseElement(IUnknown* element, LONG redraw) {
  auto at = std::find(m_elements.begin(), m_elements.end(), VexIdentity(element));
  // An element that is not in the set gives S_FALSE, and no redraw takes place even if asked for.
  if (at == m_elements.end()) return S_FALSE;
  (*at)->Release();
  m_elements.erase(at);
  return redraw ? Redraw() : S_OK;
}

HRESULT VexDisplayElement::Clear(LONG redraw) {
  for (IUnknown* element : m_elements) element->Release();
  m_elements.clear();
  return redraw ? Redraw() : S_OK;
}

HRESULT VexDisplayElement::Redraw() {
  if (!m_pView) return S_OK;
  if (m_elements.empty()) {
    render::HideDynamicsDisplay(m_displayId);
    return S_OK;
  }
  // Counts showings, not elements: three adds of which only the last asks for a redraw raise it by
  // one. Calls without a view or with an empty set do not count.
  ++m_nDraws;
  render::ShowDynamicsDisplay(m_displayId);
  return S_OK;
}

std::vector<LONG> VexDisplayElement::ElementIds() const {
  std::vector<LONG> ids;
  for (IUnknown* element : m_elements) {
    const drawcore::Element* e = drawcore::Element::From(element);
    // An object that is no drawcore element is listed as 0, so the ids stay in step with the set.
    ids.push_back(e ? e->Id() : 0);
  }
  return ids;
}

std::string VexDisplayElement::SvgOfShown(IUnknown* view, double pixel) {
  char width[60];
  std::snprintf(width, sizeof width, "stroke-width=\"%g\"", pixel);
  std::string svg;
  for (const VexDisplayElement* display : VexLiveObjects<VexDisplayElement>()) {
    // m_pView is kept as it was passed in, so both sides are reduced to their identity before
    // comparing. A null view matches nothing.
    if (!view || VexIdentity(display->m_pView) != VexIdentity(view)) continue;
    for (IUnknown* element : display->m_elements)
      if (const drawcore::Element* e = drawcore::Element::From(element)) svg += "    " + e->SvgShape(width) + "\n";
  }
  return svg;
}
