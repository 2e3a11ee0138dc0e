/*
 * Lists the active sheet's layers in a combo box and tracks which one the user picks. Fill goes
 * from application to view to sheet, and AddLayers adds one name per layer. Show then selects a
 * layer and forgets an earlier pick, while OnSelChange records a new one. A null m_hCombo marks a
 * missing or dropped combo, which the other methods tolerate.
 */
#include "propspt/kallaycb.h"

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "tierhelp/tierhelp.h"

namespace {

std::wstring KalLayerEntryText(HWND combo, int index) {
  const LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // The reported length leaves out the terminator that CB_GETLBTEXT writes: a 3-letter name needs
  // 4 places and is then cut back to 3.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Takes ownership of the string and frees it; null gives empty text.
std::wstring KalLayerTakeString(BSTR text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

}  // namespace

HRESULT KalLayerCombo::Fill(CWnd* page, int comboId, int nameId, const char* source, FillRule rule) {
  m_hCombo = page ? ::GetDlgItem(page->m_hWnd, comboId) : nullptr;
  HWND name = page ? ::GetDlgItem(page->m_hWnd, nameId) : nullptr;
  if (name) ::SetWindowText(name, L"");
  com::Ref<IVexApplicationService> app;
  com::Ref<IVexSheetView> view;
  com::Ref<IVexSheet> sheet;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, app.put_void());
  if (SUCCEEDED(hr)) hr = app->GetActiveView(IID_IVexSheetView, view.put_void());
  // Under this rule a missing interface leaves the combo empty and reports nothing.
  if (hr == E_NOINTERFACE && rule == KeepEmptyQuietWithoutSheet) return S_OK;
  if (SUCCEEDED(hr)) hr = view->GetSheet(IID_IVexSheet, sheet.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, source, __LINE__);
  if (sheet) {
    if (FAILED(hr = AddLayers(sheet.get(), source))) return hr;
    BSTR sheetName = nullptr;
    if (FAILED(hr = sheet->GetSheetName(&sheetName))) return HRerr(hr, nullptr, source, __LINE__);
    if (name) ::SetWindowText(name, KalLayerTakeString(sheetName).c_str());
  }
  if (rule == DropEmpty) DropWhenEmpty();
  return S_OK;
}

HRESULT KalLayerCombo::AddLayers(IUnknown* sheet, const char* source) {
  com::Ref<IVexLayerManager> manager;
  // A sheet without a layer collection counts as having no layers, not as an error.
  if (FAILED(TierGetLayerCollection(sheet, IID_IVexLayerManager, manager.put_void())) || !manager) return S_OK;
  com::Ref<IEnumUnknown> layers;
  HRESULT hr = manager->EnumLayers(layers.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, source, __LINE__);
  for (;;) {
    com::Ref<IUnknown> item;
    if ((hr = layers->Next(1, item.put(), nullptr)) != S_OK) break;
    com::Ref<IVexLayer> layer;
    if (FAILED(hr = item->QueryInterface(IID_IVexLayer, layer.put_void()))) break;
    BSTR text = nullptr;
    if (FAILED(hr = layer->GetName(&text))) break;
    const std::wstring name = KalLayerTakeString(text);
    if (m_hCombo) ::SendMessage(m_hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : S_OK;
}

void KalLayerCombo::DropWhenEmpty() {
  if (!m_hCombo || ::SendMessage(m_hCombo, CB_GETCOUNT, 0, 0) > 0) return;
  // The label is taken to be the window just before the combo, so it must be looked up while the
  // combo still exists.
  if (HWND label = ::GetWindow(m_hCombo, GW_HWNDPREV))
    ::DestroyWindow(label);
  ::DestroyWindow(m_hCombo);
  m_hCombo = nullptr;
}

// CB_FINDSTRINGEXACT ignores case and wraps round, so each hit is compared again. With INK and Ink
// in the list, a search for Ink rejects 0 and returns 1; a search for ink rejects both, wraps back
// to 0 and returns 0, the first loose match. No hit gives -1.
int KalLayerCombo::FindExactEntry(HWND combo, const std::wstring& text) {
  int first = -1;
  for (int at = -1;;) {
    const LRESULT found = ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
    if (found == CB_ERR || static_cast<int>(found) <= at || static_cast<int>(found) == first) return first;
    if (KalLayerEntryText(combo, static_cast<int>(found)) == text) return static_cast<int>(found);
    if (first < 0) first = static_cast<int>(found);
    at = static_cast<int>(found);
  }
}

void KalLayerCombo::Show(const std::wstring& layer) {
  m_strShown = layer;
  m_strChosen.clear();
  // Separates a user's pick from a layer merely shown; CB_SETCURSEL sends no change notice.
  m_bChosen = false;
  if (m_hCombo) ::SendMessage(m_hCombo, CB_SETCURSEL, static_cast<WPARAM>(FindExactEntry(m_hCombo, layer)), 0);
}

void KalLayerCombo::OnSelChange() {
  if (!m_hCombo) return;
  const LRESULT selected = ::SendMessage(m_hCombo, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return;
  m_strChosen = KalLayerEntryText(m_hCombo, static_cast<int>(selected));
  m_bChosen = true;
}
