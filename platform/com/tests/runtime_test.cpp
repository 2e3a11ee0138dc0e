/*
 * Exercises class creation from registration to unloading: a class built into the process, a
 * server module loaded on demand, and external locks that keep an object alive. The fixture gives
 * its tests an empty in-memory registry and a modules folder, then the tests register a class,
 * create it through the COM calls and watch reference counts, loaded modules and reported error
 * events. PlatformThing deletes itself at count zero, and the shared counter platformObjects shows
 * that this happened. The lock tests use PlatformThing too, but run without the fixture.
 */
#include <gtest/gtest.h>

#include "com/com.h"
#include "com/lockext.h"
#include "win/api.h"
#include "win/host.h"

namespace {

VEX_DEFINE_GUID(CLSID_PlatformThing, 0x5E1D0A11, 0x7C3B, 0x4F6E, 0x9A, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00);
VEX_DEFINE_GUID(CLSID_TestServerObject, 0x5E1D0A11, 0x7C3B, 0x4F6E, 0x9A, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x01);
VEX_DEFINE_GUID(CLSID_Elsewhere, 0x5E1D0A11, 0x7C3B, 0x4F6E, 0x9A, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x02);
VEX_DEFINE_GUID(CLSID_Nowhere, 0x5E1D0A11, 0x7C3B, 0x4F6E, 0x9A, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x03);

// Counts the living PlatformThing objects. Once an object has deleted itself its own count must
// not be read, so the tests look here instead.
int platformObjects = 0;

class PlatformThing final : public IUnknown {
 public:
  PlatformThing() { ++platformObjects; }
  ~PlatformThing() { --platformObjects; }
  // Answers IUnknown alone and writes null to the out pointer for any other interface. The
  // caller's reference is added only on success.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override {
    ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  // Starts at 0, unlike the usual creation count of 1, so whoever makes the object must call
  // AddRef before anything that could release it.
  ULONG references = 0;
};

// The temporary reference keeps the object alive during the query. On success the count goes 1, 2,
// 1 and the caller owns what is left. When the interface is refused it goes 1, 0 and the object
// deletes itself, so nothing leaks.
HRESULT CreatePlatformThing(IUnknown* outer, REFIID iid, void** out) {
  auto* thing = new PlatformThing;
  thing->AddRef();
  HRESULT hr = thing->QueryInterface(iid, out);
  thing->Release();
  return hr;
}

class com_Runtime : public ::testing::Test {
 protected:
  // Resetting the host before each fixture test keeps the server registrations of one test from
  // reaching the next.
  void SetUp() override {
    win::HostOptions options;
    options.modulesFolder = COM_TEST_MODULES;
    win::Host::Reset(options);  // registry in memory, empty
  }
  // Runs after every test of the fixture, also those that never registered the class, so
  // unregistering an absent class has to be harmless.
  void TearDown() override { com::UnregisterPlatformClass(CLSID_PlatformThing); }

