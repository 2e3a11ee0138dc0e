/*
 * Turns the pointer, key, command and view messages of a drawing into hovering, clicks, fences,
 * handle drags and element drags, and keeps a modify command in step with what is selected.
 * WindowProc picks out the messages that concern the tool and hands them to RouteCommand,
 * RouteRegistered or, unless it is asleep, RouteAwake; what remains goes to the modify command. A
 * press sets bits in m_state, OnMouseMove replaces them with a single fence or drag state, and
 * DoButtonUp finishes whichever is set and returns to idle. Changes of the select set call
 * Announce first and BroadcastSelectSetChanged afterwards, which rebuilds the modify command and
 * lets the next change be announced. Init has to come before WakeUp, and until WakeUp leaves the
 * new state WindowProc ignores almost everything.
 */
#include "kalnwcmd.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/embedding.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "kalnwmod.h"
#include "kalnwribb.h"
#include "prefkeeper/prefslocate.h"
#include "render/timer.h"
#include "selectorids.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\selector\\kalnwcmd"

namespace {

// Bounds the loop in EndModifyForGood, so handles that keep failing to hide cannot hold up the
// last sleep.
constexpr int kNWModifyEndAttempts = 3;

// The coordinates are sign-extended from 16 bits, because a captured pointer can lie left of or
// above the view: -5 arrives as 0xFFFB and must come out as -5, where LOWORD would give 65531.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

double Distance(const POINT& a, const POINT& b) {
  return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// One COM object can hand out different pointers for its different interfaces, so comparing the
// pointers directly could call one object two. Only the IUnknown identities are comparable.
bool SameObject(IUnknown* a, IUnknown* b) { return com::IdentityOf(a).get() == com::IdentityOf(b).get(); }

}  // namespace

IMPLEMENT_VEX_COMMAND(KalNWArrowCmd2d, VexMsgTarget, CLSID_KalNWArrowCmd2d, kNWArrowProgId)

BEGIN_MESSAGE_MAP(KalNWArrowCmd2d, VexMsgTarget)
  ON_COMMAND(IDC_NW_BOTTOMUP, OnSelectBottomUp)
  ON_COMMAND(IDC_NW_TOPDOWN, OnSelectTopDown)
  ON_COMMAND(IDC_NW_INSIDE, OnSelectInside)
  ON_COMMAND(IDC_NW_OVERLAP, OnSelectOverlap)
  ON_COMMAND(IDC_NW_EXPAND, OnExpandSelectSet)
  ON_WM_KEYUP()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// ---- Life cycle ---------------------------------------------------------------------------------

KalNWArrowCmd2d::KalNWArrowCmd2d() {
  InitAllMembers();
  CmdFrameLockModule();
}

KalNWArrowCmd2d::KalNWArrowCmd2d(IUnknown* outer) : VexMsgTarget(outer) {
  InitAllMembers();
  CmdFrameLockModule();
}

// The references go while the module lock taken in the constructor still stands, since releasing
// the last one on an object may run code of this module. CmdFrameUnlockModule therefore has to
// stay the last call.
KalNWArrowCmd2d::~KalNWArrowCmd2d() {
  m_pPressedElement.reset();
  m_pViewContainer.reset();
  ReleasePressViews();
  m_pModifyElement.reset();
  m_pDragObject.reset();
  DeleteTemporaryPoints();
  // Others may still hold the key-point object after this release, so its callback is taken off
  // first; otherwise it could be called when the tool no longer exists.
  if (m_pGrabbedKeyPoints) m_pGrabbedKeyPoints->SetKeyPointCallback(nullptr);
  m_pGrabbedKeyPoints.reset();
  m_pSensedElement.reset();
  m_pModifyHandles.reset();
  m_pModifyCmd.reset();  // while the module is still locked
  m_pRibbon.reset();
  CmdFrameUnlockModule();
}

// Shared by both constructors, so a new member needs its starting value in one place only. The two
// preferences start at 1, so a getter that leaves its argument alone yields top-down locating and
// an inside fence. Each preference sets a pair that must agree: the mode given to the locator and
// the button shown as checked.
void KalNWArrowCmd2d::InitAllMembers() {
  m_state = kStateNew;
  m_viewActive = true;
  m_pickListEntry = 1;
  m_sensingWhileDragging = true;
  m_hoverPauseOn = true;
  m_sensedKeyPoint = -1;
  m_pressedHandle = -1;
  m_acceleratorLetters = GUserText();
  KalPrefsLocate prefs;
  int topDown = 1, inside = 1;
  prefs.GetLocateTopDown(&topDown);
  prefs.GetFenceInside(&inside);
  m_fenceType = inside ? kNWFenceInside : kNWFenceOverlap;
  m_fenceButton = inside ? IDC_NW_INSIDE : IDC_NW_OVERLAP;
  m_locateMethod = topDown ? kNWLocateTopDown : kNWLocateBottomUp;
  m_methodButton = topDown ? IDC_NW_TOPDOWN : IDC_NW_BOTTOMUP;
}

// Gives the distance in pixels the pointer must travel before a press becomes a drag, growing with
// the screen. The bounds are exclusive: 800 x 600 is exactly 480000 pixels and already gives 4,
// 1280 x 1024 is 1310720 and gives 5, 1920 x 1080 is 2073600 and gives 6.
double KalNWArrowCmd2d::DragThresholdFor(long screenPixels) {
  if (screenPixels < 480000) return 3.0;
  if (screenPixels < 1228800) return 4.0;
  if (screenPixels < 1920000) return 5.0;
  return 6.0;
}

HRESULT KalNWArrowCmd2d::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // These defaults go in before the base class's Init. Set after it, they would overwrite what
  // SetDocument may by then have read from the document.
  m_dragAllowed = 1;
  m_limitHandOff = 1;
  if (m_state != kStateNew) return S_FALSE;
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // A view without a container is accepted: the reference just stays empty and Init goes on.
  if (FAILED(m_pView->GetContainer(IID_IUnknown, m_pViewContainer.put_void()))) m_pViewContainer.reset();
  DeterminePreferences();
  m_dragThreshold = DragThresholdFor(static_cast<long>(GetSystemMetrics(SM_CXSCREEN)) *
                                     static_cast<long>(GetSystemMetrics(SM_CYSCREEN)));
  HINSTANCE resources = nullptr;
  if (GetResourceHandle(&resources)) {
    KalPrefsLocate prefs;
    int topDown = 1, inside = 1;
    prefs.GetLocateTopDown(&topDown);
    prefs.GetFenceInside(&inside);
    // Creating the ribbon can move the keyboard focus, and ViewActive compares the focus with the
    // view's window, so the focus is noted here and put back afterwards. WakeRibbonIfIdle does the
    // same.
    HWND focus = GetFocus();
    m_pRibbon =
        afx::TargetRef<NWRibbon>::Adopt(new NWRibbon(m_pDocument, this, IDD_NWRIBBON, resources, topDown, inside));
    SetFocus(focus);
    AddAccelerators(resources, IDS_NW_CUT_LETTERS, 1);
    AddAccelerators(resources, IDS_NW_COPY_LETTER, 0);
    AddAccelerators(resources, IDS_NW_PASTE_LETTER, 0);
  }
  m_partnerHighlight.AttachView(m_pView, 1);
  // The tool passes itself as the context of both callbacks, and PreferSelected casts that pointer
  // back to KalNWArrowCmd2d. Passing anything else here would break that cast.
  m_locator.InitializeLocator(m_pView, m_locateMethod, m_fenceType, m_pixelTolerance, this, HoverFilter,
                              PreferSelected);
  m_copyEnabled = IsCommandActiveInEnvironment(ID_NW_EDIT_COPY);
  m_cutEnabled = IsCommandActiveInEnvironment(ID_NW_EDIT_CUT);
  m_pasteEnabled = IsCommandActiveInEnvironment(ID_NW_EDIT_PASTE);
  return S_OK;
}

HRESULT KalNWArrowCmd2d::SetDocument(IUnknown* document) {
  HRESULT hr = VexMsgTarget::SetDocument(document);
  if (FAILED(hr)) return hr;
  com::Ref<IVexDrawingDocument> drawing = COM_QUERY_AS(IVexDrawingDocument, document);
  if (!drawing) return E_POINTER;
  drawing->GetDragAllowed(&m_dragAllowed);
  drawing->GetLimitHandOff(&m_limitHandOff);
  return S_OK;
}

