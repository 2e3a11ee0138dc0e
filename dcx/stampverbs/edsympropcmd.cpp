/*
 * Wakes as a one-shot command, collects the selected symbols and hands the first of them to the
 * property sheet. Failures are reported, yet WakeUp still answers S_OK.
 */
#include "edsympropcmd.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/symbol_interfaces.h"
#include "stampverbsapp.h"
#include "stampverbsids.h"


IMPLEMENT_VEX_COMMAND(EditSymbolPropertiesCMD, SymbolCommandRoot, CLSID_EditSymbolPropertiesCMD,
                      kEditSymbolPropertiesProgId)

HRESULT EditSymbolPropertiesCMD::GetUndoTextId(int* id) {
  if (!id) return E_POINTER;
  *id = IDS_UNDO_SYMBOL_PROPERTIES;
  return S_OK;
}

HRESULT EditSymbolPropertiesCMD::WakeUp(LONG flags) {
  HRESULT hr = SymbolCommandRoot::WakeUp(flags);
  if (FAILED(hr)) {
    REPORT(hr);
    return S_OK;
  }
  const std::vector<com::Ref<IUnknown>> symbols = SelectedAnswering(IID_IVexSymbol);
  if (symbols.empty()) return S_OK;
  hr = ProcessEditSymbolProperties(m_pPersist, symbols.front().get());
  // A cancelled sheet answers 1223, a positive value, so FAILED lets it pass unreported.
  if (FAILED(hr)) REPORT(hr);
  return S_OK;
}
