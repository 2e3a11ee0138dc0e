// Late-bound helpers: dotted paths, the put retried by reference, collections, attribute
// sets, key points and layers, on the engine's automation objects and on doubles where the
// engine has no such member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "com/ref.h"
#include "daxutil/udisp.h"
#include "daxutil/uvarhold.h"
#include "daxutil_fixture.h"
#include "daxutil_mocks.h"
#include "daxutil_values.h"

namespace {

using ::testing::_;
using ::testing::Return;
using daxutil_test::MockDispatch;
using daxutil_test::Number;
using daxutil_test::Text;

// A mock member that hands out another object.
auto GivesObject(IDispatch* object) {
  // The AddRef pays for the reference that the result variant carries and its receiver must
  // release. The lambda keeps only a raw pointer, so the object must outlive the expectation, and
  // the caller must pass a result to write to.
  return [object](DISPID, WORD, DISPPARAMS*, VARIANT* result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    object->AddRef();
    return S_OK;
  };
}

// The tests run either on real engine objects, reached through their IDispatch, or on mocks that
// fix the exact calls. Most end by checking reference counts or results that a leaked or skipped
// step would change.
class DaxutilDispatch : public daxutil_test::EngineTest {
 protected:
  // The caller owns the returned reference and must release it.
  IDispatch* Application() {
    IDispatch* application = nullptr;
    EXPECT_EQ(EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(&application)), S_OK);
    return application;
  }
  // This is a mere cast without a new reference, so callers must not release the result.
  IDispatch* DocumentObject() { return static_cast<IDispatch*>(document); }
  // The element's IDispatch, as automation clients ask for it.
  static com::Ref<IDispatch> ElementObject(drawcore::Element* element) {
    // The returned holder keeps its reference until the end of the full expression, so passing
    // .get() straight into a call is sound, but storing that pointer is not.
    return COM_QUERY_AS(IDispatch, element->Identity());
  }

  // A line carrying the user set "Material" (Density, Grade) after a system set.
  drawcore::Line* LineWithAttributes() {
    // The order of the sets matters to the tests: the system set comes first and is what a search
    // without a name finds, while \"Material\" lies at index 1.
    drawcore::Line* line = PlaceLine(0, 0, 10, 0);
    VariantHold<3> values;
    values[0] = Text(L"frame");
    values[1] = Number(7.85);
    values[2] = Text(L"S235");
    drawcore::AttributeSet system{L"_DisplayManager", {}};
    system.Set(L"_Name", values[0]);
    drawcore::AttributeSet material{L"Material", {}};
    material.Set(L"Density", values[1]);
    material.Set(L"Grade", values[2]);
    EXPECT_EQ(line->SetAttributes({system, material}), S_OK);
    return line;
  }
};

TEST_F(DaxutilDispatch, DottedPathsReachNestedMembersOfTheEngine) {
  // A new document already has the layer \"Default\", so adding \"Walls\" makes the count 2.
  document->AddLayer(L"Walls");
  IDispatch* application = Application();
  VariantHold<> count;
  EXPECT_EQ(InvokeByName(application, L"ActiveDocument.Layers.Count", kInvokeDottedPath | DISPATCH_PROPERTYGET,
                         count.get(), 0, nullptr),
            S_OK);
  EXPECT_EQ(count->vt, VT_I4);
  EXPECT_EQ(count->lVal, 2);

  // Without the path flag a dotted name is one (unknown) member.
  EXPECT_EQ(InvokeByName(application, L"ActiveDocument.Name", DISPATCH_PROPERTYGET, count.get(), 0, nullptr), E_FAIL);
  // Gives back the reference that Application() handed over.
  application->Release();
}

