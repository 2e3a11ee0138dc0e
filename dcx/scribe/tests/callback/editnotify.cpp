/*
 * Turns a PostEditNotify call arriving through IDispatch into one event in the host's log. The
 * static factory creates the object by class id or program id, and the dispatch map routes the
 * call by name to the method, which reads the active document's undo state at that moment.
 */
#include "editnotify.h"

#include "afx/modstate.h"
#include "afx/olefact.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "win/host.h"

IMPLEMENT_RUNTIMECLASS(ScribeEditNotify, CCmdTarget, 0xFFFF, ScribeEditNotify::CreateObject)

BEGIN_DISPATCH_MAP(ScribeEditNotify, CCmdTarget)
  DISP_FUNCTION(ScribeEditNotify, "PostEditNotify", PostEditNotify, VT_EMPTY, VTS_DISPATCH)
END_DISPATCH_MAP()

namespace {
COleObjectFactory g_scribeEditNotifyFactory(CLSID_ScribeEditNotify, RUNTIME_CLASS(ScribeEditNotify), FALSE,
                                            kScribeEditNotifyProgId);

// COM gives one IUnknown pointer per object whichever interface is asked, so both sides are
// brought to IUnknown before they are compared.
bool IsApplication(IDispatch* given) {
  com::Ref<IUnknown> application, identity;
  if (!given || FAILED(EngGetApplication(IID_IUnknown, application.put_void()))) return false;
  if (FAILED(given->QueryInterface(IID_IUnknown, identity.put_void()))) return false;
  return identity.get() == application.get();
}
}  // namespace

CObject* ScribeEditNotify::CreateObject() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return new (std::nothrow) ScribeEditNotify;
}

ScribeEditNotify::ScribeEditNotify() {
  EnableAutomation();
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Paired with the unlock in the destructor: while an object lives, AfxDllCanUnloadNow refuses to
  // let the module go.
  AfxOleLockApp();
}

ScribeEditNotify::~ScribeEditNotify() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxOleUnlockApp();
}

void ScribeEditNotify::PostEditNotify(IDispatch* application) {
  win::Event call;
  call.type = "editNotify";
  call.text = L"PostEditNotify";
  call.answer = IsApplication(application) ? 1 : 0;
  com::Ref<IVexApplicationService> service;
  com::Ref<IVexPersistManager> document;
  // If a query fails, flags and textId keep their initial values and the event is still appended.
  if (application && SUCCEEDED(application->QueryInterface(IID_IVexApplicationService, service.put_void())) &&
      SUCCEEDED(service->GetActiveDocument(IID_IVexPersistManager, document.put_void()))) {
    call.flags = document->IsUndoGroupOpen() == S_OK ? 1 : 0;
    LONG textId = 0;
    BSTR name = nullptr;
    if (SUCCEEDED(document->GetUndoStep(0, &textId, &name))) call.textId = textId;
    SysFreeString(name);
  }
  win::Host::Current().Events().Append(std::move(call));
}
