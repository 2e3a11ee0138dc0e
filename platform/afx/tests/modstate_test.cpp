// Module states, the state guard and object factories inside one process (no module).
#include <gtest/gtest.h>

#include "afx/afxmodule.h"
#include "afx/resource_search.h"
#include "com/com.h"
#include "resourcesession.h"

namespace {

VEX_DEFINE_GUID(CLSID_StateProbe, 0x3C0FFEE0, 0x5A1D, 0x4E2B, 0x9C, 0x01, 0x7E, 0x57, 0x00, 0x00, 0x00, 0x10);

// Counts the probes that exist, so 0 shows that each one created so far has been destroyed.
int probes = 0;
AFX_MODULE_STATE* stateAtCreation = nullptr;

class CStateProbe : public CCmdTarget {
  DECLARE_DYNCREATE(CStateProbe)

 public:
  // AfxOleLockApp raises the object count of the state that is current now. The same state must be
  // current for the matching unlock.
  CStateProbe() {
    ++probes;
    stateAtCreation = AfxGetModuleState();
    AfxOleLockApp();
  }
  ~CStateProbe() override {  // a module's object unlocks under its module's state
    --probes;
    AFX_MANAGE_STATE(moduleState_);
    AfxOleUnlockApp();
  }

 private:
  // Captured at construction, because the last Release may come while another state is current. In
  // the factory test the client releases the object with the application's state current, and
  // without this pointer the wrong state's count would drop.
  AFX_MODULE_STATE* moduleState_ = AfxGetModuleState();
};
IMPLEMENT_DYNCREATE(CStateProbe, CCmdTarget)

TEST(afx_ModuleState, GuardMakesStateCurrentAndRestoresIt) {
  AFX_MODULE_STATE* app = AfxGetAppModuleState();
  EXPECT_EQ(AfxGetModuleState(), app);
  AFX_MODULE_STATE outer, inner;
  {
    AFX_MANAGE_STATE(&outer);
    // This sets the handle in outer only. The inner state still has its own null handle, and the
    // application's handle must stay as it was.
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(0x1000));
    {
      AFX_MANAGE_STATE(&inner);
      EXPECT_EQ(AfxGetModuleState(), &inner);
      EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    }
    EXPECT_EQ(AfxGetModuleState(), &outer);
    EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(0x1000));
  }
  EXPECT_EQ(AfxGetModuleState(), app);
  EXPECT_EQ(outer.m_hCurrentResourceHandle, reinterpret_cast<HINSTANCE>(0x1000));
  EXPECT_NE(app->m_hCurrentResourceHandle, reinterpret_cast<HINSTANCE>(0x1000));
}

// A module state with one factory, as a module has after its static initialisation.
class afx_Factory : public ::testing::Test {
 protected:
  // Declared before factory and therefore destroyed after it, so the list that the factory removes
  // itself from still exists at that point.
  AFX_MODULE_STATE module;
  std::unique_ptr<COleObjectFactory> factory;

  void SetUp() override {
    // A factory joins the list of the state that is current when it is constructed, so the guard
    // must come first. Without it the factory would land in the application's state.
    AFX_MANAGE_STATE(&module);
    factory = std::make_unique<COleObjectFactory>(CLSID_StateProbe, RUNTIME_CLASS(CStateProbe), FALSE, L"State_Probe");
  }
  // The class object comes back with a reference that the caller must release; until then the
  // module cannot unload.
  IClassFactory* ClassObject() {
    AFX_MANAGE_STATE(&module);
    IClassFactory* classObject = nullptr;
    EXPECT_EQ(AfxDllGetClassObject(CLSID_StateProbe, IID_IClassFactory, reinterpret_cast<void**>(&classObject)), S_OK);
    return classObject;
  }
  HRESULT CanUnloadNow() {
    AFX_MANAGE_STATE(&module);
    return AfxDllCanUnloadNow();
  }
};

