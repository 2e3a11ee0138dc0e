/*
 * Drives the interactive part of a command that transforms selected elements, from picking them to
 * changing the document. While m_step is the gathering step, mouse messages locate elements and
 * toggle them in the select set; after NextState has moved on, they belong to the command's own
 * input. UpdateDynamics then previews the command's transform through the shared display list
 * m_pList and, once m_bCommitPending is set, calls Commit, which copies, transforms, solves and
 * records the undo step. Init must run before WakeUp, and Sleep puts away what WakeUp took up: the
 * list, the timer and the undo group.
 */
#include "maniptrg.h"

#include <cmath>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/variant.h"
#include "control/vexbutton.h"
#include "daxutil/UGRAPH2D.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "planar/rects.h"
#include "moverids.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefschange.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "render/timer.h"
#include "verbframe/messages.h"
#include "verbframe/vexnwselectedelement.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(ManipulateTarget, KalMsgTarget)

BEGIN_MESSAGE_MAP(ManipulateTarget, KalMsgTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_TIMER()
  ON_COMMAND(ManipulateTarget::kCopyBox, OnCopyBox)
  ON_MESSAGE(ManipulateTarget::ManipEndCommand, OnEndCommand)
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kFenceColour = 0;

constexpr int kFirstZone = 3;
constexpr int kZoneCount = 10;
// Per cursor, the ids of zones 3 to 12 on other backgrounds, then on the grey one.
constexpr UINT kCursorTables[6][2][kZoneCount] = {
    {{1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030},
     {1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019}},
    {{9113, 9115, 9117, 9119, 9122, 9124, 9127, 9128, 9130, 9132},
     {9114, 9116, 9118, 9120, 9123, 9125, 9126, 9129, 9131, 9133}},
    {{1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035},
     {1038, 1040, 1042, 1044, 1046, 1048, 1050, 1032, 1034, 1036}},
    {{171, 172, 173, 174, 175, 176, 177, 178, 179, 180}, {181, 182, 183, 184, 185, 186, 187, 188, 189, 190}},
    {{131, 132, 133, 134, 135, 136, 137, 138, 139, 140}, {141, 142, 143, 144, 145, 146, 147, 148, 149, 150}},
    {{151, 152, 153, 154, 155, 156, 157, 158, 159, 160}, {161, 162, 163, 164, 165, 166, 167, 168, 169, 170}},
};
constexpr COLORREF kGrey = 0x808080;

}  // namespace

// Scaling by 1.0 is the identity, so the first preview shows the command's transform alone.
ManipulateTarget::ManipulateTarget() : m_accumulated(NumMatrix3dScaling(1.0)) {}

ManipulateTarget::~ManipulateTarget() {
  // The free line has to be deleted while m_sensing and m_holder still exist, because both are
  // told to let go of it first.
  ReleaseFeedbackElement();
  FreeCopyMap(&m_copyMap);
}

// ---- Life cycle --------------------------------------------------------------------------------

UINT ManipulateTarget::CursorId(Cursor cursor, int zone, bool greyBackground) {
  // Column 0 of the table stands for zone 3. For kGather and zone 5 the column is 2, which gives
  // 1023, or 1012 on grey. The range test keeps the index within the ten columns, and its 0 makes
  // the callers leave the cursor alone.
  if (zone < kFirstZone || zone >= kFirstZone + kZoneCount) return 0;
  return kCursorTables[cursor][greyBackground ? 1 : 0][zone - kFirstZone];
}

void ManipulateTarget::ReadCopySetting() {
  int copy = 0;
  // A setting that cannot be read counts as off, and any non-zero value counts as on.
  m_bCopySetting = SUCCEEDED(KalPrefsChange().GetCopySetting(&copy)) && copy;
}

void ManipulateTarget::LoadCursors() {
  int zone = kFirstZone;
  // The zone is set back to 3 after a failure, whatever the call left in it, because it is used
  // both for the cursor tables and for the locator.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&zone))) zone = kFirstZone;
  m_nZone = zone;
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  for (int cursor = kGather; cursor <= kInputCopy; ++cursor)
    m_cursors[cursor] = CursorId(static_cast<Cursor>(cursor), zone, background == kGrey);
}

HRESULT ManipulateTarget::ShowStateCursor() {
  // The sum relies on the order of the Cursor enum, where each copy variant directly follows its
  // plain cursor: kInput is 4, and with the copy setting on the index becomes 5, kInputCopy.
  const int cursor = (Gathering() ? kGather : kInput) + (m_bCopySetting ? 1 : 0);
  return m_cursors[cursor] ? SetCustomCursor(m_cursors[cursor]) : S_FALSE;
}

