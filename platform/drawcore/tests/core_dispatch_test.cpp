/*
 * Drives documents, layers, groups, elements and their attributes through IDispatch by member name
 * and compares the answers with the C++ objects behind them. Call looks the name up, lays the
 * arguments out for Invoke and clears them; Members walks a collection through its enumerator, and
 * TextOf reads a text property. Objects come back in variants or as counted pointers that the
 * caller has to clear or release, and the attribute test ends by checking that no reference to its
 * element is left over.
 */
#include <gtest/gtest.h>

#include "com/variant.h"
#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/elements/group.h"

namespace drawcore::testing {
namespace {

// Late-bound calls as automation clients make them.
class DrawcoreDispatch : public CoreFixture {
 protected:
  // Invokes the named member with the arguments (in call order), which it then clears.
  static HRESULT Call(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* result,
                      std::vector<VARIANT> arguments = {}) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    // DISPPARAMS holds the arguments last first: a call with {"_Name", "Frame 1"} passes {"Frame
    // 1", "_Name"}.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // A property put has to name its value argument with DISPID_PROPERTYPUT, and count it as the
    // one named argument; other calls name none.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), (flags & DISPATCH_PROPERTYPUT) ? &put : nullptr,
                      static_cast<UINT>(reversed.size()), (flags & DISPATCH_PROPERTYPUT) ? 1u : 0u};
    if (SUCCEEDED(hr)) hr = object->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
    // Runs after a failed name lookup too, so a caller never clears what it passed; arguments by
    // reference leave their targets alone.
    for (VARIANT& argument : reversed) VariantClear(&argument);
    return hr;
  }
  // The same through the element's IDispatch, asked for as a client asks for it.
  static HRESULT Call(Element* element, const wchar_t* name, WORD flags, VARIANT* result,
                      std::vector<VARIANT> arguments = {}) {
    com::Ref<IDispatch> dispatch = COM_QUERY_AS(IDispatch, element->Identity());
    EXPECT_TRUE(dispatch);
    return dispatch ? Call(dispatch.get(), name, flags, result, std::move(arguments)) : E_NOINTERFACE;
  }
  static VARIANT Text(const wchar_t* text) { return com::TextValue(text); }
  static VARIANT Long(LONG number) { return com::LongValue(number); }
  // The objects a collection's enumerator gives, each with a reference.
  static std::vector<IDispatch*> Members(IDispatch* collection) {
    VARIANT result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(collection->Invoke(DISPID_NEWENUM, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    IEnumVARIANT* items = nullptr;
    // The enumerator gets a reference of its own here, because clearing the result drops the one
    // the variant held.
    result.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items));
    VariantClear(&result);
    std::vector<IDispatch*> members;
    VARIANT item;
    while (items->Next(1, &item, nullptr) == S_OK) {
      members.push_back(item.pdispVal);
      // Taken before the item is cleared, which would otherwise release the only reference this
      // loop has to the object.
      item.pdispVal->AddRef();
      VariantClear(&item);
    }
    items->Release();
    return members;
  }
  static std::wstring TextOf(IDispatch* object, const wchar_t* name) {
    VARIANT result;
    EXPECT_EQ(Call(object, name, DISPATCH_PROPERTYGET, &result), S_OK) << name;
    // A result that is no string, or a null one, reads as empty text, so a wrong type shows up as
    // a failed comparison in the caller.
    std::wstring text = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
    VariantClear(&result);
    return text;
  }
};

