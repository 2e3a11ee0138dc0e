/*
 * Lets the user view and change the dash, colour, width and style of all selected linear elements
 * at once. OnInitDialog fills the lists, reads one Record per element and shows each value the
 * records agree on. The change handlers write a new value straight to every element through
 * ApplyToAll, which also has the sheet redraw its preview. The Records keep the values read at the
 * start, and OnCancel writes those back once something has changed.
 */
#include "propspt/lsympage.h"

#include <string>

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "basekit/usertext.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/ustyle.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/style_interfaces.h"
#include "propspt/kallaycb.h"
#include "propspt/kalprpsht.h"
#include "propspt/kalsettledd.h"
#include "style/style.h"
#include "verbframe/messages.h"
#include "win/textapi.h"
#include "win/windows.h"

namespace {
// Room beside the widest entry for the list's border and scroll bar.
constexpr int kDropDownMargin = 25;
constexpr UINT kSymbTemplate = 6055;
constexpr int kDashCombo = 1582;
constexpr int kColourCombo = 1338;
constexpr int kWidthCombo = 1347;
constexpr int kStyleCombo = 1329;
std::wstring WideOf(const char* text) {
  // With length -1 the count includes the terminating null, so "ab" gives 3; pop_back removes that
  // extra character again.
  const int count = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), count);
  wide.pop_back();
  return wide;
}

