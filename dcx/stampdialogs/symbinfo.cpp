/*
 * Fills a property page from one symbol and writes back the parts the user altered. On opening,
 * the symbol is read into members, the members go into the controls, and the numbers the controls
 * then show become the baseline. Later change notices compare a control with that baseline, or
 * with the text that was read, to decide its change bit. Apply uses the bits to choose which
 * interfaces of the symbol to write through.
 */
#include "symbinfo.h"

#include <cstdlib>
#include <string>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/layer_interfaces.h"
#include "drawcore/symbol_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "stampdlgids.h"
#include "symbol/symbol.h"
#include "symbpropsht.h"

namespace {

// The text after the last backslash; the whole path when it has none.
std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring NumberText(double value) {
  wchar_t text[64] = {};
  // %g keeps six significant digits, so 0.123456789 is shown as 0.123457 and 1234567 as
  // 1.23457e+06; the text can differ from the stored number.
  std::swprintf(text, 64, L"%g", value);
  return text;
}

// The sheet the active view shows; null without an active sheet view.
com::Ref<IVexSheet> ActiveSheet() {
  com::Ref<IVexApplicationService> application;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, application.put_void())) || !application) return {};
  com::Ref<IVexSheetView> view;
  if (application->GetActiveView(IID_IVexSheetView, view.put_void()) == E_NOINTERFACE || !view) return {};
  com::Ref<IVexSheet> sheet;
  if (FAILED(view->GetSheet(IID_IVexSheet, sheet.put_void()))) return {};
  return sheet;
}

}  // namespace

EditSymbolProperties_Info::EditSymbolProperties_Info() : EditSymbolProperties_ChangesPage(IDD_SYMBOL_INFO) {}

BOOL EditSymbolProperties_Info::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  m_originX = std::make_unique<VexUnitEdit>(UOM_TYPE_LENGTH);
  m_originY = std::make_unique<VexUnitEdit>(UOM_TYPE_LENGTH);
  m_originX->SubclassDlgItem(IDC_ORIGIN_X, this);
  m_originY->SubclassDlgItem(IDC_ORIGIN_Y, this);
  // The edits are attached by now because ShowValues writes through them. After a failed read
  // ShowValues is skipped, and the baseline is taken from whatever the controls show.
  if (SUCCEEDED(ReadSymbol())) ShowValues();
  TakeBaseline();
  // Filling the edits raises EN_CHANGE notices, so the change bits are cleared only after the last
  // control is set.
  m_nChanges = 0;
  SetModified(FALSE);
  return TRUE;
}

HRESULT EditSymbolProperties_Info::ReadSymbol() {
  IUnknown* symbol = Sheet()->GetSymbol();
  const bool fromDocument = Sheet()->GetSymbolKind() == 1;
  HRESULT hr = S_OK;
  // Each interface is asked for only when the one before it was found, so hr keeps the first
  // failure. IVexSymbolProperties is required for kind 1 alone; for other kinds the layer name
  // stays empty.
  auto link = COM_QUERY_AS(IVexSymbolLink, symbol, &hr);
  com::Ref<IVexSymbolProperties> properties;
  if (link && fromDocument) properties = COM_QUERY_AS(IVexSymbolProperties, symbol, &hr);
  auto instance = link && (properties || !fromDocument) ? COM_QUERY_AS(IVexSymbolInstance, symbol, &hr)
                                                        : com::Ref<IVexSymbolInstance>();
  auto placed = instance ? COM_QUERY_AS(IVexSymbol, symbol, &hr) : com::Ref<IVexSymbol>();
  if (!placed) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  com::Bstr path;
  if (FAILED(hr = link->GetPath(path.put()))) return REPORT(hr);
  m_strFileName = FileNameOf(path.Text());
  if (FAILED(hr = ListLayers())) return hr;
  if (properties) {
    com::Bstr layer;
    if (FAILED(hr = properties->GetLayer(layer.put()))) return REPORT(hr);
    m_strLayer = layer.Text();
  }
  if (FAILED(hr = placed->GetOrigin(m_dOrigin))) return REPORT(hr);
  if (FAILED(hr = instance->GetPlacementValue(&m_dValue))) return REPORT(hr);
  return hr;
}

HRESULT EditSymbolProperties_Info::ListLayers() {
  CWnd* combo = GetDlgItem(IDC_LAYER);
  com::Ref<IVexSheet> sheet = ActiveSheet();
  com::Ref<IVexLayerManager> manager;
  if (sheet) GetLayerManagerOfSheet(sheet.get(), IID_IVexLayerManager, manager.put_void());
  // No sheet or no layer manager is not an error: the list is disabled and the rest of the symbol
  // is still read.
  if (!manager) {
    if (combo) combo->EnableWindow(FALSE);
    return S_OK;
  }
  com::Ref<IEnumUnknown> layers;
  HRESULT hr = manager->EnumLayers(layers.put());
  if (FAILED(hr)) return REPORT(hr);
  for (;;) {
    com::Ref<IUnknown> item;
    if (layers->Next(1, item.put(), nullptr) != S_OK) break;
    auto layer = COM_QUERY_AS(IVexLayer, item.get(), &hr);
    com::Bstr name;
    if (!layer || FAILED(hr = layer->GetName(name.put()))) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
    SendDlgItemMessage(IDC_LAYER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.Text().c_str()));
  }
  return S_OK;
}

