/*
 * Turns handle drags and Alt+clicks into edits of a leader's vertices and wraps ribbon changes in
 * undo groups. Drag sets up its state at the start phase, hands the work to DragStep and tidies up
 * at the end phase. DragStep seeks a target for a dragged end or senses a free point, then lets
 * the derived command's PlaceEnd attach the end or falls back to MoveVertex. m_targets steers
 * which ids AcceptTarget tries, so it is set before LocateTarget and put back afterwards.
 */
#include "annotmod.h"

#include <utility>

#include "annotrib.h"
#include "annottgt.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexleaflocate2d.h"
#include "win/api.h"

namespace {

constexpr LONG kAnnotateAnchoredVertex = 500;

}  // namespace

IMPLEMENT_DYNAMIC(AnnotateModify, KalModify)

AnnotateModify::AnnotateModify(const CLSID& elementClass, bool refuseNeverClasses, UINT undoText)
    : m_elementClass(elementClass), m_refuseNeverClasses(refuseNeverClasses), m_undoText(undoText) {}

HRESULT AnnotateModify::GetObjectClsid(CLSID* clsid) {
  // m_elementClass is a reference, so the CLSID given to the constructor has to outlive the
  // command.
  if (clsid) *clsid = m_elementClass;
  return S_OK;
}

UINT AnnotateModify::GetUndoResourceID(LONG changeType) {
  return changeType == kVexModifyChangeGeometry ? m_undoText : 0;
}

HRESULT AnnotateModify::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalModify::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  afx::TargetRef<AnnotateRibbon> ribbon;
  hr = CreateRibbon(ribbon);
  // Ownership passes on before hr is tested, so a ribbon that failed to build is still held by the
  // command.
  SetValueRibbon(std::move(ribbon));
  if (FAILED(hr)) return REPORT(hr);
  m_targets = Targets::kEither;
  return S_OK;
}

HRESULT AnnotateModify::WakeUp(LONG flags) {
  HRESULT hr = KalModify::WakeUp(flags);
  if (FAILED(hr)) return hr;
  InitState();
  m_highlight.AttachView(m_pView, 1);
  return S_OK;
}

HRESULT AnnotateModify::InitState() {
  Initialize();
  return S_OK;
}

HRESULT AnnotateModify::ReleaseDragObjects() {
  m_dragged.reset();
  m_pHeld.reset();
  return 0;
}

// ---- Ribbon ----------------------------------------------------------------------------------

HRESULT AnnotateModify::MakeRibbon(UINT dialogId, afx::TargetRef<AnnotateRibbon>& ribbon) {
  ribbon = AnnotateRibbon::Make(m_pDocument, this, dialogId);
  return ribbon->IsBuilt() ? S_OK : E_FAIL;
}

CWnd* AnnotateModify::RibbonControl(UINT id) const {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return nullptr;
  return m_pValueRibbon->GetDlgItem(id);
}

void AnnotateModify::SetCheck(UINT id, int state) {
  if (CWnd* box = RibbonControl(id)) box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
}

HRESULT AnnotateModify::BeginRibbonChange() {
  HRESULT hr = OpenUndoGroup();
  return FAILED(hr) ? REPORT(hr) : hr;
}

// A change that failed half way is taken back whole.
HRESULT AnnotateModify::EndRibbonChange(HRESULT result) {
  // Calculate runs while the undo group is still open, and not at all after a failure, since the
  // change is about to be taken back.
  if (SUCCEEDED(result)) Calculate();
  CloseUndoGroup(FAILED(result) ? 1 : 0);
  return result;
}

// ---- Targets ---------------------------------------------------------------------------------

