/*
 * Edits dimensions that are already placed: it reads the selected ones into members, shows these
 * on the ribbons and moves a dimension's part with the pointer. SetupModify takes the first
 * dimension's values and merges the others into them, so a differing text ends up empty, a
 * differing value 0 and a differing precision -1. InitState then fills the ribbons from those
 * members and highlights what a single dimension measures. WakeUp needs the ribbon that
 * BuildRibbons makes, and the final Sleep destroys the windows. Locate settles whether a press
 * takes a handle or the whole dimension, and Drag carries the part found at the press to DragPart.
 */
#include "kalmodgaug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <utility>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "control/ctl.h"
#include "daxutil/UHELPERS.h"
#include "dimfix.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "gaugingids.h"
#include "kaldimrib.h"
#include "kalgauging.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefsdimension.h"
#include "resfile/utf8.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalModGauging, KalModify, CLSID_KalModGauging, kModDimProgId)

BEGIN_MESSAGE_MAP(KalModGauging, KalModify)
  ON_MESSAGE(kDimModifyKeyDown, OnModifyKeyDown)
  ON_MESSAGE(kDimRibbonCommand, OnRibbonCommand)
  ON_CBN_SELCHANGE(IDC_DIM_STYLE, OnStyleSelChange)
  ON_CONTROL(CBN_KILLFOCUS, IDC_DIM_STYLE, CommitStyleName)
  ON_BN_CLICKED(IDC_DIM_DRIVING, OnDrivingClicked)
  ON_CBN_SELCHANGE(IDC_DIM_PRECISION, OnPrecisionSelChange)
  ON_BN_CLICKED(IDC_DIM_LINE_FLAG, OnLineFlagClicked)
  ON_BN_CLICKED(IDC_DIM_PREFIX, OnPrefixClicked)
  ON_BN_CLICKED(IDC_DIM_DISPLAY_TYPE, OnDisplayTypeClicked)
  ON_BN_CLICKED(IDC_DIM_JOG, OnJogClicked)
  ON_BN_CLICKED(IDC_DIM_HALF_FULL, OnHalfFullClicked)
  ON_EN_KILLFOCUS(IDC_DIM_UPPER_TOLERANCE, OnUpperToleranceKillFocus)
  ON_EN_KILLFOCUS(IDC_DIM_LOWER_TOLERANCE, OnLowerToleranceKillFocus)
  ON_EN_KILLFOCUS(IDC_DIM_TOLERANCE_CLASS, OnToleranceClassKillFocus)
  ON_MESSAGE(kDimPrefixOK, OnPrefixOK)
  ON_MESSAGE(kDimPrefixApply, OnPrefixApply)
  ON_MESSAGE(kDimPrefixClose, OnPrefixClose)
  ON_CBN_SELCHANGE(IDC_DIM_DISPLAY_TYPE_SET, OnDisplayTypeChosen)
END_MESSAGE_MAP()

namespace {

// CreateDisplayTypeSet reads this many entries of kDisplayTypeBitmaps, so the table must have at
// least seven. Display types 1 to 7 use the entries 0 to 6.
constexpr int kModDimDisplayTypes = 7;
// The part a press near the dimension takes: the whole dimension.
constexpr LONG kModDimWholeDimension = 42;
// Handles 0 to 41 are key points that DragPart moves one by one. The whole dimension, 42, lies
// just above the range and so is never taken for one.
constexpr LONG kModDimLastKeyPointHandle = 41;


// The bitmap name of a stem in the control library's button form.
std::wstring ModDimBitmapName(const wchar_t* stem, bool smallMono = false) {
  // The first letter gives the size and the second colour or monochrome: large colour buttons turn
  // a stem X into X_LC. With smallMono the result is X_SM whatever the settings say.
  const wchar_t* suffix = smallMono                ? L"_SM"
                          : CtlUseLargeButtons()  ? (CtlUseColorButtons() ? L"_LC" : L"_LM")
                                                  : (CtlUseColorButtons() ? L"_SC" : L"_SM");
  return std::wstring(stem) + suffix;
}

// An engine text as the member keeps it: empty for no text.
GUserText ModDimText(BSTR text) {
  // Takes over the engine's string and frees it, so the caller must not use the BSTR afterwards. A
  // null one is fine, as SysFreeString accepts it.
  GUserText taken(text ? text : L"");
  SysFreeString(text);
  return taken;
}

HRESULT ModDimReadText(IVexDimension* dimension, HRESULT (IVexDimension::*getter)(BSTR*), GUserText& member) {
  // Emptied before the call, so that a getter that fails does not leave the text of an earlier
  // selection.
  member = L"";
  BSTR text = nullptr;
  HRESULT hr = (dimension->*getter)(&text);
  if (SUCCEEDED(hr)) member = ModDimText(text);
  return hr;
}

// A text that differs from the member's empties it.
void ModDimMergeText(IVexDimension* dimension, HRESULT (IVexDimension::*getter)(BSTR*), GUserText& member) {
  BSTR text = nullptr;
  if (FAILED((dimension->*getter)(&text))) return;
  // Emptying is final: the texts A, B, B give an empty member after the second, and the third
  // differs from empty and leaves it so.
  if (ModDimText(text) != member) member = L"";
}

int ModDimByte(IVexDimensionFormat* format, HRESULT (IVexDimensionFormat::*getter)(unsigned char*)) {
  // Starts at 0, which is what a failed getter yields. The result is widened to int so that -1 can
  // stand for "differs" without meeting a real byte value.
  unsigned char value = 0;
  (format->*getter)(&value);
  return value;
}

}  // namespace

