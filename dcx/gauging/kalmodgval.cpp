// The modify dimension command's write paths: each ribbon change goes to every selected
// dimension, a typed value is checked first, a typed style name makes a style.
#include <cmath>
#include <cstdint>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/ustyle.h"
#include "dimfix.h"
#include "dimstyle/dimstylename.h"
#include "drawcore/eng.h"
#include "gaugingids.h"
#include "kaldimrib.h"
#include "kalmodgaug.h"
#include "numerics/numerics.h"
#include "style/style.h"
#include "verbframe/dlgstylereapply.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

namespace {

// Length in characters of the buffers that receive a style name from the combo box and from the
// librarian.
constexpr int kModDimStyleNameSize = 261;

// A member text as the engine takes it ("" for an empty text).
HRESULT ModDimSetText(IVexDimension* dimension, HRESULT (IVexDimension::*setter)(BSTR), const GUserText& text) {
  // The string stays ours: it is freed after the call whatever the setter returns, so the result
  // is kept in hr first.
  BSTR value = SysAllocString(text.c_str());
  HRESULT hr = (dimension->*setter)(value);
  SysFreeString(value);
  return hr;
}

// Switches the override off and gives the measured value back.
HRESULT ModDimClearOverride(IVexDimension* dimension, double* value) {
  // A null text is what switches an override off, while ModDimSetText hands over an allocated
  // string even for an empty text. The value is read only afterwards, so it is no longer the
  // overridden one; on failure the caller's value stays untouched.
  HRESULT hr = dimension->SetOverrideText(nullptr);
  return SUCCEEDED(hr) ? dimension->GetValue(value) : hr;
}

}  // namespace

// Every selected dimension takes the value of the field. Fields already written stay
// written when a later one fails; the undo group opened here is closed on every path.
HRESULT KalModGauging::ApplyRibbonValue(UINT fieldId, BOOL withUndo) {
  // Ribbon messages that arrive while the command is not active change nothing and count as
  // success.
  if (!m_active) return S_OK;
  const bool typed = fieldId == IDC_DIM_VALUE;
  HCURSOR previous = typed ? GetCursor() : nullptr;
  if (typed) SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  HRESULT hr = withUndo ? OpenUndoGroup() : S_OK;
  // Remembers whether a group was really opened, so that a failed OpenUndoGroup, or a typed value
  // that asked for none, is not followed by a close.
  const bool grouped = withUndo && SUCCEEDED(hr);
  // The reference highlights go before the geometry changes and come back through
  // HighlightReferences at the end, also after a failure.
  m_references.Clear(1);
  // After a failed OpenUndoGroup the list stays empty, so no dimension is written outside a group.
  const VexSelection elements = SUCCEEDED(hr) ? SelectedElements() : VexSelection{};
  const LONG count = static_cast<LONG>(elements.size());
  for (const com::Ref<IUnknown>& element : elements) {
    if (FAILED(hr)) break;
    // A selected element that is no dimension is passed over without an error, yet it still counts
    // in the count handed to ApplyToDimension.
    if (auto dimension = COM_QUERY_AS(IVexDimension, element.get()))
      hr = ApplyToDimension(fieldId, element.get(), dimension.get(), count);
  }
  if (FAILED(hr)) REPORT(hr);
  else if (FAILED(hr = Calculate())) REPORT(hr);
  if (grouped) CloseUndoGroup(0);
  if (RibbonExists()) m_ribbon->SetCurrentFocus();
  HighlightReferences();
  if (typed) ::SetCursor(previous);
  return hr;
}

