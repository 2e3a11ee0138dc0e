/*
 * Hosts a COM control behind a plain child window. AfxCreateControlSite creates the control, then
 * the window, then a map entry keyed by window handle that owns the control's references and the
 * event sink. Events come in through the sink's Invoke and go on to the parent window under the
 * site's control id. The entry lives until the window's WM_NCDESTROY, when the sink is unadvised
 * before the references are dropped.
 */
#include "afx/olecontrolsite.h"

#include <map>
#include <memory>

#include "afx/eventsink.h"
#include "afx/wnd.h"
#include "com/eventsource.h"
#include "com/query_among.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "win/api.h"

namespace {

// The sink the site gives its control: each event goes to the event sink map of the window
// that holds the site (the dialog), under the site's control id.
class ControlSiteSink final : public IDispatch {
 public:
  explicit ControlSiteSink(HWND site) : site_(site) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IDispatch>(this, iid, out, {IID_IDispatch});
  }
  // The site owns the sink; the control's references do not keep it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // The parent is looked up at each event rather than stored. FromHandlePermanent finds only a
    // CWnd already attached to that handle and creates no temporary one.
    CWnd* container = CWnd::FromHandlePermanent(GetParent(site_));
    return AfxDispatchControlEvent(container, static_cast<UINT>(GetDlgCtrlID(site_)), event, params);
  }

 private:
  HWND site_;
};

// Members are destroyed in reverse order, the sink first, so the event source must be unadvised
// before a site is deleted or it could be left with a pointer to a dead sink.
struct ControlSite {
  explicit ControlSite(HWND window) : sink(window) {}
  com::Ref<IUnknown> object;
  com::Ref<IVexEventSource> events;
  ControlSiteSink sink;
};

std::map<HWND, std::unique_ptr<ControlSite>>& ControlSites() {
  static std::map<HWND, std::unique_ptr<ControlSite>> sites;
  return sites;
}

void ReleaseControlSite(HWND window) {
  auto found = ControlSites().find(window);
  if (found == ControlSites().end()) return;
  // The site leaves the map before Unadvise and the final releases, so code they call back into
  // finds no half-closed entry. The local pointer deletes the site on return.
  std::unique_ptr<ControlSite> site = std::move(found->second);
  ControlSites().erase(found);
  if (site->events) site->events->Unadvise();
}

LRESULT ControlSiteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is the last message a window receives, so the site stays available during the rest of the
  // window's destruction.
  if (message == WM_NCDESTROY) ReleaseControlSite(window);
  return DefWindowProc(window, message, wParam, lParam);
}

void RegisterControlSiteClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &ControlSiteProc;
  wc.lpszClassName = AfxControlSiteClassName();
  RegisterClass(&wc);  // fails harmlessly when already registered
}

}  // namespace

LPCWSTR AfxControlSiteClassName() { return L"AfxOleControl"; }

HWND AfxCreateControlSite(REFCLSID clsid, int id, DWORD style, int x, int y, int cx, int cy, HWND parent) {
  com::Ref<IDispatch> control;
  // The control comes first, so that a class that cannot be created leaves no empty window behind.
  // If the window fails later, the local reference releases the control.
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void())))
    return nullptr;
  RegisterControlSiteClass();
  // For a child window the menu argument carries the control id. Going through UINT avoids sign
  // extension: on a 64-bit build -1 becomes 0xFFFFFFFF, not a value with all 64 bits set.
  auto childId = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(id)));
  HWND window = CreateWindowEx(0, AfxControlSiteClassName(), L"", style, x, y, cx, cy, parent, childId, nullptr,
                               nullptr);
  if (!window) return nullptr;
  // The site is on the heap because Advise is given the sink's address, which must stay the same
  // when ownership moves into the map.
  auto site = std::make_unique<ControlSite>(window);
  control->QueryInterface(IID_IUnknown, site->object.put_void());
  // A control without the event interface is still hosted; it just has no events connected.
  if (SUCCEEDED(control->QueryInterface(IID_IVexEventSource, site->events.put_void())))
    site->events->Advise(&site->sink);
  ControlSites()[window] = std::move(site);
  return window;
}

IUnknown* AfxGetControlUnknown(HWND window) {
  auto found = ControlSites().find(window);
  // The pointer is borrowed: no reference is added, and it is good only while the site exists.
  return found == ControlSites().end() ? nullptr : found->second->object.get();
}
