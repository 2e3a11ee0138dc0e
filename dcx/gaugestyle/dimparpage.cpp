/*
 * Moves values between the controls of a page and the sheet's record, in both directions through
 * the same routines. A control's notification ends in OnControlChange, whose common part marks the
 * mask entry and calls UpdateData, which leads through DoDataExchange to the page's Exchange. Two
 * flags guard that path: m_bReady holds it back until SetUp has succeeded, and m_bExchanging stops
 * it from entering itself. The texts last written to number and unit controls are remembered, so
 * an untouched field is not read back.
 */
#include "dimparpage.h"

#include <charconv>
#include <clocale>
#include <string>

#include "afx/modstate.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "dimparsht.h"
#include "dimprecision.h"
#include "dimtext.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "gaugestyleids.h"
#include "verbframe/messages.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(CDimParPage, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CDimParPage, CKalPropertyPage)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
END_MESSAGE_MAP()

namespace {

// Whether c counts as the decimal point: the point always, the locale's separator too.
bool IsDimDecimalPoint(wchar_t c) {
  // Only a locale whose separator is exactly one comma adds a second accepted character.
  const char* localePoint = std::localeconv()->decimal_point;
  return c == L'.' || (localePoint && localePoint[0] == ',' && localePoint[1] == 0 && c == L',');
}

// The whole text as one number (an empty text is 0); false for anything else, an exponent
// or a second sign or point among it.
bool ReadDimNumber(const std::wstring& text, double* value) {
  if (text.empty()) {
    *value = 0.0;
    return true;
  }
  // The separator becomes a point because from_chars ignores the locale: "12,5" turns into "12.5"
  // and reads as 12.5. For "1-2" the parse stops at the sign, short of the end, and the text is
  // refused with value untouched.
  std::string plain;
  for (wchar_t c : text) {
    if (c >= L'0' && c <= L'9') plain.push_back(static_cast<char>(c));
    else if (c == L'-') plain.push_back('-');
    else if (IsDimDecimalPoint(c)) plain.push_back('.');
    else return false;
  }
  double read = 0.0;
  const char* end = plain.data() + plain.size();
  auto [stop, error] = std::from_chars(plain.data(), end, read, std::chars_format::fixed);
  if (error != std::errc() || stop != end) return false;
  *value = read;
  return true;
}

// Digits only, 0 to 255 (an empty text is 0).
bool ReadDimWholeNumber(const std::wstring& text, unsigned char* value) {
  unsigned read = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    read = read * 10 + static_cast<unsigned>(c - L'0');
    // Checking after each digit keeps read from overflowing however long the text is: "256" goes
    // 2, 25, 256 and is refused. Leading zeros are harmless, so "007" gives 7.
    if (read > 255) return false;
  }
  *value = static_cast<unsigned char>(read);
  return true;
}

CString DimApplicationName() {
  com::Ref<IVexApplicationInfo> info;
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo2, reinterpret_cast<void**>(info.put()))) || !info) return CString();
  const char* name = info->GetName();
  return name ? CString(name) : CString();
}

}  // namespace

CDimParPage::CDimParPage(UINT templateId) : CKalPropertyPage(templateId) {}

// Needs the sheet pointer that OnInitDialog sets; SetUp and the exchange run only once it is
// there.
DimensionStyleData& CDimParPage::Record() const { return m_pSheet->m_record; }

bool CDimParPage::Shown(int entry) const { return !m_pMask || m_pMask->entry[entry].same == 1; }

BOOL CDimParPage::OnInitDialog() {
  m_pSheet = dynamic_cast<CDimParSheet*>(GetSheet());
  HRESULT hr = m_pSheet ? m_pSheet->GetMask(&m_pMask) : E_UNEXPECTED;
  if (FAILED(hr)) {
    REPORT(hr);
    return CKalPropertyPage::OnInitDialog();
  }
  if (FAILED(hr = SetUp())) {
    REPORT(hr);
    return CKalPropertyPage::OnInitDialog();
  }
  // Set only after SetUp has succeeded, and before the base call, so that an exchange started from
  // there is already let through.
  m_bReady = true;
  return CKalPropertyPage::OnInitDialog();
}

BOOL CDimParPage::OnSetActive() {
  if (!CKalPropertyPage::OnSetActive()) return FALSE;
  // Shows the record afresh, since another page may have changed a value this one displays too.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDimParPage::OnKillActive() {
  CWnd* focus = CWnd::GetFocus();
  // Only a direct child of the page counts. The change is taken before the base class handles the
  // deactivation.
  if (focus && ::GetParent(focus->m_hWnd) == m_hWnd) {
    const int id = ::GetDlgCtrlID(focus->m_hWnd);
    if (EntryOfControl(id) >= 0) OnControlChange(id);
  }
  return CKalPropertyPage::OnKillActive();
}

