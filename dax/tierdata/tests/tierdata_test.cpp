// The module's class objects: the interface checked before the class id, an unknown class,
// one factory per request, unloading by the counts; and wrappers made by the factory stay
// usable before the engine attaches them.
#include "shell/serverexports.h"
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

using tierdata_Module = TierFixture;

TEST_F(tierdata_Module, ClassObjectsCheckTheInterfaceFirstAndTheModuleUnloadsByItsCounts) {
  shell::testing::ServerModuleExports exports("tierdata.dax", shell::testing::ServerModuleExports::Open::IfLoaded);
  ASSERT_TRUE(exports.Found()) << "loaded by the engine when the sheet's layers were asked";
  auto getClassObject = exports.getClassObject;
  auto canUnload = exports.canUnload;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(GUID{}, IID_IDispatch, &out), E_NOINTERFACE) << "the interface is checked first";
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(getClassObject(GUID{}, IID_IClassFactory, &out), E_FAIL);
  EXPECT_EQ(canUnload(), S_FALSE) << "the layers collection lives";

  for (const CLSID* clsid : {&CLSID_LayerObject, &CLSID_LayersCollection, &CLSID_LayerGroupObject,
                             &CLSID_LayerGroupsCollection, &CLSID_ViewLayerOverridesObject, &CLSID_FLayer}) {
    com::Ref<IClassFactory> first, second;
    ASSERT_EQ(getClassObject(*clsid, IID_IClassFactory, first.put_void()), S_OK);
    ASSERT_EQ(getClassObject(*clsid, IID_IUnknown, second.put_void()), S_OK);
    EXPECT_NE(first.get(), second.get()) << "one factory per request";
  }

  // A face aggregated into an object without an engine face answers no face interface.
  com::Ref<IClassFactory> faces;
  ASSERT_EQ(getClassObject(CLSID_FLayer, IID_IClassFactory, faces.put_void()), S_OK);
  com::Ref<IUnknown> face;
  ASSERT_EQ(faces->CreateInstance(Manager(), IID_IUnknown, face.put_void()), S_OK);
  EXPECT_FALSE(As<IVexLayerFace>(face.get(), IID_IVexLayerFace));
  EXPECT_EQ(faces->CreateInstance(Manager(), IID_IVexLayerFace, &out), E_NOINTERFACE)
      << "aggregated only through IUnknown";
  face.reset();

  layers.reset();
  sheetLayers.reset();
  EXPECT_EQ(canUnload(), S_OK) << "no object lives and no lock is held";
  com::Ref<IClassFactory> factory;
  ASSERT_EQ(getClassObject(CLSID_LayerObject, IID_IClassFactory, factory.put_void()), S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  // A wrapper made by a client and never attached answers for itself.
  com::Ref<IUnknown> layer;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, layer.put_void()), S_OK);
  com::Ref<IVexObjectExtension> extension = As<IVexObjectExtension>(layer.get(), IID_IVexObjectExtension);
  CLSID clsid{};
  ASSERT_EQ(extension->GetClassId(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_LayerObject);
  EXPECT_EQ(extension->SetContainer(nullptr), E_NOTIMPL);
  com::Ref<ILayerObject> main = As<ILayerObject>(extension.get(), IID_ILayerObject);
  BSTR name = nullptr;
  EXPECT_EQ(main->get_Name(&name), E_UNEXPECTED) << "no engine layer behind it";
  main.reset();
  extension.reset();
  layer.reset();
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
}  // namespace tiertest