// Writes one field to one dimension, taking the new value from the members, never from the ribbon.
// The handlers must therefore store what the user chose before they call ApplyRibbonValue. An
// unknown field id succeeds without writing.
HRESULT KalModGauging::ApplyToDimension(UINT fieldId, IUnknown* element, IVexDimension* dimension, LONG count) {
  HRESULT hr = S_OK;
  switch (fieldId) {
    case IDC_DIM_DRIVING:
      // Switching driving off ends here. Switching it on also drops the override and reads the
      // value back, so with several dimensions m_value and the ribbon end up with that of the last
      // one written.
      if (FAILED(hr = dimension->SetDriving(Flag(ModFlag::kDriving) ? VARIANT_TRUE : VARIANT_FALSE)) || !Flag(ModFlag::kDriving)) return hr;
      if (FAILED(hr = ModDimClearOverride(dimension, &m_value))) return hr;
      if (RibbonExists()) m_ribbon->SetDoubleValue(IDC_DIM_VALUE, m_value, 0);
      return S_OK;
    case IDC_DIM_DISPLAY_TYPE: {
      // Inspection is one entry in the list but two properties of the dimension: it is written as
      // the nominal type plus the inspection mark. Choosing another type writes that type and
      // takes the mark away.
      const bool inspection = m_displayType == kDisplayInspection;
      if (FAILED(hr = dimension->SetDisplayType(inspection ? kDisplayNominal : m_displayType))) return hr;
      return dimension->SetInspection(inspection ? 1 : 0);
    }
    case IDC_DIM_LINE_FLAG: {
      auto format = COM_QUERY_AS(IVexDimensionFormat, element, &hr);
      return format ? format->SetLineFlagC(Flag(ModFlag::kLineFlag) ? VARIANT_TRUE : VARIANT_FALSE) : hr;
    }
    case IDC_DIM_JOG: return dimension->SetJog(Flag(ModFlag::kJog) ? VARIANT_TRUE : VARIANT_FALSE);
    case IDC_DIM_HALF_FULL: return dimension->SetHalfFull(Flag(ModFlag::kHalfFull) ? VARIANT_TRUE : VARIANT_FALSE);
    case IDC_DIM_VALUE: {
      VARIANT_BOOL driving = VARIANT_FALSE;
      short direct = 0;
      dimension->GetDriving(&driving);
      dimension->GetDirectWrite(&direct);
      // A dimension that neither drives nor accepts direct writing cannot pass the typed number on
      // to its geometry, so the number is stored as an override. Each dimension decides for
      // itself, so one typed value may override some and drive others; the flag keeps the last
      // outcome.
      if (!driving && !direct) {
        SetFlag(ModFlag::kOverride, true);
        return dimension->SetOverrideValue(m_value);
      }
      SetFlag(ModFlag::kOverride, false);
      // The old override goes first, otherwise it would go on covering the value set next.
      if (FAILED(hr = dimension->SetOverrideText(nullptr))) return hr;
      return dimension->SetValue(m_value);
    }
    case IDC_DIM_STYLE: {
      // The question about redefining a style is asked only when a single element is selected;
      // with more, the name is assigned straight away. A failure in the check keeps the style from
      // being assigned.
      if (count <= 1 && FAILED(hr = ReapplyCheck(element))) return hr;
      if (m_styleName.IsEmpty()) return S_OK;
      auto format = COM_QUERY_AS(IVexDimensionFormat, element, &hr);
      if (!format) return hr;
      // The element is marked as modified before the style name is written, and if the mark fails
      // the style stays as it was.
      if (FAILED(hr = MarkGraphicModified(format.get(), IID_IVexDimensionFormat))) return hr;
      BSTR name = SysAllocString(m_styleName.c_str());
      hr = format->SetStyleName(name);
      SysFreeString(name);
      return hr;
    }
    case IDC_DIM_PRECISION: {
      auto format = COM_QUERY_AS(IVexDimensionFormat, element, &hr);
      if (!format) return hr;
      // The same list entry goes to one of five setters. For angles, unit format 1 decides before
      // the unit mode is looked at; otherwise the mode picks the alternate or the decimal
      // precision. Any value kind other than kAngle uses the two primary setters.
      if (m_valueKind == ValueKind::kAngle)
        return m_unitFormat == 1   ? format->SetAngleFormatPrecision(m_precision)
               : m_unitMode == kPrecisionAlternate ? format->SetAngleAltPrecision(m_precision)
                                 : format->SetAngleDecimals(m_precision);
      return m_unitMode == kPrecisionAlternate ? format->SetPrimaryAltPrecision(m_precision) : format->SetPrimaryDecimals(m_precision);
    }
    case kDimOverrideOffCommand:
      // OnRibbonCommand has already flipped the flag, so a set flag means the override was just
      // switched on. Nothing is written then; the override itself comes with the next typed value.
      // Only a cleared flag removes the text and shows the measured value.
      if (Flag(ModFlag::kOverride)) return S_OK;
      if (FAILED(hr = ModDimClearOverride(dimension, &m_value))) return hr;
      if (RibbonExists()) m_ribbon->SetDoubleValue(IDC_DIM_VALUE, m_value, 0);
      return S_OK;
    case IDC_DIM_UPPER_TOLERANCE: return ModDimSetText(dimension, &IVexDimension::SetUpperTolerance, m_upperTolerance);
    case IDC_DIM_LOWER_TOLERANCE: return ModDimSetText(dimension, &IVexDimension::SetLowerTolerance, m_lowerTolerance);
    case IDC_DIM_TOLERANCE_CLASS: return ModDimSetText(dimension, &IVexDimension::SetToleranceClass, m_toleranceClass);
    case IDC_DIM_PREFIX:
      // The four texts are written in a fixed order and the first failure stops the rest, so a
      // prefix may already be stored when the suffix fails.
      if (FAILED(hr = ModDimSetText(dimension, &IVexDimension::SetPrefix, m_prefix)) ||
          FAILED(hr = ModDimSetText(dimension, &IVexDimension::SetSuffix, m_suffix)) ||
          FAILED(hr = ModDimSetText(dimension, &IVexDimension::SetSuperfix, m_superfix)))
        return hr;
      return ModDimSetText(dimension, &IVexDimension::SetSubfix, m_subfix);
    default:
      return S_OK;
  }
}