HRESULT ManipulateTarget::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  ReadCopySetting();
  LoadCursors();
  // LoadCursors has to come first, since it sets the m_nZone passed here. The last two arguments
  // make HoverLocateFilter run with this object as its context.
  if (FAILED(hr = m_locator.InitializeLocator(m_pView, 2, 2, m_nZone, this, HoverLocateFilter))) return hr;
  if (FAILED(hr = m_locator.SetInterface(&IID_IVexGraphic))) return hr;
  m_bSelectSetNotEmpty = m_bStartedOnSelection = m_bInputAccepted = false;
  m_step = kGathering;
  // A select set that already holds elements replaces gathering: the command moves straight to its
  // first step. m_bStartedOnSelection is remembered because such a command ends after one plain
  // commit and leaves the user's selection in place when it sleeps.
  if (SelectSetCount() > 0) {
    m_bSelectSetNotEmpty = m_bStartedOnSelection = true;
    if (Gathering()) NextState();
    m_bInputAccepted = true;
  }
  ShowStateCursor();
  return S_OK;
}

HRESULT ManipulateTarget::InitManipulation(Kind kind, bool sensesPoints, IUnknown* document, IUnknown* view,
                                           LPCOLESTR arguments, UINT dialogId,
                                           std::initializer_list<RibbonField> fields) {
  m_nKind = kind;
  // Sensing is initialised before the base's Init because that may already call NextState, and a
  // command's NextState can offer the drafting machine, which uses m_sensing.
  HRESULT hr = sensesPoints ? m_sensing.Initialize() : S_OK;
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = ManipulateTarget::Init(document, view, arguments))) return REPORT(hr);
  if (FAILED(hr = BuildRibbon(dialogId, fields))) return hr;
  if (!sensesPoints) return S_OK;
  m_sensing.IncrementHideKeyspotCount();
  m_bKeyspotShown = false;
  return S_OK;
}

HRESULT ManipulateTarget::TakeSharedList() {
  m_pList = VerbGetSelectedElementList();
  // m_bAsleep is set only once input has been suspended or dropped, so false here means the
  // command has not slept yet. ResumeInput clears the flag after this call for that reason.
  const bool firstWake = !m_bAsleep;
  bool made = false;
  // A list found at the first wake-up is kept only when the command started on a selection;
  // otherwise it is freed and a new one is made below. Later wake-ups take the list up again as it
  // is.
  if (!m_bStartedOnSelection && m_pList && firstWake) {
    VerbFreeSelectedElementList();
    m_pList = nullptr;
  }
  if (!m_pList) {
    HRESULT hr = VerbCreateSelectedElementList(&m_pList);
    if (FAILED(hr)) return REPORT(hr);
    made = true;
  }
  if (!m_bStartedOnSelection || made) m_pList->SetView(m_pView, 1, m_pSelectSet);
  m_pList->SetSpecialMembersFlag(1, m_nKind);
  if (made || m_bStartedOnSelection) m_pList->Update();
  return m_pList->DrawDynamicLists();
}

// The string ids must stay consecutive in the order of Kind: kScale is 3 and so takes the third id
// after the one for kMove.
UINT ManipulateTarget::UndoText() const { return IDS_UNDO_MANIPULATE + m_nKind; }

HRESULT ManipulateTarget::ResumeInput(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  ReadCopySetting();
  if (m_pValueRibbon) m_pValueRibbon->CheckDlgButton(kCopyBox, m_bCopySetting ? BST_CHECKED : BST_UNCHECKED);
  if (FAILED(hr = TakeSharedList())) return hr;
  m_bAsleep = false;
  return S_OK;
}

HRESULT ManipulateTarget::WakeUp(LONG flags) {
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = ResumeInput(flags))) return REPORT(hr);
  // Sleep raised the hide count but left the flag set, so this lowers the count again without
  // going through OfferDraftingMachine, which would do nothing while the flag is true.
  if (m_bKeyspotShown) m_sensing.DecrementHideKeyspotCount();
  UpdatePrompt();
  return S_OK;
}

HRESULT ManipulateTarget::Sleep(LONG flags) {
  if (m_bKeyspotShown) m_sensing.IncrementHideKeyspotCount();  // the flag stays for the next WakeUp
  m_feedback.ClearElements(m_pView, 1);
  HRESULT hr = SuspendInput(flags);
  ClearSensing();
  CloseUndoGroup();
  return hr;
}

void ManipulateTarget::AfterClick() {
  // The dynamics run before the step changes, so a pending commit still sees the step in which the
  // click was made. If they fail, the step and its prompt stay as they are.
  if (FAILED(UpdateDynamics())) return;
  NextState();
  UpdatePrompt();
}