void CDimParPage::DoDataExchange(CDataExchange* dx) {
  if (!m_bReady || m_bExchanging) return;
  // Refusing input opens a message box in the middle of an exchange, and the lost focus sends
  // EN_KILLFOCUS. With this flag up, OnCommand does not take that as a new change.
  m_bExchanging = true;
  Exchange(dx);
  m_bExchanging = false;
}

BOOL CDimParPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const bool change = code == CBN_SELCHANGE || code == BN_CLICKED || code == EN_KILLFOCUS;
  // Controls without a mask entry, and whatever arrives during set-up or an exchange, go on to the
  // base class.
  if (change && m_bReady && !m_bExchanging && EntryOfControl(id) >= 0) {
    OnControlChange(id);
    return TRUE;
  }
  return CKalPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CDimParPage::OnValueEntered(WPARAM id, LPARAM) {
  if (m_bReady && !m_bExchanging && EntryOfControl(static_cast<int>(id)) >= 0) OnControlChange(static_cast<int>(id));
  return 0;
}

void CDimParPage::CommonChange(int entry) {
  if (m_pMask && entry >= 0) {
    // Has to come before UpdateData: the exchange routines pass over an entry that is not shown,
    // so the new value would otherwise not be read.
    m_pMask->entry[entry].same = 1;
    m_pMask->entry[entry].changed = 1;
  }
  SetModified(TRUE);
  UpdateData(TRUE);
}

void CDimParPage::AddChoice(int id, UINT stringId) {
  CWnd* combo = GetDlgItem(id);
  if (!combo) return;
  CString text;
  text.LoadString(stringId);
  const LRESULT index = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  // The string id is kept as item data, so a choice is found again by its id, whatever its
  // position or wording.
  if (index >= 0) combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(stringId));
}

void CDimParPage::AddChoices(int id, std::initializer_list<UINT> stringIds) {
  for (UINT stringId : stringIds) AddChoice(id, stringId);
}

void CDimParPage::SelectChoice(int id, UINT stringId) {
  CWnd* combo = GetDlgItem(id);
  if (!combo) return;
  const LRESULT count = combo->SendMessage(CB_GETCOUNT);
  // With id 0 or an id not in the list this stays -1, and CB_SETCURSEL with -1 clears the
  // selection.
  LRESULT found = -1;
  for (LRESULT i = 0; i < count && found < 0; ++i)
    if (stringId != 0 && static_cast<UINT>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == stringId)
      found = i;
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

void CDimParPage::ExchangeChoice(CDataExchange* dx, int id, int entry, unsigned char& value,
                                 const DimChoiceTable& table) {
  if (!Shown(entry)) return;
  CWnd* combo = GetDlgItem(id);
  if (!combo) return;
  if (!dx->m_bSaveAndValidate) {
    UINT stringId = table.showOtherwise;
    for (const DimChoice& choice : table.choices)
      if (choice.value == value) stringId = choice.stringId;
    SelectChoice(id, stringId);
    return;
  }
  const LRESULT selected = combo->SendMessage(CB_GETCURSEL);
  // Without a selection the record keeps its value, so a value the list cannot show survives a
  // read.
  if (selected < 0) return;
  const auto stringId = static_cast<UINT>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(selected)));
  value = table.readOtherwise;
  for (const DimChoice& choice : table.choices)
    if (choice.stringId == stringId) value = choice.value;
}

void CDimParPage::ExchangeShortText(CDataExchange* dx, int id, int entry, char16_t* text, size_t capacity) {
  if (!Shown(entry)) return;
  // Taken before anything is stored, so a text that is too long can be replaced by the one held.
  // The limit also appears as the literal "20" in the message and has to change together with
  // kShortTextMost.
  const std::wstring held = DimRecordText(text, capacity);
  if (!dx->m_bSaveAndValidate) {
    SetDlgItemText(id, held.c_str());
    return;
  }
  CString typed;
  GetDlgItemText(id, typed);
  if (DimRecordTextUnits(typed) > static_cast<size_t>(kShortTextMost)) {
    GUserText message;
    message.FormatString(AfxGetResourceHandle(), IDS_DIMPAGE_TOO_LONG, L"20");
    win::MessageBoxWithId(m_hWnd, IDS_DIMPAGE_TOO_LONG, message.c_str(), DimApplicationName(), MB_OK | MB_ICONWARNING);
    SetDlgItemText(id, held.c_str());
    return;
  }
  StoreDimRecordText(text, capacity, typed);
}

