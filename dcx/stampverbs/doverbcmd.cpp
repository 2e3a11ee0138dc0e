/*
 * Runs an OLE verb on the selected symbols, in order and until one fails, inside a single undo
 * step. The verb comes from the virtual GetVerb, so a subclass changes it without touching WakeUp
 * or the loop.
 */
#include "doverbcmd.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"

namespace {
constexpr int kShowVerb = -1;
}  // namespace

IMPLEMENT_DYNAMIC(DoVerb4SymbolCMD, SymbolCommandRoot)

int DoVerb4SymbolCMD::GetVerb() { return kShowVerb; }

HRESULT DoVerb4SymbolCMD::WakeUp(LONG flags) {
  GUserText text;
  HRESULT hr = LoadUndoText(text);
  // Not RunAsUndoStep: the verb runs even when the step does not open.
  LONG step = 0;
  // Remembers whether the step opened, since only an opened step may be ended after the verb has
  // run.
  bool opened = false;
  if (FAILED(hr)) REPORT(hr);
  else if (FAILED(hr = EngBeginUndoStep(m_pPersist, text.c_str(), 1, &step))) REPORT(hr);
  else opened = true;
  if (FAILED(hr = SymbolCommandRoot::WakeUp(flags))) REPORT(hr);
  RunVerbOnSelection();
  if (opened) EngEndUndoStep(m_pPersist, step, 0);
  return S_OK;
}

HRESULT DoVerb4SymbolCMD::RunVerbOnSelection() {
  for (const com::Ref<IUnknown>& symbol : SelectedAnswering(IID_IVexSymbol)) {
    HRESULT hr = S_OK;
    auto link = COM_QUERY_AS(IVexSymbolLink, symbol.get(), &hr);
    if (!link) return REPORT(hr);
    if (FAILED(hr = link->RunVerb(GetVerb()))) return REPORT(hr);
  }
  return S_OK;
}