// A point outside the usual client area, so that a pointer position is not mistaken for the last
// drag point before any drag has set it.
KalModGauging::KalModGauging() { m_lastDragPoint = POINT{-500, -500}; }

KalModGauging::KalModGauging(IUnknown* outer) : CommandBase(outer) { m_lastDragPoint = POINT{-500, -500}; }

KalModGauging::~KalModGauging() {
  // The dialog object belongs to the command. Its window has its own end, in the final Sleep.
  delete m_prefixDialog;
  ReleaseDragObjects();
}

UINT KalModGauging::GetUndoResourceID(LONG changeType) {
  // Change type 1 is a drag. Any type not listed gets 0, which is no string resource.
  return changeType == 1 ? IDS_UNDO_MODIFY_DIMENSION_DRAG : changeType == kVexModifyChangeGeometry ? IDS_UNDO_MODIFY_DIMENSION : 0;
}

HRESULT KalModGauging::ReleaseDragObjects() {
  // Lets go of the element that Drag holds from the start of a drag to its end.
  m_pHeld.reset();
  return 0;
}

HRESULT KalModGauging::OnIdle(LONG) { return 1; }

// The pointer alone is not enough, the window must exist too. WakeUp, Sleep and InitState turn
// back on this test, and MainControl gives null without it.
BOOL KalModGauging::RibbonExists() const { return m_ribbon && m_ribbon->GetSafeHwnd(); }

CWnd* KalModGauging::MainControl(UINT id) const { return RibbonExists() ? m_ribbon->GetDlgItem(id) : nullptr; }

HWND KalModGauging::ViewWindow() const {
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  return window;
}

void KalModGauging::EnableCheck(UINT id, bool enabled, bool checked) {
  CWnd* control = MainControl(id);
  if (!control) return;
  control->EnableWindow(enabled);
  // The mark is set even on a disabled control, so callers pass false for a state that must not
  // show.
  control->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

// ---- Life cycle -------------------------------------------------------------------------------

HRESULT KalModGauging::BuildRibbons() {
  HRESULT hr = S_OK;
  m_ribbonId = IDD_DIM_RIBBON;
  afx::TargetRef<KalDimRibbon> main;
  const bool built = KalDimRibbon::CreateSet(m_pDocument, this, main, m_toleranceRibbon, m_classRibbon);
  // Taken before the move below, which hands the ribbon to the base. From then on m_ribbon is a
  // plain pointer that owns nothing.
  m_ribbon = main.get();
  SetValueRibbon(std::move(main));
  // Tested only after the hand-over, so that the base already holds the main ribbon when the
  // creation reports failure.
  if (!built) return REPORT(E_FAIL);
  ExchangePrefixPreferences(FALSE);
  // Needs the main ribbon, which is the parent window of the set and of its drop-down.
  if (FAILED(hr = CreateDisplayTypeSet())) return hr;
  // The field begins as a length. InitState switches it to an angle when the selection calls for
  // it.
  if (MainControl(IDC_DIM_VALUE) && FAILED(hr = m_ribbon->AddEditField(IDC_DIM_VALUE, UOM_TYPE_LENGTH)))
    return REPORT(hr);
  return S_OK;
}

HRESULT KalModGauging::CreateDisplayTypeSet() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  // These strings own the characters that the pictures array points to, so they have to live until
  // SetButtons has run.
  std::wstring names[kModDimDisplayTypes];
  const wchar_t* pictures[kModDimDisplayTypes] = {};
  for (int i = 0; i < kModDimDisplayTypes; ++i) {
    names[i] = ModDimBitmapName(kDisplayTypeBitmaps[i]);
    pictures[i] = names[i].c_str();
  }
  // The set must exist before it gets its buttons, have them before it is sized to them, and be
  // complete before the drop-down is built on it.
  if (!m_displayTypeSet.Create(WS_CHILD, RECT{}, m_ribbon, IDC_DIM_DISPLAY_TYPE_SET)) return REPORT(E_FAIL);
  m_displayTypeSet.SetSpacing(0, 0);
  HRESULT hr = m_displayTypeSet.SetButtons(pictures, kModDimDisplayTypes, 3, resources);
  if (FAILED(hr)) return REPORT(hr);
  m_displayTypeSet.EnableTracking(TRUE);
  m_displayTypeSet.SizeToContent();
  if (!m_displayTypeDropdown.Create(&m_displayTypeSet, m_ribbon)) return REPORT(E_FAIL);
  return S_OK;
}

HRESULT KalModGauging::WakeUp(LONG flags) {
  if (!RibbonExists()) return S_OK;
  HRESULT hr = KalModify::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (CWnd* prefix = MainControl(IDC_DIM_PREFIX)) prefix->SendMessage(BM_SETCHECK, Flag(ModFlag::kPrefixDialog) ? BST_CHECKED : BST_UNCHECKED);
  if (Flag(ModFlag::kPrefixDialog)) OpenPrefixDialog();
  int remember = 1;
  m_tesselPrefs.GetRememberRelationship(kDimRememberKind, &remember);
  // This can only raise the block. SetupModify works it out afresh for each selection that has
  // elements.
  if (!remember) m_drivingBlocked = true;
  // The view has to be attached before InitState, which puts the measured elements into this set
  // and draws them.
  if (m_pView) m_references.AttachView(m_pView, 1);
  InitState();
  // Turns true only once the ribbons are filled, and Sleep clears it before it touches them.
  m_active = true;
  return S_OK;
}

