/*
 * Keeps four texts in two places, the edit fields of four combo boxes and the committed members,
 * and exchanges them with the preferences and the owning command. Creation fills each list and its
 * committed text from the preferences. Later, UpdateHistory compares a field with its committed
 * text, puts a new one into the list and commits it. Apply does this for all four, saves the lists
 * and then sends the owner its message, because the owner reads the committed texts. The handlers
 * here leave the fate of the window to the owner.
 */
#include "dimfix.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "drawcore/eng.h"
#include "gaugingids.h"
#include "com/runtime.h"
#include "prefkeeper/prefsdimension.h"
#include "propspt/lsympage.h"
#include "resfile/utf8.h"
#include "win/api.h"

// Selection change and loss of focus lead to the same handler; if both arrive for one edit, the
// second finds the text already committed and does nothing. The two command ranges cover the ids
// in kSpecialCodes.
BEGIN_MESSAGE_MAP(CDimPrefixDlg, CDialog)
  ON_CONTROL(CBN_SETFOCUS, IDC_PREFIX_TEXT, OnPrefixFocus)
  ON_CONTROL(CBN_SETFOCUS, IDC_SUFFIX_TEXT, OnSuffixFocus)
  ON_CONTROL(CBN_SETFOCUS, IDC_SUPERFIX_TEXT, OnSuperfixFocus)
  ON_CONTROL(CBN_SETFOCUS, IDC_SUBFIX_TEXT, OnSubfixFocus)
  ON_CBN_SELCHANGE(IDC_PREFIX_TEXT, OnPrefixChanged)
  ON_CONTROL(CBN_KILLFOCUS, IDC_PREFIX_TEXT, OnPrefixChanged)
  ON_CBN_SELCHANGE(IDC_SUFFIX_TEXT, OnSuffixChanged)
  ON_CONTROL(CBN_KILLFOCUS, IDC_SUFFIX_TEXT, OnSuffixChanged)
  ON_CBN_SELCHANGE(IDC_SUPERFIX_TEXT, OnSuperfixChanged)
  ON_CONTROL(CBN_KILLFOCUS, IDC_SUPERFIX_TEXT, OnSuperfixChanged)
  ON_CBN_SELCHANGE(IDC_SUBFIX_TEXT, OnSubfixChanged)
  ON_CONTROL(CBN_KILLFOCUS, IDC_SUBFIX_TEXT, OnSubfixChanged)
  ON_COMMAND_RANGE(1702, 1707, OnCodeButton)
  ON_COMMAND_RANGE(20293, 20297, OnCodeButton)
  ON_BN_CLICKED(IDC_PREFIX_APPLY, OnApply)
  ON_MESSAGE(WM_CLOSE, OnClose)
END_MESSAGE_MAP()

namespace {

struct SpecialCode {
  UINT button;
  const wchar_t* bitmap;
  const wchar_t* code;
};

// The row number is also the index into m_codeBitmaps, which has eleven places, so a new row needs
// a larger array there. Its button id must also fall into one of the command ranges of the message
// map.
constexpr SpecialCode kSpecialCodes[] = {
    {1702, L"IDB_FXCR1_SC", L"%D"}, {1705, L"IDB_FXCR2_SC", L"%Q"}, {1704, L"IDB_FXCR3_SC", L"%B"},
    {1703, L"IDB_FXCR4_SC", L"%S"}, {1706, L"IDB_FXCR5_SC", L"%H"}, {1707, L"IDB_FXCR6_SC", L"%I"},
    {20294, L"IDB_FXCR7_SC", L"%A"}, {20293, L"IDB_FXCR8_SC", L"%P"}, {20295, L"IDB_FXCR9_SC", L"%G"},
    {20296, L"IDB_FXC10_SC", L"%W"}, {20297, L"IDB_FXC11_SC", L"%T"}};

// The order in which the history of the four texts is loaded and saved.
constexpr UINT kHistoryOrder[] = {IDC_PREFIX_TEXT, IDC_SUFFIX_TEXT, IDC_SUPERFIX_TEXT, IDC_SUBFIX_TEXT};
// The order in which Apply commits the four texts.
constexpr UINT kApplyOrder[] = {IDC_SUPERFIX_TEXT, IDC_PREFIX_TEXT, IDC_SUBFIX_TEXT, IDC_SUFFIX_TEXT};

}  // namespace