TEST_F(DaxutilDispatch, APathSegmentOfFiftyCharactersWorksAndOfFiftyOneFailsBeforeAnyCall) {
  auto* object = new MockDispatch;
  auto* inner = new MockDispatch;
  std::wstring fifty(50, L'a');
  DISPID segment = object->Member(fifty);
  DISPID value = inner->Member(L"Value");
  EXPECT_CALL(*object, Call(segment, DISPATCH_PROPERTYGET, _, _)).WillOnce(GivesObject(inner));
  EXPECT_CALL(*inner, Call(value, DISPATCH_PROPERTYGET, _, _)).WillOnce(Return(S_OK));
  EXPECT_EQ(InvokeByName(object, (fifty + L".Value").c_str(), kInvokeDottedPath | DISPATCH_PROPERTYGET, nullptr, 0,
                         nullptr),
            S_OK);

  std::wstring fiftyOne(51, L'a');
  // The long name is registered as a real member, so the failure can come from its length alone
  // and not from an unknown name. No call is expected for it, so the mock would fail the test if
  // one arrived.
  object->Member(fiftyOne);
  EXPECT_EQ(InvokeByName(object, (fiftyOne + L".Value").c_str(), kInvokeDottedPath | DISPATCH_PROPERTYGET, nullptr,
                         0, nullptr),
            E_FAIL);
  // A single event in the whole test shows that the path with fifty characters reported nothing.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].source, "services\\daxutil\\udisp");
  // The count is back at the test's own reference, so the walk along the path released the object
  // it got from the first segment.
  EXPECT_EQ(inner->Refs(), 1u);
  object->Release();
  inner->Release();
}

TEST_F(DaxutilDispatch, ASegmentThatIsAMethodIsReachedOnTheSecondAttempt) {
  auto* object = new MockDispatch;
  auto* inner = new MockDispatch;
  DISPID items = object->Member(L"Items");
  DISPID count = inner->Member(L"Count");
  ::testing::InSequence order;
  // A segment inside the path is first read as a property. When that answers DISP_E_MEMBERNOTFOUND
  // it is called as a method, and the last segment is then invoked with the flags the caller gave.
  EXPECT_CALL(*object, Call(items, DISPATCH_PROPERTYGET, _, _)).WillOnce(Return(DISP_E_MEMBERNOTFOUND));
  EXPECT_CALL(*object, Call(items, DISPATCH_METHOD, _, _)).WillOnce(GivesObject(inner));
  EXPECT_CALL(*inner, Call(count, DISPATCH_PROPERTYGET, _, _)).WillOnce(Return(S_OK));
  EXPECT_EQ(InvokeByName(object, L"Items.Count", kInvokeDottedPath | DISPATCH_PROPERTYGET, nullptr, 0, nullptr), S_OK);
  object->Release();
  EXPECT_EQ(inner->Refs(), 1u);
  inner->Release();
}