HRESULT ManipulateTarget::SuspendInput(LONG flags) {
  ReleaseClickedElement();
  m_sensing.RestoreBitmap();
  m_pause.Cancel();
  m_locator.ClearHighlightedElements();
  m_locator.CloseSelectionControl();
  m_pause.SetPickListOpen(false);
  // The callback was registered with this object as its context, so it must not outlive the
  // command's active time.
  RndSetTimerCallback(nullptr, nullptr, 0);
  // Saved here because ReadCopySetting reads the preference again at the next wake-up; a change
  // made with the copy box would otherwise be lost.
  KalPrefsChange().SetCopySetting(m_bCopySetting ? 1 : 0);
  if (m_bDynamicsRunning) EndDynamics();
  m_accumulated = NumMatrix3dScaling(1.0);
  // Only the final sleep empties the select set, and only when the command gathered the elements
  // itself. An interruption by another command keeps what was picked.
  if ((flags & kVexFinalSleep) && !m_bStartedOnSelection && m_pSelectSet) m_pSelectSet->Clear();
  if (m_pList) {
    // The special flag is taken off and the list redrawn while m_pList is still valid; the final
    // sleep frees the list just after.
    m_pList->SetSpecialMembersFlag(0, m_nKind);
    m_pList->Update();
    m_pList->DrawDynamicLists();
  }
  if (flags & kVexFinalSleep) {
    VerbFreeSelectedElementList();
    m_pList = nullptr;
  }
  ClearPrompt();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  HRESULT hr = KalMsgTarget::Sleep(flags);
  m_bAsleep = true;
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void ManipulateTarget::InitCopyButton() {
  if (!m_pValueRibbon || !m_pValueRibbon->GetDlgItem(kCopyBox)) return;
  VexButton button;
  if (!button.SubclassDlgItem(kCopyBox, m_pValueRibbon.get())) return;
  button.SetButtonStyle(VexButton::kCheck);
  // The wrapper is a local object, so it lets go of the window before it is destroyed and the
  // check box stays with the ribbon.
  button.UnsubclassWindow();
}

HRESULT ManipulateTarget::BuildRibbon(UINT dialogId, std::initializer_list<RibbonField> fields) {
  VexRibbon* ribbon = MakeValueRibbon(dialogId);
  HRESULT hr = S_OK;
  for (const RibbonField& field : fields)
    if (FAILED(hr = ribbon->AddEditField(field.id, field.unitType))) return REPORT(hr);
  InitCopyButton();
  return S_OK;
}

LONG ManipulateTarget::SelectSetCount() const {
  LONG count = 0;
  // The count stays 0 without a select set, so callers can ask without testing the pointer first.
  if (m_pSelectSet) m_pSelectSet->GetCount(&count);
  return count;
}

void ManipulateTarget::OfferDraftingMachine() {
  // The flag makes repeated offers count once: two offers followed by one hiding leave the hide
  // count where it began.
  if (m_bKeyspotShown) return;
  m_sensing.DecrementHideKeyspotCount();
  m_bKeyspotShown = true;
}

void ManipulateTarget::HideDraftingMachine() {
  if (!m_bKeyspotShown) return;
  m_sensing.IncrementHideKeyspotCount();
  m_bKeyspotShown = false;
}

HRESULT ManipulateTarget::SetFeedbackLine(const G2dLine& line) {
  HRESULT hr = S_OK;
  // The element is made with the first line and then reused; later calls only change its geometry.
  // Sensing and the first holder are pointed at it once, at creation.
  if (!m_pFeedbackElement) {
    if (FAILED(hr = PixCreateLine(nullptr, &line, 0, m_pFeedbackElement.put(), 1))) return REPORT(hr);
    if (FAILED(hr = m_pFeedbackElement->QueryInterface(IID_IVexLineGeometry, m_pFeedbackLine.put_void()))) {
      // Without its line interface the element is of no use, so it is deleted and the next call
      // starts again with a new one.
      ReleaseFeedbackElement();
      return REPORT(hr);
    }
    m_holder[0].ReplaceTarget(m_pFeedbackElement.get(), 0);
    m_sensing.SetTarget(m_pFeedbackElement.get());
  }
  if (FAILED(hr = m_pFeedbackLine->SetLine(&line))) return REPORT(hr);
  return S_OK;
}

void ManipulateTarget::ReleaseFeedbackElement() {
  // The order matters: the geometry reference goes first, then the holder and sensing stop
  // referring to the element, and only then is it deleted and the last reference dropped.
  m_pFeedbackLine.reset();
  if (!m_pFeedbackElement) return;
  m_holder[0].Release();
  m_sensing.SetTarget(nullptr);
  EngDeleteObject(m_pFeedbackElement.get());
  m_pFeedbackElement.reset();
}

// ---- What a command supplies: the base's answers -----------------------------------------------

int ManipulateTarget::IsReadyToTransform() { return 0; }
// A command that does not supply a transform makes Commit stop here, before any element or undo
// step is touched.
HRESULT ManipulateTarget::GetTransform(Transform3d* out) { return E_FAIL; }
// The failure tells OnKeyUp and OnSelectionControlClick that the step did not change, so they
// leave the prompt alone.
HRESULT ManipulateTarget::NextState() { return E_FAIL; }
HRESULT ManipulateTarget::UpdatePrompt() { return E_FAIL; }
int ManipulateTarget::HasFeedback() { return 0; }
HRESULT ManipulateTarget::DrawFeedback() { return S_OK; }

// ---- Dynamics ----------------------------------------------------------------------------------

namespace {

// Shared by the module's manipulation commands: the pointer (screen) at the last mouse move of
// an input state, and whether the next timer tick must redraw regardless.
struct PointerRecord {
  POINT screen{0, 0};
  bool forceRedraw = false;
} g_pointer;

// Kept in screen coordinates so that it compares directly with what GetCursorPos gives the timer
// callback.
void RecordPointer() { GetCursorPos(&g_pointer.screen); }

}  // namespace

// Asks for a redraw when the pointer moved away from where the last mouse move left it, or
// when a click forced one.
int ManipulateTarget::DragRedrawTimerCallback(int* answer, int displayId, unsigned elapsed, void* context) {
  *answer = 1;
  POINT now{};
  GetCursorPos(&now);
  const bool moved = now.x != g_pointer.screen.x || now.y != g_pointer.screen.y;
  // An answer of 0 asks for the redraw and 1 declines it. The forced flag is used up only by a
  // tick that redraws: with elapsed at 4 the answer is 1 and the flag stays set, and at 12 the
  // answer is 0 and the flag is cleared.
  if (elapsed >= 10 && (moved || g_pointer.forceRedraw)) {
    g_pointer.forceRedraw = false;
    *answer = 0;
  }
  return 0;
}

HRESULT ManipulateTarget::UpdateDynamics() {
  HRESULT hr = m_sensing.SetupFeedBack(m_pView);
  if (FAILED(hr)) return REPORT(hr);
  ShowStateCursor();
  if (HasFeedback() && FAILED(hr = DrawFeedback())) return REPORT(hr);
  if (IsReadyToTransform()) {
    // The timer is started once, at the first update that has a transform to show. EndDynamics
    // clears the flag, so the next input starts it again.
    if (!m_bDynamicsRunning) {
      m_bDynamicsRunning = true;
      g_pointer.forceRedraw = false;
      RndSetTimerCallback(DragRedrawTimerCallback, this, 10);
    }
    Transform3d transform{};
    if (FAILED(hr = GetTransform(&transform))) return REPORT(hr);
    // Only the list's display gets this matrix; the elements themselves stay where they are until
    // Commit transforms them.
    const tagGMatrix4 shown = NumMatrix4From3d(NumMatrix3dMultiply(m_accumulated, transform));
    if (m_pList && FAILED(hr = m_pList->SetDisplayTransform(&shown))) return REPORT(hr);
  }
  // The bitmaps of the previous update are taken off before the new ones are shown.
  m_sensing.RestoreBitmap();
  if (FAILED(hr = m_sensing.ShowConstraintBitmaps(m_pView))) return REPORT(hr);
  if (m_pList && FAILED(hr = m_pList->DrawDynamicLists())) return REPORT(hr);
  // The commit comes last, after the preview has been drawn at the final point. Commit clears the
  // flag itself, so the next update does not commit again.
  if (m_bCommitPending) return Commit();
  return S_OK;
}

HRESULT ManipulateTarget::SnapPoint(POINT devicePoint, tagGPosition2d* point, int holder) {
  // The holder number is an index into m_holder, which has two entries, so anything but 0 and 1 is
  // refused.
  if (!point || holder < 0 || holder > 1) return E_INVALIDARG;
  m_sensing.RestoreBitmap();
  // Locate has to come before Evaluate: the first finds what lies under the device point, the
  // second works on that to adjust the model point and fill the holder.
  HRESULT hr = m_sensing.Locate(m_pView, devicePoint, 0);
  if (FAILED(hr)) return REPORT(hr);
  hr = m_sensing.Evaluate(m_pView, m_pDocument, point, &m_holder[holder], holder);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void ManipulateTarget::ClearSensing() {
  m_sensing.Clear();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
}

HRESULT ManipulateTarget::ShowUntransformed() {
  if (!m_pList) return S_OK;
  // Nothing is redrawn here; the new matrix shows at the next DrawDynamicLists. EndDynamics, by
  // contrast, removes the matrix altogether and draws.
  const tagGMatrix4 shown = NumMatrix4From3d(m_accumulated);
  return m_pList->SetDisplayTransform(&shown);
}

HRESULT ManipulateTarget::EndDynamics() {
  m_bDynamicsRunning = false;
  RndSetTimerCallback(nullptr, nullptr, 0);
  if (!m_pList) return S_OK;
  m_pList->SetDisplayTransform(nullptr);
  return m_pList->DrawDynamicLists();
}

// ---- Input -------------------------------------------------------------------------------------

void ManipulateTarget::OnMouseMove(UINT flags, CPoint point) {
  m_bPointerMoved = true;
  // The flag is worked out anew at every move, so an acceptance given by GatherAt lasts only until
  // the pointer moves if the step is still gathering.
  m_bInputAccepted = !Gathering();
  if (m_bInputAccepted) RecordPointer();
  else HoverAt(flags, point);
}

bool ManipulateTarget::InputPoint(CPoint point, tagGPosition2d* model) {
  return m_bInputAccepted && SUCCEEDED(DCToModel(point, model));
}

bool ManipulateTarget::TrackPivot(CPoint point, tagGPosition2d* model, tagGPosition2d* pivot, bool* pivotDefined) {
  // The point is converted before the acceptance test because the pivot must follow the pointer
  // during gathering too, when no input is accepted.
  if (FAILED(DCToModel(point, model))) return false;
  if (Gathering()) {
    *pivot = *model;
    *pivotDefined = true;
  }
  return m_bInputAccepted;
}

bool ManipulateTarget::TakePointer(CPoint point) {
  // Windows can send a mouse move without the pointer having moved; such a message is turned away
  // so that the command does not work out its input again.
  if (point == m_pause.Pointer()) return false;
  m_pause.SetPointer(point);
  return true;
}

void ManipulateTarget::HoverAt(UINT flags, CPoint point) {
  m_pause.SetPointer(point);
  m_locator.ClearHighlightedElements();
  // The flag switches HoverLocateFilter on for this one call. Locates made by a click or a fence
  // run with it off and let every element through.
  m_bHoverLocate = true;
  m_locator.MoveLocate(m_pView, point);
  m_bHoverLocate = false;
  // Each move starts the wait again, so OnTimer looks for elements only after the pointer has come
  // to rest.
  m_pause.Restart();
  if (flags & MK_LBUTTON && !m_pause.PickListOpen()) {
    m_bFenceDragging = true;
    // The old rectangle is removed before the new one is drawn, so one fence at most is seen as
    // the corner follows the pointer.
    EraseFence();
    DrawFence(point);
    m_fenceCorner = point;
    m_bFenceShown = true;
  } else {
    m_bFenceShown = false;
  }
  if (m_pList) m_pList->DrawDynamicLists();
}

void ManipulateTarget::OnTimer(UINT_PTR id) {
  if (!m_pause.IsPause(id)) return;
  unsigned long count = 0;
  m_pause.Locate(m_locator, &count);
  // With three elements under the pointer and the copy setting on, the index is 2 + 1,
  // kSeveralCopy.
  const int cursor = (count > 1 ? kSeveral : kGather) + (m_bCopySetting ? 1 : 0);
  if (m_cursors[cursor]) SetCustomCursor(m_cursors[cursor]);
}

void ManipulateTarget::OnLButtonDown(UINT flags, CPoint point) {
  // Makes the next timer tick redraw even if the pointer stays exactly where it was clicked.
  g_pointer.forceRedraw = true;
  if (m_pause.PickListOpen() || !Gathering()) return;
  m_fenceStart = m_fenceCorner = point;
  m_pause.Cancel();
  ReleaseClickedElement();
  // The locate is given both the pick-list flag and the place for the clicked element. While the
  // flag is set, OnLButtonUp gathers nothing and the element comes from OnSelectionControlClick
  // instead.
  m_locator.BorelineLocate(m_pView, point, m_pause.PutPickListOpen(), m_pClickedElement.put());
}

void ManipulateTarget::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_pause.PickListOpen()) {
    if (!Gathering()) m_bInputAccepted = true;
    else GatherAt(point);
  }
  m_bFenceDragging = false;
}

