// The module's enablement answer: undo and redo follow the document's history and the
// application's active view, paste (and paste special) follow the clipboard's formats, the
// active view's container and the document's native format; every other command of the
// module is always enabled. Nothing is ever checked. Each decision reaches the
// application's command state, unless an engine query failed on the way.
#include "basekit/errors.h"
#include "com/ref.h"
#include "copyformats.h"
#include "copyids.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\copy\\copyactive"

namespace {

// A decision, or the failure of an engine query that made it (the answer then stands
// without a command-state update).
struct Decision {
  LONG state = kVexCommandEnabled;
  bool failed = false;
};

Decision Failed(HRESULT hr, int line, LONG state = kVexCommandDisabled) {
  HRerr(hr, nullptr, VEX_SOURCE_PATH, line);
  return Decision{state, true};
}

// The application's active view; null when it reports none (this engine answers a failure
// with no view for that, which is no error of the question).
com::Ref<IVexView> ActiveView(IVexApplicationService* application) {
  com::Ref<IVexView> view;
  if (application->GetActiveView(IID_IVexView, view.put_void()) != S_OK) view.reset();
  return view;
}

Decision StepEnablement(IVexApplicationService* application, IUnknown* document, bool undo) {
  if (!document || !ActiveView(application)) return {kVexCommandDisabled};
  com::Ref<IVexPersistManager> persist;
  HRESULT hr = document->QueryInterface(IID_IVexPersistManager, persist.put_void());
  if (FAILED(hr)) return Failed(hr, __LINE__);
  LONG count = 0;
  hr = undo ? EngGetUndoCount(persist.get(), &count) : EngGetRedoCount(persist.get(), &count);
  if (FAILED(hr)) return Failed(hr, __LINE__);
  return {count > 0 ? kVexCommandEnabled : kVexCommandDisabled};
}

// The document's native format joins the paste formats when a document is given.
HRESULT NativeFormat(IUnknown* document, UINT* native) {
  *native = 0;
  if (!document) return S_OK;
  com::Ref<IVexDocument> asDocument;
  com::Ref<IVexDataTransfer> transfer;
  HRESULT hr = document->QueryInterface(IID_IVexDocument, asDocument.put_void());
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IVexDataTransfer, transfer.put_void());
  if (SUCCEEDED(hr)) hr = transfer->GetNativeFormat(native);
  return hr;
}

Decision PasteEnablement(IVexApplicationService* application, IUnknown* document) {
  com::Ref<IVexView> view = ActiveView(application);
  if (!view) return {kVexCommandDisabled};
  com::Ref<IUnknown> container;
  if (FAILED(view->GetContainer(IID_IUnknown, container.put_void())) || !container) return {kVexCommandDisabled};
  if (CountClipboardFormats() <= 0) return {kVexCommandDisabled};
  UINT native = 0;
  HRESULT hr = NativeFormat(document, &native);
  if (FAILED(hr)) return Failed(hr, __LINE__);
  return {FirstPasteFormat(native) != 0 ? kVexCommandEnabled : kVexCommandDisabled};
}

Decision Decide(IUnknown* application, IUnknown* document, REFCLSID clsid) {
  const bool undo = clsid == CLSID_UndoCmd, redo = clsid == CLSID_RedoCmd;
  const bool paste = clsid == CLSID_PasteCmd || clsid == CLSID_PasteSpecialCmd;
  if (!undo && !redo && !paste) return {kVexCommandEnabled};
  if (!application) return {kVexCommandDisabled};
  com::Ref<IVexApplicationService> service;
  HRESULT hr = application->QueryInterface(IID_IVexApplicationService, service.put_void());
  if (FAILED(hr)) return Failed(hr, __LINE__, kVexCommandEnabled);
  return paste ? PasteEnablement(service.get(), document) : StepEnablement(service.get(), document, undo);
}

void UpdateCommandState(LONG value, LONG state) {
  com::Ref<IVexCommandState> commandState;
  if (SUCCEEDED(EngGetApplication(IID_IVexCommandState, commandState.put_void())) && commandState)
    commandState->UpdateState(value, state);
}

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown* application, IUnknown* document, IUnknown* view,
                                                  REFCLSID clsid, LPCOLESTR arguments, LONG menuId, LONG reserved1,
                                                  LONG reserved2, LONG reserved3) {
  const Decision decision = Decide(application, document, clsid);
  if (!decision.failed) UpdateCommandState(menuId, decision.state);
  return decision.state;
}
