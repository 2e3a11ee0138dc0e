// URL monikers as a command module reaches them: loaded by name ("URLMON.DLL") and called
// through the two entry points it resolves. Nothing is ever downloaded here: a request for
// a class's code is recorded (event "urlDownload": the codebase as text, the class id as
// caption, the content type as source) and answered as going on in the background; at the
// next idle step its callback hears one progress report (0 of 0) and then that the binding
// stopped with INET_E_DOWNLOAD_FAILURE and no object.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "win/types.h"

struct FORMATETC;
struct STGMEDIUM;

VEX_IID(IID_IBinding, 79EAC9C0-BAF9-11CE-8C82-00AA004BA90B);
class IBinding : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE Abort() = 0;
};

VEX_IID(IID_IBindCtx, 0000000E-0000-0000-C000-000000000046);
class IBindCtx : public IUnknown {};

VEX_IID(IID_IBindStatusCallback, 79EAC9C1-BAF9-11CE-8C82-00AA004BA90B);
class IBindStatusCallback : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, void* bindInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID iid, IUnknown* object) = 0;
};

VEX_IID(IID_ICodeInstall, 79EAC9D1-BAF9-11CE-8C82-00AA004BA90B);
class ICodeInstall : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetWindow(REFGUID reason, HWND* window) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnCodeInstallProblem(ULONG statusCode, LPCWSTR destination, LPCWSTR source,
                                                         DWORD reserved) = 0;
};

constexpr HRESULT MK_S_ASYNCHRONOUS = 0x000401E8;
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008);

using CreateAsyncBindCtxProc = HRESULT (*)(DWORD reserved, IBindStatusCallback* callback, void* formats,
                                           IBindCtx** context);
using CoGetClassObjectFromURLProc = HRESULT (*)(REFCLSID clsid, LPCWSTR codebase, DWORD versionMajor,
                                                DWORD versionMinor, LPCWSTR contentType, IBindCtx* context,
                                                DWORD serverContext, void* reserved, REFIID iid, void** out);

// A bind context that carries the callback of an asynchronous binding.
extern "C" VEX_DLLEXPORT HRESULT CreateAsyncBindCtx(DWORD reserved, IBindStatusCallback* callback, void* formats,
                                                    IBindCtx** context);
// Records the request; MK_S_ASYNCHRONOUS (out null) when the context carries a callback,
// E_INVALIDARG without one.
extern "C" VEX_DLLEXPORT HRESULT CoGetClassObjectFromURL(REFCLSID clsid, LPCWSTR codebase, DWORD versionMajor,
                                                         DWORD versionMinor, LPCWSTR contentType, IBindCtx* context,
                                                         DWORD serverContext, void* reserved, REFIID iid, void** out);
