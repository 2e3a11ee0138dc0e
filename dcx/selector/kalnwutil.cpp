// The select tool's smaller operations: select-set and state queries, the fence display,
// the view check, the preferences behind the cursors and colours, the fallback commands
// and the accelerator letters.
#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "kalnwcmd.h"
#include "planar/rects.h"
#include "prefkeeper/prefschange.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "selectorids.h"
#include "solvekit/relationship_kinds.h"
#include "verbframe/vexnwselectedelement.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\selector\\kalnwutil"

namespace {
constexpr COLORREF kGreyBackground = RGB(128, 128, 128);
}  // namespace

// Zero also stands for a missing select set and for a failed count.
ULONG KalNWArrowCmd2d::GetSelectSetCount() {
  if (!m_pSelectSet) return 0;
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) {
    REPORT(hr);
    return 0;
  }
  return static_cast<ULONG>(count);
}

// S_FALSE is a success code, so callers must compare with S_OK; SUCCEEDED would accept an element
// that is not in the set.
HRESULT KalNWArrowCmd2d::IsInSelectSet(IUnknown* element) {
  if (!element || !m_pSelectSet) return S_FALSE;
  HRESULT hr = m_pSelectSet->Contains(element);
  if (FAILED(hr)) return REPORT(hr);
  return hr == S_OK ? S_OK : S_FALSE;
}

BOOL KalNWArrowCmd2d::IsModifying() { return (m_state & (kStateElementDrag | kStateHandleDrag)) != 0; }

BOOL KalNWArrowCmd2d::IsUsingDynList() { return m_usingDisplayList; }

BOOL KalNWArrowCmd2d::IsTopDownLocate() { return m_locateMethod == kNWLocateTopDown; }

// The pointer is lent without a reference, unlike the usual COM out parameter: the caller must not
// release it.
HRESULT KalNWArrowCmd2d::GetModifyElement(IUnknown** element) {
  if (!element) return REPORT(E_POINTER);
  *element = m_pModifyElement.get();
  return S_OK;
}

// Replacing the element may end the life of a pointer that GetModifyElement lent earlier; null
// clears it.
HRESULT KalNWArrowCmd2d::SetModifyElement(IUnknown* element) {
  m_pModifyElement = com::Ref<IUnknown>(element);
  return S_OK;
}