HRESULT KalModGauging::Sleep(LONG flags) {
  m_active = false;
  if (!RibbonExists()) return KalModify::Sleep(flags);
  SleepCompanionRibbons();
  if (m_prefixDialog && Flag(ModFlag::kPrefixDialog)) m_prefixDialog->ShowWindow(SW_HIDE);
  m_references.Clear(1);
  // The four texts are saved at every sleep, not just the final one.
  ExchangePrefixPreferences(TRUE);
  // The drop-down goes before the set it was built on, and both before the base releases the main
  // ribbon, their parent. Clearing m_ribbon makes RibbonExists false from here on.
  if (flags & kVexFinalSleep) {
    m_toleranceRibbon.reset();
    m_classRibbon.reset();
    if (m_prefixDialog) m_prefixDialog->DestroyWindow();
    m_displayTypeDropdown.DestroyWindow();
    m_displayTypeSet.DestroyWindow();
    m_ribbon = nullptr;  // the base releases the main ribbon
  }
  return KalModify::Sleep(flags);
}

// ---- The text additions kept in the preferences -----------------------------------------------

HRESULT KalModGauging::ExchangePrefixPreferences(BOOL save) {
  using Getter = HRESULT (KalPrefsDimension::*)(char**) const;
  using Setter = HRESULT (KalPrefsDimension::*)(const char*);
  // Each entry ties a getter, a setter and a member together, so loading and saving cannot pair a
  // text with the wrong preference.
  struct Entry {
    Getter get;
    Setter set;
    GUserText* text;
  };
  const Entry entries[] = {{&KalPrefsDimension::GetPrefix, &KalPrefsDimension::SetPrefix, &m_prefix},
                           {&KalPrefsDimension::GetSuffix, &KalPrefsDimension::SetSuffix, &m_suffix},
                           {&KalPrefsDimension::GetSuperfix, &KalPrefsDimension::SetSuperfix, &m_superfix},
                           {&KalPrefsDimension::GetSubfix, &KalPrefsDimension::SetSubfix, &m_subfix}};
  KalPrefsDimension prefs;
  for (const Entry& entry : entries) {
    if (!save) {
      ReadTextPreference(entry.get, *entry.text);
      continue;
    }
    HRESULT hr = (prefs.*entry.set)(resfile::WideToUtf8Lossy(entry.text->c_str()).c_str());
    // The first failure ends the save, and the texts after it in the table keep their stored
    // preference.
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

// ---- Reading the selection --------------------------------------------------------------------

int KalModGauging::AxisModeOf(const BYTE* record) {
  DWORD flags = 0;
  // The record is a plain byte array with the kind in byte 0 and the flags from byte 4 on. Copying
  // them out avoids reading a DWORD through a pointer that may not be aligned.
  std::memcpy(&flags, record + 4, sizeof flags);
  switch (record[0]) {
    // The element bit is tested first, so flags of 3, with both bits set, give kAxisElement.
    case kDimKindLength: return (flags & 2) ? kAxisElement : (flags & 1) ? kAxisImplicit : kAxisDefault;
    case kDimKindAngle: return (flags & 1) ? kAxisImplicit : kAxisDefault;
    case kDimKindCoordinate: return (flags & 8) ? kAxisElement : kAxisDefault;
    case kDimKindSymDiameter: return (flags & 3) ? kAxisElement : kAxisDefault;
    default: return kAxisDefault;
  }
}

HRESULT KalModGauging::SetupModify() {
  if (!m_pSelectSet) return E_POINTER;
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  // Stays true until a dimension has really been read. Other elements are skipped, so the first
  // dimension need not be the first element selected.
  bool first = true;
  if (count > 0) {
    int remember = 1;
    m_tesselPrefs.GetRememberRelationship(kDimRememberKind, &remember);
    // Set anew for each selection. After that a single dimension that cannot drive is enough to
    // block the check for them all.
    m_drivingBlocked = !remember;
    for (const com::Ref<IUnknown>& held : SelectedElements()) {
      IUnknown* element = held.get();
      auto dimension = COM_QUERY_AS(IVexDimension, element, &hr);
      auto format = dimension ? COM_QUERY_AS(IVexDimensionFormat, element, &hr) : com::Ref<IVexDimensionFormat>();
      if (!format) {
        // E_NOINTERFACE only says that the element is no dimension, and it is passed over. Any
        // other error ends the reading.
        if (hr != E_NOINTERFACE) return REPORT(hr);
        if (count == 1) CleanAndHideHandles();
        continue;
      }
      BYTE record[IVexDimensionDescriptor::kRecordSize] = {};
      auto descriptor = COM_QUERY_AS(IVexDimensionDescriptor, element, &hr);
      if (!descriptor || FAILED(hr = descriptor->Describe(record))) return REPORT(hr);
      // Compared with 1 on purpose: the function can also return an error code, which must not
      // count as "unsupported".
      if (!m_drivingBlocked && IsDrivingUnsupported(element) == 1) m_drivingBlocked = true;
      // The count covers the whole selection, other elements included. One dimension selected
      // together with a line therefore arrives with 2 and gets no handles.
      hr = first ? ReadFirstDimension(element, dimension.get(), format.get(), record, count)
                 : MergeDimension(dimension.get(), format.get());
      if (FAILED(hr)) return hr;
      first = false;
    }
  }
  // Not one dimension was found, so nothing of the previous selection may stay in the members.
  if (first) {
    ClearSelectionValues();
  } else if (Flag(ModFlag::kPrefixDialog) && m_prefixDialog) {
    m_prefixDialog->SetTexts(m_prefix, m_suffix, m_superfix, m_subfix);
  }
  return S_OK;
}

void KalModGauging::ClearSelectionValues() {
  CleanAndHideHandles();
  m_styleName = L"";
  for (ModFlag flag : {ModFlag::kDriving, ModFlag::kLineFlag, ModFlag::kJog, ModFlag::kHalfFull}) SetFlag(flag, false);
  m_value = 0.0;
  // With -1 as the unit format InitState leaves the precision list without a selection.
  m_unitFormat = m_precision = -1;
  for (GUserText* text : {&m_overrideText, &m_upperTolerance, &m_lowerTolerance, &m_toleranceClass, &m_prefix,
                          &m_suffix, &m_superfix, &m_subfix})
    *text = L"";
}

HRESULT KalModGauging::ReadFirstDimension(IUnknown* element, IVexDimension* dimension, IVexDimensionFormat* format,
                                          const BYTE* record, LONG count) {
  // What belonged to the previous selection goes first. Service object and handles are then set up
  // only for a selection of exactly one element.
  CleanupServiceObject();
  if (count == 1) GetServiceObjectInformation(element, nullptr);
  m_bHandlesActive = count == 1;
  Update();
  if (count == 1 && MainControl(IDC_DIM_AXIS)) {
    m_axisMode = AxisModeOf(record);
    // Axis modes count from 1 and the pictures from 0.
    ShowAxisModeButton(m_axisMode - 1);
  }
  LONG value = 0;
  dimension->GetDisplayType(&value);
  m_displayType = value;
  // Both flags come from the type as the dimension reports it, before inspection may replace it
  // below, and MergeDimension tests the others by that same reported type.
  m_allTolerance = ShowsTolerances(m_displayType);
  m_allClassFit = ShowsToleranceClass(m_displayType);
  LONG inspection = 0;
  // Inspection is a separate property of a nominal dimension, but the ribbon shows it as a display
  // type of its own.
  if (m_displayType == kDisplayNominal && SUCCEEDED(dimension->GetInspection(&inspection)) && inspection)
    m_displayType = kDisplayInspection;
  LONG kind = 0;
  dimension->GetDimensionType(&kind);
  m_kind = kind;
  m_valueKind = IsAngularDimKind(kind) ? ValueKind::kAngle : ValueKind::kLength;
  BSTR style = nullptr;
  if (SUCCEEDED(format->GetStyleName(&style)) && style) m_styleName = ModDimText(style);
  dimension->GetValue(&m_value);
  SetFlag(ModFlag::kOverride, false);
  m_overrideText = L"";
  VARIANT_BOOL driving = VARIANT_FALSE;
  dimension->GetDriving(&driving);
  SetFlag(ModFlag::kDriving, driving != 0);
  // An override is looked for only on a dimension that does not drive. An override text comes
  // first; only without one is an override value asked for, and it must be above 0. A dimension
  // measuring 50 with an override value of 42 then shows 42.
  if (!driving) {
    ModDimReadText(dimension, &IVexDimension::GetOverrideText, m_overrideText);
    if (!m_overrideText.IsEmpty()) {
      SetFlag(ModFlag::kOverride, true);
    } else if (auto references = COM_QUERY_AS(IVexDimensionReferences, dimension)) {
      double overrideValue = 0.0;
      if (SUCCEEDED(references->GetOverrideValue(&overrideValue)) && overrideValue > 0.0) {
        m_overrideValue = m_value = overrideValue;
        SetFlag(ModFlag::kOverride, true);
      }
    }
  }
  VARIANT_BOOL flag = VARIANT_FALSE;
  format->GetLineFlagC(&flag);
  SetFlag(ModFlag::kLineFlag, flag != 0);
  // Depends on m_valueKind, set above, to choose between the angle and the length settings.
  ReadUnits(format);
  short jog = 0, full = 0;
  dimension->GetJog(&jog);
  SetFlag(ModFlag::kJog, jog != 0);
  // The kind is tested first, so GetHalfFull is called only on a symmetric diameter.
  SetFlag(ModFlag::kHalfFull, m_kind == kDimKindSymDiameter && SUCCEEDED(dimension->GetHalfFull(&full)) && full != 0);
  ModDimReadText(dimension, &IVexDimension::GetUpperTolerance, m_upperTolerance);
  ModDimReadText(dimension, &IVexDimension::GetLowerTolerance, m_lowerTolerance);
  ModDimReadText(dimension, &IVexDimension::GetToleranceClass, m_toleranceClass);
  ModDimReadText(dimension, &IVexDimension::GetPrefix, m_prefix);
  ModDimReadText(dimension, &IVexDimension::GetSuffix, m_suffix);
  ModDimReadText(dimension, &IVexDimension::GetSuperfix, m_superfix);
  ModDimReadText(dimension, &IVexDimension::GetSubfix, m_subfix);
  return S_OK;
}

void KalModGauging::ReadUnits(IVexDimensionFormat* format) {
  if (m_valueKind == ValueKind::kAngle) {
    m_unitFormat = ModDimByte(format, &IVexDimensionFormat::GetAngleFormat);
    // Angle format 1 has a precision field of its own and no precision mode, so m_unitMode is left
    // alone here.
    if (m_unitFormat == 1) {
      m_precision = ModDimByte(format, &IVexDimensionFormat::GetAngleFormatPrecision);
      return;
    }
    m_unitMode = ModDimByte(format, &IVexDimensionFormat::GetAnglePrecisionMode);
    // The mode decides which of two stored precisions counts: the alternate one under
    // kPrecisionAlternate, otherwise the number of decimals.
    m_precision = ModDimByte(format, m_unitMode == kPrecisionAlternate ? &IVexDimensionFormat::GetAngleAltPrecision
                                                     : &IVexDimensionFormat::GetAngleDecimals);
    return;
  }
  m_unitFormat = ModDimByte(format, &IVexDimensionFormat::GetPrimaryUnits);
  m_unitMode = ModDimByte(format, &IVexDimensionFormat::GetPrimaryPrecisionMode);
  m_precision = ModDimByte(format, m_unitMode == kPrecisionAlternate ? &IVexDimensionFormat::GetPrimaryAltPrecision
                                                   : &IVexDimensionFormat::GetPrimaryDecimals);
}

HRESULT KalModGauging::MergeDimension(IVexDimension* dimension, IVexDimensionFormat* format) {
  LONG kind = 0;
  dimension->GetDimensionType(&kind);
  // Different kinds of one family leave m_kind at 0 but keep the family. A length with an angle
  // makes the family kMixed, and it stays so, because no single dimension's family ever equals
  // kMixed.
  if (kind != m_kind) {
    const ValueKind family = IsAngularDimKind(kind) ? ValueKind::kAngle : ValueKind::kLength;
    if (family != m_valueKind) m_valueKind = ValueKind::kMixed;
    m_kind = 0;
  }
  BSTR style = nullptr;
  if (FAILED(format->GetStyleName(&style)) || ModDimText(style) != m_styleName) m_styleName = L"";
  double value = 0.0;
  if (FAILED(dimension->GetValue(&value))) value = 0.0;
  // Differences within the numeric tolerance count as equal. The values 10, 12, 12 set 0 at the
  // second, and the third differs from 0 and keeps it.
  if (std::abs(value - m_value) > NumZeroTolerance()) m_value = 0.0;
  VARIANT_BOOL driving = VARIANT_FALSE, flag = VARIANT_FALSE;
  dimension->GetDriving(&driving);
  SetFlag(ModFlag::kDriving, driving != 0);
  format->GetLineFlagC(&flag);
  SetFlag(ModFlag::kLineFlag, flag != 0);
  short jog = 0, full = 0;
  dimension->GetJog(&jog);
  SetFlag(ModFlag::kJog, jog != 0);
  // For a dimension that does not drive, a missing override text ends both the flag and the text.
  // A different text empties the member but leaves the flag set.
  if (!driving && Flag(ModFlag::kOverride)) {
    GUserText text;
    ModDimReadText(dimension, &IVexDimension::GetOverrideText, text);
    if (text.IsEmpty()) SetFlag(ModFlag::kOverride, false);
    if (text.IsEmpty() || text != m_overrideText) m_overrideText = L"";
  }
  // These flags can only fall: one dimension that does not show tolerances is enough, and no later
  // one brings them back.
  if (m_allTolerance || m_allClassFit) {
    LONG type = 0;
    dimension->GetDisplayType(&type);
    if (!ShowsTolerances(type)) m_allTolerance = false;
    if (!ShowsToleranceClass(type)) m_allClassFit = false;
  }
  // m_kind is 0 by now if the kinds differ, so a mixed selection never counts as half or full.
  SetFlag(ModFlag::kHalfFull, m_kind == kDimKindSymDiameter && SUCCEEDED(dimension->GetHalfFull(&full)) && full != 0);
  if (m_allTolerance) {
    ModDimMergeText(dimension, &IVexDimension::GetUpperTolerance, m_upperTolerance);
    ModDimMergeText(dimension, &IVexDimension::GetLowerTolerance, m_lowerTolerance);
  } else if (m_allClassFit) {
    ModDimMergeText(dimension, &IVexDimension::GetToleranceClass, m_toleranceClass);
  }
  ModDimMergeText(dimension, &IVexDimension::GetPrefix, m_prefix);
  ModDimMergeText(dimension, &IVexDimension::GetSuffix, m_suffix);
  ModDimMergeText(dimension, &IVexDimension::GetSuperfix, m_superfix);
  ModDimMergeText(dimension, &IVexDimension::GetSubfix, m_subfix);
  // Comes last because it goes by the value family, which this dimension may have changed above.
  MergeUnits(format);
  return S_OK;
}

void KalModGauging::MergeUnits(IVexDimensionFormat* format) {
  if (m_valueKind == ValueKind::kMixed) {
    // -1 marks settings the selection does not share, and InitState then shows no precision.
    m_unitFormat = m_precision = -1;
    return;
  }
  auto comparePrecision = [&](HRESULT (IVexDimensionFormat::*getter)(unsigned char*)) {
    // Once -1, the precision stays -1, since no byte value can equal it.
    if (ModDimByte(format, getter) != m_precision) m_precision = -1;
  };
  if (m_valueKind == ValueKind::kAngle) {
    const int angleFormat = ModDimByte(format, &IVexDimensionFormat::GetAngleFormat);
    // Format 1 has no precision mode to compare, so if either side uses it the formats themselves
    // must match. Format 1 against 2 makes m_unitFormat -1, while 1 against 1 goes on to compare
    // the precisions.
    if (m_unitFormat == 1 || angleFormat == 1) {
      if (angleFormat != m_unitFormat) m_unitFormat = -1;
      else comparePrecision(&IVexDimensionFormat::GetAngleFormatPrecision);
      return;
    }
    if (ModDimByte(format, &IVexDimensionFormat::GetAnglePrecisionMode) != m_unitMode) m_unitFormat = -1;
    else comparePrecision(m_unitMode == kPrecisionAlternate ? &IVexDimensionFormat::GetAngleAltPrecision : &IVexDimensionFormat::GetAngleDecimals);
    return;
  }
  // A precision under one mode says nothing about one under another, so the numbers are compared
  // only when the modes agree.
  if (ModDimByte(format, &IVexDimensionFormat::GetPrimaryPrecisionMode) != m_unitMode) m_unitFormat = -1;
  else comparePrecision(m_unitMode == kPrecisionAlternate ? &IVexDimensionFormat::GetPrimaryAltPrecision : &IVexDimensionFormat::GetPrimaryDecimals);
}

// A dimension may drive unless it measures nothing, or one B-spline curve (whose length the
// solver cannot hold).
HRESULT KalModGauging::IsDrivingUnsupported(IUnknown* dimension) {
  // Three kinds of answer: 1 for a dimension that cannot drive, 0 for one that can, and an error
  // code when this cannot be found out.
  if (!dimension) return E_POINTER;
  HRESULT hr = S_OK;
  auto references = COM_QUERY_AS(IVexDimensionReferences, dimension, &hr);
  if (!references) return REPORT(hr);
  com::Ref<IEnumUnknown> items;
  if (FAILED(hr = references->EnumReferences(items.put()))) return REPORT(hr);
  std::vector<IUnknown*> measured = com::Drain(items.get());
  const size_t count = measured.size();
  // Settled while the references are still held; the lines after the release use only the count
  // and this result.
  const bool curve = count == 1 && (COM_QUERY_AS(IVexBsplineCurve2d, measured[0]) ||
                                    com::QueryAs<IUnknown>(measured[0], kDimCurveTypeIid));
  com::ReleaseAll(measured);
  if (count > 1) return 0;
  // So no reference gives 1, a single B-spline curve 1, a single other element 0, and two or more
  // have already given 0 above.
  return count == 0 || curve ? 1 : 0;
}

// ---- Filling the ribbons ----------------------------------------------------------------------

HRESULT KalModGauging::InitState() {
  KalModify::InitState();
  // Without a ribbon there is nothing to fill, which is not an error.
  if (!RibbonExists()) return S_OK;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  // The list must be filled before the style's name can be looked up in it further down.
  HRESULT hr = m_ribbon->FillStyleCombo();
  if (FAILED(hr)) return hr;
  if (CWnd* precision = MainControl(IDC_DIM_PRECISION)) {
    precision->EnableWindow(m_valueKind != ValueKind::kMixed);
    if (m_valueKind != ValueKind::kMixed && m_unitFormat != -1) {
      // The list is filled by family and not by exact kind, so it also works when different length
      // kinds have left m_kind at 0.
      const short kind = m_valueKind == ValueKind::kAngle ? kDimKindAngle : kDimKindLength;
      hr = m_ribbon->FillPrecisionCombo(kind, m_unitMode, m_unitFormat, resources);
      if (FAILED(hr)) return hr;
      // The list starts at precision 1, so precision 3 selects the entry with index 2. An index of
      // -1 clears the selection.
      precision->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_precision == -1 ? -1 : m_precision - 1));
    } else {
      precision->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    }
  }
  if (CWnd* style = MainControl(IDC_DIM_STYLE)) {
    // An empty name, from an empty selection or differing styles, skips the search and leaves no
    // entry selected. The search itself starts at -1 to cover the list from its top.
    LRESULT found = m_styleName.IsEmpty() ? CB_ERR
                                          : style->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                               reinterpret_cast<LPARAM>(m_styleName.c_str()));
    style->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found == CB_ERR ? -1 : found));
  }
  if (CWnd* field = MainControl(IDC_DIM_VALUE)) {
    // The field's unit is set before the value, so that an angle is not shown as a length.
    m_ribbon->AddEditField(IDC_DIM_VALUE, m_valueKind == ValueKind::kAngle ? UOM_TYPE_ANGLE : UOM_TYPE_LENGTH);
    double shown = m_valueKind == ValueKind::kMixed ? 0.0 : m_value;
    // With a negative m_overrideValue the number comes from the override text. A number at its
    // start is enough: "12.5 TYP" gives 12.5, and a text without one gives 0. It is typed in user
    // units, hence the conversion.
    if (m_valueKind != ValueKind::kMixed && Flag(ModFlag::kOverride) && m_overrideValue < 0.0 && !m_overrideText.IsEmpty()) {
      double typed = 0.0;
      if (std::swscanf(m_overrideText.c_str(), L"%lf", &typed) != 1) typed = 0.0;
      if (!ConvertUnitToDbu(IsAngularKind() ? UOM_TYPE_ANGLE : UOM_TYPE_LENGTH, typed, &shown)) return REPORT(E_FAIL);
    }
    m_ribbon->SetDoubleValue(IDC_DIM_VALUE, shown, TRUE);
    field->EnableWindow(m_valueKind != ValueKind::kMixed);
  }
  // A blocked check is shown unchecked as well as disabled, even if the dimensions drive.
  EnableCheck(IDC_DIM_DRIVING, !m_drivingBlocked, !m_drivingBlocked && Flag(ModFlag::kDriving));
  if (CWnd* lineFlag = MainControl(IDC_DIM_LINE_FLAG)) lineFlag->SendMessage(BM_SETCHECK, Flag(ModFlag::kLineFlag) ? BST_CHECKED : BST_UNCHECKED);
  ShowDisplayTypeButton(m_displayType - 1);
  // The companions are woken or put to sleep first; the texts below go only into those that are
  // built.
  ShowCompanionRibbons(m_displayType);
  if (m_toleranceRibbon && m_toleranceRibbon->IsBuilt()) {
    m_toleranceRibbon->SetDlgItemText(IDC_DIM_UPPER_TOLERANCE, m_upperTolerance.c_str());
    m_toleranceRibbon->SetDlgItemText(IDC_DIM_LOWER_TOLERANCE, m_lowerTolerance.c_str());
  }
  if (m_classRibbon && m_classRibbon->IsBuilt()) m_classRibbon->SetDlgItemText(IDC_DIM_TOLERANCE_CLASS, m_toleranceClass.c_str());
  const bool jog = m_kind == kDimKindRadius || m_kind == kDimKindArcDiameter || m_kind == kDimKindCircleDiameter ||
                   m_kind == kDimKindCoordinate;
  // For a kind that takes no jog the flag itself is cleared, not just the check, so the member and
  // the ribbon agree. Half or full is treated the same way below.
  if (!jog) SetFlag(ModFlag::kJog, false);
  EnableCheck(IDC_DIM_JOG, jog, Flag(ModFlag::kJog));
  if (m_kind != kDimKindSymDiameter) SetFlag(ModFlag::kHalfFull, false);
  EnableCheck(IDC_DIM_HALF_FULL, m_kind == kDimKindSymDiameter, Flag(ModFlag::kHalfFull));
  // The axis button only reports the mode here. The remaining checks are switched off in the same
  // spirit, since this command does not offer them.
  if (CWnd* axis = MainControl(IDC_DIM_AXIS)) axis->EnableWindow(FALSE);
  ShowAxisModeButton(m_axisMode - 1);
  EnableCheck(IDC_DIM_FLAG, false, false);
  for (UINT id : kSubKindButtons) EnableCheck(id, false, false);
  return HighlightReferences();
}