CDimPrefixDlg::CDimPrefixDlg(IVexCommand* owner, HINSTANCE resources, CWnd* parent)
    : m_owner(owner), m_resources(resources), m_focusCombo(IDC_PREFIX_TEXT) {
  // Has to be in place before Create and covers it to the end of the constructor. m_resources is
  // already set by then, as OnInitDialog loads the bitmaps from it.
  CmdResourceScope current(resources);
  Create(resources, IDD_DIM_PREFIX, parent);
}

CDimPrefixDlg::~CDimPrefixDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

const wchar_t* CDimPrefixDlg::CodeOf(UINT buttonId) {
  for (const SpecialCode& code : kSpecialCodes)
    if (code.button == buttonId) return code.code;
  return L"%D";
}

// Gives the committed copies, not the edit fields: a text still being typed shows up here only
// after UpdateHistory has run for its combo.
HRESULT CDimPrefixDlg::GetTexts(GUserText& prefix, GUserText& suffix, GUserText& superfix, GUserText& subfix) const {
  prefix = m_prefix;
  suffix = m_suffix;
  superfix = m_superfix;
  subfix = m_subfix;
  return S_OK;
}

// The committed members are set first and the fields filled from them, so the two agree and a
// later loss of focus finds nothing new to add to the lists.
HRESULT CDimPrefixDlg::SetTexts(const GUserText& prefix, const GUserText& suffix, const GUserText& superfix,
                                const GUserText& subfix) {
  m_prefix = prefix;
  m_suffix = suffix;
  m_superfix = superfix;
  m_subfix = subfix;
  for (UINT id : kApplyOrder) SetDlgItemText(id, CommittedText(id));
  return S_OK;
}

GUserText& CDimPrefixDlg::CommittedText(UINT comboId) {
  switch (comboId) {
    case IDC_SUFFIX_TEXT: return m_suffix;
    case IDC_SUPERFIX_TEXT: return m_superfix;
    case IDC_SUBFIX_TEXT: return m_subfix;
    default: return m_prefix;
  }
}

BOOL CDimPrefixDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (size_t i = 0; i < std::size(kSpecialCodes); ++i) m_codeBitmaps[i] = EngLoadBitmap(m_resources, kSpecialCodes[i].bitmap);
  // A failure is reported, but the dialog still opens.
  HRESULT hr = LoadSaveHistory(FALSE);
  if (FAILED(hr)) REPORT(hr);
  return TRUE;
}

namespace {

using DimHistoryGetter = HRESULT (KalPrefsDimension::*)(char**, int) const;
using DimHistorySetter = HRESULT (KalPrefsDimension::*)(const char*, int);
using DimCurrentGetter = HRESULT (KalPrefsDimension::*)(char**) const;

// The preferences of each text combo: its remembered entries and its current value.
struct DimHistoryPrefs {
  UINT combo;
  DimHistoryGetter remembered;
  DimHistorySetter remember;
  DimCurrentGetter current;
};
// GetPrefix and its siblings are overloaded; the type of each field picks the form with an entry
// number for the list and the one without for the current value.
constexpr DimHistoryPrefs kDimHistoryPrefs[] = {
    {IDC_PREFIX_TEXT, &KalPrefsDimension::GetPrefix, &KalPrefsDimension::SetPrefix, &KalPrefsDimension::GetPrefix},
    {IDC_SUFFIX_TEXT, &KalPrefsDimension::GetSuffix, &KalPrefsDimension::SetSuffix, &KalPrefsDimension::GetSuffix},
    {IDC_SUPERFIX_TEXT, &KalPrefsDimension::GetSuperfix, &KalPrefsDimension::SetSuperfix,
     &KalPrefsDimension::GetSuperfix},
    {IDC_SUBFIX_TEXT, &KalPrefsDimension::GetSubfix, &KalPrefsDimension::SetSubfix, &KalPrefsDimension::GetSubfix}};
// With the empty entry this makes five entries in a full list, the count UpdateHistory tests for;
// the two must change together.
constexpr int kDimRememberedEntries = 4;

// Takes over the block: it is freed here after the conversion, so the caller must not use the
// pointer again.
GUserText TakePreferenceText(char* stored) {
  GUserText text(resfile::Utf8ToWideLossy(stored).c_str());
  CoTaskMemFree(stored);
  return text;
}

}  // namespace

