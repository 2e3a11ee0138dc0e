// The engine's wrapper services: wrappers made by class id and attached to the layer objects,
// their shared count and identity, the engine's last reference, faces, and the layer access of
// a sheet and the display filter of a view.
#include "drawcore/eng_automation.h"

#include <gtest/gtest.h>

#include "com/inner_unknown.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/display_filter.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/layer_manager.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/views/view.h"

namespace drawcore::testing {
namespace {

VEX_IID(IID_ITestMain, 6A0D51E0-1B7C-4F2A-9D3E-5C8B7A6F4E01);
// An interface that the test wrapper implements and the engine's collection does not, so getting
// it from the collection shows that the collection passes queries on to its wrapper.
class ITestMain : public IUnknown {
 public:
  // Slot 3 is the first after IUnknown's three, 0 to 2.
  virtual HRESULT GetHostName(BSTR* name) = 0;  // 3
};

// Raised by the wrapper's constructor and lowered by its destructor. SetUp sets it to zero and
// TearDown expects zero again, so a leaked reference fails the test that leaked it.
int g_wrappersAlive = 0;

struct OwnedText {
  BSTR value = nullptr;
  ~OwnedText() { SysFreeString(value); }
  // Frees the string held so far, so one OwnedText can take several results in turn. SysFreeString
  // accepts null, which covers the first use.
  BSTR* put() {
    SysFreeString(value);
    value = nullptr;
    return &value;
  }
  const wchar_t* get() const { return value; }
};

// A wrapper built as data access modules build theirs: an own IUnknown; a main interface and
// the extension whose IUnknown goes to the host and counts through the engine; a dispatch
// made by the engine from the class's member table.
class TestWrapper final : public ITestMain, public IVexObjectExtension {
 public:
  explicit TestWrapper(REFCLSID clsid) : clsid_(clsid) { ++g_wrappersAlive; }

  static HRESULT CreateLayers(IUnknown* outer, REFIID iid, void** out) {
    return Create(CLSID_LayersCollection, outer, iid, out);
  }
  // The count starts at 0. AddRef makes it 1, a successful query 2, and Release leaves the
  // caller's 1. If the query fails, Release finds the count at 1 and deletes the wrapper, so no
  // failure path needs a delete of its own.
  static HRESULT Create(REFCLSID clsid, IUnknown* outer, REFIID iid, void** out) {
    // The wrapper is joined to an engine object later through Attach, not by aggregation at
    // creation.
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* wrapper = new TestWrapper(clsid);
    wrapper->own_.AddRef();
    HRESULT hr = wrapper->own_.QueryInterface(iid, out);
    wrapper->own_.Release();
    return hr;
  }

  // An attached wrapper answers as its host does, which gives both one identity. own_ does not ask
  // host_, so it is the side that can be queried on the wrapper's behalf without going round in a
  // circle.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return host_ ? host_->QueryInterface(iid, out) : own_.QueryInterface(iid, out);
  }
  // The engine gets both sides, own_ that keeps the count and the host. While detached, own_
  // stands for both.
  ULONG STDMETHODCALLTYPE AddRef() override { return EngObjAddRef(&own_, host_ ? host_ : &own_); }
  ULONG STDMETHODCALLTYPE Release() override { return EngObjRelease(&own_, host_ ? host_ : &own_); }

  // The engine writes host_ through the address passed here. The same call with a null object
  // detaches, as Release and the destructor do.
  HRESULT Attach(IUnknown* engineObject) override {
    return EngSetCollectionHost(static_cast<IVexObjectExtension*>(this), engineObject, &host_);
  }
  HRESULT GetHost(IUnknown** host) override { return EngGetObjectHost(&host_, &own_, host); }
  // Holds a reference to the collection, which GetHostName needs to reach the layers.
  HRESULT SetContainer(IUnknown* collection) override {
    collection_ = com::Ref<IUnknown>(collection);
    return S_OK;
  }
  HRESULT GetClassId(CLSID* out) override {
    *out = clsid_;
    return S_OK;
  }
  // Goes from the collection to its active layer and returns that layer's name, so a right answer
  // shows that the wrapper was given the real collection.
  HRESULT GetHostName(BSTR* name) override {
    com::Ref<IVexLayerManager> manager = COM_QUERY_AS(IVexLayerManager, collection_.get());
    com::Ref<IUnknown> active;
    com::Ref<IVexLayer> layer;
    if (!manager || FAILED(manager->GetActiveLayer(active.put()))) return E_FAIL;
    layer = COM_QUERY_AS(IVexLayer, active.get());
    return layer->GetName(name);
  }