void KalModGauging::ShowCompanionRibbons(int displayType) {
  const bool tolerances = ShowsTolerances(displayType);
  const bool toleranceClass = ShowsToleranceClass(displayType);
  // Both sleeps come before the wakes, so in a change from tolerances to a tolerance class one
  // ribbon has gone before the other appears. The IsAwake tests make a repeated call with the same
  // type do nothing.
  if (m_toleranceRibbon && m_toleranceRibbon->IsAwake() && !tolerances) m_toleranceRibbon->Sleep();
  if (m_classRibbon && m_classRibbon->IsAwake() && !toleranceClass) m_classRibbon->Sleep();
  if (m_toleranceRibbon && tolerances && !m_toleranceRibbon->IsAwake()) m_toleranceRibbon->WakeUp();
  if (m_classRibbon && toleranceClass && !m_classRibbon->IsAwake()) m_classRibbon->WakeUp();
}

void KalModGauging::SleepCompanionRibbons() {
  if (m_toleranceRibbon && m_toleranceRibbon->IsAwake()) m_toleranceRibbon->Sleep();
  if (m_classRibbon && m_classRibbon->IsAwake()) m_classRibbon->Sleep();
}

// The button shows the picture of the entry, with the module's resources current for the
// load, and carries its small monochrome name as its text.
void KalModGauging::ShowDisplayTypeButton(int index) {
  // An index outside 0 to 6 leaves the button and the set as they are.
  if (index < 0 || index >= kModDimDisplayTypes) return;
  if (m_displayTypeSet.GetSafeHwnd()) m_displayTypeSet.SetCurSel(index);
  if (CWnd* button = MainControl(IDC_DIM_DISPLAY_TYPE)) {
    button->SetWindowText(ModDimBitmapName(kDisplayTypeBitmaps[index], true).c_str());
    button->Invalidate();
  }
}