  bool Loaded(const wchar_t* file) { return GetModuleHandle(file) != nullptr; }
  bool ErrorReported(HRESULT hr) {
    // Looks through all error events and not just the latest, so other errors reported along the
    // way do not hide the one sought.
    for (const win::Event& e : win::Host::Current().Events().OfType("error"))
      if (e.hr == hr) return true;
    return false;
  }
};

TEST_F(com_Runtime, CreatesPlatformClassWithExactCounts) {
  com::RegisterPlatformClass(CLSID_PlatformThing, L"Platform.Thing", CreatePlatformThing);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_PlatformThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(static_cast<PlatformThing*>(object)->references, 1u);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(platformObjects, 0);

  // Starts as a non-null value, so the null check below proves that the failed call cleared it.
  void* none = &object;
  EXPECT_EQ(CoCreateInstance(CLSID_PlatformThing, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(platformObjects, 0) << "the object made for a refused interface is gone";

  CLSID found{};
  // The lookup ignores case, while the reverse lookup below gives back the spelling used at
  // registration.
  ASSERT_EQ(CLSIDFromProgID(L"platform.thing", &found), S_OK);
  EXPECT_EQ(found, CLSID_PlatformThing);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_PlatformThing, &progId), S_OK);
  EXPECT_STREQ(progId, L"Platform.Thing");
  // The returned string was allocated for the caller, who has to free it with the COM task
  // allocator.
  CoTaskMemFree(progId);
}

TEST_F(com_Runtime, UnknownClassIsNotRegistered) {
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(CLSID_Nowhere, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(ErrorReported(REGDB_E_CLASSNOTREG));
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(L"No.Such.Class", &clsid), CO_E_CLASSSTRING);
  // A registry path to a class key is not a ProgID and gets the same answer as an unknown name.
  EXPECT_EQ(CLSIDFromProgID(L"CLSID\\{5E1D0A11-7C3B-4F6E-9A10-112233445501}", &clsid), CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(CLSID_Nowhere, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(com_Runtime, LoadsServerOnDemandAndUnloadsItWhenUnused) {
  ASSERT_EQ(com::RegisterServer(CLSID_TestServerObject, L"Test.Server", L"comtestsrv.dcx"), S_OK);
  CLSID clsid{};
  // CLSIDFromString takes a ProgID as well as a GUID in braces. Neither registering nor looking up
  // the class loads the module, as the check below shows.
  ASSERT_EQ(CLSIDFromString(L"Test.Server", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestServerObject);
  EXPECT_FALSE(Loaded(L"comtestsrv.dcx"));

  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_TRUE(Loaded(L"comtestsrv.dcx"));
  EXPECT_EQ(com::LoadedServerCount(), 1u);

  CoFreeUnusedLibraries();
  EXPECT_TRUE(Loaded(L"comtestsrv.dcx")) << "an object is alive";

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  // The lock is taken before the object is released, so there is no moment at which the server
  // counts as unused.
  factory->LockServer(TRUE);
  EXPECT_EQ(object->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(Loaded(L"comtestsrv.dcx")) << "the server is locked";

  // Both the lock and the factory reference have to go before the next CoFreeUnusedLibraries may
  // unload the module.
  factory->LockServer(FALSE);
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(Loaded(L"comtestsrv.dcx"));
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

TEST_F(com_Runtime, MissingOrBrokenServerIsReported) {
  // An empty ProgID is accepted: the class can then be created by its CLSID.
  ASSERT_EQ(com::RegisterServer(CLSID_Elsewhere, L"", L"absent.dcx"), S_OK);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Elsewhere, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  EXPECT_TRUE(ErrorReported(CO_E_DLLNOTFOUND));

  // Registering the same CLSID again replaces the module name, so the next creation fails for a
  // different reason: the file now exists but cannot serve the class.
  ASSERT_EQ(com::RegisterServer(CLSID_Elsewhere, L"", L"comnoentry.dcx"), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_Elsewhere, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_ERRORINDLL);
  EXPECT_TRUE(ErrorReported(CO_E_ERRORINDLL));
  EXPECT_FALSE(Loaded(L"comnoentry.dcx")) << "a module that serves nothing is not kept";
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

TEST_F(com_Runtime, OnlyModulesOfTheModulesFolderAreServers) {
  // A server is named by a plain file name. A path leading out of the folder is refused, and so is
  // a full path, even one to a module inside the folder. In the third call the ProgID is at fault,
  // since a backslash separates registry keys.
  EXPECT_EQ(com::RegisterServer(CLSID_Elsewhere, L"", L"../comtestsrv.dcx"), E_INVALIDARG);
  EXPECT_EQ(com::RegisterServer(CLSID_Elsewhere, L"", COM_TEST_MODULES L"/comtestsrv.dcx"), E_INVALIDARG);
  EXPECT_EQ(com::RegisterServer(CLSID_Elsewhere, L"Bad\\Name", L"comtestsrv.dcx"), E_INVALIDARG);

  // A registry edited by hand to point elsewhere is refused before anything is loaded.
  std::wstring key = L"CLSID\\" + com::FormatGuid(CLSID_TestServerObject) + L"\\InprocServer32";
  std::wstring path = COM_TEST_MODULES L"/comtestsrv.dcx";
  // Writing the value directly goes round the checks in RegisterServer, so creation has to check
  // the path again. The size is given in bytes, hence the multiplication by the character size.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, path.c_str(),
                        static_cast<DWORD>(path.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CO_E_DLLNOTFOUND);
  EXPECT_FALSE(Loaded(L"comtestsrv.dcx"));
}

TEST_F(com_Runtime, UnregisterRemovesTheKeys) {
  ASSERT_EQ(com::RegisterServer(CLSID_TestServerObject, L"Test.Server", L"comtestsrv.dcx"), S_OK);
  ASSERT_EQ(com::UnregisterServer(CLSID_TestServerObject, L"Test.Server"), S_OK);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(L"Test.Server", &clsid), CO_E_CLASSSTRING);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
}

}  // namespace

// Follows the count through two locks: 1 for the client, 3 with both locks, 2 after the client's
// Release, 1 after the first unlock and 0 after the second, when the object deletes itself.
TEST(com_LockObjectExternal, EachLockHoldsOneReferenceUntilItsUnlock) {
  auto* thing = new PlatformThing;
  thing->AddRef();
  ASSERT_EQ(CoLockObjectExternal(thing, TRUE, FALSE), S_OK);
  ASSERT_EQ(CoLockObjectExternal(thing, TRUE, FALSE), S_OK);
  EXPECT_EQ(thing->references, 3u);
  EXPECT_EQ(thing->Release(), 2u) << "the locks keep the object after its client lets go";
  EXPECT_EQ(CoLockObjectExternal(thing, FALSE, FALSE), S_OK);
  EXPECT_EQ(platformObjects, 1);
  EXPECT_EQ(CoLockObjectExternal(thing, FALSE, TRUE), S_OK);
  EXPECT_EQ(platformObjects, 0) << "the last unlock released the last reference";
}

TEST(com_LockObjectExternal, UnlockWithoutALockChangesNothingAndNullIsRefused) {
  // The object is on the stack, so its count is set by hand and must never reach 0, where Release
  // would call delete on it. An unlock that released without a matching lock would do just that.
  PlatformThing thing;
  thing.references = 1;
  EXPECT_EQ(CoLockObjectExternal(&thing, FALSE, TRUE), S_OK);
  EXPECT_EQ(thing.references, 1u);
  EXPECT_EQ(CoLockObjectExternal(nullptr, TRUE, FALSE), E_INVALIDARG);
}