// WindowProc calls this for nearly every message, so a null view or the present one must cost
// nothing and change nothing. On a real change the running hover pause is cancelled first, because
// it belongs to a point in the old view, and then the partner highlight and the locator are both
// moved to the new view.
HRESULT KalNWArrowCmd2d::SetView(IUnknown* view) {
  if (!view || (m_pView && SameObject(view, m_pView))) return S_OK;
  m_pause.Cancel();
  m_lastCtrlPoint = POINT{};
  HRESULT hr = VexMsgTarget::SetView(view);
  if (FAILED(hr)) return hr;
  m_partnerHighlight.AttachView(m_pView, 1);
  return m_locator.SetView(m_pView);
}

// Brings the tool to idle, or to the failed state if any step fails. With bit 8 in the flags the
// preferences, m_asleep and the select-set broadcast are left alone, and only the list and the
// modify command are woken. The steps are chained on hr, so the first failure skips the ones after
// it and is what the caller gets.
HRESULT KalNWArrowCmd2d::WakeUp(LONG flags) {
  HRESULT hr = S_OK;
  if (!m_pView || !m_pSelectSet) hr = REPORT(E_POINTER);
  int listCreated = 0;
  if (SUCCEEDED(hr)) listCreated = AttachSelectedList();
  if (SUCCEEDED(hr) && !(flags & 8)) {
    // On the first wake the state is still new and Init has just read the preferences, so they are
    // read again only on later wakes.
    if (m_state != kStateNew) DeterminePreferences();
    m_asleep = false;
    hr = BroadcastSelectSetChanged(listCreated);
    WakeRibbonIfIdle();
  }
  if (SUCCEEDED(hr) && m_pModifyCmd) {
    hr = m_pModifyCmd->WakeUp(flags);
    if (SUCCEEDED(hr) && flags == 0 && m_pClickedElement && m_pModifyHandles)
      hr = m_pModifyHandles->SetElement(m_pClickedElement, &m_locatePoint);
    if (SUCCEEDED(hr)) hr = DrawHandles(nullptr, 1);
    if (SUCCEEDED(hr)) DrawDynamicLists();
  }
  if (FAILED(hr)) REPORT(hr);
  m_state = SUCCEEDED(hr) ? kStateIdle : kStateFailed;
  return hr;
}

// Every failure is reported; the steps go on, so that nothing of the tool stays installed in
// the shared list or the timer after it sleeps.
HRESULT KalNWArrowCmd2d::Sleep(LONG flags) {
  HRESULT hr = S_OK;
  // A drag under way is finished, not dropped. Passing m_expectedButtonUp as the button satisfies
  // the comparison in DoButtonUp, and the drag ends at the last point the pointer reached, with
  // cancel 0.
  if (IsModifying()) hr = DoButtonUp(1, m_expectedButtonUp, 0, m_lastPoint, 0);
  // A fence under way is dropped with its rectangle: the next command starts afresh.
  if (m_state == kStateFence) {
    DisplayFence(0, m_fenceEnd);
    m_state = kStateIdle;
  }
  DetachSelectedList(flags);
  ClearForSleep();
  if ((flags & 3) && m_pRibbon && !m_pRibbon->IsSleeping()) m_pRibbon->Sleep();
  if (flags & kVexFinalSleep) m_pRibbon.reset();
  if (ViewActive()) DrawHandles(nullptr, 0);
  m_pause.Cancel();
  if (flags & kVexFinalSleep) LetGoOfDraggedElements();
  if (m_pModifyCmd) {
    HRESULT slept = m_pModifyCmd->Sleep(flags);
    if (FAILED(slept)) hr = REPORT(slept);
  }
  if (flags & kVexFinalSleep) EndModifyForGood();
  DrawDynamicLists();
  // The cursor is reset whatever happened before, but its result is returned only when no earlier
  // step failed, so the earlier failure is not hidden.
  HRESULT reset = ResetCursor();
  return FAILED(hr) ? hr : reset;
}

// What the tool shows or senses while awake goes when it sleeps.
void KalNWArrowCmd2d::ClearForSleep() {
  m_rubberBand.EndDynamics();
  // From here WindowProc no longer calls RouteAwake, so pointer and key messages stop. Ribbon
  // commands, the registered messages and the click that activates a view are still answered.
  m_asleep = true;
  m_locator.ClearHighlightedElements();
  m_locator.CloseSelectionControl();
  m_pause.SetPickListOpen(false);
  m_senseHelper.Clear();
  RelDragRelease();
  m_senseHelper.DecrementHideKeyspotCount();
  DrawDynamicLists();
  m_dragRelationships.Release();
}

// The last sleep: the picture of a rigid drag is no longer moved, the drag object goes and
// the handles drop their element.
void KalNWArrowCmd2d::LetGoOfDraggedElements() {
  m_finalSleep = true;
  VexNWSelectedElement* list = VerbGetSelectedElementList();
  if (m_usingDisplayList && list) list->SetDisplayTransform(nullptr);
  m_pDragObject.reset();
  DropModifyHandles();
}

// A derived tool's AbortModifyCommand may keep the handles: they are dropped here, a bounded
// number of times.
void KalNWArrowCmd2d::EndModifyForGood() {
  // Each round first lets AbortModifyCommand do the work and stops if no handles are left.
  // Otherwise the handles are hidden and their reference dropped even when hiding fails; only such
  // a failure leads to another round.
  for (int attempt = 0; attempt < kNWModifyEndAttempts; ++attempt) {
    AbortModifyCommand();
    if (!m_pModifyHandles) return;
    HRESULT hr = m_pModifyHandles->HideHandles();
    m_pModifyHandles.reset();
    if (SUCCEEDED(hr)) return;
    REPORT(hr);
  }
}

HRESULT KalNWArrowCmd2d::OnIdle(LONG count) {
  // The Choose methods only record which button is chosen. The ribbon's check marks are brought
  // into line here, so a choice made while the ribbon was asleep shows up once it is awake.
  SetSelMethodButtons();
  SetFenceTypeButtons();
  if (!m_pView) return REPORT(E_POINTER);
  if (!m_pModifyCmd) return S_FALSE;
  return m_pModifyCmd->OnIdle(&count);
}

HRESULT KalNWArrowCmd2d::Draw(IUnknown* view, HDC dc, LONG flags) {
  if (m_state == kStateNew) return S_OK;
  if (!m_pModifyCmd) return S_OK;
  // The modify command draws first and the handles after it, so the handles are not painted over
  // by its picture.
  HRESULT hr = m_pModifyCmd->Draw(view, dc, flags);
  if (FAILED(hr)) return REPORT(hr);
  return m_viewActive ? DrawHandles(view, 1) : hr;
}

HRESULT KalNWArrowCmd2d::SetCursor(IUnknown* view, LONG hitTest) {
  if (m_state == kStateNew || !ValidViewType(view)) return S_FALSE;
  // WM_MOUSEMOVE is passed as the triggering message so that OnSetCursor takes a client hit for an
  // ordinary pointer move.
  return OnSetCursor(ViewWindow(), static_cast<UINT>(hitTest), WM_MOUSEMOVE) ? S_OK : S_FALSE;
}

int KalNWArrowCmd2d::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalNWArrowCmd2d::DrawDynamicLists() { return S_OK; }

HRESULT KalNWArrowCmd2d::GetProperties(LONG* kind, LONG* flags) {
  return KalTellProperties(kind, flags, kVexToolCommand,
                           kVexCommandIdleTool | (m_inplaceRequested ? kVexCommandOwnWindow : 0));
}

// ---- Activation, cursor and size ----------------------------------------------------------------