TEST_F(DaxutilDispatch, ASegmentThatGivesNoObjectIsRefused) {
  VariantHold<> result;
  // \"Name\" yields a string, so there is no object on which \"Length\" could be looked up. The
  // walk stops there with a type mismatch and one error event.
  EXPECT_EQ(InvokeByName(DocumentObject(), L"Name.Length", kInvokeDottedPath | DISPATCH_PROPERTYGET, result.get(), 0,
                         nullptr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(DaxutilDispatch, APutThatFindsNoMemberIsRetriedByReferenceOnce) {
  auto* object = new MockDispatch;
  DISPID style = object->Member(L"LinearStyle");
  VariantHold<> value;
  value[0] = Text(L"Dashed");
  ::testing::InSequence order;
  EXPECT_CALL(*object, Call(style, DISPATCH_PROPERTYPUT, _, _)).WillOnce([](DISPID, WORD, DISPPARAMS* params, VARIANT*) {
    // Automation requires a property put to pass its value as the one named argument
    // DISPID_PROPERTYPUT, and the helper has to add it, since its caller passes just a plain
    // value.
    EXPECT_EQ(params->cNamedArgs, 1u);
    EXPECT_EQ(params->rgdispidNamedArgs[0], DISPID_PROPERTYPUT);
    return DISP_E_MEMBERNOTFOUND;
  });
  EXPECT_CALL(*object, Call(style, DISPATCH_PROPERTYPUTREF, _, _)).WillOnce([](DISPID, WORD, DISPPARAMS* params, VARIANT*) {
    // The retry must carry the same argument as the first attempt.
    EXPECT_STREQ(params->rgvarg[0].bstrVal, L"Dashed");
    return S_OK;
  });
  EXPECT_EQ(InvokeByName(object, L"LinearStyle", DISPATCH_PROPERTYPUT, nullptr, 1, value.get()), S_OK);

  // A put by reference, and a put failing otherwise, are not retried.
  EXPECT_CALL(*object, Call(style, DISPATCH_PROPERTYPUTREF, _, _)).WillOnce(Return(DISP_E_MEMBERNOTFOUND));
  // The expectation allows one call, so a second attempt would fail the test. The answer of that
  // single call comes back unchanged.
  EXPECT_EQ(InvokeByName(object, L"LinearStyle", DISPATCH_PROPERTYPUTREF, nullptr, 1, value.get()),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_CALL(*object, Call(style, DISPATCH_PROPERTYPUT, _, _)).WillOnce(Return(DISP_E_TYPEMISMATCH));
  // Any second attempt would be an unexpected call here as well: a type mismatch says that the
  // member exists, so trying it by reference is not called for.
  EXPECT_EQ(InvokeByName(object, L"LinearStyle", DISPATCH_PROPERTYPUT, nullptr, 1, value.get()), DISP_E_TYPEMISMATCH);
  object->Release();
}

TEST_F(DaxutilDispatch, PropertiesOfRealElementsAreWrittenByName) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  document->AddLayer(L"Walls");
  VariantHold<> layer;
  layer[0] = Text(L"Walls");
  // The name \"Layer\" must match a layer of the document, which is why \"Walls\" is added first.
  EXPECT_EQ(InvokeByName(ElementObject(line).get(), L"Layer", DISPATCH_PROPERTYPUT, nullptr, 1, layer.get()), S_OK);
  EXPECT_EQ(line->LayerName(), L"Walls");

  VariantHold<> visible;
  visible->vt = VT_BOOL;
  visible->boolVal = VARIANT_FALSE;
  EXPECT_EQ(InvokeByName(ElementObject(line).get(), L"Visible", DISPATCH_PROPERTYPUT, nullptr, 1, visible.get()), S_OK);
  // Visible and IsHidden are opposites, so writing VARIANT_FALSE must turn the hidden state on.
  EXPECT_TRUE(line->IsHidden());
}

TEST_F(DaxutilDispatch, LayersAreFoundAndAddedByNameWithoutChangingTheActiveLayer) {
  IDispatch* layer = nullptr;
  EXPECT_EQ(FindLayerByName(DocumentObject(), L"Default", &layer), S_OK);
  ASSERT_NE(layer, nullptr);
  VariantHold<> name;
  EXPECT_EQ(InvokeByName(layer, L"Name", DISPATCH_PROPERTYGET, name.get(), 0, nullptr), S_OK);
  EXPECT_STREQ(name->bstrVal, L"Default");
  layer->Release();

  EXPECT_EQ(FindLayerByName(DocumentObject(), L"default", &layer), S_FALSE) << "names compare exactly";
  // The variable still held the pointer released above, so the null shows that a search without a
  // hit clears its result.
  EXPECT_EQ(layer, nullptr);

  EXPECT_EQ(AddLayer(DocumentObject(), L"Walls", &layer), S_OK);
  ASSERT_NE(layer, nullptr);
  layer->Release();
  EXPECT_EQ(document->Layers(), (std::vector<std::wstring>{L"Default", L"Walls"}));
  // The new layer exists, yet drawing would still go to \"Default\".
  EXPECT_EQ(document->ActiveLayer(), L"Default");
  EXPECT_EQ(FindLayerByName(DocumentObject(), L"Walls", &layer), S_OK);
  layer->Release();
  // A reference kept by any of the calls above, on the way from the document to its layers, would
  // show here.
  EXPECT_EQ(document->RefCount(), 1u) << "only the application's reference remains";
}

// The mocks fix the order: get the layers, ask for the active one, add the new one, then activate
// the old one again. The active layer must be fetched before Add, because afterwards it could be
// the new layer.
TEST_F(DaxutilDispatch, AddLayerKeepsTheActiveLayerWhenAddingActivates) {
  auto* doc = new MockDispatch;
  auto* layers = new MockDispatch;
  auto* active = new MockDispatch;
  auto* added = new MockDispatch;
  DISPID layersMember = doc->Member(L"Layers");
  DISPID activeMember = layers->Member(L"ActiveLayer");
  DISPID addMember = layers->Member(L"Add");
  DISPID activate = active->Member(L"Activate");
  ::testing::InSequence order;
  EXPECT_CALL(*doc, Call(layersMember, DISPATCH_PROPERTYGET, _, _)).WillOnce(GivesObject(layers));
  EXPECT_CALL(*layers, Call(activeMember, DISPATCH_METHOD, _, _)).WillOnce(GivesObject(active));
  EXPECT_CALL(*layers, Call(addMember, DISPATCH_METHOD, _, _))
      .WillOnce([added](DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result) {
        EXPECT_EQ(params->cArgs, 1u);
        EXPECT_STREQ(params->rgvarg[0].bstrVal, L"Walls");
        // GivesObject builds an action, which is called at once with the same arguments to fill
        // the result.
        return GivesObject(added)(member, flags, params, result);
      });
  // Activate goes to the layer remembered before the Add and not to the added one.
  EXPECT_CALL(*active, Call(activate, DISPATCH_METHOD, _, _)).WillOnce(Return(S_OK));
  IDispatch* layer = nullptr;
  EXPECT_EQ(AddLayer(doc, L"Walls", &layer), S_OK);
  // The reference made for the result of Add passes on to the caller, who releases it below.
  EXPECT_EQ(layer, added);
  layer->Release();
  for (auto* object : {doc, layers, active, added}) {
    // Each mock is back at the one reference the test holds, so the helper kept neither the
    // collection nor the old active layer.
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
  }
}

TEST_F(DaxutilDispatch, AttributeSetsAreFoundByExactNameOrTheFirstWithoutOne) {
  drawcore::Line* line = LineWithAttributes();
  IDispatch* set = nullptr;
  EXPECT_EQ(FindAttributeSet(ElementObject(line).get(), L"Material", IID_IDispatch, reinterpret_cast<void**>(&set)), S_OK);
  VariantHold<> name;
  EXPECT_EQ(InvokeByName(set, L"SetName", DISPATCH_PROPERTYGET, name.get(), 0, nullptr), S_OK);
  EXPECT_STREQ(name->bstrVal, L"Material");
  set->Release();
  // The variant still owns the string \"Material\", and a callee may write to a result without
  // freeing what is in it, so it is emptied before its second use.
  name.Clear();

  EXPECT_EQ(FindAttributeSet(ElementObject(line).get(), nullptr, IID_IDispatch, reinterpret_cast<void**>(&set)), S_OK);
  EXPECT_EQ(InvokeByName(set, L"SetName", DISPATCH_PROPERTYGET, name.get(), 0, nullptr), S_OK);
  // Without a name the first set wins, even though it is a system set.
  EXPECT_STREQ(name->bstrVal, L"_DisplayManager");
  set->Release();

  // The pointer is dead after the release above, so it is cleared before the search that must
  // leave it null.
  set = nullptr;
  EXPECT_EQ(FindAttributeSet(ElementObject(line).get(), L"material", IID_IDispatch, reinterpret_cast<void**>(&set)), S_FALSE);
  EXPECT_EQ(set, nullptr);
  IEnumVARIANT* attributes = nullptr;
  // A missing set is no error: it gives S_FALSE and a null enumerator, so callers must test for
  // S_OK and not merely for success.
  EXPECT_EQ(GetAttributeSetEnum(ElementObject(line).get(), L"Finish", &attributes), S_FALSE);
  EXPECT_EQ(attributes, nullptr);
}

TEST_F(DaxutilDispatch, AttributeValuesAreReadByNameAndInTurnWithoutOne) {
  drawcore::Line* line = LineWithAttributes();
  IEnumVARIANT* attributes = nullptr;
  ASSERT_EQ(GetAttributeSetEnum(ElementObject(line).get(), L"Material", &attributes), S_OK);
  VariantHold<> value;
  EXPECT_EQ(GetAttributeValue(attributes, L"Grade", value.get()), S_OK);
  EXPECT_STREQ(value->bstrVal, L"S235");
  // A missing attribute, unlike a missing set, is a failure, and it leaves the value empty instead
  // of keeping \"S235\" from the lookup before.
  EXPECT_EQ(GetAttributeValue(attributes, L"Colour", value.get()), E_FAIL);
  EXPECT_EQ(value->vt, VT_EMPTY);

  // The reads in turn depend on the cursor, so it is put back to the start after the lookups by
  // name. They then give 7.85, \"S235\" and S_FALSE at the end.
  attributes->Reset();
  EXPECT_EQ(GetAttributeValue(attributes, nullptr, value.get()), S_OK);
  EXPECT_EQ(value->dblVal, 7.85);
  EXPECT_EQ(GetAttributeValue(attributes, nullptr, value.get()), S_OK);
  EXPECT_STREQ(value->bstrVal, L"S235");
  EXPECT_EQ(GetAttributeValue(attributes, nullptr, value.get()), S_FALSE);
  attributes->Release();
}

TEST_F(DaxutilDispatch, AttributeValuesAreWrittenByName) {
  drawcore::Line* line = LineWithAttributes();
  IDispatch* set = nullptr;
  ASSERT_EQ(FindAttributeSet(ElementObject(line).get(), L"Material", IID_IDispatch, reinterpret_cast<void**>(&set)), S_OK);
  VariantHold<> which, attribute, value;
  which[0] = Text(L"Density");
  ASSERT_EQ(InvokeByName(set, L"Item", DISPATCH_METHOD, attribute.get(), 1, which.get()), S_OK);
  value[0] = Number(8.0);
  // The attribute object stands for the value stored in the line, so the put changes the line
  // itself, which the lookup below reads straight from the engine.
  EXPECT_EQ(InvokeByName(attribute->pdispVal, L"Value", DISPATCH_PROPERTYPUT, nullptr, 1, value.get()), S_OK);
  set->Release();
  // Index 1 is \"Material\", since LineWithAttributes puts the system set first.
  const drawcore::AttributeValue* density = line->Attributes()[1].Find(L"Density");
  ASSERT_NE(density, nullptr);
  EXPECT_EQ(density->Value().dblVal, 8.0);
}

TEST_F(DaxutilDispatch, KeyPointsAreReadAndTheNearestFound) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  tagGPosition2d point{};
  LONG type = 0, spare = 0;
  // The line runs from (0, 0) to (10, 0), so key point 1 is its end.
  EXPECT_EQ(GetKeyPointAt(ElementObject(line).get(), 1, &point, &type, &spare), S_OK);
  EXPECT_EQ(point.x, 10.0);
  EXPECT_EQ(point.y, 0.0);
  EXPECT_EQ(type, drawcore::kKeyPointEnd);

  LONG index = -1;
  // From (9, 1) the squared distance to (10, 0) is 1 + 1 = 2 and to (0, 0) is 81 + 1 = 82, so
  // index 1 wins.
  EXPECT_EQ(FindNearestKeyPoint(ElementObject(line).get(), 9, 1, &point, &index), S_OK);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(point.x, 10.0);
  // From (5, 3) both ends have the squared distance 25 + 9 = 34, a true tie.
  EXPECT_EQ(FindNearestKeyPoint(ElementObject(line).get(), 5, 3, &point, &index), S_OK);
  EXPECT_EQ(index, 0) << "the lower index wins among equal distances";
  EXPECT_EQ(point.x, 0.0);
}

TEST_F(DaxutilDispatch, AnElementWithoutKeyPointsGivesTheOrigin) {
  auto* element = new MockDispatch;
  DISPID count = element->Member(L"KeyPointCount");
  EXPECT_CALL(*element, Call(count, DISPATCH_PROPERTYGET, _, _)).WillOnce([](DISPID, WORD, DISPPARAMS*, VARIANT* result) {
    result->vt = VT_I4;
    result->lVal = 0;
    return S_OK;
  });
  // The outputs start with other values, so the zeros below must have been written. The answer is
  // S_OK all the same, so a caller cannot tell this case from a real key point at the origin.
  tagGPosition2d point{3, 4};
  LONG index = 5;
  EXPECT_EQ(FindNearestKeyPoint(element, 1, 1, &point, &index), S_OK);
  EXPECT_EQ(point.x, 0.0);
  EXPECT_EQ(point.y, 0.0);
  EXPECT_EQ(index, 0);
  element->Release();
}

TEST_F(DaxutilDispatch, CollectionsAndDrawingObjectsOfOneTypeAreEnumerated) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  // The circle is there to be left out: the enumeration below must yield the line and then end.
  PlaceCircle(5, 5, 2);
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(GetDrawingObjectsByType(DocumentObject(), line->KindCode(), &items), S_OK);
  VARIANT item;
  ULONG fetched = 0;
  ASSERT_EQ(items->Next(1, &item, &fetched), S_OK);
  EXPECT_EQ(drawcore::Element::From(item.pdispVal), line);
  VariantClear(&item);
  EXPECT_EQ(items->Next(1, &item, &fetched), S_FALSE);
  items->Release();

  ASSERT_EQ(GetCollectionEnum(DocumentObject(), L"Layers", &items), S_OK);
  ASSERT_EQ(items->Next(1, &item, nullptr), S_OK);
  VariantHold<> name;
  EXPECT_EQ(InvokeByName(item.pdispVal, L"Name", DISPATCH_PROPERTYGET, name.get(), 0, nullptr), S_OK);
  EXPECT_STREQ(name->bstrVal, L"Default");
  VariantClear(&item);
  items->Release();

  EXPECT_EQ(GetCollectionEnum(DocumentObject(), L"Name", &items), DISP_E_TYPEMISMATCH);
  // The failed call also cleared the pointer, which still held the enumerator released above.
  EXPECT_EQ(items, nullptr);
}

TEST_F(DaxutilDispatch, ANamedViewFilterIsCreatedOnTheParentWithItsCriteria) {
  auto* object = new MockDispatch;
  auto* parent = new MockDispatch;
  auto* set = new MockDispatch;
  DISPID parentMember = object->Member(L"Parent");
  DISPID nameMember = object->Member(L"Name");
  DISPID create = parent->Member(L"CreateViewFilterSet");
  DISPID criteria = set->Member(L"SetCriteria");
  ::testing::InSequence order;
  // The sequence fixes the work of the helper: find the parent, have it create the set, read the
  // object's name, then hand that name over with the criteria.
  EXPECT_CALL(*object, Call(parentMember, DISPATCH_PROPERTYGET, _, _)).WillOnce(GivesObject(parent));
  EXPECT_CALL(*parent, Call(create, DISPATCH_METHOD, _, _)).WillOnce([set](DISPID, WORD, DISPPARAMS* params, VARIANT*) {
    // Arguments arrive in reverse, so entry 1 is the first argument, a null object, and entry 0 is
    // the second, a reference through which the new set is returned.
    EXPECT_EQ(params->cArgs, 2u);
    EXPECT_EQ(params->rgvarg[1].vt, VT_DISPATCH);
    EXPECT_EQ(params->rgvarg[1].pdispVal, nullptr);
    EXPECT_EQ(params->rgvarg[0].vt, VT_DISPATCH | VT_BYREF);
    *params->rgvarg[0].ppdispVal = set;
    // The set returned through the reference argument carries its own count, which the helper has
    // to give back after SetCriteria.
    set->AddRef();
    return S_OK;
  });
  EXPECT_CALL(*object, Call(nameMember, DISPATCH_PROPERTYGET, _, _)).WillOnce([](DISPID, WORD, DISPPARAMS*, VARIANT* result) {
    *result = Text(L"Level 1");
    return S_OK;
  });
  EXPECT_CALL(*set, Call(criteria, DISPATCH_METHOD, _, _)).WillOnce([](DISPID, WORD, DISPPARAMS* params, VARIANT*) {
    EXPECT_EQ(params->cArgs, 8u);
    VARIANT* a = params->rgvarg;  // last argument first
    // The first argument is the name just read from the object.
    EXPECT_STREQ(a[7].bstrVal, L"Level 1");
    EXPECT_EQ(a[6].lVal, 3);
    // The value has its top bit set and is therefore negative as a LONG, so it is cast to DWORD
    // before the comparison.
    EXPECT_EQ(static_cast<DWORD>(a[5].lVal), 0x80000000u);
    EXPECT_EQ(a[4].dblVal, 0.1);
    EXPECT_STREQ(a[3].bstrVal, L"dummy");
    EXPECT_EQ(a[2].vt, VT_BOOL);
    EXPECT_EQ(a[2].boolVal, 0);
    EXPECT_EQ(a[1].boolVal, 1);
    EXPECT_EQ(a[0].lVal, 24);
    return S_OK;
  });
  EXPECT_EQ(CreateNamedViewFilter(object, TRUE, FALSE), S_OK);
  for (auto* double_ : {object, parent, set}) {
    // The helper holds nothing after it returns: parent and set, both handed to it with a
    // reference, are back at one.
    EXPECT_EQ(double_->Refs(), 1u);
    double_->Release();
  }
}

}  // namespace