TEST_F(DrawcoreDispatch, AttributeSetsAreAddedReadAndUndoneByName) {
  Segment* a = Place(0, 0, 1, 1);
  Undo().Clear();
  com::Ref<IDispatch> dispatch = COM_QUERY_AS(IDispatch, a->Identity());
  IDispatch* element = dispatch.get();
  VARIANT sets;
  ASSERT_EQ(Call(element, L"AttributeSets", DISPATCH_PROPERTYGET, &sets), S_OK);
  // Puts the two adds and the value change into one step, which the single Undo(1) below takes
  // back whole.
  Undo().BeginGroup(1, L"");
  VARIANT set;
  ASSERT_EQ(Call(sets.pdispVal, L"Add", DISPATCH_METHOD, &set, {Text(L"_DisplayManager")}), S_OK);
  VARIANT attribute;
  ASSERT_EQ(Call(set.pdispVal, L"Add", DISPATCH_METHOD, &attribute, {Text(L"_Name"), Text(L"Frame 1")}), S_OK);
  EXPECT_EQ(TextOf(attribute.pdispVal, L"Value"), L"Frame 1");
  // Replaces a text by a number, so the type of the value has to change along with it; the read
  // below expects VT_I4.
  EXPECT_EQ(Call(attribute.pdispVal, L"Value", DISPATCH_PROPERTYPUT, nullptr, {Long(7)}), S_OK);
  Undo().EndGroup(false);

  std::vector<IDispatch*> found = Members(sets.pdispVal);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(TextOf(found[0], L"SetName"), L"_DisplayManager");
  std::vector<IDispatch*> attributes = Members(found[0]);
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(TextOf(attributes[0], L"Name"), L"_Name");
  VARIANT read;
  EXPECT_EQ(Call(attributes[0], L"Value", DISPATCH_PROPERTYGET, &read), S_OK);
  EXPECT_EQ(read.vt, VT_I4);
  EXPECT_EQ(read.lVal, 7);
  EXPECT_TRUE(a->Attributes()[0].IsSystemSet());
  EXPECT_EQ(Undo().ChangesInStep(0), 1u);  // every change of the sets is one recorded aspect

  Undo().Undo(1);
  EXPECT_TRUE(a->Attributes().empty());
  // The collection object was fetched before the undo and has to look at the element's present
  // sets, not at those it once listed.
  EXPECT_TRUE(Members(sets.pdispVal).empty());
  // The client still holds an object for an attribute that is gone: it stays valid to call, but
  // its value answers that there is no such member.
  EXPECT_EQ(Call(attribute.pdispVal, L"Value", DISPATCH_PROPERTYGET, &read), DISP_E_MEMBERNOTFOUND);
  for (IDispatch* object : found) object->Release();
  for (IDispatch* object : attributes) object->Release();
  VariantClear(&attribute);
  VariantClear(&set);
  VariantClear(&sets);
  dispatch = nullptr;
  Undo().Clear();
  // Client objects are released and the history is cleared by now, so one reference remains; a
  // wrapper that kept the element would show here.
  EXPECT_EQ(a->RefCount(), 1u);
}

TEST_F(DrawcoreDispatch, KeyPointsAreReadThroughReferenceArguments) {
  Segment* a = Place(1, 2, 3, 4);
  VARIANT count;
  ASSERT_EQ(Call(a, L"KeyPointCount", DISPATCH_PROPERTYGET, &count), S_OK);
  EXPECT_EQ(count.lVal, 2);
  // Begins at -1 so that the 0 written for a flat point can be told from a variable left
  // untouched.
  double x = 0, y = 0, z = -1;
  LONG type = 0, other = 0;
  // Builds a by-reference argument: the variant carries the address of a local, and the call
  // writes its result there.
  auto reference = [](VARTYPE type, void* target) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BYREF | type;
    value.byref = target;
    return value;
  };
  EXPECT_EQ(Call(a, L"GetKeyPoint", DISPATCH_METHOD, nullptr,
                 {Long(1), reference(VT_R8, &x), reference(VT_R8, &y), reference(VT_R8, &z), reference(VT_I4, &type),
                  reference(VT_I4, &other)}),
            S_OK);
  // Index 1 is the end of the segment from (1, 2) to (3, 4); with a count of 2 the indexes are 0
  // and 1, so 2 is refused below.
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(type, kKeyPointEnd);
  EXPECT_EQ(Call(a, L"GetKeyPoint", DISPATCH_METHOD, nullptr, {Long(2)}), E_INVALIDARG);
  // A reference that points nowhere is refused before anything is written.
  x = -7;
  EXPECT_EQ(Call(a, L"GetKeyPoint", DISPATCH_METHOD, nullptr,
                 {Long(0), reference(VT_R8, &x), reference(VT_R8, nullptr)}),
            E_POINTER);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(Call(a, L"NoSuchMember", DISPATCH_METHOD, nullptr), DISP_E_UNKNOWNNAME);
}

TEST_F(DrawcoreDispatch, AddingALayerLeavesTheActiveOneWhenTheCallerActivatesItBack) {
  IDispatch* doc = static_cast<IDispatch*>(document);
  VARIANT layers, active, added;
  ASSERT_EQ(Call(doc, L"Layers", DISPATCH_PROPERTYGET, &layers), S_OK);
  // Fetched before the new layer is added, so activating it afterwards brings Default back
  // whatever the add did to the active layer.
  ASSERT_EQ(Call(layers.pdispVal, L"ActiveLayer", DISPATCH_METHOD, &active), S_OK);
  ASSERT_EQ(Call(layers.pdispVal, L"Add", DISPATCH_METHOD, &added, {Text(L"Hatch")}), S_OK);
  EXPECT_EQ(Call(active.pdispVal, L"Activate", DISPATCH_METHOD, nullptr), S_OK);
  EXPECT_EQ(document->Layers(), (std::vector<std::wstring>{L"Default", L"Hatch"}));
  EXPECT_EQ(document->ActiveLayer(), L"Default");
  std::vector<IDispatch*> all = Members(layers.pdispVal);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(TextOf(all[1], L"Name"), L"Hatch");
  EXPECT_EQ(Call(added.pdispVal, L"Activate", DISPATCH_METHOD, nullptr), S_OK);
  EXPECT_EQ(document->ActiveLayer(), L"Hatch");
  for (IDispatch* layer : all) layer->Release();
  VariantClear(&added);
  VariantClear(&active);
  VariantClear(&layers);
}