int AnnotateModify::AcceptTarget(IUnknown* element, bool keep) {
  if (!element || AnnotateSameObject(element, m_dragged.get())) return 0;
  std::vector<const IID*> table;
  // With kEither this line and the last one both apply: the object ids come first, the geometry id
  // at the end. The first id answered wins, so an element that answers both kinds counts as an
  // object.
  if (m_targets != Targets::kGeometry) table.assign(AnnotateObjectTargets().begin(), AnnotateObjectTargets().end());
  if (m_targets == Targets::kGeometry) table.assign(GeometryTargets().begin(), GeometryTargets().end());
  if (m_targets == Targets::kEither) table.push_back(kAnnotateGeometryTarget);
  for (size_t i = 0; i < table.size(); ++i) {
    if (!AnnotateAnswers(element, *table[i])) continue;
    if (m_refuseNeverClasses && AnnotateNeverTarget(AnnotateClassOf(element))) continue;
    // Narrowing happens only from kEither; DragStep has already chosen one kind, so its choice
    // stays. The ids are compared by address, not by value.
    if (keep && m_targets == Targets::kEither)
      m_targets = table[i] == kAnnotateGeometryTarget ? Targets::kGeometry : Targets::kObjects;
    m_highlight.AddElement(element, 1);
    return 1;
  }
  return 0;
}

HRESULT AnnotateModify::LocateTarget(POINT device, IUnknown** out, bool keep) {
  if (out) *out = nullptr;
  VexLeafLocate2d locate;
  locate.SetInterface(IID_IVexGraphic);
  int zone = m_nZone;
  KalPrefsTessel().GetToleranceZone(&zone);
  if (FAILED(locate.LocateElements(m_pView, 2, device, zone))) return S_FALSE;
  LONG count = 0;
  locate.GetCount(&count);
  LONG position = 0;
  bool found = false;
  for (LONG i = 0; i < count && !found; ++i) {
    tagVexLOCATERESULT result;
    LONG next = 0;
    if (FAILED(locate.GetElement(position, &next, &result))) break;
    position = next;
    // The caller owns the reference placed in out and has to release it. Without keep the answer
    // is still S_OK for a match, but out stays null.
    if (result.element && AcceptTarget(result.element, keep)) {
      found = true;
      if (keep && out) *out = com::IdentityOf(result.element).detach();
    }
    // Each result carries its own references, released here for the accepted element too; the one
    // handed out above is separate.
    if (result.element) result.element->Release();
    if (result.reference) result.reference->Release();
  }
  return found ? S_OK : S_FALSE;
}

// ---- Handle drags ------------------------------------------------------------------------------

HRESULT AnnotateModify::ReadStartAnchor(IUnknown* element, IUnknown** anchor) {
  *anchor = nullptr;
  auto leader = COM_QUERY_AS(IVexLeader, element);
  if (!leader) return E_NOINTERFACE;
  return leader->GetStartObject(anchor);
}

HRESULT AnnotateModify::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                             const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (phase != kVexHandleDragStart && phase != kVexHandleDragMove && phase != kVexHandleDragEnd)
    return KalModify::Drag(phase, handle, keys, reserved, device, position);
  if (handle.element && !SameObject(handle.element, m_pLocated)) return 1;
  IUnknown* element = m_dragged ? m_dragged.get() : handle.element;
  if (phase == kVexHandleDragStart) {
    m_lastDragPoint = device;
    m_bHandlesActive = FALSE;
    m_dragged = com::IdentityOf(handle.element);
    m_nDragHandle = handle.handle;
    m_startAttached = false;
    if (auto edit = COM_QUERY_AS(IVexKeypointEdit, m_dragged.get())) {
      edit->GetKeyPointCount(&m_vertexCount);
    }
    if (m_nDragHandle == 0) {
      // The anchor is read just to learn whether there is one, so its reference is given back at
      // once. Alt without Shift on an attached start end selects moving the attachment point.
      IUnknown* anchor = nullptr;
      const bool anchored = SUCCEEDED(ReadStartAnchor(m_dragged.get(), &anchor)) && anchor;
      if (anchor) anchor->Release();
      if (!(keys & kVexDragShift) && (keys & kVexDragAlt) && anchored) m_startAttached = true;
    }
    element = m_dragged.get();
  }
  // The start and end phases are let through at an unchanged point: the start has just stored this
  // very point, and the end still has to finish the edit.
  if (phase == kVexHandleDragMove && AtLastDragPoint(device)) return S_OK;
  if (m_nDragHandle < 0) return S_OK;
  HRESULT hr = DragStep(phase, element, device, position);
  if (phase != kVexHandleDragEnd) return hr;
  m_sensing.Clear();
  ConstraintCleanup();
  m_highlight.Clear(1);
  // element points to the object m_dragged keeps alive, so it has to be marked before
  // ReleaseDragObjects lets go of that reference.
  MarkGraphicModified(element, IID_IVexGraphic);
  m_bHandlesActive = TRUE;
  ReleaseDragObjects();
  Update();
  DrawDynamicLists();
  return hr;
}