void CDimParPage::RefuseInput() {
  CString message;
  message.LoadString(IDS_DIMPAGE_BAD_NUMBER);
  win::MessageBoxWithId(m_hWnd, IDS_DIMPAGE_BAD_NUMBER, message, DimApplicationName(),
                        MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void CDimParPage::ExchangeWholeNumber(CDataExchange* dx, int id, int entry, unsigned char& value) {
  if (!Shown(entry)) return;
  if (dx->m_bSaveAndValidate) {
    CString typed;
    GetDlgItemText(id, typed);
    if (ReadDimWholeNumber(typed.Str(), &value)) return;
    RefuseInput();
  }
  // Reached when showing and also after a refusal. ReadDimWholeNumber leaves value alone when it
  // fails, so the old number returns to the control.
  SetDlgItemText(id, std::to_wstring(value).c_str());
}

void CDimParPage::ExchangeNumber(CDataExchange* dx, int id, int entry, double& value) {
  if (!Shown(entry)) return;
  if (dx->m_bSaveAndValidate) {
    if (Unchanged(id)) return;
    CString typed;
    GetDlgItemText(id, typed);
    if (ReadDimNumber(typed.Str(), &value)) return;
    RefuseInput();
  }
  // A separate exchange object set to show is needed, because after a refusal dx is still in its
  // reading direction.
  CDataExchange show(this, FALSE);
  DDX_Text(&show, id, value);
  Showed(id);
}

void CDimParPage::Showed(int id) {
  CString text;
  // Reads the text back from the control, so the later comparison is with what the control really
  // holds after its own formatting.
  GetDlgItemText(id, text);
  m_shown[id] = text.Str();
}

bool CDimParPage::Unchanged(int id) const {
  auto shown = m_shown.find(id);
  // A control the page has not yet written to counts as changed, and its text is read.
  if (shown == m_shown.end()) return false;
  CString text;
  GetDlgItemText(id, text);
  return text.Str() == shown->second;
}

void CDimParPage::ExchangeCheck(CDataExchange* dx, int id, int entry, unsigned char& value) {
  if (!Shown(entry)) return;
  if (dx->m_bSaveAndValidate)
    value = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
  else
    CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED);
}

void CDimParPage::ExchangeUnit(CDataExchange* dx, VexUnitEdit& control, int entry, double& value) {
  if (!Shown(entry) || !control.m_hWnd) return;
  const int id = control.GetDlgCtrlID();
  // An untouched text or a successful read ends here. A text the control cannot turn into a value
  // falls through and is overwritten with value, without a message.
  if (dx->m_bSaveAndValidate && (Unchanged(id) || SUCCEEDED(control.GetValue(&value)))) return;
  ShowUnit(control, value);
}

void CDimParPage::ShowUnit(VexUnitEdit& control, double value) {
  control.SetValue(value);
  Showed(control.GetDlgCtrlID());
}

void CDimParPage::RefillUnitsPrecision(int id, unsigned char units, unsigned char& mode) {
  const bool both = DimUnitsAllowAlternate(units);
  if (!both) mode = 1;
  // This only fills the list; the entry is selected by a later exchange or by the caller.
  FillPrecisionList(GetDlgItem(id), AfxGetResourceHandle(), FALSE, both ? kDimPrecisionBoth : kDimPrecisionDecimals);
}

void CDimParPage::ExchangeUnitsPrecision(CDataExchange* dx, int id, int entry, unsigned char mode,
                                         unsigned char& decimals, unsigned char& alternate) {
  if (!Shown(entry)) return;
  CWnd* combo = GetDlgItem(id);
  if (!combo) return;
  if (dx->m_bSaveAndValidate)
    ReadDimPrecision(combo->SendMessage(CB_GETCURSEL), &decimals, &alternate);
  else
    SelectDimPrecision(combo, mode, decimals, alternate);
}

void CDimParPage::ExchangeColor(CDataExchange* dx, VexColorComboBox& control, int entry, COLORREF& value) {
  if (!Shown(entry) || !control.m_hWnd) return;
  if (!dx->m_bSaveAndValidate) {
    control.SetCurrentColor(value);
    return;
  }
  const COLORREF chosen = control.GetCurrentColor();
  // kNoColor means there is no colour to take, and the record keeps its own.
  if (chosen != VexColorComboBox::kNoColor) value = chosen;
}
