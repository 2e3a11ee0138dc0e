/*
 * Edits the default units and view held in two INI files, one for .DGN and one for .DWG, through a
 * single pair of lists. The file paths come from the settings store; LoadPage shows the .DGN
 * values and parks the .DWG rows in m_nSavedUnits and m_nSavedView. Choosing the other format
 * swaps the shown rows with the parked ones and redirects m_currentFile, the file that Write
 * changes. The lists work in row numbers, so the constant tables translate between rows, resource
 * texts and stored values. The two buttons create a translator's options component from the class
 * ids read at the start.
 */
#include "opttrans.h"

#include <cwctype>
#include <string>

#include "afx/dataexchange.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/guid.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "resfile/utf8.h"
#include "transkeys.h"

namespace {

constexpr int IDC_FORMAT = 13020;
constexpr int IDC_UNITS = 13023;
constexpr int IDC_VIEW = 13024;
constexpr int IDC_READING_OPTIONS = 13018;
constexpr int IDC_WRITING_OPTIONS = 13019;
constexpr UINT kFormatTexts[] = {61502, 61503};
constexpr const wchar_t* kExtensions[] = {L".DGN", L".DWG"};
// A code's position is its row in the units list, and its text id is kFirstUnitText plus that row:
// code 59 sits at row 2, with text 61506. Codes and texts must keep the same order.
constexpr int kUnitCodes[] = {61, 62, 59, 63, 64, 65, 66, 67};
constexpr int kOtherUnitsIndex = 4;
constexpr UINT kFirstUnitText = 61504;
// Rows 0 to 7 of the .DGN view list, in the order of kDgnViewNames; the kActiveViews entries
// follow as rows 8 to 15.
constexpr UINT kDgnViewTexts[] = {61515, 61520, 61516, 61519, 61518, 61517, 61525, 61526};
constexpr const wchar_t* kActiveViews[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"};
// One entry longer than kDwgViewNames: row 0 stands for the active view, so row n matches name n -
// 1.
constexpr UINT kDwgViewTexts[] = {61514, 61515, 61520, 61516, 61519, 61518, 61517, 61523, 61522, 61524, 61521};
constexpr const wchar_t* kDgnViewNames[] = {L"Top", L"Bottom", L"Front", L"Back", L"Left", L"Right", L"Isometric",
                                            L"Right Isometric"};
constexpr const wchar_t* kDwgViewNames[] = {L"Top",    L"Bottom",       L"Front",        L"Back",
                                            L"Left",   L"Right",        L"NE Isometric", L"SE Isometric",
                                            L"NW Isometric", L"SW Isometric"};
constexpr int kFirstActiveView = 8;
constexpr int kViewChars = 100;
constexpr int kPathChars = 260;

bool SameText(const std::wstring& a, const wchar_t* b) {
  const std::wstring other = b;
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(other[i])) return false;
  return true;
}

std::wstring ReadText(const std::wstring& file, size_t row) {
  const TranslatorKey& key = TranslatorKeys()[row];
  wchar_t value[kViewChars + 1] = {};
  // key.text is returned when the file lacks the key. The buffer holds 100 characters and the
  // null; a longer value is cut.
  GetPrivateProfileString(key.section, key.key, key.text, value, kViewChars + 1, file.c_str());
  return value;
}

template <size_t N>
int PositionOf(const std::wstring& name, const wchar_t* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (SameText(name, names[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionsTranslator, CKalPropertyPage)
  ON_CBN_SELCHANGE(IDC_FORMAT, OnFormatChosen)
  ON_BN_CLICKED(IDC_READING_OPTIONS, OnReadingOptions)
  ON_BN_CLICKED(IDC_WRITING_OPTIONS, OnWritingOptions)
END_MESSAGE_MAP()

COptionsTranslator::COptionsTranslator() : CKalPropertyPage(IDD_OPTIONS_TRANSLATOR) {}

void COptionsTranslator::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_CBString(dx, IDC_VIEW, m_strView);
  DDV_MaxChars(dx, m_strView, kViewChars);
  DDX_CBString(dx, IDC_UNITS, m_strUnits);
  DDV_MaxChars(dx, m_strUnits, 60);
}

// A text setting of the application's file formats: "FileTypes\<key name>" and path.
HRESULT COptionsTranslator::ReadSetting(const wchar_t* path, std::wstring& value) const {
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexSettingsStore> store;
  if (FAILED(hr = EngGetPreferenceStore(store.put()))) return REPORT(hr);
  wchar_t keyName[kPathChars] = {};
  if (FAILED(hr = info->GetKeyName(keyName, kPathChars))) return REPORT(hr);
  // The path brings its own leading backslash, so a key name of Abc gives
  // FileTypes\Abc\FileFormats\.DGN\Configfile.
  const std::wstring keyPath = std::wstring(L"FileTypes\\") + keyName + path;
  wchar_t text[kPathChars] = {};
  if (FAILED(hr = store->GetStringPreference(nullptr, keyPath.c_str(), text, kPathChars))) return hr;
  value = text;
  return S_OK;
}

BOOL COptionsTranslator::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Without both files the page stops here with m_currentFile still empty, and OnOK then writes
  // nothing.
  if (FAILED(ReadSetting(L"\\FileFormats\\.DGN\\Configfile", m_files[kDgn])) ||
      FAILED(ReadSetting(L"\\FileFormats\\.DWG\\Configfile", m_files[kDwg])))
    return FALSE;
  m_format = kDgn;
  m_currentFile = m_files[kDgn];
  for (UINT text : kFormatTexts) {
    CString entry;
    entry.LoadString(text);
    SendDlgItemMessage(IDC_FORMAT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
  }
  SendDlgItemMessage(IDC_FORMAT, CB_SETCURSEL, 0, 0);
  LoadPage();
  return ReadClassIds() ? TRUE : FALSE;
}

bool COptionsTranslator::ReadClassIds() {
  // The order must agree with the index that ShowComponentOptions works out: reading before
  // writing, and .DGN before .DWG within each.
  const wchar_t* paths[] = {L"\\FileFormats\\.DGN\\FormatToDoc\\Options", L"\\FileFormats\\.DWG\\FormatToDoc\\Options",
                            L"\\FileFormats\\.DGN\\DocToFormat\\Options", L"\\FileFormats\\.DWG\\DocToFormat\\Options"};
  for (size_t i = 0; i < m_components.size(); ++i) {
    std::wstring text;
    if (FAILED(ReadSetting(paths[i], text)) || FAILED(CLSIDFromString(text.c_str(), &m_components[i]))) return false;
  }
  return true;
}

// A missing key counts as the key table's default number. Code 63 gives row 3; a code not in
// kUnitCodes gives row 4, the row of code 64.
int COptionsTranslator::UnitsIndexOf(const std::wstring& file) const {
  const TranslatorKey& key = TranslatorKeys()[kReadDefaultUnitsRow];
  const int code = static_cast<int>(GetPrivateProfileInt(key.section, key.key, key.number, file.c_str()));
  for (int i = 0; i < static_cast<int>(std::size(kUnitCodes)); ++i)
    if (kUnitCodes[i] == code) return i;
  return kOtherUnitsIndex;
}

// Turns the stored view into a list row. Standard with Front gives row 2, and with an unknown name
// row 0; Active with view 3 finds position 2 and gives row 8 + 2 = 10. Any other type returns the
// row passed in.
int COptionsTranslator::DgnViewOf(const std::wstring& file, int shown) const {
  const std::wstring type = ReadText(file, kReadViewTypeRow);
  if (SameText(type, L"Standard")) return std::max(PositionOf(ReadText(file, kReadViewNameRow), kDgnViewNames), 0);
  if (!SameText(type, L"Active")) return shown;
  const int active = PositionOf(ReadText(file, kReadActiveViewRow), kActiveViews);
  return kFirstActiveView + std::max(active, 0);
}

// Here the standard views begin at row 1, so Front gives 2 + 1 = 3 and an unknown name gives 1.
// Active is row 0, with no view number read.
int COptionsTranslator::DwgViewOf(const std::wstring& file, int shown) const {
  const std::wstring type = ReadText(file, kReadViewTypeRow);
  if (SameText(type, L"Standard")) return std::max(PositionOf(ReadText(file, kReadViewNameRow), kDwgViewNames), 0) + 1;
  return SameText(type, L"Active") ? 0 : shown;
}

void COptionsTranslator::FillViews(Format format) {
  // The formats have different rows, 16 for .DGN and 11 for .DWG, so the list is rebuilt, which
  // also clears the selection.
  SendDlgItemMessage(IDC_VIEW, CB_RESETCONTENT);
  auto add = [this](const wchar_t* text) {
    SendDlgItemMessage(IDC_VIEW, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  };
  auto addString = [&](UINT id) {
    CString text;
    text.LoadString(id);
    add(text);
  };
  if (format == kDwg) {
    for (UINT id : kDwgViewTexts) addString(id);
    return;
  }
  for (UINT id : kDgnViewTexts) addString(id);
  for (const wchar_t* view : kActiveViews) add(view);
}

void COptionsTranslator::LoadPage() {
  for (UINT i = 0; i < std::size(kUnitCodes); ++i) {
    CString text;
    text.LoadString(kFirstUnitText + i);
    SendDlgItemMessage(IDC_UNITS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  SendDlgItemMessage(IDC_UNITS, CB_SETCURSEL, static_cast<WPARAM>(UnitsIndexOf(m_files[kDgn])), 0);
  m_nSavedUnits = UnitsIndexOf(m_files[kDwg]);
  FillViews(kDgn);
  // The list was just refilled, so this is -1, and a view type that DgnViewOf does not know leaves
  // nothing selected.
  const int shown = static_cast<int>(SendDlgItemMessage(IDC_VIEW, CB_GETCURSEL));
  SendDlgItemMessage(IDC_VIEW, CB_SETCURSEL, static_cast<WPARAM>(DgnViewOf(m_files[kDgn], shown)), 0);
  m_nSavedView = DwgViewOf(m_files[kDwg], m_nSavedView);
}

void COptionsTranslator::OnFormatChosen() {
  const Format chosen = SendDlgItemMessage(IDC_FORMAT, CB_GETCURSEL) == kDwg ? kDwg : kDgn;
  m_format = chosen;
  // When the format's file is already the current one the swap must not happen, or the parked rows
  // would replace the shown ones.
  if (m_files[chosen] == m_currentFile) return;
  m_currentFile = m_files[chosen];
  const int units = static_cast<int>(SendDlgItemMessage(IDC_UNITS, CB_GETCURSEL));
  SendDlgItemMessage(IDC_UNITS, CB_SETCURSEL, static_cast<WPARAM>(m_nSavedUnits), 0);
  m_nSavedUnits = units;
  // The shown row has to be read before FillViews empties the list.
  const int view = static_cast<int>(SendDlgItemMessage(IDC_VIEW, CB_GETCURSEL));
  FillViews(chosen);
  SendDlgItemMessage(IDC_VIEW, CB_SETCURSEL, static_cast<WPARAM>(m_nSavedView), 0);
  m_nSavedView = view;
}

void COptionsTranslator::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  if (!WritePrivateProfileString(section, key, value, m_currentFile.c_str()))
    REPORT(HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError())));
}

void COptionsTranslator::WriteView(int index) {
  const TranslatorKey& type = TranslatorKeys()[kReadViewTypeRow];
  const TranslatorKey& name = TranslatorKeys()[kReadViewNameRow];
  const TranslatorKey& active = TranslatorKeys()[kReadActiveViewRow];
  if (m_format == kDgn) {
    if (index >= kFirstActiveView) {
      Write(type.section, type.key, L"Active");
      Write(active.section, active.key, m_strView);
      return;
    }
    Write(type.section, type.key, L"Standard");
    Write(name.section, name.key, index >= 0 ? kDgnViewNames[index] : L"");
    return;
  }
  // Row 5 writes name 4, Left. Row 0 and no selection (-1) both fall through to Active.
  if (index >= 1) {
    Write(type.section, type.key, L"Standard");
    Write(name.section, name.key, kDwgViewNames[index - 1]);
    return;
  }
  Write(type.section, type.key, L"Active");
}

void COptionsTranslator::OnOK() {
  if (m_currentFile.empty()) return CKalPropertyPage::OnOK();
  UpdateData(TRUE);
  WriteView(static_cast<int>(SendDlgItemMessage(IDC_VIEW, CB_GETCURSEL)));
  const int units = static_cast<int>(SendDlgItemMessage(IDC_UNITS, CB_GETCURSEL));
  // No selection falls back to 64, the code at kOtherUnitsIndex.
  const int code = units >= 0 && units < static_cast<int>(std::size(kUnitCodes)) ? kUnitCodes[units] : 64;
  m_strUnits = std::to_wstring(code).c_str();
  const TranslatorKey& key = TranslatorKeys()[kReadDefaultUnitsRow];
  Write(key.section, key.key, m_strUnits);
  CKalPropertyPage::OnOK();
}

void COptionsTranslator::ShowComponentOptions(bool writing) {
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void());
  if (FAILED(hr)) return void(REPORT(hr));
  const std::wstring name = resfile::Utf8ToWideLossy(info->GetName());
  // Reading components take indexes 0 and 1, writing ones 2 and 3: writing .DWG is 2 + 1 = 3.
  const CLSID& component = m_components[(writing ? 2 : 0) + m_format];
  com::Ref<IVexTranslatorOptions> options;
  hr = CoCreateInstance(component, nullptr, CLSCTX_INPROC_SERVER, IID_IVexTranslatorOptions, options.put_void());
  if (FAILED(hr)) return void(REPORT(hr));
  if (FAILED(hr = options->ShowOptions(1, kExtensions[m_format], name.c_str(), m_hWnd, 0))) REPORT(hr);
}
