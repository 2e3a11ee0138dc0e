/*
 * Keeps the elements of a select set together with a range that a callback works out for them and
 * a transform to show them under. After SetView, Update copies the members and asks for the range;
 * SetDisplayTransform then shows or hides the display. The session's dump and SvgOfShown both read
 * the one shared list, which exists from VerbCreateSelectedElementList until
 * VerbFreeSelectedElementList.
 */
#include "verbframe/vexnwselectedelement.h"

#include <cstdio>
#include <memory>

#include "com/ref.h"
#include "drawcore/element.h"
#include "render/timer.h"
#include "verbframe/displaydump.h"

namespace {

std::unique_ptr<VexNWSelectedElement>& SharedList() {
  static std::unique_ptr<VexNWSelectedElement> list;
  return list;
}

// SVG's matrix(a b c d e f) maps (x, y) to (a x + c y + e, b x + d y + f).
std::string SvgMatrix(const tagGMatrix4& m) {
  char text[200];
  // Seventeen significant digits let each double be read back unchanged. The translation comes
  // from entries 12 and 13, and the entries for z are left out.
  std::snprintf(text, sizeof text, "matrix(%.17g %.17g %.17g %.17g %.17g %.17g)", m.m[0], m.m[1], m.m[4], m.m[5],
                m.m[12], m.m[13]);
  return text;
}

nlohmann::json SharedListJson() {
  const VexNWSelectedElement* list = VerbGetSelectedElementList();
  if (!list) return nullptr;
  nlohmann::json elements = nlohmann::json::array();
  for (IUnknown* element : list->Elements())
    if (const drawcore::Element* e = drawcore::Element::From(element)) elements.push_back(e->Id());
  nlohmann::json transform = nullptr;
  if (const tagGMatrix4* m = list->DisplayTransform()) transform = std::vector<double>(m->m, m->m + 16);
  nlohmann::json range = nullptr;
  tagGBox box{};
  // Range answers S_FALSE when it keeps none, which SUCCEEDED would let through, so only S_OK
  // fills the entry.
  if (list->Range(&box, nullptr) == S_OK) range = {box.low.x, box.low.y, box.high.x, box.high.y};
  return {{"displayId", list->DisplayId()}, {"elements", elements}, {"transform", transform}, {"range", range}};
}

// The initializer is there for its effect: it registers the dump entry while static objects are
// set up.
const bool listRegistered = verbframe::RegisterDisplayEntry("selectedElementList", SharedListJson);

}  // namespace

VexNWSelectedElement::VexNWSelectedElement() : m_displayId(render::NewDisplayId()) {}

VexNWSelectedElement::~VexNWSelectedElement() {
  // The display is hidden before the elements go, so its id is not left shown without a list
  // behind it.
  render::HideDynamicsDisplay(m_displayId);
  ReleaseElements();
  m_pSelectSet.reset();
}

void VexNWSelectedElement::ReleaseElements() {
  for (IUnknown* element : m_elements) element->Release();
  m_elements.clear();
}

// The new select set is read at the next Update; until then the list keeps the elements it has.
HRESULT VexNWSelectedElement::SetView(IUnknown* view, LONG mode, IVexSelectSet* selectSet) {
  if (!view || !selectSet) return E_POINTER;
  m_pView = view;
  m_pSelectSet = com::Ref<IVexSelectSet>(selectSet);
  return S_OK;
}

HRESULT VexNWSelectedElement::SetSpecialMembersFlag(LONG flag, LONG manipulationKind) {
  m_nSpecialFlag = flag;
  m_nManipulationKind = manipulationKind;
  return S_OK;
}

// The two kinds of callback exclude each other: setting one clears the other, and both use the
// same owner.
HRESULT VexNWSelectedElement::SetCallBackFunction(void* owner, RangeCallback callback) {
  m_pOwner = owner;
  m_pCallback = callback;
  m_pRecordCallback = nullptr;
  return S_OK;
}

HRESULT VexNWSelectedElement::SetCallBackFunction(void* owner, RecordRangeCallback callback) {
  m_pOwner = owner;
  m_pRecordCallback = callback;
  m_pCallback = nullptr;
  return S_OK;
}

// Either pointer may be null if the caller wants only the other value; with S_FALSE neither is
// written.
HRESULT VexNWSelectedElement::Range(tagGBox* range, tagVexFUZZDEFN* fuzz) const {
  if (!m_bRangeKept) return S_FALSE;
  if (range) *range = m_range;
  if (fuzz) *fuzz = m_fuzz;
  return S_OK;
}