void ManipulateTarget::GatherAt(CPoint point) {
  m_pause.Cancel();
  if (m_bFenceShown) EraseFence();
  HCURSOR previous = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ToggleLocated(point);
  m_bSelectSetNotEmpty = SelectSetCount() > 0;
  // With Shift or Ctrl held the gathering goes on, so more elements can be added or removed.
  // OnKeyUp then moves to the next step when the key is let go.
  m_bInputAccepted = m_bSelectSetNotEmpty && !VexKeyHeldAtMessage(VK_SHIFT) && !VexKeyHeldAtMessage(VK_CONTROL);
  ::SetCursor(previous);
  if (!m_bInputAccepted) m_pause.Restart();
}

HRESULT ManipulateTarget::ToggleLocated(CPoint point) {
  HRESULT hr = S_OK;
  if (m_bFenceShown) {
    VexArray<IUnknown*, IUnknown*> fenced;
    hr = m_locator.FenceLocate(m_pView, m_fenceStart, point, fenced);
    for (int i = 0; i < fenced.GetSize(); ++i) {
      // After the first failure no further element is toggled, but the loop runs on because each
      // array entry holds a reference that has to be released.
      if (SUCCEEDED(hr)) hr = ToggleElement(fenced[i]);
      fenced[i]->Release();
    }
    m_bFenceShown = false;
  } else if (m_pClickedElement) {
    hr = ToggleElement(m_pClickedElement.get());
  }
  AfterToggling();
  return hr;
}

