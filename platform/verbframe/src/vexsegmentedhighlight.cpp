/*
 * Collects the curves of element pieces or changes and draws them as highlights in one view. Add
 * asks the element for its curves according to the mode, stores them and redraws the whole set;
 * RemoveAll empties it. Each highlight also joins a list of live objects, from which the display
 * dump reads.
 */
#include "verbframe/vexsegmentedhighlight.h"

#include <algorithm>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "prefkeeper/prefscolor.h"
#include "vexlivedisplays.h"

namespace {

constexpr LONG kHighlightList = 7;  // the dynamics list mode the highlights draw in

COLORREF HighlightColour() {
  COLORREF colour = RGB(255, 128, 0);
  KalPrefsColor().GetColor(1, &colour);
  return colour;
}

LONG IdOf(IUnknown* element) {
  drawcore::Element* e = drawcore::Element::From(element);
  return e ? e->Id() : 0;
}

// Per highlight showing something in the dumped view: its mode and what it shows.
nlohmann::json SegmentedHighlightsJson() {
  return VexDumpedViewEntries<VexSegmentedHighlight>([](const VexSegmentedHighlight& highlight) {
    if (highlight.Entries().empty()) return nlohmann::json();
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : highlight.Entries()) entries.push_back({{"element", entry.elementId}, {"what", entry.what}});
    return nlohmann::json{{"mode", highlight.DisplayMode()}, {"shown", entries}};
  });
}

const bool segmentedHighlightsRegistered =
    verbframe::RegisterDisplayEntry("segmentedHighlights", SegmentedHighlightsJson);

}  // namespace

VexSegmentedHighlight::VexSegmentedHighlight() { VexLiveObjects<VexSegmentedHighlight>().push_back(this); }

VexSegmentedHighlight::~VexSegmentedHighlight() {
  // The live list holds plain pointers, so the object must leave it before it dies.
  std::erase(VexLiveObjects<VexSegmentedHighlight>(), this);
}

HRESULT VexSegmentedHighlight::SetDisplayMode(LONG mode) {
  if (mode != 0 && mode != 1) return E_INVALIDARG;
  // The mode steers later Add calls only; curves already stored stay.
  m_nMode = mode;
  return S_OK;
}

HRESULT VexSegmentedHighlight::Attach(IUnknown* view, LONG flags) {
  if (!view) return E_POINTER;
  // Changing views clears the old drawing but keeps the stored curves; they appear in the new view
  // with the next Redisplay.
  if (m_pView && m_pView != view) m_display.ClearElements(m_pView, kHighlightList);
  m_pView = view;
  return S_OK;
}

HRESULT VexSegmentedHighlight::Add(IUnknown* element, void* handle) {
  if (!element) return E_POINTER;
  if (!handle) return E_INVALIDARG;
  // There is room for two curves, so GetChangeCurves must not write more than that.
  tagGCurve2d records[2]{};
  unsigned char kinds[2]{};
  LONG count = 0;
  HRESULT hr = E_NOINTERFACE;
  if (m_nMode == 0) {
    if (com::Ref<IVexTrimmable> trimmable = COM_QUERY_AS(IVexTrimmable, element)) {
      hr = trimmable->GetPieceCurve(handle, &records[0], &kinds[0]);
      count = 1;
    }
  } else if (com::Ref<IVexExtendable> extendable = COM_QUERY_AS(IVexExtendable, element)) {
    hr = extendable->GetChangeCurves(handle, &count, records, kinds);
  }
  // An element without the interface ends here with E_NOINTERFACE, before anything is stored.
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    // Curves and kinds grow together because Redisplay passes them as parallel arrays with one
    // count. m_shown gets one entry for each Add, so its indices do not match theirs.
    m_curves.push_back(records[i]);
    m_kinds.push_back(kinds[i]);
  }
  m_shown.push_back({IdOf(element), m_nMode == 0 ? "piece" : "change"});
  return Redisplay();
}

HRESULT VexSegmentedHighlight::RemoveAll() {
  m_shown.clear();
  m_curves.clear();
  m_kinds.clear();
  // Without a view there is nothing to clear on screen, and emptying the lists is enough.
  return m_pView ? m_display.ClearElements(m_pView, kHighlightList) : S_OK;
}

HRESULT VexSegmentedHighlight::Redisplay() {
  if (!m_pView) return S_OK;
  int count = static_cast<int>(m_curves.size());
  std::vector<int> styles(count, 0), weights(count, 2);
  std::vector<COLORREF> colours(count, HighlightColour());
  return m_display.DisplayElements(m_pView, kHighlightList, m_curves.data(), m_kinds.data(), count, styles.data(),
                                   weights.data(), colours.data());
}
