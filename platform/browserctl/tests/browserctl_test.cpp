/*
 * Drives the browser control as an automation container would: each method or property is looked
 * up by name and then invoked through IDispatch. The fixture gives every test its own temporary
 * folder, a fresh control and a sink connected before the first navigation, so no event is missed.
 * Tests fill the folder with small compound files, navigate, and compare the location, the listing
 * and the recorded events.
 */
#include "browserctl/browserctl.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "com/dispatch.h"
#include "com/eventsource.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "storage/storage.h"

namespace {

namespace fs = std::filesystem;

VEX_DEFINE_GUID(kDrawingClass, 0x0A1CF23D, 0x6DCA, 0x11D2, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02);

// A compound file of the drawing document class whose version stream holds kind.
void WriteDocument(const fs::path& file, std::uint32_t kind) {
  com::Ref<IStorage> storage;
  // A failed ASSERT returns from this helper only; the calling test records the failure and
  // carries on.
  ASSERT_EQ(StgCreateDocfile(file.wstring().c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             storage.put()),
            S_OK);
  com::Ref<IStream> stream;
  ASSERT_EQ(storage->CreateStream(L"DocVersion2", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                  stream.put()),
            S_OK);
  // Three 32-bit words, 12 bytes in all, with kind in the last one at byte offset 8.
  const std::uint32_t words[3] = {1, 0, kind};
  ULONG written = 0;
  stream->Write(words, sizeof words, &written);
  stream.reset();
  WriteClassStg(storage.get(), kDrawingClass);
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

// The container's sink: records each event's id and text.
class Sink : public IDispatch {
 public:
  std::vector<std::pair<DISPID, std::wstring>> events;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  // The counts are fixed because the fixture owns the sink as a plain member: Release must never
  // delete it, and QueryInterface need not add a reference.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // Expects a string as the last argument, since rgvarg runs in reverse order. The text is
    // copied, so the record does not depend on the caller's BSTR.
    events.emplace_back(id, params->rgvarg[0].bstrVal);
    return S_OK;
  }
};

class browserctl_Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "browserctl-XXXXXX").string();
    // mkdtemp replaces the X's in place, so folder can be set from pattern only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    browserctl::RegisterBrowserControl();
    ASSERT_EQ(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()),
              S_OK);
    com::Ref<IVexEventSource> events;
    ASSERT_EQ(control->QueryInterface(IID_IVexEventSource, events.put_void()), S_OK);
    events->Advise(&sink);
  }
  // Runs before the fixture's members are destroyed, so the control still exists while its folder
  // is deleted.
  void TearDown() override { fs::remove_all(folder); }

  DISPID Id(const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    auto* text = const_cast<LPOLESTR>(name);
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &text, 1, 2048, &id), S_OK) << "locale 2048 is taken";
    return id;
  }
  HRESULT Call(const wchar_t* name, std::vector<VARIANT> arguments = {}) {
    // DISPPARAMS takes arguments last first, so a call with several must pass them reversed.
    DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    return control->Invoke(Id(name), IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  HRESULT Navigate(const std::wstring& where) {
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(where.c_str());
    // The braces copy the VARIANT but not its string; both share one BSTR, which is freed once,
    // through url.
    const HRESULT hr = Call(L"Navigate", {url});
    VariantClear(&url);
    return hr;
  }
  std::wstring Text(const wchar_t* name) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(control->Invoke(Id(name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    // A result that is not a string, or is a null one, also reads as empty text.
    std::wstring text = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
    VariantClear(&result);
    return text;
  }

  fs::path folder;
  // Members are destroyed in reverse order, so control must stay declared below sink.
  Sink sink;  // outlives the control, which holds it
  com::Ref<IDispatch> control;
};

TEST_F(browserctl_Browser, NavigatingToAFolderListsItsSymbolFilesAndRaisesBothEvents) {
  // Valve is written before pump, so the expected listing shows sorting rather than creation
  // order. The plain-text notes.sym shows that the extension alone does not get a file listed.
  WriteDocument(folder / "valve.sym", 1);
  WriteDocument(folder / "drawing.dwg", 0);
  WriteDocument(folder / "pump.sym", 1);
  { std::ofstream(folder / "notes.sym") << "text"; }
  ASSERT_EQ(Navigate(folder.wstring()), S_OK);
  EXPECT_EQ(Text(L"LocationName"), folder.wstring());
  EXPECT_EQ(Text(L"Listing"), L"pump.sym\nvalve.sym") << "symbol files only, by name";
  // Stops the test here if the count differs, as the next lines index both entries.
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0], std::make_pair(kBrowserTitleChange, folder.filename().wstring()));
  EXPECT_EQ(sink.events[1], std::make_pair(kBrowserNavigateComplete, folder.wstring()));
}

TEST_F(browserctl_Browser, KeepsAHistoryForBackAndForward) {
  fs::create_directory(folder / "a");
  EXPECT_EQ(Call(L"GoBack"), DISP_E_EXCEPTION) << "no history yet";
  Navigate(folder.wstring());
  Navigate((folder / "a").wstring());
  // The history is now folder, then a, with a current. One step back reaches folder and a second
  // fails; one step forward returns to a and another fails.
  EXPECT_EQ(Call(L"GoBack"), S_OK);
  EXPECT_EQ(Text(L"LocationName"), folder.wstring());
  EXPECT_EQ(Call(L"GoBack"), DISP_E_EXCEPTION);
  EXPECT_EQ(Call(L"GoForward"), S_OK);
  EXPECT_EQ(Text(L"LocationName"), (folder / "a").wstring());
  EXPECT_EQ(Call(L"GoForward"), DISP_E_EXCEPTION);
  WriteDocument(folder / "a" / "new.sym", 1);
  // The folder was empty when last visited, and reading the property does not look at the disk
  // again.
  EXPECT_EQ(Text(L"Listing"), L"");
  EXPECT_EQ(Call(L"Refresh"), S_OK);
  EXPECT_EQ(Text(L"Listing"), L"new.sym") << "refresh lists again";
  EXPECT_EQ(Call(L"Stop"), S_OK);
}

TEST_F(browserctl_Browser, ANonFolderLocationIsRecordedWithNothingListed) {
  ASSERT_EQ(Navigate(L"c:\\"), S_OK);
  EXPECT_EQ(Text(L"LocationName"), L"c:\\");
  EXPECT_EQ(Text(L"Listing"), L"");
  DISPID unknown = 0;
  auto* name = const_cast<LPOLESTR>(L"Document");
  // Called directly because Id expects every name to be found.
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &unknown), DISP_E_UNKNOWNNAME);
}

}  // namespace
