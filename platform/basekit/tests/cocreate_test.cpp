/*
 * Exercises object creation by class id, first from a named module in the session's modules
 * folder, then from the platform class table. The module tests work on a real module copied into a
 * temporary folder, and use links and relative paths to probe where that folder ends. The last
 * test registers a small class of its own and creates it through the table. Results are checked
 * through the returned code, the out pointer, the reference counts and the recorded errors.
 */
#include "basekit/cocreate.h"
#include "com/guid.h"
#include "hostfixture.h"

namespace {

namespace fs = std::filesystem;

// The three ids differ only in the last byte: the first is served by the copied module, the second
// by nothing here, the third by the class table once its test registers it.
VEX_DEFINE_GUID(CLSID_TestObject, 0x6a0f3c11, 0x2b7d, 0x4c59, 0x9e, 0x21, 0x5d, 0x8a, 0x40, 0x17, 0xc3, 0x02);
VEX_DEFINE_GUID(CLSID_Unserved, 0x6a0f3c11, 0x2b7d, 0x4c59, 0x9e, 0x21, 0x5d, 0x8a, 0x40, 0x17, 0xc3, 0x03);
VEX_DEFINE_GUID(CLSID_PlatformThing, 0x6a0f3c11, 0x2b7d, 0x4c59, 0x9e, 0x21, 0x5d, 0x8a, 0x40, 0x17, 0xc3, 0x04);

class BasekitCoCreate : public BasekitHost {
 protected:
  void SetUp() override {
    // The base has to run first, because it sets modules_ and creates the folder that receives the
    // copy.
    BasekitHost::SetUp();
    fs::copy_file(fs::path(BASEKIT_TEST_MODULES) / "basekitsrv.dcx", modules_ / "basekitsrv.dcx");
  }
};

TEST_F(BasekitCoCreate, WithDllCreatesFromAModuleOfTheFolder) {
  IUnknown* object = nullptr;
  // The upper-case name must still find the lower-case file.
  ASSERT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, L"BASEKITSRV.DCX",
                                       reinterpret_cast<void**>(&object), 1),
            S_OK);
  ASSERT_NE(object, nullptr);
  // A count of 2 after one AddRef shows that creation handed over exactly one reference; the two
  // releases then bring it to 0.
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(object->Release(), 0u);

  fs::create_directories(modules_ / "sub");
  fs::create_symlink(modules_ / "basekitsrv.dcx", modules_ / "sub" / "alias.dcx");
  // Dots and a link are both allowed as long as the path they lead to is still inside the folder.
  ASSERT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, 1, IID_IUnknown, L"sub/../sub/alias.dcx",
                                       reinterpret_cast<void**>(&object), 0),
            S_OK)
      << "a link that stays inside the folder is fine";
  object->Release();
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BasekitCoCreate, WithDllRefusesModulesOutsideTheFolder) {
  fs::path outside = fs::path(BASEKIT_TEST_MODULES) / "basekitsrv.dcx";
  fs::create_symlink(outside, modules_ / "escape.dcx");
  fs::create_symlink(fs::path(BASEKIT_TEST_MODULES), modules_ / "escapedir");
  fs::copy_file(outside, root_ / "beside.dcx");
  // Each name leads to a file that does exist, so the expected refusal comes from where the file
  // lies and not from its absence.
  const std::wstring names[] = {
      resfile::Utf8ToWideLossy(outside.string()),  // absolute path elsewhere
      L"../beside.dcx",
      L"escape.dcx",
      L"escapedir/basekitsrv.dcx",
      L"../modules/../beside.dcx",
  };
  for (const std::wstring& name : names) {
    // Clearing per name lets the check below expect exactly one error each time round.
    win::Host::Current().Events().Clear();
    // The non-null marker proves that a refused call resets the out pointer; it is never
    // dereferenced.
    IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, 1, IID_IUnknown, name.c_str(),
                                         reinterpret_cast<void**>(&object), 1),
              E_ACCESSDENIED)
        << resfile::WideToUtf8Lossy(name);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].hr, E_ACCESSDENIED);
    EXPECT_NE(Errors()[0].text.find(name), std::wstring::npos);
  }
}

TEST_F(BasekitCoCreate, WithDllReportsMissingAndFailingModules) {
  IUnknown* object = nullptr;
  EXPECT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, 1, IID_IUnknown, L"absent.dcx",
                                       reinterpret_cast<void**>(&object)),
            CO_E_DLLNOTFOUND);
  EXPECT_EQ(Errors().size(), 1u);
  // Here the module loads but does not know the class, which gives a different code from a module
  // that cannot be found.
  EXPECT_EQ(VexCoCreateInstanceWithDLL(CLSID_Unserved, nullptr, 1, IID_IUnknown, L"basekitsrv.dcx",
                                       reinterpret_cast<void**>(&object)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, 1, IID_IUnknown, nullptr,
                                       reinterpret_cast<void**>(&object)),
            E_INVALIDARG);
  EXPECT_EQ(VexCoCreateInstanceWithDLL(CLSID_TestObject, nullptr, 1, IID_IUnknown, L"basekitsrv.dcx", nullptr),
            E_POINTER);
}

HRESULT CreatePlatformThing(IUnknown* outer, REFIID iid, void** out);

// The count starts at 0, so whoever creates an object must take a reference before anything can
// release it.
class PlatformThing final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references;
    if (!left) delete this;
    return left;
  }
  ULONG references = 0;
};

HRESULT CreatePlatformThing(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* thing = new PlatformThing;
  // This temporary reference keeps the object alive during the query. On success the count goes 1,
  // 2, 1 and the caller owns the last one; for an unsupported interface it goes 1, 0 and the
  // object deletes itself.
  thing->AddRef();
  HRESULT hr = thing->QueryInterface(iid, out);
  thing->Release();
  return hr;
}

TEST_F(BasekitCoCreate, VexCoCreateInstanceReachesThePlatformClassTable) {
  com::RegisterPlatformClass(CLSID_PlatformThing, nullptr, CreatePlatformThing);
  IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
  ASSERT_EQ(VexCoCreateInstance(CLSID_PlatformThing, nullptr, 0, IID_IUnknown, reinterpret_cast<void**>(&object), 1), S_OK);
  ASSERT_NE(object, nullptr);
  // Reaching 0 at once shows that the creation path kept no reference of its own.
  EXPECT_EQ(object->Release(), 0u);
  object = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(VexCoCreateInstance(CLSID_Unserved, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(VexCoCreateInstance(CLSID_PlatformThing, nullptr, 1, IID_IUnknown, nullptr), E_POINTER);
  // The entry was added by this test, so the test also takes it out again.
  com::UnregisterPlatformClass(CLSID_PlatformThing);
}

}  // namespace