BOOL KalNWArrowCmd2d::OnSetCursor(HWND window, UINT hitTest, UINT message) {
  const bool clientMove = hitTest == kNWHitClient && message == WM_MOUSEMOVE;
  // Kept for OnMouseActivate, which uses it up. It is true only if the latest cursor message was a
  // move over the client area of a deactivated view; any other cursor message clears it again.
  m_eatActivatingClick = !m_viewActive && clientMove;
  const LPARAM lParam = MAKELPARAM(static_cast<int>(hitTest), static_cast<int>(message));
  if (ViewActive() && clientMove) {
    m_currentCursor = GetCursor();
    BroadcastWindowProc(m_pDocument, m_pView, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), lParam, nullptr);
    return TRUE;
  }
  LRESULT answer = 0;
  HRESULT hr =
      BroadcastWindowProc(m_pDocument, m_pView, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), lParam, &answer);
  // With no modify command the broadcast answers S_FALSE, which is not a failure, so the result
  // here is still TRUE.
  return FAILED(hr) ? FALSE : TRUE;
}

// A hit outside the client area never activates. In the client area, a click on a deactivated view
// activates it and is eaten, so it does not also select something; a click on an active view goes
// through. The remembered flag is cleared in every case, so it counts for one click.
int KalNWArrowCmd2d::OnMouseActivate(HWND window, UINT hitTest, UINT message) {
  int answer = kNWActivate;
  if (hitTest != kNWHitClient) answer = kNWNoActivate;
  else if (m_eatActivatingClick || !m_viewActive) answer = kNWActivateAndEat;
  m_eatActivatingClick = false;
  return answer;
}

HRESULT KalNWArrowCmd2d::Activate(int) {
  if (m_viewActive) return S_FALSE;
  m_viewActive = true;
  m_asleep = false;
  WakeRibbonIfIdle();
  return S_OK;
}

// Deactivating also sets m_asleep, which closes RouteAwake. Unlike Sleep it leaves the modify
// command, the lists and the ribbon as they are, so Activate only has to turn both flags back.
HRESULT KalNWArrowCmd2d::Deactivate(int) {
  if (!m_viewActive) return S_FALSE;
  m_viewActive = false;
  m_asleep = true;
  return S_OK;
}

void KalNWArrowCmd2d::OnSize(UINT type, int cx, int cy) {
  DrawHandles(nullptr, 1);
  BroadcastWindowProc(m_pDocument, m_pView, WM_SIZE, type, MAKELPARAM(cx, cy), nullptr);
}

// The ribbon shows while nothing is selected (or the expand button is up) and no modify
// command has a ribbon of its own.
void KalNWArrowCmd2d::WakeRibbonIfIdle() {
  if (!m_pRibbon || m_pModifyCmd || !m_pRibbon->IsSleeping() || !m_viewActive) return;
  if (GetSelectSetCount() != 0 && !m_expanderShown) return;
  HWND focus = GetFocus();
  m_pRibbon->WakeUp();
  SetFocus(focus);
}

HWND KalNWArrowCmd2d::ViewWindow() const {
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  return window;
}

// Either sign is enough: a view whose window has the focus counts as active even after Deactivate,
// and so does an active view whose focus is elsewhere, for example in the ribbon.
bool KalNWArrowCmd2d::ViewActive() const {
  HWND window = ViewWindow();
  return (window && GetFocus() == window) || m_viewActive;
}

void KalNWArrowCmd2d::RestoreCursor() {
  if (m_savedCursor && GetCursor() != m_savedCursor) ::SetCursor(m_savedCursor);
}

// ---- Message routing ----------------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result) {
  LRESULT ignored = 0;
  if (!result) result = &ignored;
  *result = 0;
  if ((message >= 0x81 && message <= 0x86) || message == kNWIdleUpdate) return S_OK;
  // The end of some other view must not reach the SetView call further down, which would make the
  // tool adopt a view that is being destroyed.
  if (message == WM_DESTROY && view && m_pView && !SameObject(view, m_pView)) {
    com::Ref<IUnknown> own(m_pView);
    SetView(own.get());
    return S_OK;
  }
  if (m_state == kStateNew) {
    // An activation that arrives before the first WakeUp is remembered, because WakeRibbonIfIdle
    // and ViewActive read the flag later. All else is ignored until then.
    if (message == kNWViewActivated) m_viewActive = true;
    return S_OK;
  }
  const KalNWMessages& registered = NWMessages();
  // While a drag and drop runs, the transition messages are answered with 1 and stop here. Further
  // on, RouteRegistered would take the view-set one as a reason to clear the select set, and with
  // it the elements being dragged.
  if ((message == registered.documentTransition || message == registered.viewSetTransition) &&
      m_bDragDropRunning) {
    *result = 1;
    return S_OK;
  }
  if (!document || !view) {
    // A message without a document or view is sent round again with the tool's own. Both are known
    // to be set by then, so the recursion goes one level deep. Activation messages are left out,
    // since without a view they cannot be tied to this one.
    if (message == kNWViewActivated || message == kNWViewDeactivated || !m_pDocument || !m_pView) return S_OK;
    return WindowProc(m_pDocument, m_pView, message, wParam, lParam, result);
  }
  // A view of a type the tool cannot work in never becomes its view. A move there may highlight an
  // element, and the message then goes to the modify command together with the view it came from.
  if (!ValidViewType(view)) {
    com::Ref<IVexView> asView = COM_QUERY_AS(IVexView, view);
    if (!asView) return S_OK;
    if (message == WM_MOUSEMOVE && !m_asleep) HighlightCurrentElement(view);
    return BroadcastWindowProc(document, asView.get(), message, wParam, lParam, result);
  }
  // The tool follows the pointer from view to view: whichever suitable view a message comes from
  // becomes the current one before the message is handled.
  SetView(view);
  HRESULT hr = S_OK;
  bool handled = false;
  if (message == WM_COMMAND) {
    hr = RouteCommand(wParam, lParam);
    handled = true;
  } else {
    hr = RouteRegistered(message, wParam, lParam, &handled);
  }
  // A click into a deactivated view must still be answered, so that it activates the view
  // and is eaten.
  if (!handled && m_asleep && (message == WM_MOUSEACTIVATE || message == kNWMouseActivate)) {
    *result = OnMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    handled = true;
  }
  if (!handled && !m_asleep) hr = RouteAwake(message, wParam, lParam, result);
  // Done after the routing, so an awake tool's modify command sees WM_DESTROY while the view is
  // still current.
  if (message == WM_DESTROY) SetNextView(m_pView);
  // S_FALSE from the handlers, as when there is no modify command, becomes S_OK here; callers see
  // only success or a real failure.
  return FAILED(hr) ? hr : S_OK;
}

HRESULT KalNWArrowCmd2d::RouteCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is the notification code. Menu choices and plain button clicks have 0 there,
  // accelerators 1 and other control notifications their own codes, so only the first two get
  // through.
  if (HIWORD(wParam) != 0) return S_OK;
  switch (LOWORD(wParam)) {
    case IDC_NW_TOPDOWN: OnSelectTopDown(); return S_OK;
    case IDC_NW_BOTTOMUP: OnSelectBottomUp(); return S_OK;
    case IDC_NW_INSIDE: OnSelectInside(); return S_OK;
    case IDC_NW_OVERLAP: OnSelectOverlap(); return S_OK;
    case IDC_NW_EXPAND: OnExpandSelectSet(); return S_OK;
    default: return BroadcastWindowProc(m_pDocument, m_pView, WM_COMMAND, wParam, lParam, nullptr);
  }
}

HRESULT KalNWArrowCmd2d::RouteRegistered(UINT message, WPARAM, LPARAM, bool* handled) {
  const KalNWMessages& registered = NWMessages();
  *handled = true;
  // Turning the hover pause off also cancels one already running; otherwise its timer could still
  // come in.
  if (message == kNWHoverOff) {
    m_hoverPauseOn = false;
    m_pause.Cancel();
    return S_OK;
  }
  if (message == kNWHoverOn) {
    m_hoverPauseOn = true;
    return S_OK;
  }
  // A deactivation puts the tool to sleep; the activation that ends it must get through.
  if (message == kNWViewActivated && m_asleep && !m_viewActive) return Activate(0);
  if (message == registered.viewSetTransition && !m_bDragDropRunning) {
    HRESULT hr = ClearSelectSet();
    return SUCCEEDED(hr) ? BroadcastSelectSetChanged(1) : hr;
  }
  if (message == registered.selectSetChange) {
    m_expanded = false;
    return BroadcastSelectSetChanged(1);
  }
  *handled = false;
  return S_OK;
}

