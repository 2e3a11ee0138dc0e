// The frame styles collection as automation clients use it: positions and names, counting and
// enumerating, adding and removing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drawcore/testing/stublibrarian.h"
#include "drawcore/variant_list.h"
#include "fashionfixture.h"

namespace fashiontest {
namespace {

// One Next of a new enumerator of a collection, asked for up to most items: what it answered,
// the items it gave (cleared with the result) and the enumerator, for further calls.
struct Fetched {
  Fetched() = default;
  // The destructor suppresses the implicit move, so it is asked for here; declaring it also
  // removes copying. Two copies would clear the same VARIANTs twice, while a moved-from vector is
  // empty and clears nothing.
  Fetched(Fetched&&) = default;
  ~Fetched() {
    for (VARIANT& item : items) VariantClear(&item);
  }
  // Stays E_FAIL when no enumerator could be had, so a test that expects S_FALSE can't mistake
  // that for an enumeration that ended.
  HRESULT hr = E_FAIL;
  std::vector<VARIANT> items;
  com::Ref<IEnumVARIANT> enumerator;
};

Fetched FetchFromNewEnum(ILibraryStylesCollection* collection, ULONG most) {
  Fetched result;
  com::Ref<IUnknown> items;
  if (collection->get__NewEnum(items.put()) != S_OK) return result;
  if (!(result.enumerator = COM_QUERY_AS(IEnumVARIANT, items.get()))) return result;
  std::vector<VARIANT> got(most);
  for (VARIANT& item : got) VariantInit(&item);
  ULONG fetched = 0;
  result.hr = result.enumerator->Next(most, got.data(), &fetched);
  // The VARIANTs are copied bit by bit, so ownership passes to items and those in got must not be
  // cleared as well. The min keeps the range inside the buffer if an enumerator reports more than
  // it was asked for.
  result.items.assign(got.begin(), got.begin() + std::min(fetched, most));
  // Clears the slots past the reported count, in case the enumerator filled some. With most 3 and
  // two styles, items takes slots 0 and 1 and this loop clears slot 2.
  for (size_t i = result.items.size(); i < got.size(); ++i) VariantClear(&got[i]);
  return result;
}

class fashiondata_Styles : public FashionFixture {};

TEST_F(fashiondata_Styles, ItemTakesPositionsFromOneAndNamesAndRefusesOtherTypes) {
  AddStyle(L"First");
  AddStyle(L"Second");
  struct Case {
    const char* index;
    VARIANT value;
    HRESULT hr;
    const wchar_t* name;  // null: no style
  };
  // The by-reference case points at this variable, so it has to outlive the calls to Item.
  LONG two = 2;
  VARIANT byPosition{}, byReference{}, first{}, none{}, past{}, real{}, named{}, missing{}, negative{};
  auto number = [](VARIANT& v, LONG n) { v.vt = VT_I4, v.lVal = n; };
  number(first, 1);
  number(none, 0);
  number(past, 3);
  number(negative, -1);
  byPosition.vt = VT_I2, byPosition.iVal = 2;
  byReference.vt = VT_BYREF | VT_I4, byReference.plVal = &two;
  real.vt = VT_R8, real.dblVal = 1.0;
  // The explicit lengths matter: the literal is six letters, a NUL and an x, which makes 8. Built
  // without a length, the text would end at the NUL and be the plain name "Second".
  com::Bstr secondName{std::wstring(L"Second")}, missingName{std::wstring(L"Missing")}, noName{std::wstring()},
      cutName{std::wstring(L"Second\0x", 8)};
  named.vt = VT_BSTR, named.bstrVal = secondName.get();
  missing.vt = VT_BSTR, missing.bstrVal = missingName.get();
  VARIANT empty{}, cut{};
  empty.vt = VT_BSTR, empty.bstrVal = noName.get();
  cut.vt = VT_BSTR, cut.bstrVal = cutName.get();
  // Three kinds of failure are kept apart: a position outside 1 to 2 is E_FAIL, a well-formed name
  // that no style has is S_FALSE, and a text that can't be a name is E_INVALIDARG. A client that
  // tests with SUCCEEDED takes the missing name for success and must look at the object.
  const Case cases[] = {{"1", first, S_OK, L"First"},           {"0", none, E_FAIL, nullptr},
                        {"past the count", past, E_FAIL, nullptr}, {"negative", negative, E_FAIL, nullptr},
                        {"VT_I2 2", byPosition, S_OK, L"Second"}, {"by reference", byReference, S_OK, L"Second"},
                        {"VT_R8", real, DISP_E_TYPEMISMATCH, nullptr}, {"a name", named, S_OK, L"Second"},
                        {"a missing name", missing, S_FALSE, nullptr}, {"an empty name", empty, E_INVALIDARG, nullptr},
                        {"a name holding a NUL", cut, E_INVALIDARG, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Declared inside the loop so that each case starts from null and can't pass on the object of
    // the case before.
    com::Ref<IDispatch> found;
    EXPECT_EQ(styles->Item(c.value, found.put()), c.hr);
    if (c.name) {
      EXPECT_EQ(NameOf(found.get()), c.name);
    } else {
      EXPECT_FALSE(found);
    }
  }
  EXPECT_EQ(styles->Item(first, nullptr), E_INVALIDARG);
  EXPECT_EQ(Get(dispatch.get(), L"Count").Number(), 2);
  // The same lookup by name of member, as a script would do it, with the position passed as an
  // integer.
  Answer item = Method(dispatch.get(), L"Item", {2});
  EXPECT_EQ(item.hr, S_OK);
  EXPECT_EQ(Get(item.Object().get(), L"Name").Text(), L"Second");
}

TEST_F(fashiondata_Styles, AnEnumerationOfNoStylesEndsAtOnceAndOfStylesGivesEach) {
  com::Ref<IUnknown> items;
  ASSERT_EQ(styles->get__NewEnum(items.put()), S_OK);
  com::Ref<IEnumVARIANT> empty = COM_QUERY_AS(IEnumVARIANT, items.get());
  ASSERT_TRUE(empty);
  VARIANT item;
  VariantInit(&item);
  // COM allows a null fetched count when one item is asked for.
  EXPECT_EQ(empty->Next(1, &item, nullptr), S_FALSE);
  AddStyle(L"A");
  AddStyle(L"B");
  // Asking for three where two exist gives both and S_FALSE, which means fewer than asked and not
  // that nothing came.
  const Fetched two = FetchFromNewEnum(styles.get(), 3);
  EXPECT_EQ(two.hr, S_FALSE);
  ASSERT_EQ(two.items.size(), 2u);
  EXPECT_EQ(two.items[0].vt, VT_DISPATCH);
  EXPECT_EQ(Get(two.items[1].pdispVal, L"Name").Text(), L"B");
}

TEST_F(fashiondata_Styles, AddTakesTheActiveLineStyleAndABasedOnStyleThatExists) {
  com::Ref<IUnknown> red;
  // A line style lives in the same document but is no frame style: the count of 2 further down
  // covers Base and Made and leaves Red out.
  ASSERT_EQ(HCreateStyleInLib(Doc()->Identity(), CLSID_VexLinearStyle, L"Red", LinearStyleTypeId, 0, nullptr, red.put()),
            S_OK);
  // Has to come before the styles are added, because Add takes the line style that is active at
  // that moment.
  ASSERT_EQ(HSetActiveLinearStyle(Doc()->Identity(), red.get()), S_OK);
  com::Ref<IDispatch> base = AddStyle(L"Base");
  ASSERT_TRUE(base);
  com::Ref<IDispatch> made = AddStyle(L"Made", L"Base");
  ASSERT_TRUE(made);
  com::Ref<IVexFrameStyle> engine = COM_QUERY_AS(IVexFrameStyle, EngineStyle(L"Made").get());
  ASSERT_TRUE(engine);
  com::Ref<IUnknown> line, basedOn;
  ASSERT_EQ(engine->GetFirstSubObject(line.put()), S_OK);
  // Both sides are IUnknown pointers, for which COM promises one address per object, so comparing
  // addresses compares identity.
  EXPECT_EQ(line.get(), red.get()) << "the document's active line style";
  ASSERT_EQ(engine->GetSecondSubObject(basedOn.put()), S_OK);
  EXPECT_EQ(basedOn.get(), EngineStyle(L"Base").get());
  LONG count = 0;
  com::Bstr name{std::wstring(L"Orphan")}, absent{std::wstring(L"Absent")};
  com::Ref<IDispatch> orphan;
  // The new name is valid and unused, so the failure can come just from the based-on name. The
  // count and the lookup below then show that no half-made style stayed behind.
  EXPECT_TRUE(FAILED(styles->Add(name.get(), absent.get(), orphan.put())));
  EXPECT_FALSE(orphan);
  ASSERT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2) << "a based-on name that does not exist makes nothing";
  EXPECT_FALSE(EngineStyle(L"Orphan"));
  // Makes a step inside Add fail after the arguments were accepted. Add must pass on the engine's
  // own code, E_ACCESSDENIED, and undo what it had done so far.
  FailEngineCall("HGetActiveLinearStyle", E_ACCESSDENIED, 1);
  com::Bstr unfinished{std::wstring(L"Unfinished")}, noBase{std::wstring()};
  EXPECT_EQ(styles->Add(unfinished.get(), noBase.get(), orphan.put()), E_ACCESSDENIED);
  EXPECT_FALSE(orphan);
  EXPECT_FALSE(EngineStyle(L"Unfinished")) << "a failing step leaves the library as it was";
}

TEST_F(fashiondata_Styles, AddRefusesANameThatIsEmptyOrHoldsANul) {
  // Gives the count a known start of 1, and makes "Kept" a name that a text cut at its NUL would
  // hit.
  AddStyle(L"Kept");
  // Four letters, a NUL and an x make the length 6.
  com::Bstr empty{std::wstring()}, cut{std::wstring(L"Kept\0x", 6)}, fresh{std::wstring(L"Fresh")},
      cutBase{std::wstring(L"Kept\0x", 6)};
  // The cast gives the list one element type; a bare nullptr beside BSTR values would not compile.
  for (BSTR name : {static_cast<BSTR>(nullptr), empty.get(), cut.get()}) {
    com::Ref<IDispatch> made;
    EXPECT_EQ(styles->Add(name, empty.get(), made.put()), E_INVALIDARG);
    EXPECT_FALSE(made);
  }
  com::Ref<IDispatch> made;
  // Cut at the NUL, the based-on name would be "Kept", which exists, and the Add would succeed.
  // The refusal shows that the whole length is looked at.
  EXPECT_EQ(styles->Add(fresh.get(), cutBase.get(), made.put()), E_INVALIDARG) << "a based-on name holding a NUL";
  LONG count = 0;
  ASSERT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1) << "nothing made";
  EXPECT_FALSE(EngineStyle(L"Fresh"));
}

TEST_F(fashiondata_Styles, RemoveOfAMissingNameIsFalseAndOfNoNameIsRefused) {
  AddStyle(L"Kept");
  com::Bstr missing{std::wstring(L"Missing")}, empty{std::wstring()}, kept{std::wstring(L"Kept")},
      cut{std::wstring(L"Kept\0x", 6)};
  // A missing name is S_FALSE and no error, so removing a style that is already gone doesn't fail
  // a client.
  EXPECT_EQ(styles->Remove(missing.get()), S_FALSE);
  EXPECT_EQ(styles->Remove(empty.get()), E_INVALIDARG);
  EXPECT_EQ(styles->Remove(nullptr), E_INVALIDARG);
  EXPECT_EQ(styles->Remove(cut.get()), E_INVALIDARG) << "a NUL does not cut the name short";
  // Had the name with the NUL been cut short, the call above would have removed this style.
  EXPECT_TRUE(EngineStyle(L"Kept"));
  EXPECT_EQ(styles->Remove(kept.get()), S_OK);
  EXPECT_FALSE(EngineStyle(L"Kept"));
}

// A librarian whose count says more than its enumeration gives (the process-wide librarian
// of a collection that belongs to no document): the enumeration holds what was given.
class OverstatingLibrarian final : public drawcore::testing::StubLibrarian {
 public:
  // Holds a reference to each style, so the raw pointers that EnumStyles collects stay valid while
  // the librarian lives.
  explicit OverstatingLibrarian(std::vector<com::Ref<IUnknown>> styles) : styles_(std::move(styles)) {}
  HRESULT EnumStyles(REFGUID, IUnknown** enumerator) override {
    std::vector<IUnknown*> given;
    for (const auto& style : styles_) given.push_back(style.get());
    *enumerator = drawcore::MakeUnknownVariantEnum(given);
    return S_OK;
  }
  // Promises three more than the enumeration gives: with the two styles of the test below it says
  // 5.
  HRESULT CountStyles(REFGUID, LONG* count) override {
    *count = static_cast<LONG>(styles_.size()) + 3;
    return S_OK;
  }