// The only selected dimension carries the chosen name on another style object (its own
// changed copy): the user says whether the named style takes the dimension's settings.
HRESULT KalModGauging::ReapplyCheck(IUnknown* element) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (FAILED(hr)) return hr;
  LONG found = 0, current = 0;
  BSTR name = SysAllocString(m_styleName.c_str());
  // Looks up the key the name leads to, to be compared below with the key the dimension uses now.
  hr = librarian->FindStyleId(name, DimensionStyleTypeId, &found);
  SysFreeString(name);
  if (FAILED(hr)) return hr;
  auto styled = COM_QUERY_AS(IVexStyled, element, &hr);
  if (!styled || FAILED(hr = styled->GetStyleKey(&current))) return hr;
  wchar_t currentName[kModDimStyleNameSize] = {};
  // Without a style key or a readable name there is nothing to compare, so the assignment goes
  // ahead unasked.
  if (current == 0 || FAILED(KalDimRibbon::ShownStyleName(librarian.get(), current, currentName, kModDimStyleNameSize)))
    return S_OK;
  // Only equal names on different keys lead to the question. With current 40 and found 12, both
  // shown as "A", the user is asked; if the dimension shows "B", or found is also 40, it is a
  // plain style change.
  if (found == 0 || found == current || m_styleName != currentName) return S_OK;
  bool redefine = false;
  {
    CmdResourceScope current(*this);
    dlgStyleReapply ask(m_styleName.c_str());
    // Both OK and choice 1 are needed. Cancel or another choice leaves the named style alone, and
    // the caller still assigns it to the dimension.
    redefine = ask.DoModal() == IDOK && ask.m_choice == 1;
  }
  if (!redefine) return S_OK;
  com::Ref<IUnknown> own, named;
  if (FAILED(hr = librarian->GetStyleByKey(current, own.put())) || FAILED(hr = librarian->GetStyleByKey(found, named.put())))
    return hr;
  auto source = COM_QUERY_AS(IVexDimensionStyleData, own.get(), &hr);
  auto target = source ? COM_QUERY_AS(IVexDimensionStyleData, named.get(), &hr) : com::Ref<IVexDimensionStyleData>();
  if (!target) return hr;
  DimensionStyleData record{};
  if (FAILED(hr = source->GetData(&record))) return hr;
  // The settings of the dimension's own style are copied into the named style before the caller
  // assigns the name, so the dimension keeps its look when it moves there.
  return target->SetData(&record);
}

// ---- A typed value ----------------------------------------------------------------------------