std::string NarrowOf(const std::wstring& wide) {
  const int count = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string narrow(static_cast<size_t>(count), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow.data(), count, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

// A null BSTR and an empty one both become the empty string, so the comparisons in ShowMerged
// treat them as equal.
std::wstring LsymText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// These values are markers, not RGB colours, so their top byte must not be split off or replaced.
bool LsymSpecialColour(COLORREF color) {
  return color == kVexColorByLayer || color == kVexColorByStyle || color == kVexColorNone;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKalLinearSymbPage, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CKalLinearSymbPage, CKalPropertyPage)
  ON_CBN_SELCHANGE(kDashCombo, OnDashSelChange)
  ON_CBN_SELCHANGE(kColourCombo, OnColourSelChange)
  ON_CBN_SELCHANGE(kStyleCombo, OnStyleSelChange)
  ON_MESSAGE(VexValueEntered, OnWidthChanged)
  ON_MESSAGE(VexUnitComboChanged, OnWidthChanged)
END_MESSAGE_MAP()

CKalLinearSymbPage::CKalLinearSymbPage() : CKalPropertyPage(kSymbTemplate), m_wndWidth(UOM_TYPE_LENGTH) {
  m_nIDHelp = kSymbTemplate;
  m_psp.dwFlags |= PSP_HASHELP;
}

CKalLinearSymbPage::~CKalLinearSymbPage() = default;

// The record owns both names read from the element and frees them here; SysFreeString accepts
// null, so a partly filled record is fine.
CKalLinearSymbPage::Record::~Record() {
  SysFreeString(dashName);
  SysFreeString(styleName);
}

HRESULT CKalLinearSymbPage::Record::Read() {
  COLORREF whole = 0;
  HRESULT hr = symbology->GetDashName(&dashName);
  if (SUCCEEDED(hr)) hr = symbology->GetColor(&whole);
  if (SUCCEEDED(hr)) hr = symbology->GetWidth(&width);
  if (SUCCEEDED(hr)) hr = symbology->GetWidthKind(&widthKind);
  if (SUCCEEDED(hr)) hr = symbology->GetStyleName(&styleName);
  if (FAILED(hr)) return hr;
  // An ordinary colour is split into its RGB part and its top byte: 0x32FF0000 gives color
  // 0x00FF0000 and highByte 0x32, which is 50. Marker colours stay whole, with highByte 0.
  color = LsymSpecialColour(whole) ? whole : (whole & 0x00FFFFFF);
  highByte = LsymSpecialColour(whole) ? 0 : (whole >> 24);
  return S_OK;
}

// Joins a chosen RGB value with this element's own top byte: 0x0000FF00 with highByte 50 gives
// 0x3200FF00. A highByte above 100 is written as 0, and marker colours pass through unchanged.
COLORREF CKalLinearSymbPage::Record::Composed(COLORREF chosen) const {
  if (LsymSpecialColour(chosen)) return chosen;
  return (chosen & 0x00FFFFFF) | ((highByte <= 100 ? highByte : 0) << 24);
}

// The lists have to be filled before ShowMerged, which selects entries in them, and the dash list
// is trimmed only after Initialize has built it. If reading or trimming fails, the page still
// opens, but without merged values.
BOOL CKalLinearSymbPage::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  m_wndDash.SubclassDlgItem(kDashCombo, this);
  m_wndColour.SubclassDlgItem(kColourCombo, this);
  m_wndWidth.SubclassDlgItem(kWidthCombo, this);
  m_wndStyle.SubclassDlgItem(kStyleCombo, this);
  m_wndColour.Fill();
  FillStyleList();
  m_wndDash.Initialize(m_pDocument);
  if (FAILED(ReadRecords()) || FAILED(TrimDashListForEnvironment())) return TRUE;
  ShowMerged();
  OpenAndCloseDropDowns();
  return TRUE;
}

HRESULT CKalLinearSymbPage::FillStyleList() {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexStyleNameList> names;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (SUCCEEDED(hr)) hr = librarian->GetStyleNames(LinearStyleTypeId, names.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  m_wndStyle.ResetContent();
  int widest = 0;
  LONG position = 0;
  names->GetHeadPosition(&position);
  // The walk ends when GetNext sets the position to 0; a failing GetNext ends it early and keeps
  // the names added so far.
  while (position) {
    BSTR name = nullptr;
    if (FAILED(names->GetNext(&position, &name))) break;
    const std::wstring text = LsymText(name);
    SysFreeString(name);
    m_wndStyle.AddString(text.c_str());
    // GetTextWidth takes ANSI text, hence the conversion back from the wide name.
    widest = std::max(widest, GetTextWidth(&m_wndStyle, NarrowOf(text).c_str()));
  }
  FitDropDownWidth(&m_wndStyle, widest);
  return S_OK;
}

HRESULT CKalLinearSymbPage::ReadRecords() {
  HRESULT hr = KalReadSelectionRecords(m_pSelectSet, IID_IVexLinearSymbology, &m_records);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// Removes three entries from the dash list in two named environments and leaves it alone in all
// others; the names must match exactly.
HRESULT KalTrimDashListForEnvironment(VexStyleComboBox& dash) {
  com::Ref<IVexApplicationService> app;
  wchar_t name[260] = {};
  LONG length = 260;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, app.put_void());
  if (SUCCEEDED(hr)) hr = app->GetEnvironmentName(name, &length);
  if (FAILED(hr)) return hr;
  const std::wstring environment = name;
  if (environment != L"CuttingPlaneLine" && environment != L"BackgroundSheet") return S_OK;
  // Deleting from the highest index down keeps the remaining indexes valid; starting with 6 would
  // shift the old 7 into its place.
  for (UINT entry : {8u, 7u, 6u}) dash.DeleteString(entry);
  return S_OK;
}

HRESULT CKalLinearSymbPage::TrimDashListForEnvironment() {
  HRESULT hr = KalTrimDashListForEnvironment(m_wndDash);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

// Compares every record with the first one and fills a control only if all of them agree;
// otherwise the control is left as it was.
void CKalLinearSymbPage::ShowMerged() {
  if (m_records.empty()) return;
  const Record& first = *m_records.front();
  bool sameStyle = true, sameDash = true, sameColour = true, sameWidth = true;
  for (const auto& record : m_records) {
    sameStyle = sameStyle && LsymText(record->styleName) == LsymText(first.styleName);
    sameDash = sameDash && LsymText(record->dashName) == LsymText(first.dashName);
    sameColour = sameColour && record->color == first.color;
    // The kind counts as well as the number, so equal widths of different kinds are treated as
    // different.
    sameWidth = sameWidth && record->width == first.width && record->widthKind == first.widthKind;
  }
  if (sameStyle) {
    if (first.styleName) {
      m_wndStyle.SetCurSel(KalLayerCombo::FindExactEntry(m_wndStyle.m_hWnd, LsymText(first.styleName)));
    } else {
      // The elements agree on having no style name, so neither a style nor a dash can be chosen
      // for them.
      m_wndStyle.EnableWindow(FALSE);
      m_wndDash.EnableWindow(FALSE);
    }
  }
  if (sameDash) m_wndDash.SetDashName(LsymText(first.dashName).c_str());
  if (sameColour) m_wndColour.SetCurrentColor(first.color);
  if (sameWidth) m_wndWidth.SetValue(first.width);
}

void CKalLinearSymbPage::OpenAndCloseDropDowns() {
  KalSettleDropDowns({&m_wndColour, &m_wndDash, &m_wndWidth});
}

// Runs the given setter on each record and then marks that record's element as modified; the first
// failure to mark ends the loop.
template <class Set>
void CKalLinearSymbPage::ApplyToAll(Set set) {
  for (const auto& record : m_records) {
    set(*record);
    if (HRESULT hr = MarkGraphicModified(record->element.get(), IID_IVexSymbology); FAILED(hr)) {
      HRerr(hr, nullptr, kSource, __LINE__);
      return;
    }
  }
  m_bChanged = true;
  // Only a CKalPropertiesSheet has a preview to refresh, so the cast depends on this class test.
  if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CKalPropertiesSheet)))
    static_cast<CKalPropertiesSheet*>(parent)->RefreshPreview();
}