// Load: each list gets the remembered entries 4 to 1, then the empty entry (first in the
// sorted list, so that a text can be chosen away), and the current value as its text.
// Save: entries 1 to 4 of each list become the remembered entries.
HRESULT CDimPrefixDlg::LoadSaveHistory(BOOL save) {
  KalPrefsDimension prefs;
  for (const DimHistoryPrefs& p : kDimHistoryPrefs) {
    CWnd* combo = GetDlgItem(p.combo);
    if (!combo) continue;
    if (save) {
      // Starts at 1 because entry 0 is the empty one. In a shorter list the missing entries answer
      // CB_ERR, and their preferences keep what they held.
      for (int i = 1; i <= kDimRememberedEntries; ++i) {
        const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        if (length == CB_ERR) continue;
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        HRESULT hr = (prefs.*p.remember)(resfile::WideToUtf8Lossy(text.c_str()).c_str(), i);
        if (FAILED(hr)) return REPORT(hr);
      }
      continue;
    }
    for (int i = kDimRememberedEntries; i >= 1; --i) {
      char* stored = nullptr;
      if ((prefs.*p.remembered)(&stored, i) != S_OK || !stored) continue;
      const GUserText text = TakePreferenceText(stored);
      combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      WidenDropDown(combo, text);
    }
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L""));
    char* current = nullptr;
    if ((prefs.*p.current)(&current) == S_OK && current) {
      // Committed and shown together, so that the first loss of focus does not take the loaded
      // text for a new one.
      CommittedText(p.combo) = TakePreferenceText(current);
      SetDlgItemText(p.combo, CommittedText(p.combo));
    }
  }
  return S_OK;
}

BOOL CDimPrefixDlg::PreTranslateMessage(MSG* msg) {
  return CDialog::PreTranslateMessage(msg);
}

// Clicking a code button takes the focus from the combo, so the combo has to be remembered for
// InsertCode.
void CDimPrefixDlg::OnPrefixFocus() { m_focusCombo = IDC_PREFIX_TEXT; }
void CDimPrefixDlg::OnSuffixFocus() { m_focusCombo = IDC_SUFFIX_TEXT; }
void CDimPrefixDlg::OnSuperfixFocus() { m_focusCombo = IDC_SUPERFIX_TEXT; }
void CDimPrefixDlg::OnSubfixFocus() { m_focusCombo = IDC_SUBFIX_TEXT; }
void CDimPrefixDlg::OnPrefixChanged() { UpdateHistory(IDC_PREFIX_TEXT); }
void CDimPrefixDlg::OnSuffixChanged() { UpdateHistory(IDC_SUFFIX_TEXT); }
void CDimPrefixDlg::OnSuperfixChanged() { UpdateHistory(IDC_SUPERFIX_TEXT); }
void CDimPrefixDlg::OnSubfixChanged() { UpdateHistory(IDC_SUBFIX_TEXT); }