HRESULT KalModGauging::SetLock(UINT fieldId, LONG) {
  if (fieldId != IDC_DIM_VALUE || !RibbonExists()) return S_OK;
  const double old = m_value;
  // Starts from the old value, so if the ribbon delivers no number the input counts as unchanged.
  double typed = old;
  m_ribbon->GetDoubleValue(IDC_DIM_VALUE, &typed);
  m_ribbon->SetDoubleLockValue(IDC_DIM_VALUE, typed, FALSE, TRUE);
  m_value = typed;
  auto restore = [&] {
    m_value = old;
    m_ribbon->SetDoubleValue(IDC_DIM_VALUE, old, 1);
  };
  if (std::abs(typed - old) < NumZeroTolerance()) {
    restore();
    return S_OK;
  }
  double shown = 0.0;
  const int unitType = IsAngularKind() ? UOM_TYPE_ANGLE : UOM_TYPE_LENGTH;
  const bool converted = ConvertDbuToUnit(unitType, typed, &shown) != 0;
  // The limits apply to the converted value, not the stored one. Zero and negative input is
  // refused for lengths and angles alike, and angles must stay below a full turn: 359.9 passes,
  // 360 beeps and the old value returns.
  if (!converted || !(shown > NumZeroTolerance()) || (IsAngularKind() && !(shown < 360.0))) {
    MessageBeep(0xFFFFFFFF);
    restore();
    return S_OK;
  }
  Erase();
  if (SUCCEEDED(ApplyRibbonValue(IDC_DIM_VALUE, FALSE))) Display();
  InitState();
  return S_OK;
}

// ---- Styles -----------------------------------------------------------------------------------

void KalModGauging::OnStyleSelChange() {
  CWnd* combo = MainControl(IDC_DIM_STYLE);
  if (!combo) return;
  const LRESULT index = combo->SendMessage(CB_GETCURSEL);
  // CB_GETCURSEL gives -1 when no entry is selected.
  if (index < 0) return;
  wchar_t text[kModDimStyleNameSize] = {};
  combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  m_styleName = text;
  ApplyRibbonValue(IDC_DIM_STYLE, TRUE);
  SetupModify();
  InitState();
}

// A typed name no listed style has makes a style, a copy of the active one, in its own
// step; a name that breaks the style name rules is refused with its message.
void KalModGauging::CommitStyleName() {
  CWnd* combo = MainControl(IDC_DIM_STYLE);
  if (!combo || !m_pSelectSet) return;
  const GUserText name = KalDimRibbon::UnlistedStyleName(combo);
  if (name.IsEmpty()) return;
  // Checked before anything is created, so no style is made that no element would take.
  if (VexSelectedElements(m_pSelectSet).empty()) return;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  if (!CheckDimStyleName(ViewWindow(), resources, name)) {
    InitState();
    return;
  }
  if (FAILED(CreateStyleNamed(name))) {
    InitState();
    return;
  }
  const LRESULT added = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // The index CB_ADDSTRING returned is used because a sorted combo box may insert the name
  // anywhere, not just at the end.
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(added));
  m_styleName = name;
  // CreateStyleNamed has closed its undo group by now, so the assignment is a second step: the
  // first undo takes the style off the dimensions, the next one removes the style.
  ApplyRibbonValue(IDC_DIM_STYLE, TRUE);
  SetupModify();
  InitState();
}

HRESULT KalModGauging::CreateStyleNamed(const GUserText& name) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  LONG active = 0;
  com::Ref<IUnknown> activeStyle;
  if (FAILED(hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &active, 1)) ||
      FAILED(hr = librarian->GetStyleByKey(active, activeStyle.put())))
    return REPORT(hr);
  auto activeData = COM_QUERY_AS(IVexDimensionStyleData, activeStyle.get(), &hr);
  DimensionStyleData record{};
  // The active style is read in full before the undo group opens, so a failure up to here leaves
  // no group behind.
  if (!activeData || FAILED(hr = activeData->GetData(&record))) return REPORT(hr);
  LONG newKey = 0;
  com::Ref<IUnknown> created;
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  hr = HCreateStyleInLib(m_pDocument, CLSID_DimensionStyle, name.c_str(), DimensionStyleTypeId, 0, &newKey, created.put());
  auto data = SUCCEEDED(hr) ? COM_QUERY_AS(IVexDimensionStyleData, created.get(), &hr) : com::Ref<IVexDimensionStyleData>();
  if (data) hr = data->SetData(&record);
  // The group is closed on success and on failure alike; the argument is 1 if creating or filling
  // the style failed.
  CloseUndoGroup(FAILED(hr) ? 1 : 0);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- Buttons and lists ------------------------------------------------------------------------