 private:
  // The wrapper's own IUnknown: it keeps the count and answers for the wrapper's interfaces
  // without asking the host. The interface methods of TestWrapper go through the host or the
  // engine instead.
  class Own final : public IUnknown {
   public:
    explicit Own(TestWrapper* wrapper) : wrapper_(wrapper) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
      *out = nullptr;
      if (iid == IID_IUnknown) *out = this;
      else if (iid == IID_ITestMain) *out = static_cast<ITestMain*>(wrapper_);
      else if (iid == IID_IVexObjectExtension) *out = static_cast<IVexObjectExtension*>(wrapper_);
      else if (iid == IID_IDispatch) {
        // Made at the first request and kept. The dispatch gets the extension as its outer object,
        // so it belongs to the wrapper and not to own_ directly.
        if (!wrapper_->dispatch_) {
          HRESULT hr = EngCreateStdDispatch(wrapper_->clsid_, static_cast<IVexObjectExtension*>(wrapper_),
                                            wrapper_->dispatch_.put());
          if (FAILED(hr)) return hr;
        }
        // Returns past the AddRef below, because the dispatch's own QueryInterface has already
        // counted the reference.
        return wrapper_->dispatch_->QueryInterface(iid, out);
      } else return E_NOINTERFACE;
      AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++wrapper_->refs_; }
    // Of two references the last but one detaches the wrapper. If the engine made it, the detach
    // drops the engine's reference, which re-enters Release with the count at 1 and deletes the
    // wrapper. If a client made it, that client's reference keeps it alive.
    ULONG STDMETHODCALLTYPE Release() override {
      if (wrapper_->refs_ == 1) {
        delete wrapper_;
        return 0;
      }
      // Kept in a local because the detach below can destroy the wrapper and this object with it;
      // after that no member may be read.
      ULONG left = --wrapper_->refs_;
      if (left == 1 && wrapper_->host_)  // the engine's reference alone: detach
        EngSetCollectionHost(static_cast<IVexObjectExtension*>(wrapper_), nullptr, &wrapper_->host_);
      return left;
    }

   private:
    TestWrapper* wrapper_;
  };

  // Private, so the wrapper ends through Own::Release and not by a delete elsewhere.
  ~TestWrapper() {
    dispatch_.reset();
    // Still attached here if the wrapper was attached while its count was 1: the final release
    // then goes straight to the delete and skips the detach in Release.
    if (host_) EngSetCollectionHost(static_cast<IVexObjectExtension*>(this), nullptr, &host_);
    --g_wrappersAlive;
  }

  CLSID clsid_;
  LONG refs_ = 0;
  // A plain pointer without a reference, set and cleared by EngSetCollectionHost. Null means
  // detached.
  IUnknown* host_ = nullptr;
  com::Ref<IUnknown> collection_;
  com::Ref<IUnknown> dispatch_;
  Own own_{this};
};

// Serves the Count property. The object has to answer IVexLayerManager; an attached wrapper does
// so through its host, the engine's layer collection.
HRESULT CountMember(IUnknown* object, WORD, VARIANT*, VARIANT* result) {
  com::Ref<IVexLayerManager> manager = COM_QUERY_AS(IVexLayerManager, object);
  LONG count = 0;
  if (!manager || FAILED(manager->GetCount(&count))) return E_FAIL;
  result->vt = VT_I4;
  result->lVal = count;
  return S_OK;
}
const VexDispatchMember kCountMembers[] = {{L"Count", 1, DISPATCH_PROPERTYGET, {}, 0, 0, CountMember}};
// Registered and unregistered by address, so it must outlive each registration. The last value is
// the number of entries in kCountMembers and has to grow with that array.
const VexDispatchTable kCountTable{DIID_Layers, kCountMembers, 1};