// The pointer's target (geometry for the start end, objects for the last vertex) or the sensed
// point when there is none.
HRESULT AnnotateModify::DragStep(LONG phase, IUnknown* element, POINT device, const tagGPosition2d& position) {
  m_lastDragPoint = device;
  m_highlight.Clear(1);
  const LONG handle = m_nDragHandle;
  // With 4 vertices, handles 0 and 3 are ends, while 1 and 2 skip the target search and PlaceEnd.
  const bool end = handle == 0 || handle + 1 == m_vertexCount;
  m_targets = handle == 0 ? Targets::kGeometry : Targets::kObjects;
  IUnknown* target = nullptr;
  if (end) LocateTarget(device, &target, true);
  tagGPosition2d point = position;
  if (!target) {
    m_sensing.SetLocateUnknowns(element);
    m_sensing.Locate(m_pView, device, phase == kVexHandleDragMove ? 1 : 0);
    m_sensing.Evaluate(m_pView, m_pDocument, &point, nullptr, -1);
  }
  // S_FALSE means not yet placed: inner vertices keep it and go to MoveVertex, as does an end that
  // PlaceEnd declines. A real failure from PlaceEnd skips MoveVertex.
  HRESULT hr = S_FALSE;
  if (end) hr = PlaceEnd(element, handle, target, point);
  if (hr == S_FALSE) hr = MoveVertex(element, handle, point);
  if (target) target->Release();
  m_targets = Targets::kEither;
  DrawDynamicLists();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A vertex index raised by 500 moves the attachment point of an attached start end on its
// element, where the plain index would place the vertex free.
HRESULT AnnotateModify::MoveVertex(IUnknown* element, LONG index, const tagGPosition2d& point) {
  auto points = COM_QUERY_AS(IVexKeypoints, element);
  if (!points) return E_NOINTERFACE;
  // For an attached start end index 0 becomes 500; without the flag the index goes out unchanged.
  HRESULT hr = points->SetKeyPoint(index + (m_startAttached ? kAnnotateAnchoredVertex : 0), point.x, point.y, 0.0);
  return hr;
}

// ---- Alt+click ---------------------------------------------------------------------------------

HRESULT AnnotateModify::SetLocatePoint(POINT device) {
  if (!VexKeyHeld(VK_MENU) || !m_pLocated) return S_OK;
  tagElementHandle hit{};
  const bool onHandle = Locate(device, &hit) == S_OK && hit.handle >= 0;
  auto leader = COM_QUERY_AS(IVexLeader, m_pLocated);
  if (!leader) return REPORT(E_NOINTERFACE);
  tagGPosition2d at{};
  HRESULT hr = DCToModel(device, &at);
  // A vertex that cannot go (an end) leaves no step behind.
  if (SUCCEEDED(hr))
    hr = RunAsUndoStep(onHandle ? IDS_UNDO_REMOVE_VERTEX : IDS_UNDO_INSERT_VERTEX, [&] {
      // The stored position of the handle replaces the pointer's, which may be slightly off, so
      // RemoveVertex gets the vertex's own coordinates.
      if (onHandle) at = m_handles[static_cast<size_t>(hit.handle)].position;
      return onHandle ? leader->RemoveVertex(at.x, at.y, 0.0) : leader->InsertVertex(at.x, at.y, 0.0);
    });
  Update();
  Display();
  return FAILED(hr) ? REPORT(hr) : hr;
}
