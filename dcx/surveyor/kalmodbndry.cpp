/*
 * Refits existing boundary fills to the geometry around them, either for the whole selection
 * through the update button or for one fill through its dragged seed handle. Both ways end in
 * ReplaceBoundaryAt, which searches the region around a device point and hands it to the fill,
 * answering S_FALSE when there is none. SetupModify reads the selection and sets handles, button
 * and pattern ribbon to match. A drag keeps its fill and press point in members from the start
 * phase to the end phase, so the phases depend on that order.
 */
#include "kalmodbndry.h"

#include <cstdint>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "findbound.h"
#include "picturex/boundary.h"
#include "surveyorids.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalModBoundaryCmd, KalModify, CLSID_KalModBoundaryCmd, kModBoundaryProgId)

BEGIN_MESSAGE_MAP(KalModBoundaryCmd, KalModify)
  ON_COMMAND(IDC_UPDATE_BOUNDARY, OnUpdateBoundaries)
END_MESSAGE_MAP()

KalModBoundaryCmd::~KalModBoundaryCmd() = default;

// The change types are compared as whole values: a combination such as 1 | 2 = 3 matches no case
// and gives 0.
UINT KalModBoundaryCmd::GetUndoResourceID(LONG changeType) {
  switch (changeType) {
    case 1: return kUndoText;
    case 2: return 12544;
    case 4: return 12608;
    case 8: return IDS_UNDO_MOVE_BOUNDARY;
    default: return 0;
  }
}

HRESULT KalModBoundaryCmd::InitState() {
  Initialize();
  return S_OK;
}

HRESULT KalModBoundaryCmd::OnIdle(LONG count) { return 0; }

// Answers 1 without an element or when the cursor can not be set; while the handles are inactive
// it answers 0 and leaves the cursor alone.
int KalModBoundaryCmd::Cursor(const tagElementHandle& handle) {
  if (!handle.element) return 1;
  if (!HandlesActive()) return 0;
  return SUCCEEDED(SetCustomCursor(IDC_MOVE_SEED_CURSOR)) ? 0 : 1;
}

HRESULT KalModBoundaryCmd::ReleaseDragObjects() {
  m_pHeld.reset();
  return 0;
}

HRESULT KalModBoundaryCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                                const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (!SameObject(handle.element, m_pLocated)) return 1;
  switch (phase) {
    case kVexHandleDragStart: {
      if (m_handles.empty()) return 1;
      m_dragStart = device;
      // The reference keeps the fill alive until ReleaseDragObjects, and ReplaceDraggedBoundary
      // works on it at the end phase.
      m_pHeld = com::Ref<IUnknown>(handle.element);
      m_nDragHandle = handle.handle;
      HRESULT hr = S_OK;
      // Constraints go when bit 2 of keys is set and bit 1 is clear: keys 2 removes them, keys 0
      // or 3 keep them.
      if (!(keys & 1) && (keys & 2) && FAILED(hr = RemoveConstraints())) return REPORT(hr);
      return S_OK;
    }
    case kVexHandleDragMove:
      if (device.x != m_dragStart.x || device.y != m_dragStart.y) ShowRegionAt(device);
      return S_OK;
    case kVexHandleDragEnd: {
      // The shown region goes first, then the fill is replaced. Releasing the held fill has to
      // come after that, and the result is kept in hr so that both cleanups run after a failure
      // too.
      m_found.ClearElements(m_pView, 1);
      HRESULT hr = ReplaceDraggedBoundary(device);
      ConstraintCleanup();
      ReleaseDragObjects();
      return FAILED(hr) ? hr : S_OK;
    }
    default:
      return S_OK;
  }
}

void KalModBoundaryCmd::ShowRegionAt(POINT device) {
  BoundaryResult region{};
  // No member list is asked for: showing the region takes its curves alone.
  HRESULT hr = FindBoundaryFromPoint(m_pView, device.x, device.y, &region, nullptr);
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  for (int c = 0; hr == S_OK && c < region.count; ++c)
    for (int i = 0; i < region.region[c].count; ++i) {
      curves.push_back(*region.region[c].curves[i].curve);
      kinds.push_back(region.region[c].curves[i].kind);
    }
  ReleaseBoundaryResult(&region, nullptr);
  // Empty after a failed search as well as where no region lies, since the loop above runs for
  // S_OK alone; either way the region shown before is cleared.
  if (curves.empty()) {
    m_found.ClearElements(m_pView, 1);
  } else {
    std::vector<int> styles(curves.size(), 0), weights(curves.size(), 1);
    std::vector<COLORREF> colours(curves.size(), RGB(255, 0, 0));
    m_found.DisplayElements(m_pView, 1, curves.data(), kinds.data(), static_cast<int>(curves.size()), styles.data(),
                            weights.data(), colours.data());
  }
  DrawDynamicLists();
}

HRESULT KalModBoundaryCmd::ReplaceDraggedBoundary(POINT device) {
  if (!m_pHeld || !m_pView) return REPORT(E_POINTER);
  // IDC_WAIT is a resource id dressed as a pointer, so it is turned back into the number
  // SetCustomCursor takes.
  SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  HRESULT hr = ReplaceBoundaryAt(device, m_pHeld.get());
  ResetCursor();
  return hr;
}

HRESULT KalModBoundaryCmd::BuildRibbons() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  HRESULT hr = m_patterns.Create(m_pDocument, this, resources);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModBoundaryCmd::Wake(LONG flags) {
  if (flags & (kVexFinalSleep | 2)) m_patterns.WakeCurrent();
  return S_OK;
}

