#include "annotmod.h"

#include "annotrib.h"
#include "annottgt.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexleaflocate2d.h"
#include "win/api.h"

namespace {

constexpr char kSource[] = "dcx\\callout\\ANNOTMOD";
constexpr LONG kAnnotateAnchoredVertex = 500;

}  // namespace

IMPLEMENT_DYNAMIC(AnnotateModify, KalModify)

AnnotateModify::AnnotateModify(bool refuseNeverClasses) : m_refuseNeverClasses(refuseNeverClasses) {
  CmdFrameLockModule();
}

AnnotateModify::~AnnotateModify() {
  ReleaseAndClear(m_dragged);
  CmdFrameUnlockModule();
}

int AnnotateModify::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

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
  ReleaseAndClear(m_dragged);
  ReleaseAndClear(m_pHeld);
  return 0;
}

// ---- Ribbon ----------------------------------------------------------------------------------

HRESULT AnnotateModify::MakeRibbon(UINT dialogId, AnnotateRibbon** ribbon) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  *ribbon = new AnnotateRibbon(m_pDocument, this, dialogId, resources, nullptr);
  return (*ribbon)->IsBuilt() ? S_OK : E_FAIL;
}

CWnd* AnnotateModify::RibbonControl(UINT id) const {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return nullptr;
  return m_pValueRibbon->GetDlgItem(id);
}

void AnnotateModify::SetCheck(UINT id, int state) {
  if (CWnd* box = RibbonControl(id)) box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
}

HRESULT AnnotateModify::BeginRibbonChange(UINT undoText) {
  HRESULT hr = BeginUndoRecording(undoText, 0);
  return FAILED(hr) ? REPORT(hr) : hr;
}

// A change that failed half way is taken back whole.
HRESULT AnnotateModify::EndRibbonChange(HRESULT result) {
  if (SUCCEEDED(result)) Calculate();
  EndUndoRecording(FAILED(result) ? 1 : 0);
  return result;
}

// ---- Targets ---------------------------------------------------------------------------------

int AnnotateModify::AcceptTarget(IUnknown* element, int keep) {
  if (!element || AnnotateSameObject(element, m_dragged)) return 0;
  std::vector<const IID*> table;
  if (m_locateMode == 0 || m_locateMode == 1 || m_locateMode == 3)
    table.assign(AnnotateObjectTargets().begin(), AnnotateObjectTargets().end());
  if (m_locateMode == 2) table.assign(GeometryTargets().begin(), GeometryTargets().end());
  if (m_locateMode == 3) table.push_back(kAnnotateGeometryTarget);
  for (size_t i = 0; i < table.size(); ++i) {
    if (!AnnotateAnswers(element, *table[i])) continue;
    if (m_refuseNeverClasses && AnnotateNeverTarget(AnnotateClassOf(element))) continue;
    if (keep && m_locateMode == 3) m_locateMode = table[i] == kAnnotateGeometryTarget ? 2 : 1;
    m_highlight.AddElement(element, 1);
    return 1;
  }
  return 0;
}

HRESULT AnnotateModify::LocateTarget(POINT device, IUnknown** out, int keep) {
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
    if (result.element && AcceptTarget(result.element, keep)) {
      found = true;
      if (keep && out) *out = AnnotateIdentity(result.element);
    }
    if (result.element) result.element->Release();
    if (result.reference) result.reference->Release();
  }
  return found ? S_OK : S_FALSE;
}

// ---- Handle drags ------------------------------------------------------------------------------

HRESULT AnnotateModify::ReadStartAnchor(IUnknown* element, IUnknown** anchor) {
  *anchor = nullptr;
  IVexLeader* leader = ElementAs<IVexLeader>(element, IID_IVexLeader);
  if (!leader) return E_NOINTERFACE;
  HRESULT hr = leader->GetStartObject(anchor);
  leader->Release();
  return hr;
}