void EditSymbolProperties_Info::ShowValues() {
  SetDlgItemText(IDC_FILE_NAME, m_strFileName.c_str());
  if (m_strLayer.IsEmpty()) SendDlgItemMessage(IDC_LAYER, CB_SETCURSEL, static_cast<WPARAM>(-1));
  else SendDlgItemMessage(IDC_LAYER, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_strLayer.c_str()));
  m_originX->SetValue(m_dOrigin[0]);
  m_originY->SetValue(m_dOrigin[1]);
  SetDlgItemText(IDC_PLACEMENT_VALUE, NumberText(m_dValue).c_str());
}

GUserText EditSymbolProperties_Info::ControlText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return GUserText(text.GetString());
}

// wcstod stops at the first character that cannot belong to the number: "12 mm" gives 12, and an
// empty control gives 0.
double EditSymbolProperties_Info::ShownNumber(int id) const { return std::wcstod(ControlText(id).c_str(), nullptr); }

void EditSymbolProperties_Info::TakeBaseline() {
  // The baseline is what the controls show, not the stored doubles, because formatting rounds.
  // With 0.123456789 shown as 0.123457, a comparison with the stored value would report a change
  // nobody made.
  m_dBaselineX = ShownNumber(IDC_ORIGIN_X);
  m_dBaselineY = ShownNumber(IDC_ORIGIN_Y);
  m_dBaselineValue = ShownNumber(IDC_PLACEMENT_VALUE);
}

bool EditSymbolProperties_Info::IsChangeNotice(int id, UINT code) const {
  const bool edit = (id == IDC_FILE_NAME || id == IDC_ORIGIN_X || id == IDC_ORIGIN_Y || id == IDC_PLACEMENT_VALUE) &&
                    code == EN_CHANGE;
  return edit || (id == IDC_LAYER && code == CBN_SELCHANGE);
}

// Numbers are compared with the baseline and texts with the members, so typing the first value
// again counts as unchanged.
void EditSymbolProperties_Info::MarkControl(int id) {
  switch (id) {
    case IDC_FILE_NAME: Mark(kFileNameChanged, !(ControlText(IDC_FILE_NAME) == m_strFileName)); break;
    case IDC_LAYER: Mark(kLayerChanged, !(ControlText(IDC_LAYER) == m_strLayer)); break;
    case IDC_ORIGIN_X: Mark(kOriginXChanged, ShownNumber(IDC_ORIGIN_X) != m_dBaselineX); break;
    case IDC_ORIGIN_Y: Mark(kOriginYChanged, ShownNumber(IDC_ORIGIN_Y) != m_dBaselineY); break;
    case IDC_PLACEMENT_VALUE: Mark(kValueChanged, ShownNumber(IDC_PLACEMENT_VALUE) != m_dBaselineValue); break;
    default: break;
  }
}

HRESULT EditSymbolProperties_Info::Apply() {
  m_strFileName = ControlText(IDC_FILE_NAME);
  m_strLayer = ControlText(IDC_LAYER);
  double x = m_dOrigin[0], y = m_dOrigin[1];
  m_originX->GetValue(&x);
  m_originY->GetValue(&y);
  m_dValue = ShownNumber(IDC_PLACEMENT_VALUE);
  TakeBaseline();
  IUnknown* symbol = Sheet()->GetSymbol();
  HRESULT hr = S_OK;
  // Only kind 1 takes a layer. The writes run in the order layer, origin, value; the first failure
  // ends them and leaves the earlier ones in place.
  if ((m_nChanges & kLayerChanged) && Sheet()->GetSymbolKind() == 1) {
    auto properties = COM_QUERY_AS(IVexSymbolProperties, symbol, &hr);
    if (!properties) return REPORT(hr);
    if (FAILED(hr = properties->SetLayer(m_strLayer.c_str()))) return REPORT(hr);
  }
  // The key point is written whole, so a change of x alone also sends y, and the third coordinate
  // comes from the stored origin. The stored origin is updated only after the write succeeds.
  if (m_nChanges & (kOriginXChanged | kOriginYChanged)) {
    auto keyPoints = COM_QUERY_AS(IVexKeypoints, symbol, &hr);
    if (!keyPoints) return REPORT(hr);
    if (FAILED(hr = keyPoints->SetKeyPoint(0, x, y, m_dOrigin[2]))) return REPORT(hr);
    m_dOrigin[0] = x;
    m_dOrigin[1] = y;
  }
  // An untouched value is not written, so its rounded text does not replace the full number in the
  // symbol.
  if (m_nChanges & kValueChanged) {
    auto instance = COM_QUERY_AS(IVexSymbolInstance, symbol, &hr);
    if (!instance) return REPORT(hr);
    if (FAILED(hr = instance->SetPlacementValue(m_dValue))) return REPORT(hr);
  }
  return hr;
}