HRESULT ManipulateTarget::ToggleElement(IUnknown* element) {
  if (!m_pSelectSet) return E_FAIL;
  // The comparison is with S_OK itself, since SUCCEEDED would also take S_FALSE for a yes.
  HRESULT hr = m_pSelectSet->Contains(element) == S_OK ? m_pSelectSet->Remove(element) : m_pSelectSet->Add(element);
  m_bSelectSetNotEmpty = SelectSetCount() > 0;
  return hr;
}

void ManipulateTarget::AfterToggling() {
  if (m_pList) {
    m_pList->ClearList();
    m_pList->Update();
    m_pList->DrawDynamicLists();
  }
  // With the clicked element let go, a later button release without a new locate has nothing to
  // toggle.
  ReleaseClickedElement();
}

void ManipulateTarget::ReleaseClickedElement() {
  m_pClickedElement.reset();
}

LRESULT ManipulateTarget::OnSelectionControlMove(WPARAM entry, LPARAM) {
  m_locator.MoveOverSelectionControl(static_cast<unsigned>(entry));
  if (m_pList) m_pList->DrawDynamicLists();
  return 0;
}

LRESULT ManipulateTarget::OnSelectionControlClick(WPARAM entry, LPARAM keyFlags) {
  // Cleared before anything can fail, because the button handlers ignore clicks for as long as the
  // pick list counts as open.
  m_pause.SetPickListOpen(false);
  ReleaseClickedElement();
  if (FAILED(m_locator.ClickOverSelectionControl(static_cast<unsigned>(entry), m_pClickedElement.put())) ||
      !m_pClickedElement)
    return 0;
  ToggleElement(m_pClickedElement.get());
  AfterToggling();
  if (keyFlags & (MK_SHIFT | MK_CONTROL)) return 0;
  if (SUCCEEDED(NextState())) {
    UpdatePrompt();
    UpdateDynamics();
  }
  return 0;
}

