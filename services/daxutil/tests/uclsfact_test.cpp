// The class factory template and the module counters: creation, aggregation, a failing
// second phase, server locks and what they mean for unloading.
#include <gtest/gtest.h>

#include "com/query_among.h"
#include "core/uclsfact.h"
#include "core/usrvcount.h"
#include "win/host.h"

namespace {

// No interface type stands behind this id. Served answers it with its plain IUnknown pointer,
// which is enough to tell a served interface from a refused one.
VEX_DEFINE_GUID(IID_IServed, 0x3C0F7A10, 0x51D2, 0x4B7E, 0x8E, 0x21, 0x6A, 0x0B, 0x33, 0x90, 0x12, 0x01);

// The factory constructs the object itself, so a test cannot reach it beforehand. These globals
// carry the wish to fail in and the outer unknown out.
bool g_failInit = false;
IUnknown* g_lastOuter = nullptr;

// A served class: its own unknown and the interface IServed.
class Served final : public ServedCount<IUnknown> {
 public:
  // The count rises here and falls in the destructor, so an object whose Init fails is still
  // balanced as long as the factory destroys it.
  explicit Served(IUnknown* outer) {
    g_lastOuter = outer;
    IncrementObjectCount();
  }
  HRESULT Init() { return g_failInit ? E_ACCESSDENIED : S_OK; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IUnknown, IUnknown>(this, iid, out, {IID_IUnknown, IID_IServed});
  }

 private:
  ~Served() override { DecrementObjectCount(); }
};

// An outer object that only lends its identity.
class Outer final : public IUnknown {
 public:
  // It refuses every interface and its counts are constants, so it can live on the stack and needs
  // no balancing.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// Each test starts with a fresh factory and must leave both module counters at zero. The counters
// outlive a single test, so a leak would otherwise disturb the tests that follow.
class core_ClassFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    g_failInit = false;
    g_lastOuter = nullptr;
    ASSERT_EQ(ClassFactory<Served>::Create(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  }
  void TearDown() override {
    // A test that has already given up the factory sets the pointer to null, and then there is
    // nothing left to release.
    if (factory) factory->Release();
    EXPECT_EQ(GetObjectCount(), 0);
    EXPECT_EQ(GetLockCount(), 0);
  }
  size_t Errors() { return win::Host::Current().Events().OfType("error").size(); }

  IClassFactory* factory = nullptr;
};

struct CreateCase {
  const char* name;
  bool outer;
  const IID* iid;
  bool failInit;
  HRESULT expected;
  bool reported;
};

// The cases differ in outer object, requested interface and the result of Init. Both refusals end
// in E_NOINTERFACE, but the one for an aggregated object leaves no error event, while the one for
// a missing interface does.
TEST_F(core_ClassFactory, CreateInstanceMakesTheObjectOrNothing) {
  const CreateCase cases[] = {
      {"plain object by its interface", false, &IID_IServed, false, S_OK, false},
      {"aggregated, asked for IUnknown", true, &IID_IUnknown, false, S_OK, false},
      {"aggregated, asked for another interface", true, &IID_IServed, false, E_NOINTERFACE, false},
      {"an interface the class lacks", false, &IID_IClassFactory, false, E_NOINTERFACE, true},
      {"a failing second phase", false, &IID_IServed, true, E_ACCESSDENIED, true},
  };
  Outer outer;
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_failInit = c.failInit;
    g_lastOuter = nullptr;
    size_t errorsBefore = Errors();
    // The pointer starts as a non-null dummy, so a null after a failure shows that CreateInstance
    // itself cleared it.
    IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
    HRESULT hr = factory->CreateInstance(c.outer ? &outer : nullptr, *c.iid, reinterpret_cast<void**>(&object));
    EXPECT_EQ(hr, c.expected);
    EXPECT_EQ(Errors() > errorsBefore, c.reported);
    if (SUCCEEDED(c.expected)) {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(GetObjectCount(), 1);
      EXPECT_EQ(g_lastOuter, c.outer ? &outer : nullptr) << "the object was handed its outer unknown";
      EXPECT_EQ(object->Release(), 0u) << "the caller holds the only reference";
    } else {
      EXPECT_EQ(object, nullptr);
      // The constructor stores its outer unknown, so a null here proves that it never ran. Without
      // an outer the value would be null either way and would show nothing.
      if (c.outer) {
        EXPECT_EQ(g_lastOuter, nullptr) << "nothing was made";
      }
    }
    // This holds after failures too: an object built before Init or the interface request failed
    // has been destroyed again.
    EXPECT_EQ(GetObjectCount(), 0);
  }
}

TEST_F(core_ClassFactory, ServerLocksCountPerFactoryAndDecideUnloading) {
  EXPECT_EQ(CanUnloadModule(), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED) << "unlock without a lock";
  EXPECT_EQ(GetLockCount(), 0);

  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(GetLockCount(), 1);
  EXPECT_EQ(CanUnloadModule(), S_FALSE) << "a lock without any object keeps the module";

  IClassFactory* second = nullptr;
  ASSERT_EQ(ClassFactory<Served>::Create(IID_IUnknown, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_NE(second, factory) << "every request makes its own factory";
  EXPECT_EQ(second->LockServer(FALSE), E_UNEXPECTED) << "the first factory's lock is not the second's";
  EXPECT_EQ(GetLockCount(), 1);
  second->Release();

  // The lock keeps the factory alive when its client lets go.
  factory->Release();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  // The unlock gave up the last reference, so the pointer is cleared to keep TearDown from
  // releasing a dead factory.
  factory = nullptr;
  EXPECT_EQ(GetLockCount(), 0);
  EXPECT_EQ(CanUnloadModule(), S_OK);
}

TEST_F(core_ClassFactory, ALiveObjectKeepsTheModule) {
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(CanUnloadModule(), S_FALSE);
  object->Release();
  EXPECT_EQ(CanUnloadModule(), S_OK);
}

TEST_F(core_ClassFactory, FactoryAnswersOnlyItsOwnInterfaces) {
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory->QueryInterface(IID_IServed, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  IClassFactory* refused = reinterpret_cast<IClassFactory*>(0x1);
  // Create follows the same rule as QueryInterface: an interface the factory lacks gives
  // E_NOINTERFACE and a null result.
  EXPECT_EQ(ClassFactory<Served>::Create(IID_IServed, reinterpret_cast<void**>(&refused)), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);
}

}  // namespace
