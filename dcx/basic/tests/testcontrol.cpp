// The test command control and the test automation object.
#include <cwchar>

#include "basicfixture.h"
#include "com/multi_object.h"
#include "com/simple_object.h"

namespace basic_test {

namespace {

// kProperty has to stay the last value: GetIDsOfNames hands out kProperty plus an index, and the
// default case of Invoke subtracts it again. An enumerator added after it would share its id with
// the second configured property.
enum Member : DISPID { kCommandInitialize = 1, kPlainInitialize, kCaption, kSetFocus, kApplicationMessage, kProperty };

// The cast prints the bits of the value as unsigned uppercase hex, so 255 gives "0xFF". Tests that
// look for key or message entries have to use this exact form.
std::string Hex(LONG value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
  return text;
}

// One object answers for the dispatch interface and both event interfaces, which lets Initialize
// register this as either sink. Behaviour is read from Settings() at the time of each call and
// results go to Log(), so a test can change settings between calls.
class TestControl final : public com::MultiObject<IDispatch, IVexVBCommandControlEvents, IVexVBMouseControlEvents> {
 public:
  TestControl() : MultiObject(IID_IDispatch, {IID_IVexVBCommandControlEvents, IID_IVexVBMouseControlEvents}) {}
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Only names[0] is looked up, and the comparison is case-sensitive. The fixed names come before
  // the configured properties. An initialize name that is switched off falls through to the
  // property search and normally ends as an unknown name.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    const std::wstring name = names[0];
    const ControlSettings& settings = Settings();
    if (name == L"Command_Initialize" && settings.commandInitialize) ids[0] = kCommandInitialize;
    else if (name == L"CommandInitialize" && settings.plainInitialize) ids[0] = kPlainInitialize;
    else if (name == L"Caption") ids[0] = kCaption;
    else if (name == L"SetControlFocus") ids[0] = kSetFocus;
    else if (name == L"ApplicationMessage") ids[0] = kApplicationMessage;
    else {
      for (size_t i = 0; i < settings.properties.size(); ++i)
        if (settings.properties[i].first == name) {
          // The id encodes the position in the list: kProperty is 6, so the property at index 2
          // gets 8. Reordering the list after a lookup changes what an id already handed out will
          // read.
          ids[0] = kProperty + static_cast<DISPID>(i);
          return S_OK;
        }
      ids[0] = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    switch (member) {
      case kCommandInitialize:
      case kPlainInitialize:
        // The call is logged before its arguments are checked, so a refused call shows up in the
        // log too.
        Log().calls.push_back(member == kCommandInitialize ? "Command_Initialize" : "CommandInitialize");
        if (params->cArgs != 1 || params->rgvarg[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        return Initialize(params->rgvarg[0].pdispVal);
      case kCaption:
        VariantInit(result);
        result->vt = VT_BSTR;
        // The new string belongs to the caller, who has to clear the variant.
        result->bstrVal = SysAllocString(L"Test macro");
        return S_OK;
      case kSetFocus:
        Log().calls.push_back("SetControlFocus");
        return S_OK;
      case kApplicationMessage:
        // DISPPARAMS stores arguments last to first. With three arguments, rgvarg[2] is the first
        // and rgvarg[1] the second, so the log shows the first two in call order.
        Log().calls.push_back("ApplicationMessage " + Hex(params->rgvarg[2].lVal) + " " + Hex(params->rgvarg[1].lVal));
        return S_OK;
      default: {
        // The conversion to an unsigned type also covers ids below kProperty: DISPID_UNKNOWN (-1)
        // gives -7, which becomes a huge index and fails the range check below.
        const size_t index = static_cast<size_t>(member - kProperty);
        if (index >= Settings().properties.size()) return DISP_E_MEMBERNOTFOUND;
        Log().calls.push_back("read " + std::string(Settings().properties[index].first.begin(),
                                                    Settings().properties[index].first.end()));
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = Settings().properties[index].second;
        return S_OK;
      }
    }
  }

  HRESULT STDMETHODCALLTYPE CommandWake() override { return Heard("wake", S_OK); }
  HRESULT STDMETHODCALLTYPE CommandSleep() override { return Heard("sleep", S_OK); }
  HRESULT STDMETHODCALLTYPE CommandTerminate() override {
    // The log is a static object, so the site reference stored by Initialize would otherwise
    // outlive the control's termination.
    Log().site.reset();
    return Heard("terminate", S_OK);
  }
  HRESULT STDMETHODCALLTYPE CommandKey(LONG word) override {
    // The result is fixed before onKey runs, so a callback that changes keyResult affects the next
    // key, not this one.
    HRESULT hr = Heard("key " + Hex(word), Settings().keyResult);
    // Calling a local copy lets the callback replace or clear Settings().onKey without destroying
    // the function that is running.
    if (std::function<void(LONG)> onKey = Settings().onKey) onKey(word);
    return hr;
  }
  HRESULT STDMETHODCALLTYPE CommandIdle(LONG) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommandStart() override {
    // The action runs before "start" is logged, so entries it causes come ahead of that one.
    if (Settings().lineAtStart && start_) start_();
    return Heard("start", S_OK);
  }
  HRESULT STDMETHODCALLTYPE MouseEvent(IDispatch*, LONG code, LONG, LONG valid, double x, double y, double, LONG,
                                       LONG) override {
    char text[96];
    // Coordinates are rounded to whole numbers: code 1 with valid 0 at (2.6, 3) is logged as
    // "mouse 0x1 invalid 3 3".
    std::snprintf(text, sizeof text, "mouse 0x%lX %s%.0f %.0f", static_cast<unsigned long>(code), valid ? "" : "invalid ",
                  x, y);
    return Heard(text, S_OK);
  }
  HRESULT STDMETHODCALLTYPE MouseTerminate() override { return Heard("mouseTerminate", S_OK); }

  // Shared by all instances, because the class factory makes the control and a test has no object
  // to set this on.
  static std::function<void()> start_;

 private:
  static HRESULT Heard(const std::string& call, HRESULT result) {
    Log().calls.push_back(call);
    return result;
  }
  HRESULT Initialize(IDispatch* site) {
    const ControlSettings& settings = Settings();
    // A configured failure returns before the site is touched, so nothing is registered and
    // Log().site keeps its earlier value.
    if (FAILED(settings.initializeResult)) return settings.initializeResult;
    com::Ref<IVexVBCommandControlProperties> properties =
        com::QueryAs<IVexVBCommandControlProperties>(site, IID_IVexVBCommandControlProperties);
    if (!properties) return E_NOINTERFACE;
    Log().site = properties;
    if (!settings.endOnDocumentChange) properties->EndOnDocumentChange(VARIANT_FALSE);
    if (settings.registerEvents) properties->CommandEvents(this);
    // The result of the second registration is kept in the log so that a test can check how the
    // site answers a repeat.
    if (settings.registerTwice) Log().secondRegistration = properties->CommandEvents(this);
    com::Ref<IVexVBMouseControlProperties> mouse =
        com::QueryAs<IVexVBMouseControlProperties>(site, IID_IVexVBMouseControlProperties);
    // The mouse interface is optional: a site without it still initializes successfully.
    if (mouse && settings.mouseSink) mouse->MouseEventsSink(this);
    if (mouse && settings.mouseMoves) mouse->MouseMoveEvents(VARIANT_TRUE);
    return S_OK;
  }

};

std::function<void()> TestControl::start_;

// A mouse service that records what it hears and takes every left button down.
class RecordingService final : public com::SimpleObject<IVexVBMouseService> {
 public:
  RecordingService() : SimpleObject(IID_IVexVBMouseService) {}
  HRESULT STDMETHODCALLTYPE MouseEvent(IUnknown*, LONG kind, LONG button, LONG, LONG, LONG, double, double, double,
                                       LONG* consumed, LONG, LONG*) override {
    Log().calls.push_back("service mouse " + std::to_string(kind) + " " + std::to_string(button));
    *consumed = kind == kVbMouseDown && button == kVbButtonLeft;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Message(IUnknown*, IUnknown*, UINT, WPARAM, LPARAM, LONG*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Activate() override { return Heard("service activate"); }
  HRESULT STDMETHODCALLTYPE Deactivate() override { return Heard("service deactivate"); }
  HRESULT STDMETHODCALLTYPE Terminate() override { return Heard("service terminate"); }
  // The value 1 equals S_FALSE, so it still passes a SUCCEEDED test.
  HRESULT STDMETHODCALLTYPE Cursor(IUnknown*, IUnknown*, HWND, LONG, UINT) override { return 1; }
  HRESULT STDMETHODCALLTYPE Transition(WPARAM, LPARAM) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DocumentClosing(LPARAM, LONG) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ShowHandles() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE HideHandles() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LocateHandle(IUnknown*, LONG, LONG, tagVexHandleHit*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE InHandleRange(IUnknown*, LONG, LONG, tagVexHandleHit*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE OverHandle(tagVexHandleHit*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE DragHandle(LONG, IVexGraphic**, LONG, LONG, LONG, LONG, tagGPosition*) override {
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE GetUndoText(wchar_t*, ULONG*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetElement(IUnknown*, IUnknown*, POINT*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE QueryMessage() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE QueryStarted() override { return Heard("service started"); }

 private:
  static HRESULT Heard(const char* call) {
    Log().calls.push_back(call);
    return S_OK;
  }
};

// The creation reference is released after QueryInterface. On success the caller's reference keeps
// the object alive; on failure the release destroys it.
HRESULT CreateRecordingService(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* service = new RecordingService;
  HRESULT hr = service->QueryInterface(iid, out);
  service->Release();
  return hr;
}

HRESULT CreateTestControl(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* control = new TestControl;
  HRESULT hr = control->QueryInterface(iid, out);
  control->Release();
  return hr;
}

}  // namespace

// Matches a whole entry, unlike Count, which matches the beginning of one.
bool ControlLog::Heard(const std::string& call) const {
  for (const std::string& c : calls)
    if (c == call) return true;
  return false;
}

// rfind with position 0 can match only at the start, so "key " counts each logged key whatever its
// value. An empty prefix counts all entries.
size_t ControlLog::Count(const std::string& prefix) const {
  size_t count = 0;
  for (const std::string& c : calls) count += c.rfind(prefix, 0) == 0;
  return count;
}

// One instance lives for the whole process, so a test's changes stay in force until something
// resets them.
ControlSettings& Settings() {
  static ControlSettings settings;
  return settings;
}

ControlLog& Log() {
  static ControlLog log;
  return log;
}

void SetStartAction(std::function<void()> action) { TestControl::start_ = std::move(action); }

void RegisterTestClasses() {
  com::RegisterPlatformClass(CLSID_TestControl, L"BasicTest.Control", &CreateTestControl);
  com::RegisterPlatformClass(CLSID_TestAutomation, L"BasicTest.Automation", &CreateTestControl);
  com::RegisterPlatformClass(CLSID_TestMouseService, L"BasicTest.MouseService", &CreateRecordingService);
}

void UnregisterTestClasses() {
  com::UnregisterPlatformClass(CLSID_TestControl);
  com::UnregisterPlatformClass(CLSID_TestAutomation);
  com::UnregisterPlatformClass(CLSID_TestMouseService);
  // Clearing the action keeps whatever it captured from outliving the test that set it.
  TestControl::start_ = nullptr;
}

}  // namespace basic_test