// Adds a view and the root sheet's layer access to the document. No module serves the wrapper
// class until a test calls ServeLayers, so both the served and the unserved answers can be tested.
class DrawcoreWrappers : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    g_wrappersAlive = 0;
    view = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    ASSERT_EQ(document->RootSheet()->QueryInterface(IID_IVexSheetLayers, reinterpret_cast<void**>(sheetLayers.put())),
              S_OK);
  }
  // The sheet's interface goes first and the wrapper count is checked last, once the document is
  // down and can hold no wrapper. The unregister calls also run after tests that registered
  // nothing.
  void TearDown() override {
    sheetLayers.reset();
    com::UnregisterPlatformClass(CLSID_LayersCollection);
    EngUnregisterDispatchTable(CLSID_LayersCollection, &kCountTable);
    view->Close();
    view->Release();
    CoreFixture::TearDown();
    EXPECT_EQ(g_wrappersAlive, 0);
  }
  // Both registrations are needed: the class lets the engine make the wrapper, and the table under
  // the same class id gives that wrapper's dispatch its Count member.
  void ServeLayers() {
    com::RegisterPlatformClass(CLSID_LayersCollection, nullptr, &TestWrapper::CreateLayers);
    EngRegisterDispatchTable(CLSID_LayersCollection, &kCountTable);
  }
  // The pointer the tests compare identities with, so the cast has to lead to the same IUnknown
  // that the collection answers when queried.
  IUnknown* Manager() { return static_cast<IVexLayerManager*>(&document->LayerTable()); }
  // Looks the name up and reads the property without arguments. The value is taken from lVal, so
  // this suits properties answered as VT_I4.
  LONG Invoke(IDispatch* object, const wchar_t* name) {
    DISPID id = 0;
    // GetIDsOfNames takes non-const strings although the names are input.
    auto* text = const_cast<LPOLESTR>(name);
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &text, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    return result.lVal;
  }

  View* view = nullptr;
  com::Ref<IVexSheetLayers> sheetLayers;
};