void KalModGauging::ShowAxisModeButton(int index) {
  // Just three axis pictures exist, so an unset mode leaves the button unchanged.
  if (index < 0 || index > 2) return;
  if (CWnd* button = MainControl(IDC_DIM_AXIS)) {
    button->SetWindowText(ModDimBitmapName(kAxisBitmaps[index], true).c_str());
    button->Invalidate();
  }
}

// With one dimension selected: what it measures, and its axis element when the axis is
// explicit.
HRESULT KalModGauging::HighlightReferences() {
  // Cleared first, so a selection of none or several drops the highlights of the previous one.
  m_references.Clear(1);
  com::Ref<IUnknown> single;
  if (SingleSelectedElement(single.put()) == S_OK) {
    HRESULT hr = S_OK;
    auto references = COM_QUERY_AS(IVexDimensionReferences, single.get(), &hr);
    auto descriptor = COM_QUERY_AS(IVexDimensionDescriptor, single.get(), &hr);
    if (references && descriptor) {
      com::Ref<IEnumUnknown> items;
      if (SUCCEEDED(hr = references->EnumReferences(items.put()))) {
        std::vector<IUnknown*> measured = com::Drain(items.get());
        // A measured object that is not a graphic is passed over, as only graphics can be
        // highlighted.
        for (IUnknown* element : measured)
          if (COM_QUERY_AS(IVexGraphic, element)) m_references.AddElement(element, 1);
        // Drain hands over references, which must be given back after the loop.
        com::ReleaseAll(measured);
      }
      BYTE record[IVexDimensionDescriptor::kRecordSize] = {};
      descriptor->Describe(record);
      DWORD flags = 0;
      // The same layout AxisModeOf reads: the kind in byte 0 and the flags from byte 4.
      std::memcpy(&flags, record + 4, sizeof flags);
      com::Ref<IUnknown> axis;
      if (((record[0] == 1 && (flags & 2)) || (record[0] == 8 && (flags & 8))) &&
          references->GetAxisElement(axis.put()) == S_OK && COM_QUERY_AS(IVexLine2d, axis.get()))
        m_references.AddElement(axis.get(), 1);
    }
  }
  // Reached on every path, so that highlights removed above also vanish from the screen.
  return DrawDynamicLists();
}