HRESULT KalNWArrowCmd2d::GetClsid(IUnknown* element, GUID* clsid) {
  if (!clsid) return REPORT(E_POINTER);
  *clsid = GUID{};
  // No element is not an error: the caller gets the zero GUID.
  if (!element) return S_OK;
  HRESULT hr = S_OK;
  if (auto persist = COM_QUERY_AS(IPersist, element, &hr)) {
    hr = persist->GetClassID(clsid);
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  // A missing IPersist just leads on to IVexClassInfo, while another failure ends the query. An
  // element with neither interface gives E_NOINTERFACE.
  if (FAILED(hr) && hr != E_NOINTERFACE) return REPORT(hr);
  auto info = COM_QUERY_AS(IVexClassInfo, element, &hr);
  if (FAILED(hr) || !info) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  hr = info->GetClassId(clsid);
  return FAILED(hr) ? REPORT(hr) : hr;
}

// Expects updates to be held on entry: the hold is lifted for the recompute and taken again
// afterwards, also when the recompute failed.
HRESULT KalNWArrowCmd2d::SpCalculate() {
  EngReleaseUpdates();
  HRESULT hr = EngRecompute();
  EngHoldUpdates();
  return hr;
}

// Each step runs even when an earlier one failed, so the display is cleaned as far as possible;
// the first failure is the one returned. The work is done in m_pView, not in the view passed.
HRESULT KalNWArrowCmd2d::CleanupTheDisplay(IVexView*) {
  HRESULT hr = m_locator.ClearHighlightedElements();
  HRESULT next = DrawHandles(m_pView, 0);
  if (SUCCEEDED(hr)) hr = next;
  next = m_pSelectedList ? m_pSelectedList->Update() : S_OK;
  if (FAILED(next) && SUCCEEDED(hr)) hr = next;
  // Cleared before the dynamic lists are drawn, so that the redraw no longer has the sensed state.
  m_senseHelper.Clear();
  next = DrawDynamicLists();
  if (SUCCEEDED(hr)) hr = next;
  return FAILED(hr) ? REPORT(hr) : hr;
}

// The fence rectangle runs from the anchor point to corner; one without area is not drawn.
HRESULT KalNWArrowCmd2d::DisplayFence(int show, const POINT& corner) {
  if (!m_pView || !m_pGraphicView) return REPORT(E_POINTER);
  HRESULT hr = S_OK;
  if (!show) {
    hr = m_fenceDisplay.ClearElements(m_pView, 1);
  } else {
    tagGPosition2d from{}, to{};
    if (FAILED(hr = DCToModel(m_anchorPoint, &from)) || FAILED(hr = DCToModel(corner, &to))) return REPORT(hr);
    // Tested in model units: corners (2,3) and (2,7) differ by 0 in x, so S_FALSE comes back and
    // m_fenceDisplay is left as it was.
    if (std::abs(from.x - to.x) < NumZeroTolerance() || std::abs(from.y - to.y) < NumZeroTolerance()) return S_FALSE;
    tagGCurve2d fence{};
    int status = 0;
    G2dRectFromCorners(&fence.rect, &from, &to, &status);
    if (status != 0) return S_FALSE;
    hr = m_fenceDisplay.DisplayElement(m_pView, 1, fence, G2D_KIND_RECT, 1, 0, m_fenceColor);
  }
  if (FAILED(hr)) return REPORT(hr);
  // The answer stays that of the fence step; the result of this redraw is not passed on.
  DrawDynamicLists();
  return hr;
}

// A view of another container than the one the tool was started in is not the tool's.
BOOL KalNWArrowCmd2d::ValidViewType(IUnknown* view) {
  if (!view || !VexMsgTarget::ValidViewType(view)) return FALSE;
  // Before the tool has both a view and a container, the base class check alone decides.
  if (!m_pViewContainer || !m_pView) return TRUE;
  com::Ref<IVexView> asView = COM_QUERY_AS(IVexView, view);
  if (!asView) return FALSE;
  if (asView.get() == m_pView) return TRUE;
  com::Ref<IUnknown> container;
  // COM guarantees a stable pointer only for IUnknown, so the container is asked for as that
  // before the addresses are compared.
  return SUCCEEDED(asView->GetContainer(IID_IUnknown, container.put_void())) && container.get() == m_pViewContainer.get();
}

BOOL KalNWArrowCmd2d::IsCommandActiveInEnvironment(UINT) { return TRUE; }

HRESULT KalNWArrowCmd2d::DeterminePreferences() {
  int zone = 0;
  m_pixelTolerance = KalPrefsTessel().GetToleranceZone(&zone) == S_OK ? zone : 4;
  KalPrefsColor colors;
  COLORREF background = 0;
  colors.GetColor(1, &m_highlightColor);
  colors.GetColor(4, &m_fenceColor);
  colors.GetColor(0, &background);
  // The zone is clamped for the table index alone: anything up to kNWFirstZone uses entry 0, while
  // m_pixelTolerance keeps the value from the preferences.
  const NWCursorIds& ids = kNWCursors[std::clamp(m_pixelTolerance, kNWFirstZone, kNWLastZone) - kNWFirstZone];
  // Only the exact colour counts: a background of (127,128,128) still gets the ordinary cursors.
  const bool grey = background == kGreyBackground;
  m_idleCursorId = grey ? ids.idleGrey : ids.idle;
  m_pauseCursorId = grey ? ids.pauseGrey : ids.pause;
  m_copyCursorId = grey ? ids.copyGrey : ids.copy;
  SetCustomCursor(m_idleCursorId);
  m_cursorFromHandle = false;
  // Read after SetCustomCursor, so both handles start from the cursor in force at that point.
  m_savedCursor = m_currentCursor = GetCursor();
  m_pauseCursor = m_copyCursor = m_waitCursor = nullptr;
  m_locator.SetPixelTolerance(m_pixelTolerance);
  int gridOn = 0;
  double spacing = 0.0;
  if (KalPrefsPrecision().GetGrid(&gridOn, &spacing) == S_OK) m_senseHelper.SetGrid(gridOn, spacing);
  // Must come after m_pixelTolerance is set, because the sensing zone is derived from it.
  return SetupSenseMouse(1);
}

// Hovering senses key points and points on elements; a drag also tangency and alignment.
// The drafting-machine marker hides while hovering: one hide however often idle is set up.
HRESULT KalNWArrowCmd2d::SetupSenseMouse(int idle) {
  // Everything from the previous mode is removed first, since the classes below are added one by
  // one to what is there.
  m_senseHelper.Clear();
  m_senseHelper.SetLocateUnknowns(nullptr);
  m_senseHelper.SetInvalidLocateElements(nullptr);
  m_senseHelper.ClearConstraintClasses();
  if (idle) {
    // A running drag and drop keeps its sensed key point through an idle setup.
    if (!m_bDragDropRunning) m_sensedKeyPoint = -1;
    if (m_senseHelper.HideKeyspotCount() == 0) m_senseHelper.IncrementHideKeyspotCount();
  } else {
    m_senseHelper.AddKeyspot(m_dragOrigin);
    // Takes back the one hide that the idle setup placed, so a drag setup is meant to follow an
    // idle one.
    m_senseHelper.DecrementHideKeyspotCount();
    DrawDynamicLists();
  }
  m_senseHelper.SetSensingZone(std::clamp(m_pixelTolerance, kNWFirstZone, kNWLastZone));
  KalPrefsTessel prefs;
  // A preference that cannot be read counts as not shown.
  auto shown = [&prefs](int kind) {
    int show = 0;
    return prefs.GetShowRelationship(kind, &show) == S_OK && show != 0;
  };
  // Kinds 1 and 2 share one class, so either of them adds it, and it is added once.
  if (shown(1) || shown(2)) m_senseHelper.AddConstraintClass(solvekit::CLSID_ConnectRelation);
  if (shown(0)) m_senseHelper.AddConstraintClass(solvekit::CLSID_SensedRelation0);
  if (idle) return S_OK;
  if (shown(4)) m_senseHelper.AddConstraintClass(solvekit::CLSID_SensedRelation4);
  if (shown(6)) m_senseHelper.AddConstraintClass(solvekit::CLSID_AlignRelation6);
  if (shown(7)) m_senseHelper.AddConstraintClass(solvekit::CLSID_AlignRelation7);
  return S_OK;
}

// The command type is the index into the table: 0 delete, 1 copy, 2 cut, 3 paste. From 4 on the
// answer is FALSE with a zero GUID.
BOOL KalNWArrowCmd2d::GetCommandClsid(UINT commandType, GUID* clsid) {
  if (!clsid) return FALSE;
  static const GUID* const kCommands[] = {&CLSID_Delete_Command, &CLSID_Copy_Command, &CLSID_Cut_Command,
                                          &CLSID_Paste_Command};
  *clsid = GUID{};
  if (commandType >= std::size(kCommands)) return FALSE;
  *clsid = *kCommands[commandType];
  return TRUE;
}

HRESULT KalNWArrowCmd2d::AddAccelerators(HINSTANCE resources, ULONG stringId, int replace) {
  GUserText letters;
  HRESULT hr = letters.LoadStringResource(resources, stringId);
  if (FAILED(hr)) return REPORT(hr);
  GUserText upper = letters, lower = letters;
  upper.ToUpper();
  lower.ToLower();
  // Both cases are stored, so a key matches with or without Shift: "ab" becomes "ABab", and added
  // to "XYxy" without replace it gives "XYxyABab". A failed load returns earlier and leaves the
  // letters as they were.
  if (replace) m_acceleratorLetters = upper;
  else m_acceleratorLetters += upper;
  m_acceleratorLetters += lower;
  return S_OK;
}