HRESULT KalNWArrowCmd2d::RouteAwake(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const POINT point = PointOf(lParam);
  const UINT keys = static_cast<UINT>(wParam);
  switch (message) {
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return S_OK;
    // The hit-test code is signed: Windows uses negative values such as HTERROR (-2), so it is
    // sign-extended before it becomes a UINT.
    case WM_SETCURSOR:
      *result = OnSetCursor(reinterpret_cast<HWND>(wParam), static_cast<UINT>(static_cast<SHORT>(LOWORD(lParam))),
                            HIWORD(lParam));
      return S_OK;
    case WM_MOUSEACTIVATE:
    case kNWMouseActivate:
      *result = OnMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
      return S_OK;
    case WM_KEYDOWN: OnKeyDown(keys, LOWORD(lParam), HIWORD(lParam)); return S_OK;
    case WM_KEYUP: OnKeyUp(keys, LOWORD(lParam), HIWORD(lParam)); return S_OK;
    case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return S_OK;
    case WM_MOUSEMOVE: OnMouseMove(keys, point); return S_OK;
    case WM_LBUTTONDOWN: OnLButtonDown(keys, point); return S_OK;
    case WM_LBUTTONUP: OnLButtonUp(keys, point); return S_OK;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(keys, point); return S_OK;
    case WM_RBUTTONDOWN: OnRButtonDown(keys, point); return S_OK;
    case WM_RBUTTONUP: OnRButtonUp(keys, point); return S_OK;
    case kNWViewActivated: return Activate(static_cast<int>(wParam));
    case kNWViewDeactivated: return Deactivate(static_cast<int>(wParam));
    // Swallowed here, so that it does not fall through to the modify command at the end.
    case kNWConsumed: return S_OK;
    case VexSelectionControlMove: OnSelectChanged(static_cast<int>(wParam)); return S_OK;
    case VexSelectionControlClick: OnSelectMade(static_cast<int>(wParam)); return S_OK;
    default: break;
  }
  // A whole range of messages stands for commands, and the offset in it is the command's number:
  // the first message starts number 0, the third number 2.
  if (message >= kNWStartCommandFirst && message <= kNWStartCommandLast) {
    OnStartCommand(message - kNWStartCommandFirst);
    return S_OK;
  }
  return BroadcastWindowProc(m_pDocument, m_pView, message, wParam, lParam, result);
}

HRESULT KalNWArrowCmd2d::BroadcastWindowProc(IUnknown* document, IVexView* view, UINT message, WPARAM wParam,
                                             LPARAM lParam, LRESULT* result) {
  // S_FALSE says there is no modify command to ask. Callers test with FAILED, so they treat this
  // as nothing done and not as an error.
  if (!m_pModifyCmd) return S_FALSE;
  return m_pModifyCmd->WindowProc(document, view, message, wParam, lParam, result);
}

HRESULT KalNWArrowCmd2d::BroadcastWindowProc(UINT message, WPARAM wParam, POINT point) {
  // MAKELPARAM keeps the low 16 bits of each coordinate, which is the form PointOf reads back, so
  // negative coordinates survive the round trip.
  return BroadcastWindowProc(m_pDocument, m_pView, message, wParam, MAKELPARAM(point.x, point.y), nullptr);
}

// ---- The select set -----------------------------------------------------------------------------

// The first operation of a change records it for undo and announces it; the rest of the
// same change do not announce again.
HRESULT KalNWArrowCmd2d::Announce() {
  // The flag doubles as a record that the selection changed: DoButtonUp clears it at the start of
  // a release and broadcasts only if some step has set it since. BroadcastSelectSetChanged clears
  // it when it has run to its end.
  if (m_announced) return S_OK;
  HRESULT hr = EngNotifyModify(m_pSelectSet, IID_IVexSelectSet);
  if (FAILED(hr)) return REPORT(hr);
  m_announced = true;
  return S_OK;
}

