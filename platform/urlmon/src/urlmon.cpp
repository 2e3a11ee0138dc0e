/*
 * Records a request for a class's code as a host event and later tells the caller's callback that
 * it failed. CreateAsyncBindCtx wraps the callback in a BindContext, from which
 * CoGetClassObjectFromURL takes it back. Each recorded request creates its own window and posts
 * the callback to it; DeliveryProc reports to the callback and then destroys that window.
 */
#include "urlmon/urlmon.h"

#include "com/guid.h"
#include "com/ref.h"
#include "com/simple_object.h"
#include "win/api.h"
#include "win/host.h"

namespace {

constexpr UINT kDeliver = WM_USER + 1;

class BindContext final : public com::SimpleObject<IBindCtx> {
 public:
  explicit BindContext(IBindStatusCallback* callback) : SimpleObject(IID_IBindCtx), callback_(callback) {}
  IBindStatusCallback* Callback() const { return callback_.get(); }

 private:
  com::Ref<IBindStatusCallback> callback_;
};

// A binding that fails closed: delivered from the message queue, so at the next idle step.
LRESULT DeliveryProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != kDeliver) return DefWindowProc(window, message, 0, lParam);
  auto* callback = reinterpret_cast<IBindStatusCallback*>(lParam);
  callback->OnProgress(0, 0, 0, L"");
  callback->OnStopBinding(INET_E_DOWNLOAD_FAILURE, L"Nothing is downloaded on this platform.");
  // Gives back the reference taken before the message was posted.
  callback->Release();
  DestroyWindow(window);
  return 0;
}

HWND DeliveryWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DeliveryProc;
  wc.lpszClassName = L"UrlMonikerDelivery";
  RegisterClass(&wc);  // fails harmlessly when already registered
  return CreateWindowEx(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

HRESULT CreateAsyncBindCtx(DWORD, IBindStatusCallback* callback, void*, IBindCtx** context) {
  if (!context) return E_POINTER;
  *context = nullptr;
  if (!callback) return E_INVALIDARG;
  *context = new BindContext(callback);
  return S_OK;
}

HRESULT CoGetClassObjectFromURL(REFCLSID clsid, LPCWSTR codebase, DWORD, DWORD, LPCWSTR contentType, IBindCtx* context,
                                DWORD, void*, REFIID, void** out) {
  if (out) *out = nullptr;
  // The cast yields null for a null context or one of another class, so both are refused before an
  // event is recorded.
  auto* bind = dynamic_cast<BindContext*>(context);
  if (!bind || !bind->Callback()) return E_INVALIDARG;
  win::Event event;
  event.type = "urlDownload";
  event.text = codebase ? codebase : L"";
  event.caption = com::FormatGuid(clsid);
  const std::wstring type = contentType ? contentType : L"";
  event.source.assign(type.begin(), type.end());
  win::Host::Current().Events().Append(std::move(event));
  HWND window = DeliveryWindow();
  // The event is already appended here, so a request that fails for want of a window still shows
  // in the record.
  if (!window) return E_FAIL;
  IBindStatusCallback* callback = bind->Callback();
  // The message carries a bare pointer; this reference keeps the callback alive if the caller
  // releases the context before delivery.
  callback->AddRef();
  PostMessage(window, kDeliver, 0, reinterpret_cast<LPARAM>(callback));
  return MK_S_ASYNCHRONOUS;
}
