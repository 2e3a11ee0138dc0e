/*
 * Runs the ribbon, preference and lifetime side of placing a dimension. Init builds the ribbons
 * and picker sets and reads the active style and the preferences; WakeUp then opens the undo
 * group, picks the cursor, fills the controls and starts the hover locate; Sleep stores the
 * preferences and closes the group. In between, the control handlers copy what the user sets into
 * members and, when a dimension is already being placed, pass it on to m_tempDimension and
 * recalculate. Controls of the main ribbon are reached through MainControl, which gives null for
 * one the ribbon lacks, so the same code copes with ribbons that have fewer controls.
 */
#include "kalgauging.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "basekit/units.h"
#include "cmdframe/cmdframe.h"
#include "com/runtime.h"
#include "cmdframe/cmdreport.h"
#include "control/ctl.h"
#include "dimstyle/dimstylename.h"
#include "dimfix.h"
#include "drawcore/eng.h"
#include "gaugingids.h"
#include "kaldimrib.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsdimension.h"
#include "resfile/utf8.h"
#include "verbframe/messages.h"
#include "win/api.h"

// The style box has two entries: CBN_KILLFOCUS handles a typed name, CBN_SELCHANGE a picked one.
// The sub-kind buttons share one handler through an id range, so a new id between
// IDC_DIM_SUBKIND_DIAMETER and IDC_DIM_SUBKIND_LENGTH would reach it too.
IMPLEMENT_DYNAMIC(KalGauging, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalGauging, KalMsgTarget)
  ON_CONTROL(CBN_KILLFOCUS, IDC_DIM_STYLE, OnStyleNameTyped)
  ON_BN_CLICKED(IDC_DIM_AXIS, OnAxisButton)
  ON_BN_CLICKED(IDC_DIM_DISPLAY_TYPE, OnDisplayTypeButton)
  ON_CBN_SELCHANGE(IDC_DIM_DISPLAY_TYPE_SET, OnDisplayTypePicked)
  ON_CBN_SELCHANGE(IDC_DIM_AXIS_SET, OnAxisPicked)
  ON_EN_CHANGE(IDC_DIM_UPPER_TOLERANCE, OnUpperToleranceChange)
  ON_EN_CHANGE(IDC_DIM_LOWER_TOLERANCE, OnLowerToleranceChange)
  ON_EN_CHANGE(IDC_DIM_TOLERANCE_CLASS, OnToleranceClassChange)
  ON_BN_CLICKED(IDC_DIM_PREFIX, OnPrefixButton)
  ON_MESSAGE(kDimPrefixOK, OnPrefixOK)
  ON_MESSAGE(kDimPrefixApply, OnPrefixApply)
  ON_MESSAGE(kDimPrefixClose, OnPrefixClose)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_TIMER()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
  ON_COMMAND_RANGE(IDC_DIM_SUBKIND_DIAMETER, IDC_DIM_SUBKIND_LENGTH, OnSubKindButton)
  ON_BN_CLICKED(IDC_DIM_DRIVING, OnDrivingCheck)
  ON_BN_CLICKED(IDC_DIM_LINE_FLAG, OnLineFlagCheck)
  ON_BN_CLICKED(IDC_DIM_FLAG, OnDimensionFlagCheck)
  ON_BN_CLICKED(IDC_DIM_JOG, OnJogCheck)
  ON_BN_CLICKED(IDC_DIM_HALF_FULL, OnHalfFullCheck)
  ON_CBN_SELCHANGE(IDC_DIM_PRECISION, OnPrecisionPicked)
  ON_CBN_SELCHANGE(IDC_DIM_STYLE, OnStylePicked)
END_MESSAGE_MAP()

bool ShowsTolerances(int displayType) { return displayType == kDisplayTolerance || displayType == kDisplayLimits; }
bool ShowsToleranceClass(int displayType) { return displayType == kDisplayClassFit; }

