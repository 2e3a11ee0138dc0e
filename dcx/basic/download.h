// Download of command controls: IMBindStatusCallback, a bind-status callback of the URL
// monikers whose notifications go to functions its owner registers (exported: other
// modules use it too), the code-install handler it hands out, and the site's holder of the
// URL-moniker library.
#pragma once

#include <optional>

#include "cmdframe/cmdlibrary.h"
#include "com/counted.h"
#include "com/ref.h"
#include "urlmon/urlmon.h"
#include "win/types.h"

class CodeInstallHandler;

// Notification functions, user data first.
using ObjectAvailableFn = void (*)(void* user, IUnknown* object);
using StartBindingFn = void (*)(void* user, IBinding* binding);
using StopBindingFn = void (*)(void* user, HRESULT result, LPCWSTR error);
using DataAvailableFn = void (*)(void* user, DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium);
using ProgressFn = void (*)(void* user, ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR status);

// A notification function with the user data it is called with; nothing when no function is set.
template <class Fn>
struct BindNotification {
  void Set(void* withUser, Fn withFunction) {
    user = withUser;
    function = withFunction;
  }
  template <class... Args>
  void operator()(Args... args) const {
    if (function) function(user, args...);
  }

  Fn function = nullptr;
  void* user = nullptr;
};

class VEX_DLLEXPORT IMBindStatusCallback : public com::Counted<IBindStatusCallback> {
 public:
  IMBindStatusCallback(HWND window, void* user, ObjectAvailableFn objectAvailable);
  ~IMBindStatusCallback() override;

  void SetStartBindingNotification(void* user, StartBindingFn function);
  void SetStopBindingNotification(void* user, StopBindingFn function);
  void SetDataAvailableNotification(void* user, DataAvailableFn function);
  void SetProgressNotification(void* user, ProgressFn function);
  void SetObjectAvailableNotification(void* user, ObjectAvailableFn function);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
  HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, void* bindInfo) override;
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID iid, IUnknown* object) override;

 private:
  com::Ref<CodeInstallHandler> m_codeInstall;
  BindNotification<ObjectAvailableFn> m_objectAvailable;
  BindNotification<StartBindingFn> m_startBinding;
  BindNotification<StopBindingFn> m_stopBinding;
  BindNotification<DataAvailableFn> m_dataAvailable;
  BindNotification<ProgressFn> m_progress;
  HWND m_window = nullptr;
};

// "URLMON.DLL", loaded and its entry points resolved on first use; freed with the holder.
class UrlLibrary {
 public:
  CreateAsyncBindCtxProc CreateAsyncBindCtx();
  CoGetClassObjectFromURLProc CoGetClassObjectFromURL();

 private:
  // The library, loaded again while it is missing; null while it is.
  const CmdLibrary* Load();
  std::optional<CmdLibrary> m_library;
  CreateAsyncBindCtxProc m_createAsyncBindCtx = nullptr;
  CoGetClassObjectFromURLProc m_coGetClassObjectFromURL = nullptr;
};