TEST_F(DrawcoreWrappers, WithoutAServingModuleTheSheetAnswersClassNotRegisteredAndTheDocumentKeepsItsOwnLayers) {
  com::Ref<IDispatch> layers;
  EXPECT_EQ(sheetLayers->GetLayers(layers.put()), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(sheetLayers->GetLayerGroups(layers.put()), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(layers.get(), nullptr);
  ASSERT_EQ(document->GetLayers(layers.put()), S_OK);
  // The one layer is the Default layer that the document starts with.
  EXPECT_EQ(Invoke(layers.get(), L"Count"), 1);
  // The active environment is the sheet: it answers the same.
  com::Ref<IVexSheetLayers> environment;
  ASSERT_EQ(document->GetActiveEnvironment(IID_IVexSheetLayers, reinterpret_cast<void**>(environment.put())), S_OK);
  EXPECT_EQ(environment->GetLayers(layers.put()), REGDB_E_CLASSNOTREG);
}

TEST_F(DrawcoreWrappers, TheEngineMakesOneWrapperWhileClientsHoldItAndLetsGoOfItAfterTheLast) {
  ServeLayers();
  uint16_t walls = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  com::Ref<IDispatch> first, second;
  ASSERT_EQ(sheetLayers->GetLayers(first.put()), S_OK);
  ASSERT_EQ(document->GetLayers(second.put()), S_OK);  // the document's "Layers" too
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(g_wrappersAlive, 1);
  // Default and Walls.
  EXPECT_EQ(Invoke(first.get(), L"Count"), 2);

  // One identity: the wrapper's delegating side is the engine collection's, and the engine
  // collection answers the wrapper's main interface.
  com::Ref<IUnknown> identity = COM_QUERY_AS(IUnknown, first.get());
  EXPECT_EQ(identity.get(), Manager());
  com::Ref<ITestMain> main = COM_QUERY_AS(ITestMain, Manager());
  ASSERT_TRUE(main);
  OwnedText name;
  ASSERT_EQ(main->GetHostName(name.put()), S_OK);
  EXPECT_STREQ(name.get(), L"Default");

  com::Ref<IUnknown> attached;
  EXPECT_EQ(EngGetAttachedObject(Manager(), attached.put()), S_OK);
  // The query above took a reference, which would keep the wrapper alive past the last client if
  // it were not dropped here.
  attached.reset();
  main.reset();
  first.reset();
  EXPECT_EQ(g_wrappersAlive, 1);
  second.reset();  // the last client: the wrapper detaches and the engine lets go of it
  EXPECT_EQ(g_wrappersAlive, 0);
  EXPECT_EQ(EngGetAttachedObject(Manager(), attached.put()), S_FALSE);
  ASSERT_EQ(sheetLayers->GetLayers(first.put()), S_OK);  // a new one on the next request
  // first goes out of scope at the end of the test, before TearDown expects no wrapper alive.
  EXPECT_EQ(g_wrappersAlive, 1);
}

TEST_F(DrawcoreWrappers, AWrapperAClientAttachesDetachesAtItsLastButOneReferenceAndStaysTheClients) {
  com::Ref<IUnknown> own;
  // Asking for IUnknown yields own_, the side that is not the host's. The client's reference is
  // thus the wrapper's own even while it is attached.
  ASSERT_EQ(TestWrapper::Create(CLSID_LayersCollection, nullptr, IID_IUnknown, reinterpret_cast<void**>(own.put())),
            S_OK);
  com::Ref<IVexObjectExtension> extension = COM_QUERY_AS(IVexObjectExtension, own.get());
  ASSERT_EQ(extension->Attach(Manager()), S_OK);
  com::Ref<IUnknown> host;
  ASSERT_EQ(extension->GetHost(host.put()), S_OK);
  EXPECT_EQ(host.get(), Manager());
  host.reset();
  // Every interface counts on the wrapper's own count.
  EXPECT_EQ(EngObjAddRef(own.get(), Manager()), 3u);
  EXPECT_EQ(EngObjRelease(own.get(), Manager()), 2u);
  EXPECT_EQ(EngObjAddRef(nullptr, Manager()), 0u);
  extension.reset();  // down to one: detached, still alive for the client that made it
  EXPECT_EQ(g_wrappersAlive, 1);
  com::Ref<IUnknown> attached;
  EXPECT_EQ(EngGetAttachedObject(Manager(), attached.put()), S_FALSE);
  // The queried extension is a temporary that is released at the end of the statement, so it
  // leaves no reference behind.
  ASSERT_EQ(COM_QUERY_AS(IVexObjectExtension, own.get())->GetHost(host.put()), S_OK);
  EXPECT_EQ(host.get(), own.get());  // detached: the wrapper is its own host
  // host now refers to the wrapper itself, so it has to go too before the count can reach zero.
  host.reset();
  own.reset();
  EXPECT_EQ(g_wrappersAlive, 0);
}

VEX_IID(CLSID_TestFace, 6A0D51E0-1B7C-4F2A-9D3E-5C8B7A6F4E02);
// Counts faces made and is not lowered when one goes, so it shows whether a second query built
// another.
int g_facesMade = 0;

// A face over the engine's layer face that answers slot 3 in capitals, aggregated into the layer.
class TestFace final : public IVexLayerFace {
 public:
  explicit TestFace(IUnknown* outer) : outer_(outer) { ++g_facesMade; }
  // An aggregated object needs an outer one and may be asked for IUnknown alone. The caller gets
  // own_, because the face's own IUnknown methods lead back to the outer object.
  static HRESULT Create(IUnknown* outer, REFIID iid, void** out) {
    if (!outer || iid != IID_IUnknown) return E_NOINTERFACE;
    auto* face = new TestFace(outer);
    *out = &face->own_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return outer_->QueryInterface(iid, out); }
  ULONG STDMETHODCALLTYPE AddRef() override { return outer_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return outer_->Release(); }
  // Fetches the engine's face through the face manager. Querying the outer object for
  // IVexLayerFace would return this face again and recurse without end.
  HRESULT GetName(BSTR* name) override {
    com::Ref<IVexFaceManager> faces = COM_QUERY_AS(IVexFaceManager, outer_);
    com::Ref<IVexLayerFace> base;
    HRESULT hr = faces->GetFace(IID_IVexLayerFace, reinterpret_cast<void**>(base.put()));
    if (FAILED(hr) || FAILED(hr = base->GetName(name))) return hr;
    // Capitals are written in place, one character for one, so the string keeps its length and its
    // owner.
    for (wchar_t* c = *name; *c; ++c) *c = towupper(*c);
    return S_OK;
  }
  // The remaining slots fail, so a call that lands on a wrong slot shows up.
  HRESULT GetText(BSTR*) override { return E_UNEXPECTED; }
  HRESULT GetId(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetParent(IDispatch**) override { return E_UNEXPECTED; }
  HRESULT GetProtection(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetValue(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetElementCount(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetActive(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetPosition(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetGroupCount(LONG*) override { return E_UNEXPECTED; }
  HRESULT GetManager(IUnknown**) override { return E_UNEXPECTED; }
  HRESULT GetDisplayName(BSTR*) override { return E_UNEXPECTED; }

 private:
  // Not counted: the outer object owns this face, and a reference back would keep both alive for
  // good.
  IUnknown* outer_;
  com::InnerUnknown<TestFace, IVexLayerFace> own_{this, {IID_IVexLayerFace}};
};

TEST_F(DrawcoreWrappers, ARegisteredFaceStandsInFrontOfTheEngineLayerFaceWhileItIsRegistered) {
  uint16_t walls = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  com::Ref<IUnknown> layer;
  ASSERT_EQ(document->LayerTable().LayerById(walls, layer.put()), S_OK);
  {
    com::Ref<IVexLayerFace> face = COM_QUERY_AS(IVexLayerFace, layer.get());  // the engine's own
    OwnedText name;
    ASSERT_EQ(face->GetName(name.put()), S_OK);
    EXPECT_STREQ(name.get(), L"Walls");
    // Both start at values other than the expected ones, so a call that wrote nothing would be
    // caught.
    LONG position = 0, active = 1;
    EXPECT_EQ(face->GetPosition(&position), S_OK);
    EXPECT_EQ(face->GetActive(&active), S_OK);
    // Positions count from 1: Default is first and Walls second.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(active, 0);
  }
  layer.reset();  // a layer object made afresh asks for the face again
  com::RegisterPlatformClass(CLSID_TestFace, nullptr, &TestFace::Create);
  g_facesMade = 0;
  {
    // The registration lasts as long as this object, that is to the end of the block.
    VexFaceRegistration registration(CLSID_TestFace, CLSID_VexLayer, DIID_Layer, IID_IVexLayerFace);
    EXPECT_EQ(EngFaceRegistration(&registration, CLSID_VexLayer, DIID_Layer, IID_IVexLayerFace), E_INVALIDARG);
    ASSERT_EQ(document->LayerTable().LayerById(walls, layer.put()), S_OK);
    com::Ref<IVexLayerFace> face = COM_QUERY_AS(IVexLayerFace, layer.get());
    com::Ref<IVexLayerFace> again = COM_QUERY_AS(IVexLayerFace, layer.get());
    EXPECT_EQ(g_facesMade, 1);  // made once and kept by the layer
    OwnedText name;
    ASSERT_EQ(face->GetName(name.put()), S_OK);
    EXPECT_STREQ(name.get(), L"WALLS");
    com::Ref<IUnknown> identity = COM_QUERY_AS(IUnknown, face.get());
    // The aggregated face shares the layer's identity.
    EXPECT_EQ(identity.get(), layer.get());
  }
  layer.reset();
  ASSERT_EQ(document->LayerTable().LayerById(walls, layer.put()), S_OK);
  com::Ref<IVexLayerFace> face = COM_QUERY_AS(IVexLayerFace, layer.get());
  OwnedText name;
  ASSERT_EQ(face->GetName(name.put()), S_OK);
  EXPECT_STREQ(name.get(), L"Walls");  // unregistered: the engine's own again
  // The class stayed registered through the last check, so it was the end of the face registration
  // that brought the engine's face back.
  com::UnregisterPlatformClass(CLSID_TestFace);
}

TEST_F(DrawcoreWrappers, TheViewsDisplayFilterListsTheLayersTheGroupsAndTheDocument) {
  uint16_t walls = 0, building = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  document->LayerTable().SetLayerText(walls, L"outer");
  document->LayerTable().CreateGroup(L"Building", &building);
  com::Ref<IVexDisplayFilter> filter = COM_QUERY_AS(IVexDisplayFilter, view->Identity());
  ASSERT_TRUE(filter);
  LONG count = 0;
  ASSERT_EQ(filter->GetCategoryCount(&count), S_OK);
  // Category 0 lists the layers and category 1 the groups; the index 2 tried below is out of
  // range.
  EXPECT_EQ(count, 2);

  com::Ref<IEnumVexFilterEntries> entries;
  ASSERT_EQ(filter->EnumEntries(0, entries.put()), S_OK);
  VexFilterEntry entry[3] = {};
  ULONG fetched = 0;
  // Three are asked for and two exist, Default and Walls. S_FALSE marks the short answer, and
  // fetched says how many records are valid.
  EXPECT_EQ(entries->Next(3, entry, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_STREQ(entry[1].name, L"Walls");
  EXPECT_EQ(entry[1].id, walls);
  EXPECT_STREQ(entry[1].text, L"outer");
  // The strings in fetched records belong to the caller.
  for (ULONG i = 0; i < fetched; ++i) SysFreeString(entry[i].name), SysFreeString(entry[i].text);
  ASSERT_EQ(filter->EnumEntries(1, entries.put()), S_OK);
  // The counter may be null when exactly one record is asked for.
  ASSERT_EQ(entries->Next(1, entry, nullptr), S_OK);
  EXPECT_STREQ(entry[0].name, L"Building");
  EXPECT_EQ(entry[0].id, building);
  SysFreeString(entry[0].name), SysFreeString(entry[0].text);
  EXPECT_EQ(filter->EnumEntries(2, entries.put()), E_INVALIDARG);

  com::Ref<IEnumVexFilterChildren> children;
  ASSERT_EQ(filter->EnumChildren(children.put()), S_OK);
  VexFilterChild child[2] = {};
  EXPECT_EQ(children->Next(2, child, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_STREQ(child[0].name, L"Draft1");
  EXPECT_EQ(child[0].kind, 2);
  // The document has several IUnknown bases, so the cast goes through IVexPersistManager to reach
  // the pointer the filter gives out.
  EXPECT_EQ(child[0].object, static_cast<IUnknown*>(static_cast<IVexPersistManager*>(document)));
  SysFreeString(child[0].name);
  // The child's object comes with a reference, which is released here like the string above.
  child[0].object->Release();
}

TEST_F(DrawcoreWrappers, AFiltersEnumeratorClonesWhereItStandsAndRefusesAMissingArray) {
  uint16_t walls = 0, doors = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  document->LayerTable().CreateLayer(L"Doors", &doors);
  com::Ref<IVexDisplayFilter> filter = COM_QUERY_AS(IVexDisplayFilter, view->Identity());
  ASSERT_TRUE(filter);
  com::Ref<IEnumVexFilterEntries> entries;
  ASSERT_EQ(filter->EnumEntries(0, entries.put()), S_OK);
  ULONG fetched = 7;
  EXPECT_EQ(entries->Next(1, nullptr, &fetched), E_INVALIDARG);
  VexFilterEntry entry[2] = {};
  EXPECT_EQ(entries->Next(2, entry, nullptr), E_INVALIDARG) << "more than one needs a counter";
  // Passes Default and Walls, so the clone has to start at Doors.
  ASSERT_EQ(entries->Skip(2), S_OK);

  com::Ref<IEnumVexFilterEntries> copy;
  EXPECT_EQ(entries->Clone(nullptr), E_POINTER);
  ASSERT_EQ(entries->Clone(copy.put()), S_OK);
  entries.reset();  // the clone keeps texts of its own
  ASSERT_EQ(copy->Next(2, entry, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_STREQ(entry[0].name, L"Doors");
  EXPECT_EQ(entry[0].id, doors);
  SysFreeString(entry[0].name), SysFreeString(entry[0].text);
  ASSERT_EQ(copy->Reset(), S_OK);
  // Reset returns the clone to the first of three entries, so skipping four runs off the end. The
  // clone carries the whole list and not just what was left when it was made.
  EXPECT_EQ(copy->Skip(4), S_FALSE);
}

TEST_F(DrawcoreWrappers, TheViewsAndTheDocumentsFiltersNameThemselvesAndTheirCategories) {
  uint16_t walls = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  com::Ref<IVexDisplayFilter> ofView = COM_QUERY_AS(IVexDisplayFilter, view->Identity());
  com::Ref<IVexDisplayFilter> ofDocument =
      COM_QUERY_AS(IVexDisplayFilter, static_cast<IVexPersistManager*>(document));
  ASSERT_TRUE(ofView && ofDocument);
  // The same checks run on both filters, since the document's must list the same categories and
  // layers as the view's.
  for (IVexDisplayFilter* filter : {ofView.get(), ofDocument.get()}) {
    com::Bstr name;
    ASSERT_EQ(filter->GetName(name.put()), S_OK);
    EXPECT_EQ(name.Text(), L"Draft1");
    com::Ref<IEnumVexFilterCategories> categories;
    ASSERT_EQ(filter->EnumCategories(categories.put()), S_OK);
    VexFilterCategory records[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(categories->Next(3, records, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(records[0].id, CATID_VexFilterLayers);
    EXPECT_EQ(records[1].id, CATID_VexFilterLayerGroups);
    EXPECT_STREQ(records[0].name, L"Layers");
    // Masked, so other flags may be set beside this one.
    EXPECT_EQ(records[0].flags & kVexCategoryDisplay, kVexCategoryDisplay);
    for (ULONG i = 0; i < fetched; ++i) SysFreeString(records[i].name);
    com::Ref<IEnumVexFilterEntries> entries;
    ASSERT_EQ(filter->EnumEntries(0, entries.put()), S_OK);
    VexFilterEntry entry[3] = {};
    entries->Next(3, entry, &fetched);
    // The layer created last is the last entry.
    EXPECT_EQ(entry[fetched - 1].id, walls);
    for (ULONG i = 0; i < fetched; ++i) SysFreeString(entry[i].name), SysFreeString(entry[i].text);
  }
  com::Ref<IEnumVexFilterChildren> children;
  ASSERT_EQ(ofDocument->EnumChildren(children.put()), S_OK);
  VexFilterChild child = {};
  EXPECT_EQ(children->Next(1, &child, nullptr), S_FALSE) << "a document's filter has no children";
  com::Ref<IVexPersistManager> back = COM_QUERY_AS(IVexPersistManager, ofDocument.get());
  EXPECT_EQ(back.get(), static_cast<IVexPersistManager*>(document)) << "the filter answers for its document";
}

TEST_F(DrawcoreWrappers, TheSheetGivesAViewsOverridesOnlyOnceTheViewHasAFilterSetUnlessAskedToMakeOne) {
  com::Ref<IDispatch> overrides;
  EXPECT_EQ(sheetLayers->GetViewOverrides(view->Identity(), overrides.put()), S_FALSE);
  // Without a module serving the wrapper the set is still made, and the answer says so.
  EXPECT_EQ(sheetLayers->CreateViewOverrides(view->Identity(), overrides.put()), REGDB_E_CLASSNOTREG);
  // The same question got S_FALSE above. The set now exists, and the missing wrapper class is what
  // stops the answer.
  EXPECT_EQ(sheetLayers->GetViewOverrides(view->Identity(), overrides.put()), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(sheetLayers->GetViewOverrides(nullptr, overrides.put()), E_INVALIDARG);
  // Read just before the call, so the difference of one is due to LayersChanged alone.
  int redraws = view->RedrawCount();
  EXPECT_EQ(sheetLayers->LayersChanged(), S_OK);
  EXPECT_EQ(view->RedrawCount(), redraws + 1) << "the layers dialog's OK redraws the views";
}

}  // namespace
}  // namespace drawcore::testing