namespace {

// Red, green and blue are equal, so the byte order of a COLORREF makes no difference here.
constexpr COLORREF kGreyViewBackground = 0x808080;
// Zones 3 to 12 give ten cursors; a zone less 3 is the offset of its cursor.
constexpr int kFirstToleranceZone = 3;
constexpr int kLastToleranceZone = 12;

constexpr int kAxisCount = 3;
// The angle command shows only the first two axis pictures.
constexpr int kAngleAxisCount = 2;
// Also sizes the name buffers in CreateValueSet, so it must stay the largest of the three counts.
constexpr int kDisplayTypeCount = 7;
// The longest base name has 10 characters; with a 3-character suffix and the terminator that makes
// 14. A longer picture name must still fit.
constexpr int kBitmapNameSize = 16;

// The picture names of base names in the control library's button form (large or small,
// colour or mono).
void ButtonBitmapNames(const wchar_t* const* bases, int count, wchar_t (*names)[kBitmapNameSize],
                       const wchar_t** pointers) {
  // With small mono buttons IDB_DEFLT becomes IDB_DEFLT_SM.
  const wchar_t* suffix = CtlUseLargeButtons() ? (CtlUseColorButtons() ? L"_LC" : L"_LM")
                                               : (CtlUseColorButtons() ? L"_SC" : L"_SM");
  for (int i = 0; i < count; ++i) {
    swprintf(names[i], kBitmapNameSize, L"%ls%ls", bases[i], suffix);
    // The pointers refer to the caller's buffers, so they are good only as long as those buffers
    // are.
    pointers[i] = names[i];
  }
}

}  // namespace

// A constructor has no result to return, so a failed load of the prompts is reported and
// construction goes on.
KalGauging::KalGauging() {
  HRESULT hr = LoadPrompts(kPromptCount, kPromptIds, m_prompts);
  if (FAILED(hr)) REPORT(hr);
  if (IVexSensingClasses* classes = m_smHelper.SensingClasses()) classes->SetClassMode(1);
  m_pause.SetPointer({-1, -1});
}

KalGauging::~KalGauging() {
  if (m_pause.PickListOpen()) m_hoverLocate.CloseSelectionControl();
  // The unfinished dimension is deleted while the reference still holds it; after the reset there
  // would be no pointer left to delete it by.
  if (m_tempDimension) EngDeleteObject(m_tempDimension.get());
  m_tempDimension.reset();
  ReleaseInputs();
  m_previousElement.reset();
  m_pickedGraphic.reset();
  ReleaseToleranceRibbons();
  // Null when a final Sleep has already deleted the dialog, and deleting null does nothing.
  delete m_prefixDialog;
}

// Adds the zone's offset to the first id of one of two cursor series, so the ids in each series
// must be consecutive. Zone 5 gives the first id plus 2; zone 20 is clamped to 12 and gives plus
// 9. Only the exact grey selects the grey series.
UINT KalGauging::LocateCursor(int toleranceZone, COLORREF background) {
  const int zone = std::clamp(toleranceZone, kFirstToleranceZone, kLastToleranceZone);
  const UINT first = background == kGreyViewBackground ? kLocateCursorGreyFirst : kLocateCursorFirst;
  return first + static_cast<UINT>(zone - kFirstToleranceZone);
}

UINT KalGauging::PickListCursor(int toleranceZone) {
  const int zone = std::clamp(toleranceZone, kFirstToleranceZone, kLastToleranceZone);
  // A table lookup, so unlike the locate cursors these ids need not be consecutive. The clamp
  // keeps the index within 0 to 9.
  return kDimPickListCursors[zone - kFirstToleranceZone];
}

HRESULT KalGauging::RollBackLastStep(LONG stepsBefore) {
  IVexPersistManager* manager = PersistManager();
  if (!manager) return E_POINTER;
  // Only a step this restart closed is taken back: when the group held nothing, the last
  // step is the user's previous action and stays.
  LONG steps = 0;
  HRESULT hr = manager->GetUndoCount(&steps);
  if (FAILED(hr)) return REPORT(hr);
  // With 7 steps before and still 7 now there is nothing to take back; with 8, one step is rolled
  // back. S_FALSE passes a FAILED test, so a caller does not take the first case for an error.
  if (steps <= stepsBefore) return S_FALSE;
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  if (FAILED(hr = EngRollbackSteps(manager, 1, &range, &fuzz))) return REPORT(hr);
  if (FAILED(hr = UpdateAllViewsA(manager, &range, &fuzz))) return REPORT(hr);
  return S_OK;
}