// A new text goes in at entry 1 of the list (entry 0 is the empty one); a full list drops
// its entry 4 first.
void CDimPrefixDlg::UpdateHistory(UINT comboId) {
  CWnd* combo = GetDlgItem(comboId);
  if (!combo) return;
  CString typed;
  GetDlgItemText(comboId, typed);
  const GUserText text(static_cast<const wchar_t*>(typed));
  GUserText& committed = CommittedText(comboId);
  if (text == committed) return;
  const LRESULT found = combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
  if (found == CB_ERR) {
    // Example: with the empty entry, A, B, C and D listed, a new E removes D at index 4 and goes
    // in at 1, giving the empty entry, E, A, B, C. A text already listed keeps its place and is
    // just committed.
    if (combo->SendMessage(CB_GETCOUNT) == 5) combo->SendMessage(CB_DELETESTRING, 4);
    if (!text.IsEmpty()) {
      combo->SendMessage(CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(text.c_str()));
      WidenDropDown(combo, text);
    }
  }
  committed = text;
}

void CDimPrefixDlg::WidenDropDown(CWnd* combo, const GUserText& text) {
  CKalLinearSymbPage::FitDropDownWidth(combo, CKalLinearSymbPage::GetTextWidth(combo, text.Utf8().c_str()));
}

void CDimPrefixDlg::OnCodeButton(UINT id) {
  HRESULT hr = InsertCode(id);
  if (FAILED(hr)) REPORT(hr);
}

// The selection of the combo that had the focus last is replaced by the code; the caret
// goes just after it.
HRESULT CDimPrefixDlg::InsertCode(UINT buttonId) {
  CWnd* combo = GetDlgItem(m_focusCombo);
  if (!combo) return S_OK;
  const LRESULT selection = combo->SendMessage(CB_GETEDITSEL);
  if (selection == CB_ERR) return S_OK;
  const int start = LOWORD(selection);
  const int end = HIWORD(selection);
  CString shown;
  GetDlgItemText(m_focusCombo, shown);
  const std::wstring text(static_cast<const wchar_t*>(shown));
  const std::wstring code = CodeOf(buttonId);
  // Both ends are held within the text so that substr cannot throw; from comes first because it is
  // the lower bound for to. In "M10x2" with the x selected (3 to 4), %D gives "M10%D2" and the
  // caret goes to 5.
  const size_t from = std::min<size_t>(static_cast<size_t>(start), text.size());
  const size_t to = std::clamp<size_t>(static_cast<size_t>(end), from, text.size());
  // Replaces the whole field, so the caret has to be set afterwards. The code is not yet
  // committed; the next UpdateHistory for this combo does that.
  SetDlgItemText(m_focusCombo, (text.substr(0, from) + code + text.substr(to)).c_str());
  const int caret = start + static_cast<int>(code.size());
  combo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
  return S_OK;
}

HRESULT CDimPrefixDlg::SendToOwner(UINT message) {
  if (!m_owner) return E_POINTER;
  LRESULT result = 0;
  return m_owner->WindowProc(nullptr, nullptr, message, 0, 0, &result);
}

void CDimPrefixDlg::OnApply() {
  for (UINT id : kApplyOrder) UpdateHistory(id);
  HRESULT hr = LoadSaveHistory(TRUE);
  // The failure has been reported inside LoadSaveHistory, and the owner is not told of the Apply.
  if (FAILED(hr)) return;
  OwnerHeard(kDimPrefixApply);
  FocusApply();
}

void CDimPrefixDlg::OnOK() {
  // The base handler is not called, so this does not itself end the dialog; the focus moves only
  // if the owner's answer was a success.
  if (OwnerHeard(kDimPrefixOK)) FocusApply();
}

void CDimPrefixDlg::OnCancel() {
  if (OwnerHeard(kDimPrefixClose) && !EngIsHostWindowMode()) FocusApply();
}

bool CDimPrefixDlg::OwnerHeard(UINT message) {
  HRESULT hr = SendToOwner(message);
  if (FAILED(hr)) REPORT(hr);
  return SUCCEEDED(hr);
}

void CDimPrefixDlg::FocusApply() {
  if (CWnd* apply = GetDlgItem(IDC_PREFIX_APPLY)) apply->SetFocus();
}

LRESULT CDimPrefixDlg::OnClose(WPARAM, LPARAM) {
  // A close message takes the same path as Cancel. Returning 0 without the default handling leaves
  // the window standing for the owner to deal with.
  OnCancel();
  return 0;
}