// ---- Locate and drag --------------------------------------------------------------------------

HRESULT KalModGauging::Locate(POINT device, tagElementHandle* hit) {
  if (!hit) return E_POINTER;
  *hit = {nullptr, -1};
  // Forgets the part of an earlier press, so that a miss leaves nothing to drag.
  m_dragPart = 0;
  if (!m_pLocated) return S_FALSE;
  // A real handle wins over the dimension as a whole. A base result without one falls through to
  // the distance test.
  if (KalModify::Locate(device, hit) == S_OK && hit->handle >= 0) return S_OK;
  *hit = {nullptr, -1};
  tagGPosition2d at{};
  double tolerance = 0.0;
  HRESULT hr = DCToModel(device, &at);
  // The locate zone is in pixels and is turned into model units, so it feels the same at every
  // zoom. A zone of 4 reaches 5 pixels.
  if (SUCCEEDED(hr)) hr = DCToModel(static_cast<double>(m_nZone + 1), &tolerance);
  if (FAILED(hr)) return E_POINTER;
  double distance = 0.0;
  if (FAILED(hr = PixDimensionDistance(m_pGraphicView, m_pLocated, &at, &distance))) return REPORT(hr);
  if (distance > tolerance) return S_FALSE;
  *hit = {m_pLocated, kModDimWholeDimension};
  // Only a first answer: the start of the drag asks the dimension which part lies under the
  // pointer.
  m_dragPart = kModDimWholeDimension;
  return S_OK;
}