// The order matters: the mode fixes the dimension kind, the ribbons must exist before
// LoadPreferences asks for their controls, and the shown style values need both the kind and the
// style mirror. The picker sets are children of the main ribbon, so they come after it too.
HRESULT KalGauging::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pSelectSet && FAILED(hr = m_pSelectSet->Clear())) return REPORT(hr);
  m_ribbonId = IDD_DIM_RIBBON;
  m_dimensionKind = m_mode == kModeAngle ? kDimKindAngle : kDimKindLength;
  // Compares modes by order, so inserting a mode before or after kModeDistance decides whether it
  // senses relationships.
  m_senseRelationships = m_mode == kModeAngle || m_mode >= kModeDistance;
  if (FAILED(hr = CreateRibbons())) return hr;
  ExchangeActiveStyle(FALSE);
  LoadPreferences();
  // The axis preference is shared between the modes, so another one may have stored kAxisElement.
  // The angle command goes back to the default instead.
  if (m_mode == kModeAngle && m_axis == kAxisElement) m_axis = kAxisDefault;
  DeriveShownStyleValues();
  if (FAILED(hr = CreateValueSets())) return hr;
  // The sensing object starts from the preferences' classes; the restart then keeps those
  // the command senses.
  if (FAILED(hr = m_smHelper.Initialize())) return REPORT(hr);
  return ResetPlacement();
}

HRESULT KalGauging::CreateRibbons() {
  afx::TargetRef<KalDimRibbon> main;
  const bool built = KalDimRibbon::CreateSet(m_pDocument, this, main, m_toleranceRibbon, m_classRibbon);
  // The raw pointer is taken before the move empties main; from then on the base holds the ribbon
  // and m_ribbon only refers to it.
  m_ribbon = main.get();
  SetValueRibbon(std::move(main));
  // Tested only after the hand-over, so that a main ribbon from a set that was built in part still
  // has its owner.
  if (!built) return REPORT(E_FAIL);
  const int valueUnit = m_mode == kModeSmartAngle || m_mode == kModeAngle || m_mode == kModeAngleThreePoints
                            ? UOM_TYPE_ANGLE
                            : UOM_TYPE_LENGTH;
  if (MainControl(IDC_DIM_VALUE)) {
    HRESULT hr = m_ribbon->AddEditField(IDC_DIM_VALUE, valueUnit);
    if (FAILED(hr)) return REPORT(hr);
    // The value field only displays the measured value; RefreshRibbon writes it.
    MainControl(IDC_DIM_VALUE)->EnableWindow(FALSE);
  }
  return S_OK;
}

HRESULT KalGauging::CreateValueSets() {
  const int axisCount = m_mode == kModeAngle ? kAngleAxisCount : kAxisCount;
  HRESULT hr = CreateValueSet(m_axisDropdown, m_axisValueSet, IDC_DIM_AXIS_SET, kAxisBitmaps, axisCount, 1);
  if (FAILED(hr)) return hr;
  // Seven display types in three columns make rows of 3, 3 and 1; the axis set is a single column.
  return CreateValueSet(m_displayTypeDropdown, m_displayTypeValueSet, IDC_DIM_DISPLAY_TYPE_SET, kDisplayTypeBitmaps,
                        kDisplayTypeCount, 3);
}

// Creates the set as a child of the main ribbon without WS_VISIBLE, fills and sizes it, and only
// then gives it to its drop-down. Count must not exceed kDisplayTypeCount, the size of the local
// arrays.
HRESULT KalGauging::CreateValueSet(VexValueSetDropdown& dropdown, VexLumoValueSet& set, UINT id,
                                   const wchar_t* const* names, int count, int columns) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  // The pictures point into these stack buffers, so the names are valid only until this method
  // returns.
  wchar_t buffers[kDisplayTypeCount][kBitmapNameSize];
  const wchar_t* pictures[kDisplayTypeCount] = {};
  ButtonBitmapNames(names, count, buffers, pictures);
  if (!set.Create(WS_CHILD, RECT{}, m_ribbon, id)) return REPORT(E_FAIL);
  set.SetSpacing(0, 0);
  HRESULT hr = set.SetButtons(pictures, count, columns, resources);
  if (FAILED(hr)) return REPORT(hr);
  set.EnableTracking(TRUE);
  set.SizeToContent();
  if (!dropdown.Create(&set, m_ribbon)) return REPORT(E_FAIL);
  return S_OK;
}

// False before CreateRibbons and after a final Sleep, which clears m_ribbon; it also covers a
// ribbon object whose window is gone.
BOOL KalGauging::RibbonExists() const { return m_ribbon && m_ribbon->GetSafeHwnd(); }

CWnd* KalGauging::MainControl(UINT id) const { return RibbonExists() ? m_ribbon->GetDlgItem(id) : nullptr; }