void VexNWSelectedElement::AskRecordRange() {
  // The old range is dropped first, so none is kept when there is no record callback or it answers
  // 0.
  m_bRangeKept = false;
  if (!m_pRecordCallback) return;
  std::vector<tagVexLISTRECORD> records;
  records.reserve(m_elements.size());
  for (IUnknown* element : m_elements) {
    const drawcore::Element* e = drawcore::Element::From(element);
    const bool shown = e && !e->IsHidden();
    // The record borrows the pointer; the list's own reference keeps the element alive during the
    // callback.
    records.push_back({element, kVexListRecordMember | (shown ? kVexListRecordShown : 0)});
  }
  int changed = 0;
  m_bRangeKept = m_pRecordCallback(m_pOwner, records.data(), static_cast<ULONG>(records.size()), &m_range, &m_fuzz,
                                   &changed) != 0;
}

HRESULT VexNWSelectedElement::Update() {
  // The old elements go before anything can fail, so a missing select set or a failed enumeration
  // leaves the list empty.
  ReleaseElements();
  if (!m_pSelectSet) return S_FALSE;
  com::Ref<IEnumUnknown> members;
  HRESULT hr = m_pSelectSet->Enumerate(members.put());
  if (FAILED(hr)) return hr;
  drawcore::Extent2d extent;
  IUnknown* element = nullptr;
  while (members->Next(1, &element, nullptr) == S_OK) {
    // Next hands over a reference with each element, and the list keeps it until ReleaseElements,
    // so no AddRef is needed.
    m_elements.push_back(element);
    if (const drawcore::Element* e = drawcore::Element::From(element)) extent.Add(e->Range());
  }
  AskRecordRange();
  // With no ranges gathered there is no box to pass on, and the callback is not called.
  if (m_pCallback && !extent.Empty())
    return m_pCallback(m_pOwner, tagGBox2d{extent.minX, extent.minY, extent.maxX, extent.maxY});
  return S_OK;
}

HRESULT VexNWSelectedElement::ClearList() {
  ReleaseElements();
  // The range described the elements just released, so it goes with them; the transform stays.
  m_bRangeKept = false;
  return S_OK;
}

HRESULT VexNWSelectedElement::UseOverrideColor(BOOL use, COLORREF colour) {
  m_bOverrideColour = use;
  m_overrideColour = colour;
  return S_OK;
}

HRESULT VexNWSelectedElement::DrawDynamicLists() {
  ++m_nDraws;
  // The range is asked for again at each draw, so it follows elements that changed after Update.
  AskRecordRange();
  return S_OK;
}

HRESULT VexNWSelectedElement::SetDisplayTransform(const tagGMatrix4* matrix) {
  // Null hides the display and leaves the last matrix in m_transform, so readers must check this
  // flag first.
  m_bTransformed = matrix != nullptr;
  if (matrix) m_transform = *matrix;
  if (m_bTransformed) render::ShowDynamicsDisplay(m_displayId);
  else render::HideDynamicsDisplay(m_displayId);
  return S_OK;
}

std::string VexNWSelectedElement::SvgOfShown(IUnknown* view, double pixel) {
  const VexNWSelectedElement* list = VerbGetSelectedElementList();
  // The text is empty unless the shared list exists, was set to this view and has a transform.
  if (!list || list->m_pView != view || !list->m_bTransformed) return {};
  char stroke[120];
  // An override of RGB(255, 128, 0) with a pixel of 0.5 gives the colour #ff8000 and the width
  // 0.5.
  std::snprintf(stroke, sizeof stroke, "stroke=\"#%02x%02x%02x\" stroke-width=\"%g\"",
                GetRValue(list->m_overrideColour), GetGValue(list->m_overrideColour),
                GetBValue(list->m_overrideColour), pixel);
  char width[60];
  std::snprintf(width, sizeof width, "stroke-width=\"%g\"", pixel);
  const std::string attributes = list->m_bOverrideColour ? stroke : width;
  std::string svg = "    <g transform=\"" + SvgMatrix(list->m_transform) + "\">\n";
  for (IUnknown* element : list->m_elements)
    if (drawcore::Element* e = drawcore::Element::From(element)) svg += "      " + e->SvgShape(attributes) + "\n";
  return svg + "    </g>\n";
}

VexNWSelectedElement* VerbGetSelectedElementList() { return SharedList().get(); }

// The first call makes the list and later calls give the same one. It stays owned here, so the
// caller must not delete it.
HRESULT VerbCreateSelectedElementList(VexNWSelectedElement** list) {
  if (!list) return E_POINTER;
  if (!SharedList()) SharedList() = std::make_unique<VexNWSelectedElement>();
  *list = SharedList().get();
  return S_OK;
}

// Pointers handed out earlier are no longer good after this; the next create makes a new list with
// a new display id.
void VerbFreeSelectedElementList() { SharedList().reset(); }
