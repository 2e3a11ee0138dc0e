#include "download.h"

#include <cstdio>
#include <string>

#include "basicmodule.h"
#include "cmdsite.h"
#include "codeinstall.h"
#include "debugline.h"
#include "win/api.h"

namespace {

constexpr wchar_t kContentType[] = L"application/x-cabinet_win32_x86";
constexpr DWORD kBindFlags = 0x1 | 0x2 | 0x10;  // asynchronous, asynchronous storage, pull data
constexpr DWORD kServerContext = 5;             // in process or local server

}  // namespace

// ---- IMBindStatusCallback ------------------------------------------------------------------------

IMBindStatusCallback::IMBindStatusCallback(HWND window, void* user, ObjectAvailableFn objectAvailable)
    : m_objectAvailable{objectAvailable, user}, m_window(window) {}

// The handler is counted: whoever it was handed out to keeps it alive past the callback.
IMBindStatusCallback::~IMBindStatusCallback() = default;

void IMBindStatusCallback::SetStartBindingNotification(void* user, StartBindingFn function) {
  m_startBinding.Set(user, function);
}
void IMBindStatusCallback::SetStopBindingNotification(void* user, StopBindingFn function) {
  m_stopBinding.Set(user, function);
}
void IMBindStatusCallback::SetDataAvailableNotification(void* user, DataAvailableFn function) {
  m_dataAvailable.Set(user, function);
}
void IMBindStatusCallback::SetProgressNotification(void* user, ProgressFn function) { m_progress.Set(user, function); }
void IMBindStatusCallback::SetObjectAvailableNotification(void* user, ObjectAvailableFn function) {
  m_objectAvailable.Set(user, function);
}

HRESULT IMBindStatusCallback::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IBindStatusCallback) {
    *out = static_cast<IBindStatusCallback*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == IID_ICodeInstall) {
    if (!m_codeInstall) m_codeInstall = com::Ref<CodeInstallHandler>::Adopt(new CodeInstallHandler(m_window));
    return m_codeInstall->QueryInterface(iid, out);
  }
  return E_NOINTERFACE;
}

HRESULT IMBindStatusCallback::OnStartBinding(DWORD, IBinding* binding) {
  m_startBinding(binding);
  return S_OK;
}

HRESULT IMBindStatusCallback::GetPriority(LONG*) { return S_OK; }

HRESULT IMBindStatusCallback::OnLowResource(DWORD) { return S_OK; }

HRESULT IMBindStatusCallback::OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) {
  wchar_t line[96] = {};
  std::swprintf(line, 96, L"Downloaded : %d bytes of %d \n", static_cast<int>(progress),
                static_cast<int>(maximum > progress ? maximum : progress));
  WriteDebugLine(std::wstring(line) + (statusText ? statusText : L"") + L"\n");
  m_progress(progress, maximum, statusCode, statusText);
  return S_OK;
}

HRESULT IMBindStatusCallback::OnStopBinding(HRESULT result, LPCWSTR error) {
  m_stopBinding(result, error);
  return S_OK;
}

HRESULT IMBindStatusCallback::GetBindInfo(DWORD* flags, void*) {
  if (!flags) return E_POINTER;
  *flags = kBindFlags;
  return S_OK;
}

HRESULT IMBindStatusCallback::OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) {
  m_dataAvailable(flags, size, format, medium);
  return S_OK;
}

HRESULT IMBindStatusCallback::OnObjectAvailable(REFIID, IUnknown* object) {
  m_objectAvailable(object);
  return S_OK;
}

// ---- The URL-moniker library ----------------------------------------------------------------------

const CmdLibrary* UrlLibrary::Load() {
  if (!m_library || !*m_library) m_library.emplace("URLMON.DLL");
  return *m_library ? &*m_library : nullptr;
}

CreateAsyncBindCtxProc UrlLibrary::CreateAsyncBindCtx() {
  if (!m_createAsyncBindCtx)
    if (const CmdLibrary* library = Load())
      m_createAsyncBindCtx = library->Export<CreateAsyncBindCtxProc>("CreateAsyncBindCtx");
  return m_createAsyncBindCtx;
}

CoGetClassObjectFromURLProc UrlLibrary::CoGetClassObjectFromURL() {
  if (!m_coGetClassObjectFromURL)
    if (const CmdLibrary* library = Load())
      m_coGetClassObjectFromURL = library->Export<CoGetClassObjectFromURLProc>("CoGetClassObjectFromURL");
  return m_coGetClassObjectFromURL;
}

// ---- The site's download ----------------------------------------------------------------------------

HRESULT VexCommandSite::DownloadControl(const char* codebase, const CLSID& clsid) {
  if (!BasicMainWindow()) return S_OK;
  if (!m_bindStatusCallback) {
    m_bindStatusCallback = new IMBindStatusCallback(BasicMainWindow(), this, &VexCommandSite::OnObjectAvailable);
    m_bindStatusCallback->SetStopBindingNotification(this, &VexCommandSite::OnStopBinding);
  }
  com::Ref<IBindStatusCallback> callback;
  HRESULT hr = m_bindStatusCallback->QueryInterface(IID_IBindStatusCallback, callback.put_void());
  if (FAILED(hr) || !callback) return FAILED(hr) ? hr : E_FAIL;
  if (!m_urlLibrary) m_urlLibrary = std::make_unique<UrlLibrary>();
  CreateAsyncBindCtxProc createContext = m_urlLibrary->CreateAsyncBindCtx();
  if (!createContext) return E_FAIL;
  com::Ref<IBindCtx> context;
  hr = createContext(0, callback.get(), nullptr, context.put());
  if (FAILED(hr) || !context) return FAILED(hr) ? hr : E_FAIL;
  CoGetClassObjectFromURLProc getClassObject = m_urlLibrary->CoGetClassObjectFromURL();
  if (!getClassObject) return E_FAIL;
  std::wstring wide;
  for (const char* c = codebase; c && *c; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  com::Ref<IUnknown> factory;
  return getClassObject(clsid, wide.c_str(), 0xFFFFFFFF, 0xFFFFFFFF, kContentType, context.get(), kServerContext,
                        nullptr, IID_IClassFactory, factory.put_void());
}

void VexCommandSite::OnObjectAvailable(void* user, IUnknown* object) {
  auto* site = static_cast<VexCommandSite*>(user);
  site->m_objectArrived = true;
  site->m_downloadPending = false;
  if (object && !site->m_controlDispatch && FAILED(site->WakeUp(kVexFirstWake))) site->m_endRequested = true;
}

void VexCommandSite::OnStopBinding(void* user, HRESULT, LPCWSTR) {
  auto* site = static_cast<VexCommandSite*>(user);
  if (!site->m_objectArrived) site->m_endRequested = true;
  site->m_objectArrived = false;
  site->m_downloadPending = false;
}