HRESULT AnnotateModify::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                             const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (phase != kVexHandleDragStart && phase != kVexHandleDragMove && phase != kVexHandleDragEnd)
    return KalModify::Drag(phase, handle, keys, reserved, device, position);
  if (handle.element && !SameObject(handle.element, m_pLocated)) return 1;
  IUnknown* element = m_dragged ? m_dragged : handle.element;
  if (phase == kVexHandleDragStart) {
    m_lastDragPoint = device;
    m_bHandlesActive = FALSE;
    ReleaseAndClear(m_dragged);
    m_dragged = AnnotateIdentity(handle.element);
    m_nDragHandle = handle.handle;
    m_startAttached = 0;
    if (IVexKeypointEdit* edit = ElementAs<IVexKeypointEdit>(m_dragged, IID_IVexKeypointEdit)) {
      edit->GetKeyPointCount(&m_vertexCount);
      edit->Release();
    }
    if (m_nDragHandle == 0) {
      IUnknown* anchor = nullptr;
      const bool anchored = SUCCEEDED(ReadStartAnchor(m_dragged, &anchor)) && anchor;
      if (anchor) anchor->Release();
      if (!(keys & kVexDragShift) && (keys & kVexDragAlt) && anchored) m_startAttached = 1;
    }
    element = m_dragged;
  }
  if (phase == kVexHandleDragMove && AtLastDragPoint(device)) return S_OK;
  if (m_nDragHandle < 0) return S_OK;
  HRESULT hr = DragStep(phase, element, device, position);
  if (phase != kVexHandleDragEnd) return hr;
  m_sensing.Clear();
  ConstraintCleanup();
  m_highlight.Clear(1);
  MarkGraphicModified(element, IID_IVexGraphic);
  m_bHandlesActive = TRUE;
  ReleaseDragObjects();
  Update();
  DrawDynamicLists();
  return hr;
}

// The pointer's target (mode 2 for the start end, 1 for the last vertex) or the sensed
// point when there is none.
HRESULT AnnotateModify::DragStep(LONG phase, IUnknown* element, POINT device, const tagGPosition2d& position) {
  m_lastDragPoint = device;
  m_highlight.Clear(1);
  const LONG handle = m_nDragHandle;
  const bool end = handle == 0 || handle + 1 == m_vertexCount;
  m_locateMode = handle == 0 ? 2 : 1;
  IUnknown* target = nullptr;
  if (end) LocateTarget(device, &target, 1);
  tagGPosition2d point = position;
  if (!target) {
    m_sensing.SetLocateUnknowns(element);
    m_sensing.Locate(m_pView, device, phase == kVexHandleDragMove ? 1 : 0);
    m_sensing.Evaluate(m_pView, m_pDocument, &point, nullptr, -1);
  }
  HRESULT hr = S_FALSE;
  if (end) hr = PlaceEnd(element, handle, target, point);
  if (hr == S_FALSE) hr = MoveVertex(element, handle, point);
  if (target) target->Release();
  m_locateMode = 3;
  DrawDynamicLists();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A vertex index raised by 500 moves the attachment point of an attached start end on its
// element, where the plain index would place the vertex free.
HRESULT AnnotateModify::MoveVertex(IUnknown* element, LONG index, const tagGPosition2d& point) {
  IVexKeypoints* points = ElementAs<IVexKeypoints>(element, IID_IVexKeypoints);
  if (!points) return E_NOINTERFACE;
  HRESULT hr = points->SetKeyPoint(index + (m_startAttached ? kAnnotateAnchoredVertex : 0), point.x, point.y, 0.0);
  points->Release();
  return hr;
}

// ---- Alt+click ---------------------------------------------------------------------------------

HRESULT AnnotateModify::SetLocatePoint(POINT device) {
  if (!(GetAsyncKeyState(VK_MENU) & 0x8000) || !m_pLocated) return S_OK;
  tagElementHandle hit{};
  const bool onHandle = Locate(device, &hit) == S_OK && hit.handle >= 0;
  IVexLeader* leader = ElementAs<IVexLeader>(m_pLocated, IID_IVexLeader);
  if (!leader) return REPORT(E_NOINTERFACE);
  tagGPosition2d at{};
  HRESULT hr = DCToModel(device, &at);
  if (SUCCEEDED(hr)) hr = BeginUndoRecording(onHandle ? IDS_UNDO_REMOVE_VERTEX : IDS_UNDO_INSERT_VERTEX, 0);
  if (SUCCEEDED(hr)) {
    if (onHandle) at = m_handles[static_cast<size_t>(hit.handle)].position;
    hr = onHandle ? leader->RemoveVertex(at.x, at.y, 0.0) : leader->InsertVertex(at.x, at.y, 0.0);
    // A vertex that cannot go (an end) leaves no step behind.
    EndUndoRecording(FAILED(hr) ? 1 : 0);
  }
  leader->Release();
  Update();
  Display();
  return FAILED(hr) ? REPORT(hr) : hr;
}
