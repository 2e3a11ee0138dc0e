// The sample command control: it registers its command and mouse events with the site when
// initialised, shows its caption, records each key and mouse event it gets in the session's
// event log ("macroControl") and tells the site it is done on a right click.
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <string>

#include "basic/vbcommands.h"
#include "com/multi_object.h"
#include "com/query_among.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/unaggregated.h"
#include "win/api.h"
#include "win/host.h"

namespace {

// A COM in-process server offers one class, a control that a site drives by name through
// IDispatch. DllGetClassObject hands out a static factory, which creates the controls; the site
// then resolves member names with GetIDsOfNames and calls them through Invoke. Command_Initialize
// must come first, as it passes in the site and subscribes the control to its events, which then
// arrive at CommandKey and MouseEvent and are logged through Record. CommandTerminate ends the
// link to the site, and a shared count of live controls decides whether the module may unload.
VEX_IID(CLSID_MacroSample, 5AC1E5A0-6C1B-4F3E-9D27-1B8E4C2A7F10);

// Set on process attach and read by DllRegisterServer; a null handle there would name the host
// executable instead of this module.
HINSTANCE g_instance = nullptr;
std::atomic<long> g_objects{0};

// GetIDsOfNames hands these out and Invoke switches on them, so both must change together. They
// start at 1 because IDispatch reserves 0 for the default member.
enum Member : DISPID { kInitialize = 1, kCaption = 2, kSetFocus = 3, kApplicationMessage = 4 };

void Record(const std::wstring& text) {
  win::Event event;
  event.type = "macroControl";
  event.text = text;
  win::Host::Current().Events().Append(std::move(event));
}

// Looks only at the low two bits, so the button bits that MouseEvent reads from the same code do
// not affect the result.
const wchar_t* KindName(LONG kind) {
  switch (kind & 3) {
    case kVbMouseDown: return L"down";
    case kVbMouseUp: return L"up";
    case kVbMouseMove: return L"move";
    default: return L"double";
  }
}

class SampleControl final : public com::MultiObject<IDispatch, IVexVBCommandControlEvents, IVexVBMouseControlEvents> {
 public:
  SampleControl() : MultiObject(IID_IDispatch, {IID_IVexVBCommandControlEvents, IID_IVexVBMouseControlEvents}) {
    ++g_objects;
  }
  ~SampleControl() { --g_objects; }


  // ---- IDispatch: the members the site calls by name ----------------------------------------
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Zero means no type information, so callers have to go through GetIDsOfNames.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Resolves a single member name per call, so a request that also names arguments is refused. The
  // comparison is case-sensitive: "caption" gives DISP_E_UNKNOWNNAME.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    static const std::pair<const wchar_t*, DISPID> kMembers[] = {{L"Command_Initialize", kInitialize},
                                                                 {L"Caption", kCaption},
                                                                 {L"SetControlFocus", kSetFocus},
                                                                 {L"ApplicationMessage", kApplicationMessage}};
    if (!names || !ids || count != 1) return E_INVALIDARG;
    for (const auto& [name, id] : kMembers)
      if (std::wcscmp(name, names[0]) == 0) {
        ids[0] = id;
        return S_OK;
      }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    switch (member) {
      case kInitialize:
        if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        return Initialize(params->rgvarg[0].pdispVal);
      case kCaption:
        if (!result) return E_POINTER;
        // VariantInit does not free earlier contents, so result is treated as uninitialised. The
        // caller owns the string and frees it with the variant.
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(L"Sample macro");
        return S_OK;
      case kSetFocus:
      // Accepted without doing anything, so that the site's call succeeds.
      case kApplicationMessage:
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  // ---- IVexVBCommandControlEvents ----------------------------------------------------------
  HRESULT STDMETHODCALLTYPE CommandWake() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommandSleep() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommandTerminate() override {
    // Releases the site's properties; a right click arriving later is still logged but no longer
    // calls Done.
    properties_.reset();
    return S_OK;
  }
  // Unpacks three fields from one word: the key in bits 0 to 15, the shift state in 16 to 23 and
  // the kind in 24 to 31. For example, 0x01020041 is logged as "key up 65 shift 2".
  HRESULT STDMETHODCALLTYPE CommandKey(LONG word) override {
    static const wchar_t* const kKinds[] = {L"down", L"up", L"char"};
    // The mask removes sign bits brought down by the shift, so kind is never negative and the test
    // against 3 is enough to guard the array.
    const LONG kind = (word >> 24) & 0xFF;
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"key %ls %ld shift %ld", kind < 3 ? kKinds[kind] : L"?", word & 0xFFFF, (word >> 16) & 0xFF);
    Record(text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CommandIdle(LONG) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommandStart() override { return S_OK; }

  // ---- IVexVBMouseControlEvents --------------------------------------------------------------
  HRESULT STDMETHODCALLTYPE MouseEvent(IDispatch*, LONG code, LONG, LONG valid, double x, double y, double,
                                       LONG, LONG) override {
    // The button sits in bits 2 to 4, above the kind: code 6 gives kind 2 and button 1.
    const LONG button = (code >> 2) & 7;
    wchar_t text[96] = {};
    std::swprintf(text, 96, L"mouse %ls button %ld at %.6g %.6g%ls", KindName(code), button, x, y,
                  valid ? L"" : L" (no point)");
    Record(text);
    // Acts on the press only, so the matching release does not call Done again. The event is
    // logged first, and Done's result becomes the answer to the site.
    if ((code & 3) == kVbMouseDown && button == kVbButtonRight && properties_) return properties_->Done();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MouseTerminate() override { return S_OK; }

 private:
  // The command properties are required and the mouse properties optional: a site without the
  // latter still initialises, but sends no mouse events here.
  HRESULT Initialize(IDispatch* site) {
    properties_ = com::QueryAs<IVexVBCommandControlProperties>(site, IID_IVexVBCommandControlProperties);
    if (!properties_) return E_NOINTERFACE;
    HRESULT hr = properties_->CommandEvents(this);
    if (FAILED(hr)) return hr;
    com::Ref<IVexVBMouseControlProperties> mouse =
        com::QueryAs<IVexVBMouseControlProperties>(site, IID_IVexVBMouseControlProperties);
    return mouse ? mouse->MouseEventsSink(this) : S_OK;
  }

  // Empty before Initialize and after CommandTerminate, so it must be checked before use.
  com::Ref<IVexVBCommandControlProperties> properties_;
};

class SampleFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IClassFactory>(this, iid, out, {IID_IClassFactory});
  }
  // The factory is a static object, so the counts are fixed and never reach zero; nothing may
  // delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    return com::CreateUnaggregated(outer, iid, out, [] { return new SampleControl; });
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  static SampleFactory factory;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_MacroSample) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  // GetModuleFileName returns 0 on failure, which stops registration before an empty name is used.
  if (!GetModuleFileName(g_instance, path, MAX_PATH)) return E_FAIL;
  // Passes on only the file name, without the folder the module was loaded from.
  return com::RegisterServer(CLSID_MacroSample, L"", std::filesystem::path(path).filename().wstring());
}
