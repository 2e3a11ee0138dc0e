#include "cnvsymcmd.h"

#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalproperties.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/symbol_interfaces.h"
#include "stampverbsapp.h"
#include "stampverbsids.h"
#include "storage/storage.h"
#include "symbol/symbolplace.h"
#include "verbframe/vexappmessage.h"
#include "win/api.h"

namespace {

// Whether the error is one of reading a file (of the structured storage's facility).
bool ReadingFailed(HRESULT hr) {
  constexpr unsigned kStorageFacility = 3;
  return (static_cast<unsigned>(hr) >> 16 & 0x1FFF) == kStorageFacility;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(ConvertSymbolToGraphicCMD, SymbolCommandRoot, CLSID_ConvertSymbolToGraphicCMD,
                      kConvertSymbolProgId)

HRESULT ConvertSymbolToGraphicCMD::GetProperties(LONG* first, LONG* second) {
  return KalTellProperties(first, second, kVexInteractiveCommand, 0);
}

HRESULT ConvertSymbolToGraphicCMD::GetUndoTextId(int* id) {
  if (!id) return E_POINTER;
  *id = IDS_UNDO_CONVERT_SYMBOL;
  return S_OK;
}

HRESULT ConvertSymbolToGraphicCMD::WakeUp(LONG flags) {
  // The step spans the wake-up and the posted conversion (Convert keeps it; a sleep before it
  // takes it back); its name comes from the symbol module's library, not this command's.
  GUserText text;
  if (SUCCEEDED(LoadUndoText(text))) OpenUndoGroup(text.c_str());
  HRESULT hr = SymbolCommandRoot::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  HWND window = nullptr;
  if (!m_pView || FAILED(hr = m_pView->GetWindow(&window))) return REPORT(FAILED(hr) ? hr : E_POINTER);
  PostMessage(window, kConvertSymbolsMessage, 0, 0);
  return S_OK;
}

HRESULT ConvertSymbolToGraphicCMD::Sleep(LONG flags) {
  ClearPrompt();
  CloseUndoGroup();
  return SymbolCommandRoot::Sleep(flags);
}

HRESULT ConvertSymbolToGraphicCMD::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM, LPARAM,
                                              LRESULT* result) {
  if (result) *result = 0;
  if (message != kConvertSymbolsMessage) return S_OK;
  VexMsgTarget::SetDocument(document);
  Convert();
  return S_OK;
}

HRESULT ConvertSymbolToGraphicCMD::Convert() {
  LONG count = 0;
  HRESULT hr = m_pSelectSet ? m_pSelectSet->GetCount(&count) : E_POINTER;
  if (FAILED(hr)) REPORT(hr);
  if (SUCCEEDED(hr) && count > 0) {
    for (const com::Ref<IUnknown>& symbol : SelectedAnswering(IID_IVexSymbol))
      if (FAILED(Dissolve(symbol.get()))) break;
  }
  CloseUndoGroup(0);
  EndCommand();
  return S_OK;
}

// A symbol that cannot be dissolved is skipped: it stays selected and as it was; when its file
// did not read, the user hears which and why, else the failure is reported. A dissolved symbol
// has left the document (it is no frame of an embedded object and needs no update of its own
// afterwards).
HRESULT ConvertSymbolToGraphicCMD::Dissolve(IUnknown* symbol) {
  HRESULT hr = VexDissolveSymbol(symbol, 1, nullptr);
  if (FAILED(hr) && ReadingFailed(hr)) TellUnreadable(symbol, hr);
  else if (FAILED(hr)) REPORT(hr);
  if (FAILED(hr)) return S_OK;
  hr = m_pSelectSet->Remove(symbol);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void ConvertSymbolToGraphicCMD::TellUnreadable(IUnknown* symbol, HRESULT why) {
  com::Bstr path;
  com::Ref<IVexSymbolLink> link = COM_QUERY_AS(IVexSymbolLink, symbol);
  if (link) link->GetPath(path.put());
  HINSTANCE resources = nullptr;
  if (FAILED(GetSymbolResourceHandle(&resources))) return;
  const UINT reasonId = why == STG_E_FILENOTFOUND || why == STG_E_PATHNOTFOUND ? IDS_SYMBOL_FILE_MISSING
                        : why == STG_E_ACCESSDENIED                            ? IDS_SYMBOL_FILE_FORBIDDEN
                                                                               : IDS_SYMBOL_FILE_DAMAGED;
  GUserText reason, text;
  if (FAILED(reason.LoadStringResource(resources, reasonId)) ||
      FAILED(text.FormatString(resources, IDS_SYMBOL_FILE_UNREADABLE, path.get() ? path.get() : L"", reason.c_str())))
    return;
  VexShowAppMessage(static_cast<long>(IDS_SYMBOL_FILE_UNREADABLE), text.c_str(), MB_ICONWARNING);
}