void KalModGauging::OnDrivingClicked() {
  // A missing button counts as not pressed.
  const bool pressed = MainControl(IDC_DIM_DRIVING) && MainControl(IDC_DIM_DRIVING)->SendMessage(BM_GETCHECK) == BST_CHECKED;
  SetFlag(ModFlag::kDriving, pressed);
  // Mirrors what ApplyToDimension does to the dimensions, where switching driving on removes the
  // override.
  if (pressed) SetFlag(ModFlag::kOverride, false);
  ApplyRibbonValue(IDC_DIM_DRIVING, TRUE);
}

void KalModGauging::OnLineFlagClicked() {
  SetFlag(ModFlag::kLineFlag, MainControl(IDC_DIM_LINE_FLAG) && MainControl(IDC_DIM_LINE_FLAG)->SendMessage(BM_GETCHECK) == BST_CHECKED);
  ApplyRibbonValue(IDC_DIM_LINE_FLAG, TRUE);
}

void KalModGauging::OnJogClicked() {
  SetFlag(ModFlag::kJog, MainControl(IDC_DIM_JOG) && MainControl(IDC_DIM_JOG)->SendMessage(BM_GETCHECK) == BST_CHECKED);
  ApplyRibbonValue(IDC_DIM_JOG, TRUE);
}

void KalModGauging::OnHalfFullClicked() {
  SetFlag(ModFlag::kHalfFull, MainControl(IDC_DIM_HALF_FULL) && MainControl(IDC_DIM_HALF_FULL)->SendMessage(BM_GETCHECK) == BST_CHECKED);
  ApplyRibbonValue(IDC_DIM_HALF_FULL, TRUE);
}

void KalModGauging::OnPrecisionSelChange() {
  CWnd* list = MainControl(IDC_DIM_PRECISION);
  if (!list) return;
  // List positions start at 0 and precisions at 1: the third entry, index 2, is written as 3.
  m_precision = static_cast<int>(list->SendMessage(CB_GETCURSEL)) + 1;
  ApplyRibbonValue(IDC_DIM_PRECISION, TRUE);
}

LRESULT KalModGauging::OnRibbonCommand(WPARAM, LPARAM command) {
  // The flip must come before the write, because ApplyToDimension reads the new state. Other
  // commands go through as field ids.
  if (command == kDimOverrideOffCommand) SetFlag(ModFlag::kOverride, !Flag(ModFlag::kOverride));
  ApplyRibbonValue(static_cast<UINT>(command), TRUE);
  InitState();
  return 0;
}

// ---- Tolerance texts and keys -----------------------------------------------------------------

void KalModGauging::TakeToleranceText(KalDimRibbon* ribbon, UINT id, GUserText& member) {
  if (!ribbon || !ribbon->IsBuilt()) return;
  CString typed;
  ribbon->GetDlgItemText(id, typed);
  // An unchanged text writes nothing, so leaving the field after Enter has already committed it
  // adds no second undo step.
  if (member == static_cast<const wchar_t*>(typed)) return;
  // Stored before the write, since ApplyToDimension takes the text from the member.
  member = static_cast<const wchar_t*>(typed);
  ApplyRibbonValue(id, TRUE);
}

void KalModGauging::OnUpperToleranceKillFocus() {
  TakeToleranceText(m_toleranceRibbon.get(), IDC_DIM_UPPER_TOLERANCE, m_upperTolerance);
}
void KalModGauging::OnLowerToleranceKillFocus() {
  TakeToleranceText(m_toleranceRibbon.get(), IDC_DIM_LOWER_TOLERANCE, m_lowerTolerance);
}
void KalModGauging::OnToleranceClassKillFocus() {
  TakeToleranceText(m_classRibbon.get(), IDC_DIM_TOLERANCE_CLASS, m_toleranceClass);
}

void KalModGauging::CommitToleranceTexts() {
  if (m_toleranceRibbon) {
    OnUpperToleranceKillFocus();
    OnLowerToleranceKillFocus();
  }
  if (m_classRibbon) OnToleranceClassKillFocus();
}