int ManipulateTarget::HoverLocateFilter(void* context, IUnknown* element) {
  auto* self = static_cast<ManipulateTarget*>(context);
  if (!self || !self->m_bHoverLocate) return 1;
  com::Ref<IUnknown> fill;
  // 1 lets the element through and 0 drops it, so an element that answers the query is the one
  // left out.
  return FAILED(element->QueryInterface(CLSID_BoundaryFill, reinterpret_cast<void**>(fill.put()))) ? 1 : 0;
}

HRESULT ManipulateTarget::DrawFence(CPoint corner) {
  tagGPosition start{}, end{};
  HRESULT hr = m_pGraphicView ? m_pGraphicView->DCToModel(&m_fenceStart, &start) : E_POINTER;
  if (SUCCEEDED(hr)) hr = m_pGraphicView->DCToModel(&corner, &end);
  if (FAILED(hr)) return REPORT(hr);
  // A corner at (2, 0) from a start at (0, 0) has width but no height, so no rectangle is made.
  if (std::fabs(end.x - start.x) < NumZeroTolerance() || std::fabs(end.y - start.y) < NumZeroTolerance())
    return S_FALSE;
  const tagGPosition2d a{start.x, start.y}, b{end.x, end.y};
  G2dRect rectangle{};
  int status = 0;
  G2dRectFromCorners(&rectangle, &a, &b, &status);
  if (status != 0) return S_FALSE;
  tagGCurve2d curve{};
  curve.rect = rectangle;
  if (FAILED(hr = m_fenceList.DisplayElement(m_pView, 1, curve, G2D_KIND_RECT, 1, 0, kFenceColour))) return REPORT(hr);
  return m_pList ? m_pList->DrawDynamicLists() : S_OK;
}

void ManipulateTarget::EraseFence() {
  m_fenceList.ClearElements(m_pView, 1);
  if (m_pList) m_pList->DrawDynamicLists();
}

bool ManipulateTarget::CopyBoxPressed() const {
  CWnd* box = m_pValueRibbon ? m_pValueRibbon->GetDlgItem(kCopyBox) : nullptr;
  // BST_PUSHED reports the pressed look, not the check mark. PressCopyBox sets that look for a
  // held Ctrl, so the check mark the user chose is not changed.
  return box && (box->SendMessage(BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

void ManipulateTarget::PressCopyBox(bool pressed) {
  VexButton box;
  if (!m_pValueRibbon || !box.SubclassDlgItem(kCopyBox, m_pValueRibbon.get())) return;
  box.SetButtonStyle(VexButton::kCheck | (pressed ? VexButton::kPressed : 0));
  box.UnsubclassWindow();
}

void ManipulateTarget::OnCopyBox() {
  m_bCopySetting = !m_bCopySetting;
  if (m_pValueRibbon) m_pValueRibbon->CheckDlgButton(kCopyBox, m_bCopySetting ? BST_CHECKED : BST_UNCHECKED);
  ShowStateCursor();
}

// Ctrl held in an input state shows the copy box pressed: copies are made while it is held.
void ManipulateTarget::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Windows repeats the key message while the key is held. Without m_bCtrlHeld a repeat would find
  // the box already pressed by this handler and record that as its earlier state, and OnKeyUp
  // would leave it pressed.
  if (key != VK_CONTROL || m_bCtrlHeld) return;
  m_bCtrlHeld = true;
  // During gathering Ctrl means adding and removing elements, so the copy box is not touched.
  if (Gathering()) return;
  m_bPressedBeforeCtrl = CopyBoxPressed();
  if (!m_bPressedBeforeCtrl) PressCopyBox(true);
}

void ManipulateTarget::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  KalMsgTarget::OnKeyUp(key, repeat, flags);
  if (key == VK_CONTROL && m_bCtrlHeld) {
    m_bCtrlHeld = false;
    if (!Gathering() && !m_bPressedBeforeCtrl) PressCopyBox(false);
  }
  // Letting go of Shift or Ctrl ends a gathering that GatherAt kept open, provided something is
  // selected.
  if (!Gathering() || (key != VK_SHIFT && key != VK_CONTROL) || SelectSetCount() == 0) return;
  m_bSelectSetNotEmpty = true;
  if (SUCCEEDED(NextState())) UpdatePrompt();
}


// A right click during the command's input: the drafting machine hidden, the feedback
// erased, the input dropped (or the command ended), the open undo group taken back; when the
// command goes on, its input starts again, the prompt shows and a fresh group opens.
void ManipulateTarget::OnRButtonUp(UINT, CPoint) {
  HideDraftingMachine();
  m_feedback.ClearElements(m_pView, 1);
  DropInput();
  CloseUndoGroup();
  // DropInput leaves this flag false only when it has asked for the command to end; no new input
  // or undo group is started then.
  if (!m_bInputAccepted) return;
  ResetInput();
  UpdatePrompt();
  OpenUndoGroup();
}

void ManipulateTarget::ResetInput() {}

void ManipulateTarget::DropInput() {
  g_pointer.forceRedraw = true;
  m_sensing.RestoreBitmap();
  m_pause.Cancel();
  m_locator.ClearHighlightedElements();
  // A commit asked for by an earlier click is dropped with the input, or the next UpdateDynamics
  // would carry it out.
  m_bCommitPending = false;
  if (m_bDynamicsRunning) EndDynamics();
  m_accumulated = NumMatrix3dScaling(1.0);
  ClearPrompt();
  if (m_bStartedOnSelection) {
    m_bAsleep = true;
    m_bInputAccepted = false;
    EndCommandLater();
    return;
  }
  if (m_pSelectSet) m_pSelectSet->Clear();
  if (m_pList) m_pList->Update();
  m_step = kGathering;
  m_bSelectSetNotEmpty = false;
  m_bInputAccepted = true;
}

bool ManipulateTarget::UnlockTyped(WPARAM fieldId, std::initializer_list<TypedValue> values, TypedValue step) {
  const auto field = static_cast<UINT>(fieldId);
  for (const TypedValue& typed : values) {
    if (typed.field != field) continue;
    UnlockValue(field, typed.value, typed.locked);
    return true;
  }
  // Unlike the values above, the step keeps its lock: its number goes back to 0 while the field
  // goes on showing the lock state the command holds.
  if (field != step.field) return false;
  *step.value = 0.0;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(field, 0.0, *step.locked, 1);
  return true;
}

LRESULT ManipulateTarget::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  double value = 0.0;
  m_pValueRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  ValueTyped(static_cast<UINT>(fieldId), value);
  return 0;
}