HRESULT KalGauging::WakeUp(LONG flags) {
  if (!RibbonExists()) return S_OK;
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  int remember = 0;
  // When the read fails, the value from the previous wake-up stays.
  if (SUCCEEDED(m_prefsTessel.GetRememberRelationship(18, &remember))) m_noRememberRelationships = !remember;
  int hoverAtIdle = 0;
  m_prefsTessel.GetShowRelationshipOnPause(&hoverAtIdle);
  m_pause.SetHoverAtIdle(hoverAtIdle != 0);
  // Read before ChooseCursor and StartLocating, which both use the zone.
  m_prefsTessel.GetToleranceZone(&m_toleranceZone);
  if (FAILED(hr = ChooseCursor())) return hr;
  ShowToleranceRibbons(TRUE);
  // Brings the prefix dialog back after a sleep. The button is checked first because
  // OnPrefixButton reads the state from it, and the handler is called directly because BM_SETCHECK
  // sends no click notification.
  if (m_prefixOn && MainControl(IDC_DIM_PREFIX)) {
    MainControl(IDC_DIM_PREFIX)->SendMessage(BM_SETCHECK, BST_CHECKED);
    OnPrefixButton();
  }
  ShowToleranceTexts();
  ShowPickerEntries();
  m_ribbon->FillStyleCombo();
  RefreshRibbon();
  if (!m_pView) return REPORT(E_FAIL);
  return StartLocating();
}

HRESULT KalGauging::StartLocating() {
  // The cast gives all four pointers one type, which the braced list needs for its element type to
  // be deduced.
  for (VexHiliteElement* hilite : {&m_locateHilite, &m_dimensionHilite, &m_extraHilite,
                                   static_cast<VexHiliteElement*>(&m_selectedDisplay)}) {
    HRESULT hr = hilite->AttachView(m_pView, 1);
    if (FAILED(hr)) return REPORT(hr);
  }
  m_pause.SetPickListCursorShown(false);
  m_justClicked = false;
  HRESULT hr = m_hoverLocate.SetupHoverLocate(5, 0, m_toleranceZone, m_pView, 1, this, DimensionLocateFilter);
  // The acceptance test decides what a click and a pause find too, not only the hover.
  if (SUCCEEDED(hr)) hr = m_hoverLocate.SetNWLocateFilter(1);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = SetLocateFilter())) return hr;
  return ShowAxisElement();
}