// Enter and Tab commit the tolerance texts, Enter a typed style name; the key then goes on.
LRESULT KalModGauging::OnModifyKeyDown(WPARAM key, LPARAM data) {
  constexpr WORD kAutoRepeated = 0x4000;
  // This bit of the key data is set when the key was already down, so holding Enter commits once.
  if (HIWORD(data) & kAutoRepeated) return 0;
  if (key == VK_RETURN || key == VK_TAB) CommitToleranceTexts();
  if (key == VK_RETURN) CommitStyleName();
  return 0;
}

// ---- Display type -----------------------------------------------------------------------------

void KalModGauging::OnDisplayTypeClicked() {
  CWnd* button = MainControl(IDC_DIM_DISPLAY_TYPE);
  // The button only opens the list, so its pressed look is taken back at once.
  if (button) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  m_displayTypeDropdown.ShowDropDown(button);
}

void KalModGauging::OnDisplayTypeChosen() {
  const int index = m_displayTypeSet.GetCurSel();
  if (index < 0) return;
  SleepCompanionRibbons();
  ShowDisplayTypeButton(index);
  // Display types count from 1 and list entries from 0, so the first entry gives type 1. The
  // companion ribbons of the old type sleep before the write, and those of the new type appear
  // after it.
  m_displayType = index + 1;
  ApplyRibbonValue(IDC_DIM_DISPLAY_TYPE, TRUE);
  ShowCompanionRibbons(m_displayType);
}

// ---- The prefix dialog ------------------------------------------------------------------------

void KalModGauging::OpenPrefixDialog() {
  // The dialog is created on first use and afterwards only hidden and shown, so its texts are
  // refilled from the members at each opening.
  if (!m_prefixDialog) {
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    HWND host = CtlGetHostWindow();
    m_prefixDialog = new CDimPrefixDlg(GetCommandInterface(), resources, CWnd::FromHandle(host ? host : ViewWindow()));
  }
  m_prefixDialog->SetTexts(m_prefix, m_suffix, m_superfix, m_subfix);
  m_prefixDialog->ShowWindow(SW_SHOW);
  SetFlag(ModFlag::kPrefixDialog, true);
}

void KalModGauging::ClosePrefixDialog() {
  if (m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
  SetFlag(ModFlag::kPrefixDialog, false);
  // The dialog can be closed by its own buttons, so the ribbon button has to be released here.
  // OnPrefixClicked skips this, as there the click itself released it.
  if (CWnd* button = MainControl(IDC_DIM_PREFIX)) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
}

void KalModGauging::OnPrefixClicked() {
  CWnd* button = MainControl(IDC_DIM_PREFIX);
  if (button && button->SendMessage(BM_GETCHECK) == BST_CHECKED) {
    OpenPrefixDialog();
    return;
  }
  if (m_prefixDialog) m_prefixDialog->ShowWindow(SW_HIDE);
  SetFlag(ModFlag::kPrefixDialog, false);
}

HRESULT KalModGauging::TakePrefixTexts() {
  if (!m_prefixDialog) return S_OK;
  // Nothing is written to the dimensions if the dialog cannot deliver its texts.
  HRESULT hr = m_prefixDialog->GetTexts(m_prefix, m_suffix, m_superfix, m_subfix);
  if (FAILED(hr)) return REPORT(hr);
  return ApplyRibbonValue(IDC_DIM_PREFIX, TRUE);
}

LRESULT KalModGauging::OnPrefixApply(WPARAM, LPARAM) {
  TakePrefixTexts();
  return 0;
}

LRESULT KalModGauging::OnPrefixOK(WPARAM, LPARAM) {
  TakePrefixTexts();
  // The dialog closes even if taking the texts failed; the error has been reported by then.
  ClosePrefixDialog();
  return 0;
}

LRESULT KalModGauging::OnPrefixClose(WPARAM, LPARAM) {
  ClosePrefixDialog();
  // Only in host window mode is the host repainted, at once, where the dialog covered it.
  HWND host = EngIsHostWindowMode() ? CtlGetHostWindow() : nullptr;
  if (host) {
    ::InvalidateRect(host, nullptr, TRUE);
    ::UpdateWindow(host);
  }
  return 0;
}