HRESULT KalModBoundaryCmd::Sleep(LONG flags) {
  // Either bit is enough to put the ribbon to sleep, but the final sleep alone destroys the pair;
  // after the other one Wake can show the same ribbon again.
  if (flags & (kVexFinalSleep | 2)) m_patterns.SleepCurrent();
  if (flags & kVexFinalSleep) m_patterns.Destroy();
  return KalModifyCommand::Sleep(flags);
}

// Counts the types seen. With just seen[2] set, kinds is 1 and type 2 is followed; with seen[2]
// and seen[3], or none at all, kinds is not 1 and type 0, which has no ribbon, puts the current
// one to sleep.
HRESULT KalModBoundaryCmd::FollowPatternTypes(const bool (&seen)[4]) {
  LONG type = 0;
  int kinds = 0;
  for (LONG t = 0; t < 4; ++t)
    if (seen[t]) {
      type = t;
      ++kinds;
    }
  if (kinds != 1) {
    m_patterns.Follow(0);
    return S_FALSE;
  }
  m_patterns.Follow(type);
  if (KalRibbon* ribbon = m_patterns.RibbonOf(type))
    ribbon->SendMessage(KalStyleRibbonSelectSet, 0, reinterpret_cast<LPARAM>(m_pSelectSet));
  return S_OK;
}

void KalModBoundaryCmd::EnableUpdateButton(bool enable) {
  if (KalRibbon* ribbon = StandardRibbon())
    if (HWND button = ::GetDlgItem(ribbon->GetSafeHwnd(), IDC_UPDATE_BOUNDARY)) ::EnableWindow(button, enable);
}

// The fills of the selection: the handles go to a single fill; the update button is enabled
// while every selected fill has its seed point.
HRESULT KalModBoundaryCmd::SetupModify() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  ShowSelectSetInStyleRibbon();
  bool refreshable = true;
  bool seen[4] = {};
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, element.get());
    com::Ref<IVexBoundaryFill> fill = COM_QUERY_AS(IVexBoundaryFill, element.get());
    // An element lacking either interface is passed over; when it is the whole selection, its
    // handles are hidden as well.
    if (!fill || !points) {
      if (count == 1) CleanAndHideHandles();
      continue;
    }
    LONG keyPoints = 0, type = 0;
    if (FAILED(hr = points->GetKeyPointCount(&keyPoints))) break;
    com::Ref<IVexAreaSymbology> look = COM_QUERY_AS(IVexAreaSymbology, element.get());
    // A type that can not be read is no error, it just goes uncounted. The range check guards the
    // index into seen.
    if (look && SUCCEEDED(look->GetPatternType(&type)) && type >= 0 && type < 4) seen[type] = true;
    // One fill without key points is enough to turn the button off: counts of 1, 0, 1 leave
    // refreshable false.
    refreshable &= keyPoints > 0;
    if (count == 1 && FAILED(hr = LocateFirstSelected(element.get(), count))) break;
  }
  // refreshable starts out true, so the count keeps the button off for an empty selection.
  EnableUpdateButton(refreshable && count > 0);
  if (FAILED(hr)) {
    CleanAndHideHandles();
    return REPORT(hr);
  }
  return FollowPatternTypes(seen);
}

HRESULT KalModBoundaryCmd::ReplaceBoundaryAt(POINT device, IUnknown* fill) {
  if (!fill || !m_pView) return REPORT(E_POINTER);
  BoundaryResult region{};
  VexArray<BoundaryMember> members;
  HRESULT hr = FindBoundaryFromPoint(m_pView, device.x, device.y, &region, &members);
  // S_FALSE from the search skips the replacement and is returned as it is, which lets callers
  // tell a kept fill from a replaced one. The release below runs in every case.
  if (hr == S_OK && FAILED(hr = PixReplaceFillBoundary(fill, &region, &members))) REPORT(hr);
  ReleaseBoundaryResult(&region, &members);
  return hr;
}

void KalModBoundaryCmd::OnUpdateBoundaries() {
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  bool changed = false;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    com::Ref<IVexBoundaryFill> fill = COM_QUERY_AS(IVexBoundaryFill, element.get());
    com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, element.get());
    if (!fill || !points) continue;
    double x = 0.0, y = 0.0, z = 0.0;
    LONG type = 0;
    POINT device{};
    // Key point 0 is the seed in model coordinates; the region search wants a device point, as a
    // drag supplies it.
    if (FAILED(hr = points->GetKeyPoint(0, &x, &y, &z, &type, nullptr)) || FAILED(hr = ModelToDC({x, y}, &device))) {
      REPORT(hr);
      break;
    }
    HRESULT replaced = ReplaceBoundaryAt(device, element.get());
    // A failure ends the loop, while S_FALSE lets it go on to the next fill without counting as a
    // change.
    if (FAILED(replaced)) {
      hr = replaced;
      break;
    }
    changed |= replaced == S_OK;
  }
  if (SUCCEEDED(hr) && changed && FAILED(hr = Calculate())) REPORT(hr);
  ResetCursor();
  // Fills answering S_OK, S_FALSE, S_OK are calculated once and the group closes with 0. It closes
  // with 1 when nothing changed, and also when a later fill fails after an earlier one was
  // replaced.
  CloseUndoGroup(SUCCEEDED(hr) && changed ? 0 : 1);
  if (SUCCEEDED(hr)) Update();
}