HRESULT KalModGauging::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                            const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return E_POINTER;
  // Compared as objects, because two interface pointers can differ and still belong to one
  // element. A drag on anything but the located dimension is turned down with 1.
  if (!handle.element || !SameObject(handle.element, m_pLocated)) return 1;
  switch (phase) {
    case kVexHandleDragStart: {
      // Keeps the element alive for the whole drag; the end of the drag releases it.
      m_pHeld = com::Ref<IUnknown>(handle.element);
      m_dragPart = 0;
      if (!(keys & 1) && (keys & 2)) RemoveConstraints();
      if (auto dimension = COM_QUERY_AS(IVexDimension, handle.element)) {
        // A part of 0 means nothing to move, and the moves that follow then have no effect.
        HRESULT hr = dimension->PartAt(m_pGraphicView, position.x, position.y, 0, 0, &m_dragPart);
        if (FAILED(hr)) return REPORT(hr);
      }
      if (handle.handle >= 0) m_nDragHandle = handle.handle;
      m_lastDragPoint = device;
      return S_OK;
    }
    case kVexHandleDragMove:
      // Pointer messages can repeat a position, and moving the part to where it already is would
      // be wasted work.
      if (AtLastDragPoint(device)) return S_OK;
      m_lastDragPoint = device;
      m_nDragHandle = handle.handle;
      return DragPart(handle.element, handle.handle, keys, position);
    case kVexHandleDragEnd: {
      // The final position is applied once more. Its result is kept aside so that the clean-up
      // below runs even after a failure.
      HRESULT hr = m_dragPart != 0 ? DragPart(handle.element, handle.handle, keys, position) : S_OK;
      ConstraintCleanup();
      ReleaseDragObjects();
      return hr;
    }
    default:
      return KalModify::Drag(phase, handle, keys, reserved, device, position);
  }
}