TEST_F(DrawcoreDispatch, DrawingObjectsByTypeListsTheElementsOfThatKindInOrder) {
  Segment* a = Place(0, 0, 1, 1);
  Segment* b = Place(2, 2, 3, 3);
  VARIANT objects;
  // The kind is passed as a character code in a long: 'g' finds both segments in the order they
  // were placed, 't' finds nothing and still answers a collection.
  ASSERT_EQ(Call(static_cast<IDispatch*>(document), L"DrawingObjectsByType", DISPATCH_METHOD, &objects,
                 {Long('g')}),
            S_OK);
  std::vector<IDispatch*> found = Members(objects.pdispVal);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Element::From(found[0]), a);
  EXPECT_EQ(Element::From(found[1]), b);
  for (IDispatch* object : found) object->Release();
  VariantClear(&objects);
  ASSERT_EQ(Call(static_cast<IDispatch*>(document), L"DrawingObjectsByType", DISPATCH_METHOD, &objects,
                 {Long('t')}),
            S_OK);
  EXPECT_TRUE(Members(objects.pdispVal).empty());
  VariantClear(&objects);
}

TEST_F(DrawcoreDispatch, AnElementsParentIsItsContainer) {
  Segment* a = Place(0, 0, 1, 1);
  VARIANT parent;
  ASSERT_EQ(Call(a, L"Parent", DISPATCH_PROPERTYGET, &parent), S_OK);
  ASSERT_EQ(parent.vt, VT_UNKNOWN);
  // Two COM pointers name the same object only when their IUnknown pointers are equal, hence the
  // comparison with Identity.
  EXPECT_EQ(parent.punkVal, document->RootSheet()->Identity());
  VariantClear(&parent);
}

// A group's members through "DrawingObjects", and each member's colour through its
// "LinearStyle" object's "Color", the same value the element's own "Color" and its line
// format read and write.
TEST_F(DrawcoreDispatch, AGroupsMembersColourIsReachedThroughDrawingObjectsAndLinearStyle) {
  Group* group = Group::Create(document);
  ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
  // The document holds the group from here on, so the bare pointer stays usable after the
  // creator's reference is given up.
  group->Release();
  std::vector<Segment*> segments;
  for (int i = 0; i < 2; ++i) {
    Segment* segment = Segment::Make(0, i, 1, i);
    ASSERT_EQ(document->AddMember(group->Members(), segment), S_OK);
    segment->Release();
    segments.push_back(segment);
  }
  VARIANT objects;
  ASSERT_EQ(Call(group, L"DrawingObjects", DISPATCH_PROPERTYGET, &objects), S_OK);
  std::vector<IDispatch*> members = Members(objects.pdispVal);
  VariantClear(&objects);
  ASSERT_EQ(members.size(), 2u);
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(Element::From(members[i]), segments[i]);
    VARIANT style;
    ASSERT_EQ(Call(members[i], L"LinearStyle", DISPATCH_PROPERTYGET, &style), S_OK);
    VARIANT unused;
    VariantInit(&unused);
    ASSERT_EQ(Call(style.pdispVal, L"Color", DISPATCH_PROPERTYPUT, &unused, {Long(0x00FF00)}), S_OK);
    VariantClear(&style);
    COLORREF color = 0;
    // The colour put through the style object is read back twice, from the C++ getter and from the
    // member's own Color, so a style with a separate copy would fail.
    segments[i]->GetColor(&color);
    EXPECT_EQ(color, 0x00FF00u);
    VARIANT read;
    ASSERT_EQ(Call(members[i], L"Color", DISPATCH_PROPERTYGET, &read), S_OK);
    EXPECT_EQ(read.lVal, 0x00FF00);
    members[i]->Release();
  }
  VARIANT none;
  // The answer differs from the DISP_E_UNKNOWNNAME of a name nobody knows: this name is found, but
  // the segment has nothing to give for it.
  EXPECT_EQ(Call(segments[0], L"DrawingObjects", DISPATCH_PROPERTYGET, &none),
            DISP_E_MEMBERNOTFOUND)
      << "an element without members has no collection of them";
}

}  // namespace
}  // namespace drawcore::testing