void CKalLinearSymbPage::OnDashSelChange() {
  // This engine's elements take no null name: "none" is the empty one.
  const int selected = m_wndDash.GetCurSel();
  // Entry 0 and a missing selection (-1) both give the empty name.
  const std::wstring dash = selected > 0 ? m_wndDash.GetDashName() : std::wstring();
  ApplyToAll([&](Record& r) { r.symbology->SetDashName(dash.c_str()); });
}

void CKalLinearSymbPage::OnColourSelChange() {
  const COLORREF chosen = m_wndColour.GetCurrentColor();
  if (chosen == VexColorComboBox::kNoColor) return;
  // The colour is composed per record, so each element keeps its own top byte while all receive
  // the same RGB part.
  ApplyToAll([&](Record& r) { r.symbology->SetColor(r.Composed(chosen)); });
}

// Serves both the typed value and the unit change. Messages from other controls and values that
// GetValue can't read are ignored.
LRESULT CKalLinearSymbPage::OnWidthChanged(WPARAM id, LPARAM) {
  double width = 0.0;
  if (static_cast<int>(id) != kWidthCombo || FAILED(m_wndWidth.GetValue(&width))) return 0;
  ApplyToAll([&](Record& r) { r.symbology->SetWidth(width); });
  return 0;
}

// The style's colour, width and dash are read completely before any control is touched, so a
// failure leaves the page as it was. They are only shown in the controls; the elements themselves
// are given just the style name.
void CKalLinearSymbPage::OnStyleSelChange() {
  const int selected = m_wndStyle.GetCurSel();
  if (selected == CB_ERR) return;
  CString text;
  m_wndStyle.GetLBText(selected, text);
  const std::wstring name = text.Str();  // passed whole, however long
  com::Ref<IUnknown> style;
  HRESULT hr = HGetLinearStyle(m_pDocument, name.c_str(), style.put());
  // A successful lookup that returns no style is turned into a failure, because the next step
  // calls through the pointer.
  if (SUCCEEDED(hr) && !style) hr = E_FAIL;
  com::Ref<IVexLinearStyle> linear;
  if (SUCCEEDED(hr)) hr = style->QueryInterface(IID_IVexLinearStyle, linear.put_void());
  COLORREF colour = 0;
  double width = 0.0;
  BSTR dash = nullptr;
  if (SUCCEEDED(hr)) hr = linear->GetColor(&colour);
  if (SUCCEEDED(hr)) hr = linear->GetWidth(&width);
  if (SUCCEEDED(hr)) hr = linear->GetDashName(&dash);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kSource, __LINE__);
    return;
  }
  m_wndColour.SetCurrentColor(colour);
  m_wndWidth.SetValue(width);
  m_wndDash.SetDashName(LsymText(dash).c_str());
  SysFreeString(dash);
  ApplyToAll([&](Record& r) { r.symbology->SetStyleName(name.c_str()); });
}

void CKalLinearSymbPage::OnCancel() {
  if (!m_bChanged) return;
  // Every record's own values go back, a missing name as the empty one: a dash or style given
  // to an element that had none is taken back too.
  for (const auto& r : m_records) {
    // The style goes back first, so the record's own dash, colour and width are the last values
    // written.
    r->symbology->SetStyleName(LsymText(r->styleName).c_str());
    r->symbology->SetDashName(LsymText(r->dashName).c_str());
    r->symbology->SetColor(r->Composed(r->color));
    r->symbology->SetWidth(r->width);
  }
}

// Measures in the stock ANSI_VAR_FONT, not in the window's own font. A null window measures on the
// screen's device context, and null text gives width 0.
int CKalLinearSymbPage::GetTextWidth(CWnd* window, const char* text) {
  const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
  const std::wstring wide = text ? WideOf(text) : std::wstring();
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  // The old font has to be selected again before the device context is released.
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(hwnd, dc);
  return size.cx;
}

// Only ever widens the list: a text width of 180 asks for 205, so a list 150 wide grows to 205 and
// one of 240 stays.
void CKalLinearSymbPage::FitDropDownWidth(CWnd* combo, int textWidth) {
  const int wanted = textWidth + kDropDownMargin;
  if (combo->SendMessage(CB_GETDROPPEDWIDTH) < wanted) combo->SendMessage(CB_SETDROPPEDWIDTH, wanted);
}