HRESULT KalGauging::ChooseCursor() {
  // Starts at black, so when no colour is read the cursors for other backgrounds are used.
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  m_pause.SetCursors(LocateCursor(m_toleranceZone, background), PickListCursor(m_toleranceZone));
  HRESULT hr = SetCustomCursor(m_pause.NormalCursor());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalGauging::Sleep(LONG flags) {
  if (!RibbonExists()) return S_OK;
  ShowToleranceRibbons(FALSE);
  // m_prefixOn keeps its value, so the next WakeUp shows the dialog again.
  if (m_prefixOn && m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
  // Must come before the ribbon is let go below: SavePreferences writes a control's value only
  // while that control exists.
  SavePreferences();
  if (flags & kVexFinalSleep) {
    ReleaseToleranceRibbons();
    delete m_prefixDialog;
    m_prefixDialog = nullptr;
    // Each drop-down goes before the value set it holds.
    m_axisDropdown.DestroyWindow();
    m_axisValueSet.DestroyWindow();
    m_displayTypeDropdown.DestroyWindow();
    m_displayTypeValueSet.DestroyWindow();
    // From here on MainControl gives null, and another Sleep or WakeUp returns at once.
    m_ribbon = nullptr;
  }
  // A failure here does not cut the clean-up short; the undo group is closed in either case and
  // the result is returned at the end.
  HRESULT hr = KalMsgTarget::Sleep(flags);
  m_constraintHelper.Release();
  if (flags & kVexFinalSleep) ClearFeedback();
  CloseUndoGroup();
  m_extraHilite.Clear(1);
  DrawDynamicLists();
  return hr;
}

HRESULT KalGauging::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalMsgTarget::Draw(view, dc, flags);
  if (FAILED(hr)) return hr;
  return DrawDynamicLists();
}

void KalGauging::ReleaseToleranceRibbons() {
  m_toleranceRibbon.reset();
  m_classRibbon.reset();
}

void KalGauging::ShowToleranceRibbons(BOOL awake) {
  const bool tolerances = awake && ShowsTolerances(m_displayType);
  const bool toleranceClass = awake && ShowsToleranceClass(m_displayType);
  // Ribbons are put to sleep before another is woken, so the two are not awake together. Going
  // from limits to class fit, the tolerance ribbon sleeps and then the class ribbon wakes; going
  // from tolerance to limits, nothing changes.
  if (m_toleranceRibbon && m_toleranceRibbon->IsAwake() && !tolerances) m_toleranceRibbon->Sleep();
  if (m_classRibbon && m_classRibbon->IsAwake() && !toleranceClass) m_classRibbon->Sleep();
  if (m_toleranceRibbon && tolerances && !m_toleranceRibbon->IsAwake()) m_toleranceRibbon->WakeUp();
  if (m_classRibbon && toleranceClass && !m_classRibbon->IsAwake()) m_classRibbon->WakeUp();
}

void KalGauging::ShowToleranceTexts() {
  if (m_toleranceRibbon && m_toleranceRibbon->IsBuilt()) {
    m_toleranceRibbon->SetDlgItemText(IDC_DIM_UPPER_TOLERANCE, m_upperTolerance);
    m_toleranceRibbon->SetDlgItemText(IDC_DIM_LOWER_TOLERANCE, m_lowerTolerance);
  }
  if (m_classRibbon && m_classRibbon->IsBuilt()) m_classRibbon->SetDlgItemText(IDC_DIM_TOLERANCE_CLASS, m_toleranceClass);
}

void KalGauging::ShowPickerEntries() {
  // Axis modes and display types count from 1, set entries from 0: display type 4 shows entry 3,
  // IDB_LIMIT.
  ShowPickerEntry(IDC_DIM_AXIS, m_axisValueSet, kAxisBitmaps, m_axis - 1);
  ShowPickerEntry(IDC_DIM_DISPLAY_TYPE, m_displayTypeValueSet, kDisplayTypeBitmaps, m_displayType - 1);
}

// The picker button shows the entry's picture and takes its base name as its text; an entry
// outside the set changes nothing.
void KalGauging::ShowPickerEntry(UINT buttonId, VexLumoValueSet& set, const wchar_t* const* bases, int entry) {
  if (!set.GetSafeHwnd() || entry < 0 || entry >= set.GetCount()) return;
  set.SetCurSel(entry);
  CWnd* button = MainControl(buttonId);
  if (!button) return;
  button->SetWindowText(bases[entry]);
  button->Invalidate();
}

void KalGauging::OnAxisButton() {
  // The button only opens the list, so its check mark is taken off before the list shows.
  if (CWnd* button = MainControl(IDC_DIM_AXIS)) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  m_axisDropdown.ShowDropDown(MainControl(IDC_DIM_AXIS));
}

void KalGauging::OnDisplayTypeButton() { m_displayTypeDropdown.ShowDropDown(MainControl(IDC_DIM_DISPLAY_TYPE)); }

void KalGauging::OnDisplayTypePicked() {
  const int entry = m_displayTypeValueSet.GetCurSel();
  if (entry < 0) return;
  m_displayType = entry + 1;
  ShowPickerEntries();
  if (m_tempDimension) {
    // Inspection is not passed on as a display type: the dimension gets the nominal type plus the
    // inspection flag. Any other type clears the flag, which would otherwise remain after a change
    // away from inspection.
    const bool inspection = m_displayType == kDisplayInspection;
    m_tempDimension->SetDisplayType(inspection ? kDisplayNominal : m_displayType);
    m_tempDimension->SetInspection(inspection ? 1 : 0);
    Calculate();
  }
  ShowToleranceRibbons(TRUE);
  ShowToleranceTexts();
}

// Leaves m_tempDimension alone, because RefreshRibbon disables the axis button while a dimension
// is being placed.
void KalGauging::OnAxisPicked() {
  const int entry = m_axisValueSet.GetCurSel();
  if (entry < 0) return;
  m_axis = entry + 1;
  ShowPickerEntries();
  ShowAxisElement();
}

// A tolerance text that differs from the one kept becomes the kept one and reaches the
// dimension being placed.
void KalGauging::TakeEditText(UINT id, GUserText& text) {
  KalDimRibbon* ribbon = id == IDC_DIM_TOLERANCE_CLASS ? m_classRibbon.get() : m_toleranceRibbon.get();
  if (!ribbon || !ribbon->IsBuilt()) return;
  CString typed;
  ribbon->GetDlgItemText(id, typed);
  // Stops the echo as well: when ShowToleranceTexts fills a box, its change notification arrives
  // here with the text already kept, and no recalculation follows.
  if (text == static_cast<const wchar_t*>(typed)) return;
  text = static_cast<const wchar_t*>(typed);
  // Without a dimension the text is still kept, and SavePreferences stores it.
  if (!m_tempDimension) return;
  auto setter = id == IDC_DIM_UPPER_TOLERANCE   ? &IVexDimension::SetUpperTolerance
                : id == IDC_DIM_LOWER_TOLERANCE ? &IVexDimension::SetLowerTolerance
                                                : &IVexDimension::SetToleranceClass;
  SetDimensionText(setter, text);
  Calculate();
}

void KalGauging::OnUpperToleranceChange() { TakeEditText(IDC_DIM_UPPER_TOLERANCE, m_upperTolerance); }
void KalGauging::OnLowerToleranceChange() { TakeEditText(IDC_DIM_LOWER_TOLERANCE, m_lowerTolerance); }
void KalGauging::OnToleranceClassChange() { TakeEditText(IDC_DIM_TOLERANCE_CLASS, m_toleranceClass); }

void KalGauging::OnPrefixButton() {
  CWnd* button = MainControl(IDC_DIM_PREFIX);
  if (!button) return;
  // The button's check state decides: checked shows the dialog, unchecked hides it. The dialog is
  // made at the first showing and then kept, so its contents outlast hiding.
  m_prefixOn = button->SendMessage(BM_GETCHECK) == BST_CHECKED;
  if (!m_prefixOn) {
    if (m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
    return;
  }
  if (!m_prefixDialog) {
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    m_prefixDialog = new CDimPrefixDlg(GetCommandInterface(), resources, CWnd::FromHandle(ViewWindow()));
  }
  m_prefixDialog->ShowWindow(SW_SHOW);
}

HRESULT KalGauging::TakePrefixTexts() {
  if (!m_prefixDialog) return S_OK;
  HRESULT hr = m_prefixDialog->GetTexts(m_prefix, m_suffix, m_superfix, m_subfix);
  // With no dimension being placed, the four texts are just kept in the members. Otherwise all
  // four are set before the single calculation.
  if (FAILED(hr) || !m_tempDimension) return hr;
  SetDimensionText(&IVexDimension::SetPrefix, m_prefix);
  SetDimensionText(&IVexDimension::SetSuffix, m_suffix);
  SetDimensionText(&IVexDimension::SetSuperfix, m_superfix);
  SetDimensionText(&IVexDimension::SetSubfix, m_subfix);
  return Calculate();
}

// The window the prefix dialog belongs to: the view's.
HWND KalGauging::ViewWindow() const {
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  return window;
}

// BM_SETCHECK does not lead to OnPrefixButton, so m_prefixOn has to be cleared here along with the
// check mark.
void KalGauging::ReleasePrefixButton() {
  m_prefixOn = false;
  if (CWnd* button = MainControl(IDC_DIM_PREFIX)) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
}

LRESULT KalGauging::OnPrefixOK(WPARAM, LPARAM) {
  TakePrefixTexts();
  if (m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
  ReleasePrefixButton();
  return 0;
}

LRESULT KalGauging::OnPrefixApply(WPARAM, LPARAM) {
  TakePrefixTexts();
  return 0;
}

// Unlike OK and Apply, closing does not read the texts, so entries not yet applied leave the
// members and the dimension as they were.
LRESULT KalGauging::OnPrefixClose(WPARAM, LPARAM) {
  if (m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
  ReleasePrefixButton();
  if (EngIsHostWindowMode()) ::InvalidateRect(ViewWindow(), nullptr, TRUE);
  return 0;
}

// A name typed into the style box that no listed style has names a new style; a name that
// breaks the style name rules is refused with its message, and the box shows the active
// style's name again.
void KalGauging::OnStyleNameTyped() {
  CWnd* combo = MainControl(IDC_DIM_STYLE);
  if (!combo) return;
  const GUserText name = KalDimRibbon::UnlistedStyleName(combo);
  if (name.IsEmpty()) return;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  if (!CheckDimStyleName(ViewWindow(), resources, name)) {
    m_ribbon->FillStyleCombo();
    return;
  }
  // The name joins the list only once the style exists; the refresh below runs in either case.
  if (SUCCEEDED(ChangeStyles([&] { return CreateNamedStyle(name); }))) {
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    combo->SetWindowText(name.c_str());
  }
  RefreshRibbon();
}

// Must run again whenever the style mirror or the dimension kind changes; RefreshRibbon does so
// itself. For angles, format 1 has its own precision whatever the selector says; otherwise
// selector 1 takes the decimals and any other value the alternative precision. Lengths follow the
// selector alone.
void KalGauging::DeriveShownStyleValues() {
  if (IsAngular()) {
    m_style.shownUnits = m_style.angleFormat;
    m_style.shownPrecision = m_style.angleFormat == 1 ? m_style.angleFormatPrecision
                             : m_style.selector == 1 ? m_style.angleDecimals
                                                     : m_style.angleAltPrecision;
  } else {
    m_style.shownUnits = m_style.primaryUnits;
    m_style.shownPrecision = m_style.selector == 1 ? m_style.primaryDecimals : m_style.primaryAltPrecision;
  }
}

void KalGauging::DisableSubKindButtons() {
  for (UINT id : kSubKindButtons) EnableCheck(id, false, false);
}

// A disabled button shows unchecked whatever its value. The member behind it is untouched, so its
// check mark returns once the button is enabled again.
void KalGauging::EnableCheck(UINT id, bool enabled, bool checked) {
  CWnd* control = MainControl(id);
  if (!control) return;
  control->EnableWindow(enabled);
  control->SendMessage(BM_SETCHECK, enabled && checked ? BST_CHECKED : BST_UNCHECKED);
}

HRESULT KalGauging::RefreshRibbon() {
  if (!RibbonExists()) return S_OK;
  // Modes 0 to 3 are the sub-kinds, in the order of kSubKindButtons; in any higher mode all four
  // buttons show unchecked.
  for (int i = 0; i < 4; ++i)
    if (CWnd* button = MainControl(kSubKindButtons[i])) button->SendMessage(BM_SETCHECK, m_mode == i ? BST_CHECKED : BST_UNCHECKED);
  DeriveShownStyleValues();
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  HRESULT hr = m_ribbon->FillPrecisionCombo(m_dimensionKind, m_style.selector, m_style.shownUnits, resources);
  if (FAILED(hr)) return REPORT(hr);
  // Precisions count from 1 and rows from 0, so precision 3 selects row 2. A precision of 0 gives
  // -1, which clears the selection. The list has to be filled first.
  if (CWnd* precision = MainControl(IDC_DIM_PRECISION))
    precision->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_style.shownPrecision - 1));
  double value = 0.0;
  if (m_tempDimension) m_tempDimension->GetValue(&value);
  m_ribbon->SetDoubleValue(IDC_DIM_VALUE, value, 0);
  // A driving dimension can be chosen only while relationships are remembered.
  EnableCheck(IDC_DIM_DRIVING, !m_noRememberRelationships, m_driving != 0);
  EnableCheck(IDC_DIM_LINE_FLAG, m_mode >= kModeSmartRadius && m_mode <= kModeCoordinate, m_styleLineFlag != 0);
  if (CWnd* prefix = MainControl(IDC_DIM_PREFIX)) prefix->SendMessage(BM_SETCHECK, m_prefixOn ? BST_CHECKED : BST_UNCHECKED);
  const bool jogPossible = m_mode == kModeSmartRadius || m_mode == kModeSmartDiameter || m_mode == kModeSmart ||
                           m_mode == kModeCoordinate;
  EnableCheck(IDC_DIM_JOG, jogPossible, m_jog != 0);
  // A jog still waiting is dropped when the mode changes to one without jogs, while m_jog keeps
  // the user's choice.
  if (!jogPossible) m_jogPending = false;
  EnableCheck(IDC_DIM_HALF_FULL, m_mode == kModeSymDiameter, m_halfFull != 0);
  if (CWnd* axis = MainControl(IDC_DIM_AXIS)) {
    // Three outcomes: disabled while a dimension is being placed or in smart mode, enabled when
    // the picked element is no dimension, and left as it was when it is one.
    if (m_tempDimension || m_mode == kModeSmart) axis->EnableWindow(FALSE);
    else if (!IsDimension(m_pickedGraphic.get())) axis->EnableWindow(TRUE);
  }
  // Off by default; turned on only for an angular dimension being placed that reports no members.
  // A failed query leaves it off.
  EnableCheck(IDC_DIM_FLAG, false, false);
  short members = 0;
  if (m_tempDimension && m_dimensionKind == kDimKindAngle && SUCCEEDED(m_tempDimension->HasMembers(&members)) && !members)
    EnableCheck(IDC_DIM_FLAG, true, m_dimensionFlag != 0);
  return S_OK;
}

// ---- Preferences ----------------------------------------------------------------------------

void ReadTextPreference(HRESULT (KalPrefsDimension::*getter)(char**) const, GUserText& text) {
  char* stored = nullptr;
  // Only S_OK counts, so another success code such as S_FALSE also leaves the text alone. The
  // stored string is UTF-8, and the reader has to free it with CoTaskMemFree.
  if ((KalPrefsDimension().*getter)(&stored) == S_OK && stored) {
    text = resfile::Utf8ToWideLossy(stored).c_str();
    CoTaskMemFree(stored);
  }
}

namespace {

HRESULT WriteTextPreference(HRESULT (KalPrefsDimension::*setter)(const char*), const GUserText& text) {
  KalPrefsDimension prefs;
  // The converted string is a temporary that lives until the end of this statement, so its pointer
  // is valid for the whole call.
  return (prefs.*setter)(resfile::WideToUtf8Lossy(text.c_str()).c_str());
}

}  // namespace

// Each value goes with its control: a ribbon without the control neither reads nor writes it.
void KalGauging::LoadPreferences() {
  KalPrefsDimension prefs;
  int value = 0;
  // Any non-zero preference becomes -1, the value of VARIANT_TRUE; SavePreferences turns it back
  // into 1.
  if (MainControl(IDC_DIM_DRIVING) && SUCCEEDED(prefs.GetDriving(&value))) m_driving = value ? -1 : 0;
  if (MainControl(IDC_DIM_JOG) && SUCCEEDED(prefs.GetJog(&value))) m_jog = value ? -1 : 0;
  if (MainControl(IDC_DIM_HALF_FULL) && SUCCEEDED(prefs.GetHalfFull(&value))) m_halfFull = value ? -1 : 0;
  if (MainControl(IDC_DIM_AXIS) && SUCCEEDED(prefs.GetAxis(&value))) m_axis = value;
  // The three tolerance texts have no control on the main ribbon, so they go with the display type
  // button.
  if (MainControl(IDC_DIM_DISPLAY_TYPE)) {
    if (SUCCEEDED(prefs.GetDisplayType(&value))) m_displayType = value;
    ReadTextPreference(&KalPrefsDimension::GetUpperTolerance, m_upperTolerance);
    ReadTextPreference(&KalPrefsDimension::GetLowerTolerance, m_lowerTolerance);
    ReadTextPreference(&KalPrefsDimension::GetToleranceClass, m_toleranceClass);
  }
  // The prefix texts belong to the dialog rather than to a ribbon control, so they are read
  // without a test.
  ReadTextPreference(&KalPrefsDimension::GetPrefix, m_prefix);
  ReadTextPreference(&KalPrefsDimension::GetSuffix, m_suffix);
  ReadTextPreference(&KalPrefsDimension::GetSuperfix, m_superfix);
  ReadTextPreference(&KalPrefsDimension::GetSubfix, m_subfix);
}

// Stops at the first failure, leaving the values after it as they were stored before. Sleep
// ignores the result and goes on.
HRESULT KalGauging::SavePreferences() {
  KalPrefsDimension prefs;
  HRESULT hr = S_OK;
  if (MainControl(IDC_DIM_DRIVING) && FAILED(hr = prefs.SetDriving(m_driving != 0))) return REPORT(hr);
  if (MainControl(IDC_DIM_JOG) && FAILED(hr = prefs.SetJog(m_jog != 0))) return REPORT(hr);
  if (MainControl(IDC_DIM_HALF_FULL) && FAILED(hr = prefs.SetHalfFull(m_halfFull != 0))) return REPORT(hr);
  if (MainControl(IDC_DIM_AXIS) && FAILED(hr = prefs.SetAxis(m_axis))) return REPORT(hr);
  if (MainControl(IDC_DIM_DISPLAY_TYPE)) {
    if (FAILED(hr = prefs.SetDisplayType(m_displayType)) ||
        FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetUpperTolerance, m_upperTolerance)) ||
        FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetLowerTolerance, m_lowerTolerance)) ||
        FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetToleranceClass, m_toleranceClass)))
      return REPORT(hr);
  }
  if (FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetPrefix, m_prefix)) ||
      FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetSuffix, m_suffix)) ||
      FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetSuperfix, m_superfix)) ||
      FAILED(hr = WriteTextPreference(&KalPrefsDimension::SetSubfix, m_subfix)))
    return REPORT(hr);
  return S_OK;
}