 private:
  std::vector<com::Ref<IUnknown>> styles_;
};

// An engine collection of no document.
class LooseCollection final : public IUnknown {
 public:
  // Answers IUnknown and nothing else, so a query for a document interface fails and the
  // collection object has no document to reach through it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // Never deletes, since the object is a local of the test; the count is kept for form.
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }

 private:
  ULONG refs_ = 1;
};

// A buffer sized by the count has five slots here, of which two get filled. The test makes sure
// that the three others are never passed on as styles.
TEST_F(fashiondata_Styles, AnEnumerationNeverHandsOutTheStylesACountPromisedButNoneGave) {
  AddStyle(L"A");
  AddStyle(L"B");
  OverstatingLibrarian librarian({EngineStyle(L"A"), EngineStyle(L"B")});
  // HUseStyleLibrarian takes a count and an array of librarians; this variable serves as an array
  // of one.
  IVexStyleLibrarian* global = &librarian;
  ASSERT_EQ(HUseStyleLibrarian(1, &global), S_OK);
  LooseCollection engine;
  com::Ref<IVexObjectExtension> extension;
  ASSERT_EQ(CoCreateInstance(CLSID_LibraryStylesCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectExtension,
                             extension.put_void()),
            S_OK);
  // Attaching to a container without a document is what sends the collection to the process-wide
  // librarian set above.
  ASSERT_EQ(extension->SetContainer(&engine), S_OK);
  com::Ref<ILibraryStylesCollection> loose = COM_QUERY_AS(ILibraryStylesCollection, extension.get());
  ASSERT_TRUE(loose);
  LONG count = 0;
  ASSERT_EQ(loose->get_Count(&count), S_OK);
  EXPECT_EQ(count, 5);
  {
    // Asks for as many as the count promised. The scope around it releases the items and the
    // enumerator before the librarian is withdrawn.
    const Fetched given = FetchFromNewEnum(loose.get(), 5);
    EXPECT_EQ(given.hr, S_FALSE);
    EXPECT_EQ(given.items.size(), 2u);
    ASSERT_TRUE(given.enumerator);
    // Next has used up both real styles, so even a single skip has nothing left to pass over.
    EXPECT_EQ(given.enumerator->Skip(1), S_FALSE);
  }
  // The collection goes while its container and the librarian still stand, both being locals of
  // this test.
  loose.reset();
  extension.reset();
  // The librarian setting outlives the test, so a null replaces the pointer to a local that is
  // about to go.
  IVexStyleLibrarian* none = nullptr;
  HUseStyleLibrarian(1, &none);
}

}  // namespace
}  // namespace fashiontest