HRESULT ManipulateTarget::FollowTypedValue() {
  const HRESULT hr = UpdateDynamics();
  // Needs a ribbon. OnValueEntered calls ValueTyped only when there is one.
  m_pValueRibbon->SetCurrentFocus();
  return hr;
}

void ManipulateTarget::UnlockValue(UINT field, double* value, bool* locked) {
  *value = 0.0;
  *locked = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(field, 0.0, 0, 1);
}

HRESULT ManipulateTarget::EndCommandLater() {
  HWND window = nullptr;
  if (!m_pView || FAILED(m_pView->GetWindow(&window)) || !window) return REPORT(E_FAIL);
  // Posted rather than calling StopCommand directly, so the handler that is running can finish
  // before the command is stopped.
  PostMessage(window, ManipEndCommand, 0, 0);
  return S_OK;
}

LRESULT ManipulateTarget::OnEndCommand(WPARAM, LPARAM) {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return 0;
}

// ---- The commit --------------------------------------------------------------------------------

bool ManipulateTarget::CopyRequested() const {
  // Any one of three things asks for copies: the check mark, the pressed look or Ctrl held at the
  // message. Without a ribbon, Ctrl alone decides.
  const bool boxChecked = m_pValueRibbon && m_pValueRibbon->IsDlgButtonChecked(kCopyBox) == BST_CHECKED;
  return boxChecked || CopyBoxPressed() || VexKeyHeldAtMessage(VK_CONTROL);
}

HRESULT ManipulateTarget::CommitThenGoOn() {
  m_feedback.ClearElements(m_pView, 1);
  // The call names the base class because Commit is virtual: a command's own Commit can use this
  // method without calling itself again.
  HRESULT hr = ManipulateTarget::Commit();
  if (FAILED(hr)) return REPORT(hr);
  // With copies the command's values are kept for placing the next one, and the cleared flag lets
  // UpdateDynamics start the timer again.
  if (m_bCopyMode) m_bDynamicsRunning = m_bCommitPending = false;
  else ResetInput();
  return S_OK;
}

HRESULT ManipulateTarget::Commit() {
  m_bCommitPending = false;
  // Decided once and kept in m_bCopyMode, so letting go of Ctrl during the commit cannot change
  // its course half-way.
  m_bCopyMode = CopyRequested();
  // Cleared before GetTransform so that the angle of an earlier commit is not classified again
  // when the relationships are treated.
  m_dTurnAngle = 0.0;
  Transform3d transform{};
  HRESULT hr = GetTransform(&transform);
  if (FAILED(hr)) return REPORT(hr);
  // The display matrix is removed before the elements change; otherwise the list would show
  // elements already transformed with the transform applied once more.
  EndDynamics();
  HCURSOR previous = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ClearPrompt();
  hr = CommitCopiesOrElements(transform);
  m_relationships.Free();
  ::SetCursor(previous);
  if (FAILED(hr)) return TakeBackFailedCommit(hr);
  if (FAILED(hr = RecordUndoStep())) return REPORT(hr);
  // The selection is kept in copy mode, so that further copies can be placed from it.
  if (m_bCopyMode) return S_OK;
  if (m_bStartedOnSelection) return EndCommandLater();
  if (m_pSelectSet) m_pSelectSet->Clear();
  if (m_pList) m_pList->Update();
  m_bSelectSetNotEmpty = false;
  return S_OK;
}