TEST_F(afx_Factory, RegistersInItsModuleStateAndLeavesWhenDestroyed) {
  ASSERT_EQ(module.m_pFactoryFirst, factory.get());
  EXPECT_EQ(AfxGetAppModuleState()->m_pFactoryFirst, nullptr);
  {
    AFX_MANAGE_STATE(&module);
    // Joins the end of the module's list and leaves it again at the closing brace, which is why
    // m_pNextFactory is null afterwards.
    COleObjectFactory second(CLSID_NULL, nullptr, FALSE, nullptr);
    EXPECT_EQ(factory->m_pNextFactory, &second) << "kept in order of construction";
    void* none = &none;
    // IID_IDispatch stands in as a class id that neither factory has.
    EXPECT_EQ(AfxDllGetClassObject(IID_IDispatch, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(factory->m_pNextFactory, nullptr);
  factory.reset();
  EXPECT_EQ(module.m_pFactoryFirst, nullptr);
}

TEST_F(afx_Factory, CreatesUnderItsModuleStateWithExactCounts) {
  IClassFactory* classObject = ClassObject();
  ASSERT_NE(classObject, nullptr);
  EXPECT_EQ(CanUnloadNow(), S_FALSE) << "a client holds the factory";

  IDispatch* dispatch = nullptr;
  // CStateProbe never enables automation, so a probe has no IDispatch to give.
  EXPECT_EQ(classObject->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), E_NOINTERFACE);
  EXPECT_EQ(probes, 0) << "an object without the interface is destroyed at once";
  EXPECT_EQ(module.m_nObjectCount, 0);

  IUnknown* object = nullptr;
  // The call is made with the application's state current. The factory switches to its module's
  // state for the construction and back again, as the next two checks show.
  ASSERT_EQ(classObject->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(stateAtCreation, &module);
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(module.m_nObjectCount, 1);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);

  // The lock is separate from the class object's own reference and outlasts its release. From here
  // the object and the lock each keep the module loaded, and they are taken away one at a time.
  classObject->LockServer(TRUE);
  EXPECT_EQ(module.m_nLockCount, 1);
  classObject->Release();
  EXPECT_EQ(CanUnloadNow(), S_FALSE) << "an object and a lock are alive";
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(CanUnloadNow(), S_FALSE) << "the lock is alive";

  // The first class object has been released, so a new one is fetched just to undo the lock. After
  // that nothing holds the module.
  classObject = ClassObject();
  classObject->LockServer(FALSE);
  classObject->Release();
  EXPECT_EQ(module.m_nLockCount, 0);
  EXPECT_EQ(module.m_nObjectCount, 0);
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

// An outer object that counts its own references and aggregates one probe.
class CountingOuter final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    // inner stays null until CreateInstance fills it in, so an earlier query for another interface
    // fails instead of calling through null.
    return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Nothing is deleted at zero, because the test keeps this object on its stack.
  ULONG Release() override { return --references; }
  ULONG references = 1;
  IUnknown* inner = nullptr;
};

TEST_F(afx_Factory, AggregatedObjectDelegatesToItsOuterObject) {
  IClassFactory* classObject = ClassObject();
  CountingOuter outer;
  void* refused = nullptr;
  // Under COM's aggregation rule, an object created with an outer may be asked only for IUnknown
  // at that moment, as the outer needs the non-delegating one.
  EXPECT_EQ(classObject->CreateInstance(&outer, IID_IDispatch, &refused), CLASS_E_NOAGGREGATION);

  ASSERT_EQ(classObject->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  EXPECT_EQ(outer.references, 1u) << "the outer holds the inner; the inner holds no outer reference";
  IUnknown* identity = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, outer.inner) << "the inner's IUnknown is non-delegating";
  // The inner's count went from 1 to 2 with identity and now returns to 1, so the next Release
  // destroys the probe.
  identity->Release();
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(probes, 0);
  classObject->Release();
}

}  // namespace

namespace {

class afx_FindResourceHandle : public ResourceSession {
 protected:
  // Builds a table with a single bitmap of 2 by 2 pixels, which is why four pixel values are
  // assigned.
  static resfile::ResourceTable WithBitmap(const wchar_t* name) {
    resfile::ResourceTable table;
    resfile::Image image;
    image.kind = "bitmap";
    image.name = name;
    image.width = image.height = 2;
    image.pixels.assign(4, 0xFF000000);
    table.bitmaps[name] = image;
    return table;
  }
};

TEST_F(afx_FindResourceHandle, TheLibraryThatHoldsTheNamedResourceIsFoundAlongTheChain) {
  HINSTANCE own = Load(WithBitmap(L"OWN"), "own.drx");
  HINSTANCE engine = Load(WithBitmap(L"SHARED"), "engine.drx");
  AFX_MODULE_STATE* app = AfxGetAppModuleState();
  // Saved and put back at the end, because the application's state is shared by the whole process
  // and would carry the engine's handle into later tests.
  const HINSTANCE appResources = app->m_hCurrentResourceHandle;
  app->m_hCurrentResourceHandle = engine;
  AFX_MODULE_STATE module;
  {
    AFX_MANAGE_STATE(&module);
    AfxSetResourceHandle(own);
    EXPECT_EQ(AfxFindResourceHandle(L"own", RT_BITMAP), own);
    EXPECT_EQ(AfxFindResourceHandle(L"SHARED", RT_BITMAP), engine) << "the engine's library after the module's";
    // The type has to match as well as the name: SHARED exists only as a bitmap, so a cursor of
    // that name is found nowhere and the search falls back.
    EXPECT_EQ(AfxFindResourceHandle(L"SHARED", RT_CURSOR), own) << "of no library: the current resource library";
    EXPECT_EQ(AfxFindResourceHandle(L"NONE", RT_BITMAP), own);
  }
  app->m_hCurrentResourceHandle = appResources;
}

}  // namespace