HRESULT KalNWArrowCmd2d::ClearSelectSet() {
  if (!m_pSelectSet) return S_FALSE;
  m_expanded = false;
  // Emptying an empty set returns before Announce, so a click on empty space with nothing selected
  // records nothing for undo.
  if (GetSelectSetCount() == 0) return S_OK;
  HRESULT hr = Announce();
  if (SUCCEEDED(hr)) hr = m_pSelectSet->Clear();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalNWArrowCmd2d::AddToSelectSet(IUnknown* element, POINT*) {
  if (!m_pSelectSet) return S_FALSE;
  m_expanded = false;
  HRESULT hr = Announce();
  if (SUCCEEDED(hr)) hr = m_pSelectSet->Add(element);
  return FAILED(hr) ? REPORT(hr) : hr;
}

// Without Shift or Ctrl the elements replace the selection; with them each element's
// selection is toggled.
HRESULT KalNWArrowCmd2d::AddToSelectSet(UINT keys, VexArray<IUnknown*, IUnknown*>& elements) {
  if (!m_pSelectSet) return S_FALSE;
  const bool toggle = ShiftOrCtrl(keys);
  HRESULT hr = toggle ? S_OK : ClearSelectSet();
  if (FAILED(hr)) return hr;
  m_expanded = false;
  if (FAILED(hr = Announce())) return hr;
  std::vector<IUnknown*> additions, removals;
  // The elements are sorted into the two lists before the set is touched, so the membership test
  // sees the old selection. With A and B selected, a Ctrl fence round B and C adds C, removes B
  // and leaves A and C. Without a key the set has been cleared and everything is an addition,
  // leaving B and C.
  for (int i = 0; i < elements.GetSize(); ++i)
    (toggle && IsInSelectSet(elements[i]) == S_OK ? removals : additions).push_back(elements[i]);
  if (!additions.empty()) hr = m_pSelectSet->AddArray(static_cast<LONG>(additions.size()), additions.data());
  if (SUCCEEDED(hr) && !removals.empty())
    hr = m_pSelectSet->RemoveArray(static_cast<LONG>(removals.size()), removals.data());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalNWArrowCmd2d::RemoveFromSelectSet(IUnknown* element) {
  if (!m_pSelectSet) return S_FALSE;
  m_expanded = false;
  HRESULT hr = Announce();
  if (SUCCEEDED(hr)) hr = m_pSelectSet->Remove(element);
  return FAILED(hr) ? REPORT(hr) : hr;
}

// The order matters. The set is calculated, the shared list updated and the drawing recomputed
// before CreateModifyCommand, so that the new command finds current data; the handles get their
// view and element after it, since they may have come with that command. A failing step ends the
// run at once.
HRESULT KalNWArrowCmd2d::BroadcastSelectSetChanged(int updateList) {
  HRESULT hr = m_pSelectSet ? Calculate() : S_OK;
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (updateList && m_pSelectedList && FAILED(hr = m_pSelectedList->Update())) return REPORT(hr);
  if (GetSelectSetCount() > 0 && FAILED(hr = EngRecompute())) return REPORT(hr);
  m_partnerHighlight.Clear(1);
  if (m_pModifyCmd) {
    LRESULT answer = 0;
    m_pModifyCmd->WindowProc(m_pDocument, m_pView, kNWMouseActivate, 0, 0, &answer);
  }
  if (FAILED(hr = CreateModifyCommand())) return REPORT(hr);
  if (GetSelectSetCount() == 1) {
    if (const com::Ref<IUnknown> only = VexFirstSelected(m_pSelectSet))
      m_pClickedElement = only.get();  // not counted: the select set holds it
    HighlightConstraintParents();
  }
  if (m_pModifyHandles) {
    m_pModifyHandles->SetView(m_pView);
    if (GetSelectSetCount() == 1 && m_pClickedElement) m_pModifyHandles->SetElement(m_pClickedElement, &m_locatePoint);
  }
  DrawHandles(nullptr, 1);
  if (m_pCmdMgr) {
    LRESULT answer = 0;
    m_pCmdMgr->RouteMessage(1, m_pDocument, m_pView, kNWMouseActivate, 0, 0, &answer);
  }
  DrawDynamicLists();
  m_announced = false;
  return S_OK;
}

// If the first selected element is a constraint, the elements it relates are highlighted. For
// anything else the query is skipped and hr keeps its starting S_FALSE, which is not a failure, so
// the answer is S_OK.
HRESULT KalNWArrowCmd2d::HighlightConstraintParents() {
  const com::Ref<IUnknown> first = VexFirstSelected(m_pSelectSet);
  if (!first) return S_FALSE;
  com::Ref<IVexRelationship> relationship;
  com::Ref<IEnumVexParticipants> participants;
  HRESULT hr = S_FALSE;
  if (IsConstraint(first.get()) && (relationship = COM_QUERY_AS(IVexRelationship, first.get())) &&
      SUCCEEDED(hr = relationship->EnumParticipants(participants.put())) && participants) {
    tagVexRELPARTICIPANT participant{};
    while (participants->Next(1, &participant, nullptr) == S_OK) {
      // Next hands out a counted reference in the participant. Adopt takes it over without
      // counting again, so it is released at the end of each round.
      auto partner = com::Ref<IUnknown>::Adopt(participant.element);
      if (partner) m_partnerHighlight.AddElement(partner.get(), 1);
    }
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- Locate callbacks and the ribbon's choices --------------------------------------------------

int KalNWArrowCmd2d::HoverFilter(void*, IUnknown* element) {
  // Answers 0 only for a boundary fill, and only while Hover has raised the flag round its
  // MoveLocate. A press runs without the flag, so fills stay selectable by a click although they
  // are passed over while hovering.
  if (!g_nwHoverLocateRunning || !element) return 1;
  return com::QueryAs<IUnknown>(element, CLSID_BoundaryFill) ? 0 : 1;
}

int KalNWArrowCmd2d::PreferSelected(void* context, IUnknown* element) {
  auto* tool = static_cast<KalNWArrowCmd2d*>(context);
  // Selected elements get preference only in top-down locating; in bottom-up mode this answers 0
  // for each element.
  return tool->IsTopDownLocate() && tool->IsInSelectSet(element) == S_OK ? 1 : 0;
}

void KalNWArrowCmd2d::OnSelectTopDown() { ChooseLocateMethod(true); }

void KalNWArrowCmd2d::OnSelectBottomUp() { ChooseLocateMethod(false); }

void KalNWArrowCmd2d::OnSelectInside() { ChooseFenceType(true); }

void KalNWArrowCmd2d::OnSelectOverlap() { ChooseFenceType(false); }

void KalNWArrowCmd2d::ChooseLocateMethod(bool topDown) {
  // The choice goes to four places that must agree: the stored preference, which a tool created
  // later starts from, the checked button, the tool's own mode and the locator. ChooseFenceType
  // does the same for fences.
  KalPrefsLocate().SetLocateTopDown(topDown ? 1 : 0);
  m_methodButton = topDown ? IDC_NW_TOPDOWN : IDC_NW_BOTTOMUP;
  m_locateMethod = topDown ? kNWLocateTopDown : kNWLocateBottomUp;
  m_locator.SetLocateMethod(m_locateMethod);
}

void KalNWArrowCmd2d::ChooseFenceType(bool inside) {
  KalPrefsLocate().SetFenceInside(inside ? 1 : 0);
  m_fenceButton = inside ? IDC_NW_INSIDE : IDC_NW_OVERLAP;
  m_fenceType = inside ? kNWFenceInside : kNWFenceOverlap;
  m_locator.SetFenceType(m_fenceType);
}

void KalNWArrowCmd2d::SetSelMethodButtons() { CheckOneOf(IDC_NW_TOPDOWN, IDC_NW_BOTTOMUP, m_methodButton); }

void KalNWArrowCmd2d::SetFenceTypeButtons() { CheckOneOf(IDC_NW_INSIDE, IDC_NW_OVERLAP, m_fenceButton); }

void KalNWArrowCmd2d::CheckOneOf(UINT first, UINT second, UINT chosen) {
  // Before the ribbon is built it has no buttons to check, so the call does nothing then; OnIdle
  // tries again.
  if (!m_pRibbon || m_pRibbon->IsSleeping() || !m_pRibbon->IsBuilt()) return;
  for (UINT id : {first, second})
    m_pRibbon->CheckDlgButton(static_cast<int>(id), id == chosen ? BST_CHECKED : BST_UNCHECKED);
}

// ---- The pick list among overlapping elements ---------------------------------------------------

void KalNWArrowCmd2d::OnSelectChanged(int entry) {
  m_pickListEntry = entry;
  m_locator.MoveOverSelectionControl(entry);
  DrawDynamicLists();
}

void KalNWArrowCmd2d::OnSelectMade(int entry) {
  m_pickListEntry = entry;
  // The flag must be down before ProcessBorelineLocate is called, because that method returns at
  // once while the list counts as open. The pending choice set next tells it that this element
  // comes from the list and not from a press.
  m_pause.SetPickListOpen(false);
  m_pickChoicePending = true;
  com::Ref<IVexGraphic> element;
  if (FAILED(m_locator.ClickOverSelectionControl(entry, element.put())) || !element) {
    // An entry the list does not have chooses nothing: the list closes, the selection stays.
    m_locator.CloseSelectionControl();
    m_pickChoicePending = false;
    return;
  }
  ProcessBorelineLocate(element.get());
}

// ---- Presses ------------------------------------------------------------------------------------

void KalNWArrowCmd2d::KeepPressView() {
  // Two counted references to the view of the press are kept, because they end at different times:
  // DoButtonUp drops the second at every release, but the first only when the release is not a
  // cancel.
  ReleasePressViews();
  m_pPressView = com::Ref<IVexView>(m_pView);
  m_pPressView2 = com::Ref<IVexView>(m_pView);
  m_pPressDocument = m_pDocument;
}

void KalNWArrowCmd2d::ReleasePressViews() {
  m_pPressView.reset();
  m_pPressView2.reset();
}

void KalNWArrowCmd2d::OnLButtonDown(UINT keys, POINT point) {
  if (!m_pView || !m_pDocument) {
    REPORT(E_POINTER);
    return;
  }
  m_expectedButtonUp = WM_LBUTTONUP;
  // A second press during a drag or a fence must not overwrite the origin, the keys and the
  // pressed element of the one under way.
  if (IsModifying() || m_state == kStateFence) return;
  m_pickChoicePending = false;
  DCToModel(point, &m_dragOrigin);
  m_anchorPoint = m_fenceEnd = m_lastPoint = m_pressPoint = point;
  m_keysAtPress = keys;
  m_pPressedElement.reset();
  m_pClickedElement = nullptr;
  m_pause.Cancel();
  CloseActiveEmbeddedObject();
  if (!PressHandle(point)) {
    // The handle test above and the locate below both use the true pointer position. The point is
    // passed by value, so snapping changes only the stored anchor and origin.
    SnapPressToGrid(point);
    LocateAtPress(point);
  }
  m_stateAtPress = m_state;
  if (!m_pause.PickListOpen()) BroadcastWindowProc(WM_LBUTTONDOWN, keys, point);
  // The press that closed an embedded object is finished on the spot as a click, so the moves that
  // follow cannot turn it into a drag or a fence.
  if (m_state & kStateClosedEmbedded) OnLButtonUp(keys, point);
}

// A press while an object embedded in the document is active in place closes it (unless its
// site stays open); the press then counts as a click. Any failure only leaves it open.
void KalNWArrowCmd2d::CloseActiveEmbeddedObject() {
  com::Ref<IVexGraphicContainer> root;
  if (FAILED(GetDocumentGraphics(m_pDocument, root.put())) || !root) return;
  tagVexSTRING name{};
  if (FAILED(EngStringInitW(&name, L"SiteObjects"))) return;
  com::Ref<IVexSiteObjects> sites;
  const HRESULT found = root->GetNamedMember(&name, IID_IVexSiteObjects, sites.put_void());
  EngStringFree(&name);
  com::Ref<IUnknown> active;
  if (found != S_OK || !sites || sites->GetActiveSite(active.put()) != S_OK || !active) return;
  com::Ref<IVexOleSite> site = COM_QUERY_AS(IVexOleSite, active.get());
  DWORD flags = 0;
  if (!site || FAILED(site->GetSiteFlags(&flags)) || (flags & kVexSiteStaysOpen)) return;
  com::Ref<IOleObject> object;
  if (FAILED(site->GetObject(IID_IOleObject, object.put_void())) || !object) return;
  if (FAILED(object->Close(kOleCloseSaveIfDirty))) return;
  sites->DeactivateSites(0);
  // FALSE takes a running lock off the object, and TRUE lets it shut down if that was the last
  // one. The state bit is set only after this, so a failure on the way leaves the press an
  // ordinary one.
  OleLockRunning(object.get(), FALSE, TRUE);
  m_state |= kStateClosedEmbedded;
}

// With the grid on, the press starts from the grid point nearest to it (a fence's first
// corner, a drag's origin); the element under the pointer is still located where it is.
void KalNWArrowCmd2d::SnapPressToGrid(POINT point) {
  tagGPosition2d model{};
  if (!SnapToGrid(&point, &model)) return;
  // m_pressPoint is not moved to the grid, because OnMouseMove measures the drag threshold from
  // it. With a grid point 10 pixels away and a threshold of 4, a snapped press point would start a
  // drag at the slightest move.
  m_anchorPoint = m_fenceEnd = m_lastPoint = point;
  m_dragOrigin = model;
  m_snappedPressPending = true;
}

bool KalNWArrowCmd2d::SnapToGrid(POINT* point, tagGPosition2d* model) {
  if (!m_senseHelper.IsGridOn()) return false;
  DCToModel(*point, model);
  // The point goes from pixels to the model, onto the grid and back to pixels. The model point
  // thus holds the grid position, while the pixel point is that position as the view shows it.
  // With the grid off neither argument is touched.
  m_senseHelper.EvaluatePointOnGrid(model, 0, m_pView);
  ModelToDC(*model, point);
  return true;
}

// A press on a handle of the modify command; true when the press needs no locate.
bool KalNWArrowCmd2d::PressHandle(POINT point) {
  if (!m_pModifyHandles) return false;
  com::Ref<IUnknown> element;
  LONG handle = -1;
  int flag = 0;
  PtInHandleRange(point, element.put(), &handle, &flag);
  if (!element || handle == -1) return false;
  m_pPressedElement = std::move(element);
  m_pressedHandle = handle;
  m_locatePoint = point;
  m_state |= kStateOnHandle;
  // A nonzero flag from PtInHandleRange means the press is on a handle but the element under it is
  // wanted too: the handle is already recorded, and the false answer makes OnLButtonDown go on to
  // LocateAtPress.
  return flag == 0;
}

void KalNWArrowCmd2d::LocateAtPress(POINT point) {
  // While the list of overlapping elements is open, a press neither locates anything nor counts as
  // a button held down.
  if (m_locator.IsSelectionControlOpen()) return;
  m_state |= kStateButtonDown;
  com::Ref<IVexGraphic> element;
  m_pause.SetPickListOpen(false);
  HRESULT hr = m_locator.BorelineLocate(m_pView, point, m_pause.PutPickListOpen(), element.put());
  m_locatePoint = point;
  if (SUCCEEDED(hr)) {
    if (!m_pause.PickListOpen()) {
      ProcessBorelineLocate(element.get());
    } else {
      // The list answers no element until a choice is made: the press presses none, and the
      // key point sensed under the pointer is no longer shown.
      m_senseHelper.ClearBitmap();
      DrawDynamicLists();
    }
  }
}

HRESULT KalNWArrowCmd2d::ProcessBorelineLocate(IVexGraphic* element) {
  if (m_pause.PickListOpen()) {
    m_pickChoicePending = true;
    return S_OK;
  }
  HRESULT hr = S_OK;
  if (!element) {
    // The fence bit joins the button-down bit, so the state is not yet equal to kStateFence. If
    // the pointer stays put, DoButtonUp takes this for a click on empty space; OnMouseMove turns
    // it into a real fence past the threshold.
    m_state |= kStateFence;
    if (ShiftOrCtrl(m_keysAtPress)) return S_OK;
    if (SUCCEEDED(hr = ClearSelectSet())) hr = BroadcastSelectSetChanged(1);
    WakeRibbonIfIdle();
    return hr;
  }
  // Clearing the select set below could release the last reference to the element, so one is held
  // until the method returns.
  const com::Ref<IUnknown> held = com::IdentityOf(element);
  IUnknown* identity = held.get();
  // A choice from the list comes after the button has gone up, so there is no press left to turn
  // into a drag: the state goes to idle and the steps for kStateOnElement are skipped.
  if (m_pickChoicePending) m_state = kStateIdle;
  else m_state |= kStateOnElement;
  // OnRButtonDown handles a single element by itself, so a right click gets here when a list had
  // to be opened. The chosen element then becomes the whole selection, and the modify command is
  // sent the button-up.
  if (m_expectedButtonUp == WM_RBUTTONUP) {
    hr = ClearSelectSet();
    if (SUCCEEDED(hr)) hr = AddToSelectSet(identity, nullptr);
    if (SUCCEEDED(hr)) hr = BroadcastSelectSetChanged(1);
    if (IsInSelectSet(identity) == S_OK) SetModifyElement(identity);
    BroadcastWindowProc(WM_RBUTTONUP, m_keysAtPress, m_anchorPoint);
  } else if (IsInSelectSet(identity) == S_OK) {
    // A press on a selected element leaves the selection as it is, so that a drag can take all
    // selected elements along. Whether the click narrows the selection or removes the element is
    // settled in EndClick, which finds it through SetModifyElement.
    m_pClickedElement = identity;
    m_pPressedElement.reset();
    if (m_state & kStateOnElement) SetupInitialState(identity);
    SetModifyElement(identity);
  } else {
    if (!ShiftOrCtrl(m_keysAtPress)) hr = ClearSelectSet();
    if (SUCCEEDED(hr)) hr = AddToSelectSet(identity, &m_anchorPoint);
    if (SUCCEEDED(hr)) hr = BroadcastSelectSetChanged(1);
    m_pPressedElement.reset();
    if ((m_state & kStateOnElement) && IsInSelectSet(identity) == S_OK) SetupInitialState(identity);
    // With no modify element, EndClick returns without doing anything. Otherwise a Shift click
    // would add the element on the press and take it out again on the release.
    SetModifyElement(nullptr);
  }
  if (m_state & kStateOnElement) {
    if (m_sensedKeyPoint >= 0) m_anchorPoint = m_sensedPoint;
    KeepPressView();
  }
  // After a choice no button release belongs to this element. With 0 expected, a stray one matches
  // nothing in DoButtonUp.
  if (m_pickChoicePending) m_expectedButtonUp = 0;
  return hr;
}

void KalNWArrowCmd2d::OnLButtonUp(UINT keys, POINT point) {
  if (m_locator.IsSelectionControlOpen()) return;
  tagGPosition2d model{};
  SnapToGrid(&point, &model);
  // The key point is sensed afresh at the release position, after snapping, so that the decision
  // below does not rest on what the last move sensed.
  m_senseHelper.NWLocate(m_pView, point, nullptr);
  if (m_sensedKeyPoint < 0 && m_tempPointUsed) {
    SnapToGrid(&point, &model);
    EvaluatePoint(&point, nullptr);
    m_senseHelper.IncrementHideKeyspotCount();
  }
  DoButtonUp(0, WM_LBUTTONUP, keys, point, 0);
}

void KalNWArrowCmd2d::OnRButtonDown(UINT keys, POINT point) {
  if (m_locator.IsSelectionControlOpen()) return;
  // A right press during a drag first finishes that drag as if the left button had gone up here.
  // This must come before the next lines, which overwrite the expected button, the anchor and the
  // state that DoButtonUp needs.
  if (IsModifying()) DoButtonUp(0, WM_LBUTTONUP, keys, point, 0);
  m_expectedButtonUp = WM_RBUTTONUP;
  m_anchorPoint = m_fenceEnd = m_lastPoint = point;
  m_keysAtPress = keys;
  m_state = kStateButtonDown;
  m_pause.Cancel();
  com::Ref<IVexGraphic> element;
  m_pause.SetPickListOpen(false);
  if (FAILED(m_locator.BorelineLocate(m_pView, point, m_pause.PutPickListOpen(), element.put())) ||
      m_pause.PickListOpen())
    return;
  if (element) {
    const com::Ref<IUnknown> held = com::IdentityOf(element.get());
    IUnknown* identity = held.get();
    element.reset();
    if (m_pRibbon && !m_pRibbon->IsSleeping()) m_pRibbon->Sleep();
    if (ShiftOrCtrl(keys)) {
      m_state |= kStateOnElement;
      KeepPressView();
    }
    HRESULT hr = S_OK;
    // A right click on an element already selected keeps the whole selection, so its command can
    // apply to all of it. On another element the selection is replaced, or extended with Shift or
    // Ctrl.
    if (IsInSelectSet(identity) != S_OK) {
      if (!ShiftOrCtrl(keys)) hr = ClearSelectSet();
      if (SUCCEEDED(hr)) AddToSelectSet(identity, &point);
    }
    m_expanded = true;  // a right click always gets a modify command
    BroadcastSelectSetChanged(1);
    if (IsInSelectSet(identity) == S_OK) SetModifyElement(identity);
  } else {
    // This bit makes EndClick post the right-click command when the button goes up.
    m_state |= kStateRightOnEmpty;
    if (SUCCEEDED(ClearSelectSet())) BroadcastSelectSetChanged(1);
    if (m_pRibbon && m_pRibbon->IsSleeping()) m_pRibbon->WakeUp();
    RestoreCursor();
  }
  BroadcastWindowProc(WM_RBUTTONDOWN, keys, point);
}

void KalNWArrowCmd2d::OnRButtonUp(UINT keys, POINT point) { DoButtonUp(0, WM_RBUTTONUP, keys, point, 0); }

// ---- The end of every press ---------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::DoButtonUp(int restoreCursor, UINT buttonUp, UINT keys, POINT point, int cancel) {
  HRESULT hr = S_OK;
  if (!m_pView || !m_pDocument) {
    hr = REPORT(E_POINTER);
  } else {
    // Cleared first, so that after the steps below it tells whether this release changed the
    // selection.
    m_announced = false;
    // A release of the other button skips the endings below, but is still forwarded and still
    // returns the tool to idle.
    if (buttonUp == m_expectedButtonUp) {
      // Drags and the fence are compared as whole values, because OnMouseMove assigns them alone.
      // A press that never became one still holds its separate bits and falls through to EndClick.
      if (m_state == kStateElementDrag) {
        hr = EndElementDrag(point, cancel);
      } else if (m_state == kStateHandleRefused) {
        EngReleaseUpdates();
      } else if (m_state == kStateHandleDrag) {
        hr = BroadcastEndHandle(point, nullptr);
        EngReleaseUpdates();
        BroadcastSelectSetChanged(1);
      } else if (m_state == kStateFence) hr = EndFence(keys);
      else if (m_state & (kStateButtonDown | kStateOnHandle)) hr = EndClick(buttonUp);
    }
    if (!cancel) m_pPressView.reset();
    m_pPressView2.reset();
    if (m_announced) {
      BroadcastSelectSetChanged(1);
      if (m_pRibbon && m_pRibbon->IsSleeping()) WakeRibbonIfIdle();
    }
    // Sent after the broadcast above, so if that replaced the modify command, the new one receives
    // the button-up.
    BroadcastWindowProc(buttonUp, keys, point);
    if (m_state == kStateFence) RestoreCursor();
    m_state = kStateIdle;
  }
  EndButtonUp(hr, cancel);
  if (restoreCursor) RestoreCursor();
  return hr;
}

void KalNWArrowCmd2d::EndButtonUp(HRESULT failure, int cancel) {
  DeleteTemporaryPoints();
  if (!cancel) {
    if (m_pGrabbedKeyPoints) m_pGrabbedKeyPoints->SetKeyPointCallback(nullptr);
    m_pSensedElement.reset();
    m_pGrabbedKeyPoints.reset();
  }
  // Each element in the array carries a reference, released here whether or not the fence went
  // well. This must stay after EndFence, which passes the same pointers to the select set.
  for (int i = 0; i < m_fenced.GetSize(); ++i) m_fenced[i]->Release();
  m_fenced.RemoveAll();
  if (FAILED(failure)) m_state = kStateFailed;
  // While the list of overlapping elements is open the expected button is kept, because
  // ProcessBorelineLocate reads it when a choice is made to tell a right click from a left one.
  if (!m_locator.IsSelectionControlOpen()) m_expectedButtonUp = 0;
  if (m_captured) {
    ReleaseCapture();
    m_captured = false;
  }
}

// A fence without area takes nothing: without Shift or Ctrl the selection empties.
HRESULT KalNWArrowCmd2d::EndFence(UINT keys) {
  HRESULT hr = S_OK;
  // Both sides must have a length: a fence from (10, 20) to (10, 80) has no width and locates
  // nothing. AddToSelectSet below still runs with the empty array, and that is what clears the
  // selection.
  if (m_anchorPoint.x != m_fenceEnd.x && m_anchorPoint.y != m_fenceEnd.y) {
    if (!m_waitCursor) m_waitCursor = LoadCursor(nullptr, IDC_WAIT);
    if (GetCursor() != m_waitCursor) ::SetCursor(m_waitCursor);
    hr = m_locator.FenceLocate(m_pView, m_anchorPoint, m_fenceEnd, m_fenced);
    if (m_fenced.GetSize() > 0 && m_pRibbon && !m_pRibbon->IsSleeping()) m_pRibbon->Sleep();
  }
  DisplayFence(0, m_fenceEnd);
  HRESULT added = AddToSelectSet(keys, m_fenced);
  return FAILED(hr) ? hr : added;
}

HRESULT KalNWArrowCmd2d::EndClick(UINT buttonUp) {
  if (m_state & (kStateRightOnEmpty | kStateFence)) {
    // Posted and not sent, so the command starts only after this release has been dealt with and
    // the state is idle again.
    if (buttonUp == WM_RBUTTONUP && m_pCmdMgr) PostMessage(ViewWindow(), kNWStartRightClickCommand, 0, 0);
    return S_OK;
  }
  IUnknown* modified = nullptr;
  GetModifyElement(&modified);
  if (!modified) return S_OK;
  // Taking the element out of the select set below could release its last reference, so it is held
  // for the rest of the method.
  const com::Ref<IUnknown> held(modified);
  IUnknown* element = held.get();
  HRESULT hr = S_OK;
  const bool left = buttonUp == WM_LBUTTONUP;
  // A Shift or Ctrl click on a selected element takes it out: of A and B selected, a Ctrl click on
  // A leaves B.
  if (ShiftOrCtrl(m_keysAtPress) && (m_state & kStateButtonDown) && left) {
    hr = RemoveFromSelectSet(element);
    m_pClickedElement = nullptr;
  } else if (GetSelectSetCount() > 1) {
    if (!left && IsInSelectSet(element) != S_OK) {
      if (!ShiftOrCtrl(m_keysAtPress)) hr = ClearSelectSet();
      if (SUCCEEDED(hr)) hr = AddToSelectSet(element, &m_anchorPoint);
    } else if (left) {
      // A plain click on one of several selected elements narrows the selection to it: with A, B
      // and C selected, a click on A removes A, clears B and C and adds A again. With a single
      // element selected there is nothing to narrow, and the outer condition skips this.
      if (IsInSelectSet(element) == S_OK) hr = RemoveFromSelectSet(element);
      if (SUCCEEDED(hr)) hr = ClearSelectSet();
      if (SUCCEEDED(hr)) hr = AddToSelectSet(element, &m_anchorPoint);
    }
  }
  SetModifyElement(nullptr);
  return hr;
}

// ---- Pointer moves and the hover pause ----------------------------------------------------------

void KalNWArrowCmd2d::OnMouseMove(UINT keys, POINT point) {
  // Windows can send a move although the pointer has not moved. Handling it would cancel the hover
  // pause through Hover, so it is dropped.
  if (SamePoint(point, m_lastPoint)) return;
  if (m_state & kStatePaused) {
    // Small jitters must not end the pause that offers overlapping elements. m_lastPoint is not
    // updated here, so the distance adds up from where the pointer rested: with a threshold of 4,
    // a step of 3 pixels is ignored and a second one in the same direction makes 6 and ends the
    // pause.
    if (Distance(point, m_lastPoint) < m_dragThreshold) return;
    m_state &= ~kStatePaused;
  }
  if (!m_pView || !m_pDocument) {
    REPORT(E_POINTER);
    return;
  }
  HWND window = ViewWindow();
  // The PeekMessage at the end takes this message out of the queue again. The code between must
  // not return early, or the message would be left behind.
  PostMessage(window, kNWMoveHandled, 0, 0);
  tagGPosition2d model{};
  DCToModel(point, &model);
  if (!m_locator.IsSelectionControlOpen()) {
    const bool pressOnEmpty = (m_state & kStateFence) && (m_state & kStateButtonDown) && !(m_state & kStateOnElement);
    // Measured from where the button went down, and strictly greater: with a threshold of 4, a
    // press at (100, 100) is still a click at (103, 102), 3.6 pixels away, and becomes a fence or
    // a drag at (104, 103), 5 pixels away.
    const bool pastThreshold = Distance(point, m_pressPoint) > m_dragThreshold;
    if (pastThreshold && !m_pickChoicePending && pressOnEmpty) m_state = kStateFence;
    if (pastThreshold && (m_state & kStateOnHandle) && m_state != kStateHandleDrag && m_pPressedElement)
      StartHandleDrag();
    // Noted before StartElementDrag can change the state, so the move that starts a drag is not
    // given to MoveElementDrag as well.
    const bool dragging = m_state == kStateElementDrag;
    if (!dragging && CanStartElementDrag(point)) StartElementDrag(point);
    else if (dragging) MoveElementDrag(point);
    if (m_state == kStateElementDrag) {
      // the drag took the move
    } else if (m_state == kStateHandleDrag) {
      MoveHandle(point);
    } else if (m_state == kStateFence) {
      DisplayFence(1, point);
      m_fenceEnd = point;
      RestoreCursor();
    } else if (m_state != kStateFailed && !(m_state & (kStateElementDrag | kStateFence | kStateButtonDown |
                                                        kStateHandleDrag | kStateOnHandle))) {
      // Reached only when no press, fence or drag bit is set, so nothing is highlighted or sensed
      // by hovering while a button is down.
      Hover(point);
    }
    BroadcastWindowProc(WM_MOUSEMOVE, keys, point);
    m_lastPoint = point;
  }
  MSG pending{};
  PeekMessage(&pending, window, kNWMoveHandled, kNWMoveHandled, PM_REMOVE);
}

// A move of a handle drag; skipped when a later move elsewhere already waits.
void KalNWArrowCmd2d::MoveHandle(POINT point) {
  if (m_pPressedElement) BroadcastOverHandle(m_pPressedElement.get(), m_pressedHandle);
  if (LaterMoveQueued(point)) return;
  BroadcastMoveHandle(point, nullptr);
}

void KalNWArrowCmd2d::Hover(POINT point) {
  m_pause.Cancel();
  m_senseHelper.RestoreBitmap();
  if (!ViewActive()) return;
  VexLocate2d locate;
  HRESULT found = locate.LocateElements(m_pView, 2, point, m_pixelTolerance);
  com::Ref<IVexLocateInfoArray> info;
  if (SUCCEEDED(locate.GetLocateInfo(info.put())) && info) m_locator.SetLocateInfo(info.get());
  // HoverFilter reads this flag, so it has to be lowered right after MoveLocate; left up, it would
  // keep presses from finding boundary fills.
  g_nwHoverLocateRunning = 1;
  m_locator.MoveLocate(m_pView, point);
  g_nwHoverLocateRunning = 0;
  const bool overHandle = HandleCursorAt(point);
  // The pause timer starts anew with each move that finds an element away from the handles, so it
  // runs out only when the pointer rests.
  if (found == S_OK && !overHandle && m_hoverPauseOn) m_pause.Restart();
  if (overHandle) {
    m_senseHelper.ClearBitmap();
    m_dragRelationships.Release();
  } else {
    SenseKeyPointAt(point);
  }
  if (!m_cursorFromHandle) RestoreCursor();
  DrawDynamicLists();
}

// A move over a view whose own lines stand for elements (the variable table): the view set
// highlights the element of the line under the pointer, and only it; nothing when the line
// stands for none. Other views have no current element to give.
void KalNWArrowCmd2d::HighlightCurrentElement(IUnknown* view) {
  com::Ref<IVexViewDisplay> display = COM_QUERY_AS(IVexViewDisplay, view);
  com::Ref<IVexSelectSetHost> host = COM_QUERY_AS(IVexSelectSetHost, view);
  com::Ref<IUnknown> current;
  const HRESULT given = display ? display->GetCurrentElement(current.put()) : E_NOINTERFACE;
  com::Ref<IVexSelectSet> highlighted;
  // Only a failure ends the method here. A success code other than S_OK means the line stands for
  // no element: then every highlighted element is removed below and none added.
  if (FAILED(given) || !host || FAILED(host->GetSelectSet(IID_IVexHighlightSet, highlighted.put_void()))) return;
  const VexSelection members = VexSelectedElements(highlighted.get());
  std::vector<IUnknown*> leaving;
  // The elements that leave are collected first and removed in one call, so the set does not
  // change while it is being walked. The current element, if already highlighted, is not taken
  // out.
  for (const com::Ref<IUnknown>& member : members)
    if (!current || !SameObject(member.get(), current.get())) leaving.push_back(member.get());
  if (!leaving.empty()) highlighted->RemoveArray(static_cast<LONG>(leaving.size()), leaving.data());
  if (given == S_OK && current) highlighted->Add(current.get());
}

// Whether a handle lies under the pointer; the modify command may show a cursor of its own
// there, which then stays until the pointer leaves the handle.
bool KalNWArrowCmd2d::HandleCursorAt(POINT point) {
  com::Ref<IUnknown> element;
  LONG handle = -1;
  PtInHandleRange(point, element.put(), &handle);
  const bool overHandle = element && handle != -1;
  // The modify command is asked only when a handle was found. Away from the handles the flag turns
  // false, and Hover then puts the ordinary cursor back.
  m_cursorFromHandle = overHandle && BroadcastOverHandle(element.get(), handle) == S_OK;
  return overHandle;
}

void KalNWArrowCmd2d::OnTimer(UINT id) {
  // Timers other than the tool's own pause belong to the modify command and are passed on.
  if (!m_pause.IsPause(id)) {
    BroadcastWindowProc(m_pDocument, m_pView, WM_TIMER, id, 0, nullptr);
    return;
  }
  POINT cursor{}, last = m_lastPoint;
  GetCursorPos(&cursor);
  // GetCursorPos answers in screen coordinates and m_lastPoint is in the view's, so the latter is
  // converted first. If the two are equal, the pointer has rested since the last move.
  ClientToScreen(ViewWindow(), &last);
  const bool pressing = m_state & (kStateElementDrag | kStateFence | kStateButtonDown | kStateHandleDrag);
  if (!pressing && ViewActive() && m_hoverPauseOn && SamePoint(cursor, last) && m_state != kStateFailed) {
    LONG count = 0;
    m_pause.LocateAt(m_locator, m_lastPoint, &count);
    // With fewer than two elements at the point there is nothing to choose between. From two on,
    // the special cursor shows that a list can be had, and the paused bit makes OnMouseMove ignore
    // small moves.
    if (count < 2) {
      RestoreCursor();
    } else {
      m_senseHelper.Clear();
      ForgetSensedKeyPoint();
      HINSTANCE resources = nullptr;
      if (!m_pauseCursor && GetResourceHandle(&resources))
        m_pauseCursor = LoadCursor(resources, MAKEINTRESOURCE(m_pauseCursorId));
      if (m_pauseCursor && GetCursor() != m_pauseCursor) ::SetCursor(m_pauseCursor);
      m_state |= kStatePaused;
    }
  }
  m_currentCursor = GetCursor();
  // A Windows timer keeps firing until it is stopped, so the pause is cancelled whatever was
  // found. The next one starts with Hover's Restart.
  m_pause.Cancel();
}