IUnknown* ManipulateTarget::MirrorAxisElement() { return nullptr; }

HRESULT ManipulateTarget::CommitCopiesOrElements(const Transform3d& transform) {
  HRESULT hr = S_OK;
  if (m_bCopyMode) {
    com::Ref<IEnumUnknown> sources;
    if (FAILED(hr = m_pSelectSet->Enumerate(sources.put()))) return REPORT(hr);
    VARIANT none;
    VariantInit(&none);
    // The map of the previous commit is emptied first, so it pairs only the copies made now with
    // their sources.
    FreeCopyMap(&m_copyMap);
    if (FAILED(hr = DuplicateGraphics(sources.get(), none, none, &m_copyMap))) return REPORT(hr);
  }
  com::Ref<IUnknown> container;
  if (m_pView) m_pView->GetContainer(IID_IVexGraphicContainer, reinterpret_cast<void**>(container.put()));
  if (FAILED(hr = PrepareRelationships(container.get()))) return hr;
  // The select set is what gets transformed, in copy mode too, where it stands for the new copies.
  // The relationships are prepared before this and solved after it.
  if (SelectSetCount() > 0 && FAILED(hr = TransformElements(transform, m_bCopyMode))) return hr;
  if (FAILED(hr = SolveAndRestoreRelationships(container.get()))) return hr;
  if (m_pList) m_pList->Update();
  return S_OK;
}

// A move of copies keeps the relationships copied with them; anything else has the solver's
// lists treated and adapted, and mirrored copies about a picked line tied to their sources.
HRESULT ManipulateTarget::PrepareRelationships(IUnknown* container) {
  if (m_nKind == kMove && m_bCopyMode) return S_OK;
  const ManipRelationships::Turn turn = ManipRelationships::ClassifyTurn(m_dTurnAngle);
  HRESULT hr = m_relationships.Gather(m_pSelectSet, !m_bCopyMode);
  if (SUCCEEDED(hr)) hr = m_relationships.TreatRelated(m_pSelectSet);
  if (SUCCEEDED(hr)) hr = m_relationships.Adapt(m_nKind, turn, m_pSelectSet, container);
  // Only a mirror that makes copies about a picked line has an axis here. The symmetry also needs
  // m_copyMap, which the duplication has filled by now.
  IUnknown* axis = m_bCopyMode ? MirrorAxisElement() : nullptr;
  if (SUCCEEDED(hr) && axis) hr = m_relationships.AddMirrorSymmetry(axis, m_pSelectSet, m_copyMap, container);
  return hr;
}

// Dimensions switched off follow the first solve; then they drive again and the lines that
// lost their relationships get new ones, which the second solve keeps.
HRESULT ManipulateTarget::SolveAndRestoreRelationships(IUnknown* container) {
  HRESULT hr = S_OK;
  if (m_relationships.HasPending()) {
    EngBeginCalcGroup();
    hr = Calculate();
    // The group is closed before the result is looked at, so a failed solve does not leave it
    // open.
    EngEndCalcGroup();
    if (FAILED(hr)) return REPORT(hr);
    const ManipRelationships::Turn turn = ManipRelationships::ClassifyTurn(m_dTurnAngle);
    if (FAILED(hr = m_relationships.Restore(turn, container))) return hr;
  }
  return FAILED(hr = Calculate()) ? REPORT(hr) : S_OK;
}

HRESULT ManipulateTarget::TransformElements(Transform3d transform, int copyMode) {
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  if (!m_pSelectSet) return REPORT(E_POINTER);
  // Each element is announced (so undo records it) and transformed as it stands; the
  // commit solves once, after the whole set moved, so no relationship among its elements
  // pulls on one half-moved.
  HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexTransformable> transformable;
    // An element that cannot be transformed is passed over with S_OK and does not make the commit
    // fail.
    if (FAILED(element->QueryInterface(IID_IVexTransformable, reinterpret_cast<void**>(transformable.put())))) return S_OK;
    HRESULT moved = EngNotifyModify(element.get(), IID_IVexTransformable);
    if (SUCCEEDED(moved)) moved = transformable->Transform(&transform, 0);
    return FAILED(moved) ? moved : S_OK;
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipulateTarget::TakeBackFailedCommit(HRESULT failure) {
  // The rollback comes before the selection is rebuilt, and the map is freed only after its
  // sources have been put back, since it is the only record of them here.
  RestartUndoGroup();
  if (m_bCopyMode && m_pSelectSet) {  // the copies are gone: their sources are the selection again
    m_pSelectSet->Clear();
    m_copyMap.ForEach([&](IUnknown*, IUnknown* source) { m_pSelectSet->Add(source); });
  }
  FreeCopyMap(&m_copyMap);
  if (m_pList) m_pList->Update();
  return REPORT(failure);
}