// Mode 1 with Shift, 2 with Ctrl: the dimension's own placement flags.
HRESULT KalModGauging::DragPart(IUnknown* element, LONG handle, LONG keys, const tagGPosition2d& position) {
  if (m_dragPart == 0) return S_OK;
  // Shift is tested first, so with both keys held, 5 in keys, the mode is 1.
  const LONG mode = (keys & 1) ? 1 : (keys & 4) ? 2 : 0;
  HRESULT hr = S_OK;
  auto dimension = COM_QUERY_AS(IVexDimension, element, &hr);
  if (!dimension) return REPORT(hr);
  if (FAILED(hr = dimension->DragPart(m_pGraphicView, position.x, position.y, 0, 0, m_dragPart, mode))) return REPORT(hr);
  // Beyond moving the part, a key point handle must follow the pointer too. Handles of -1, for
  // none, and 42, for the whole dimension, stop short of this.
  if (handle >= 0 && handle <= kModDimLastKeyPointHandle) {
    auto keyPoints = COM_QUERY_AS(IVexKeypoints, element, &hr);
    if (!keyPoints || FAILED(hr = keyPoints->SetKeyPoint(handle, position.x, position.y, 0.0))) return REPORT(hr);
    // The graphic is marked as modified only after its key point has really moved.
    if (FAILED(hr = MarkGraphicModified(element, IID_IVexGraphic))) return REPORT(hr);
  }
  return S_OK;
}
