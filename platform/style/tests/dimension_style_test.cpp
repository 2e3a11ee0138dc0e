// Dimension styles: the document's first dimension style, a new style made from the active
// one and made active as the id the library gives, the record copied out and replaced with
// its reserved bytes kept, names, based-on names, undo, and a dimension taking a style.
#include <gtest/gtest.h>

#include <cstring>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/records.h"
#include "librarian_names.h"
#include "librarianfixture.h"
#include "style/style.h"
#include "win/host.h"

namespace {

// Helpers over the librarian fixture. They check with EXPECT, so a failed call is reported and the
// helper still runs on to return a value.
class DimensionStyles : public style_testing::LibrarianTest {
 protected:
  // Id 0 comes back when the call writes nothing, which is why the first test asserts that the id
  // is not 0.
  LONG ActiveId() {
    LONG id = 0;
    EXPECT_EQ(librarian->GetActiveStyleId(DimensionStyleTypeId, &id, 1), S_OK);
    return id;
  }
  // Gives a copy of the style's record, so a test can alter it freely; the style changes only when
  // the record is handed back to it.
  DimensionStyleData RecordOf(LONG id) {
    com::Ref<IUnknown> style;
    com::Ref<IVexDimensionStyleData> data;
    DimensionStyleData record{};
    EXPECT_EQ(librarian->GetStyleByKey(id, style.put()), S_OK);
    EXPECT_EQ(style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put())), S_OK);
    EXPECT_EQ(data->GetData(&record), S_OK);
    return record;
  }
  std::wstring NameOf(LONG id) { return StyleNameOf(librarian.get(), id); }
  // WriteActiveDimensionStyle's steps: a new style set up from the active one, given the
  // record, added, and the id the library gives made active.
  LONG WriteActive(const DimensionStyleData& record) {
    com::Ref<IUnknown> made, held, active;
    EXPECT_EQ(HCreateStyle(made.put(), document->Identity(), CLSID_DimensionStyle, 0, DimensionStyleTypeId), S_OK);
    // Read before the new style exists, because this id names both the style to set up from and
    // the one passed on when adding.
    const LONG before = ActiveId();
    EXPECT_EQ(librarian->GetStyleByKey(before, active.put()), S_OK);
    com::Ref<IVexStyleSetup> setup;
    com::Ref<IVexDimensionStyleData> data;
    EXPECT_EQ(made->QueryInterface(IID_IVexStyleSetup, reinterpret_cast<void**>(setup.put())), S_OK);
    EXPECT_EQ(setup->SetupFrom(active.get(), 0), S_OK);
    EXPECT_EQ(made->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put())), S_OK);
    // Replacing comes after SetupFrom, so that the caller's record has the last word over the
    // values taken from the active style.
    EXPECT_EQ(data->ReplaceData(&record), S_OK);
    LONG id = 0;
    EXPECT_EQ(HAddStyleToLibrary(&id, held.put(), document->Identity(), made.get(), DimensionStyleTypeId, 0, before),
              S_OK);
    // The id to activate is the one the library has just given; the new style had none before it
    // was added.
    EXPECT_EQ(librarian->SetActiveStyle(DimensionStyleTypeId, id), S_OK);
    return id;
  }
};

TEST_F(DimensionStyles, ADocumentStartsWithTheActiveStyleNormalThatDrawsReadableDimensions) {
  const LONG id = ActiveId();
  ASSERT_NE(id, 0);
  EXPECT_EQ(NameOf(id), L"Normal");
  DimensionStyleData record = RecordOf(id);
  EXPECT_EQ(record.primaryUnits, 1) << "decimal";
  EXPECT_EQ(record.terminatorType, 1) << "a filled arrow";
  EXPECT_GT(record.textHeight, 0.0);
  const DimensionStyleData defaults = DimensionStyleDefault();
  // Compares whole records byte for byte, so reserved bytes must match the defaults as well as the
  // named fields.
  EXPECT_EQ(std::memcmp(&record, &defaults, sizeof record), 0);
  com::Ref<IUnknown> style;
  com::Ref<IVexDimensionStyle> named;
  ASSERT_EQ(librarian->GetStyleByKey(id, style.put()), S_OK);
  ASSERT_EQ(style->QueryInterface(IID_IVexDimensionStyle, reinterpret_cast<void**>(named.put())), S_OK);
  BSTR text = nullptr;
  ASSERT_EQ(named->Describe(&text), S_OK);
  EXPECT_NE(std::wstring(text).find(L"decimal"), std::wstring::npos) << text;
  SysFreeString(text);
  // The text was freed above and is not read again; only the result code matters here.
  EXPECT_EQ(named->GetBasedOnName(&text), VEX_E_NOBASESTYLE);
}

// One decimals field and one reserved byte are altered, so the test shows that a known value and
// bytes without a name both survive the trip through a new style.
TEST_F(DimensionStyles, AWrittenRecordBecomesTheActiveStyleWithItsReservedBytesAndUndoPutsTheOldOneBack) {
  const LONG normal = ActiveId();
  DimensionStyleData record = RecordOf(normal);
  record.primaryDecimals = 5;
  record.reserved598[7] = 0xA5;  // kept as it comes
  // The group joins creating, adding and activating into one step, so the single UndoSteps(1)
  // below takes all of them back.
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  const LONG id = WriteActive(record);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  EXPECT_NE(id, normal);
  EXPECT_EQ(ActiveId(), id);
  DimensionStyleData kept = RecordOf(id);
  EXPECT_EQ(kept.primaryDecimals, 5);
  EXPECT_EQ(kept.reserved598[7], 0xA5);

  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(ActiveId(), normal);
}

// The dimension starts with the active style's values but owns its copy: its decimals go from 3 to
// 6 while the style's record still says 3.
TEST_F(DimensionStyles, ADimensionCarriesACopyOfTheActiveRecordFieldByField) {
  G2dLine line{{0.0, 0.0}, {1.0, 0.0}, 0.0, 4.0};
  com::Ref<IUnknown> element, dimension;
  ASSERT_EQ(PixCreateLine(document->RootSheet()->Identity(), &line, 0, element.put(), 0), S_OK);
  ASSERT_EQ(PixPlaceLineLengthDimension(nullptr, element.get(), 0, 0, 0, 0, 1, dimension.put(), 0), S_OK);
  com::Ref<IVexDimensionFormat> format;
  ASSERT_EQ(dimension->QueryInterface(IID_IVexDimensionFormat, reinterpret_cast<void**>(format.put())), S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(format->GetStyleName(&name), S_OK);
  EXPECT_STREQ(name, L"Normal");
  SysFreeString(name);
  com::Ref<IVexStyled> styled;
  ASSERT_EQ(dimension->QueryInterface(IID_IVexStyled, reinterpret_cast<void**>(styled.put())), S_OK);
  LONG key = 0;
  ASSERT_EQ(styled->GetStyleKey(&key), S_OK);
  EXPECT_EQ(key, ActiveId()) << "slot 4 gives the dimension style's id";
  unsigned char decimals = 0;
  ASSERT_EQ(format->GetPrimaryDecimals(&decimals), S_OK);
  EXPECT_EQ(decimals, 3);
  ASSERT_EQ(format->SetPrimaryDecimals(6), S_OK);
  ASSERT_EQ(format->GetPrimaryDecimals(&decimals), S_OK);
  EXPECT_EQ(decimals, 6);
  EXPECT_EQ(RecordOf(ActiveId()).primaryDecimals, 3) << "the style keeps its own";
  // The decimals are read back as one byte, and 300 is more than the 255 a byte can hold.
  EXPECT_EQ(format->SetPrimaryDecimals(300), E_INVALIDARG);

  // A text is cut to its field with room for the NUL.
  BSTR longText = SysAllocString(L"abcdefghijklmnopqrstuvwxyz");
  // Of the 26 letters passed in, the first 20 come back.
  ASSERT_EQ(format->SetPrimaryTextA(longText), S_OK);
  SysFreeString(longText);
  BSTR back = nullptr;
  ASSERT_EQ(format->GetPrimaryTextA(&back), S_OK);
  EXPECT_STREQ(back, L"abcdefghijklmnopqrst");
  SysFreeString(back);

  // The line-ratio length goes through the text height.
  com::Ref<IVexDimension> measures;
  ASSERT_EQ(dimension->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(measures.put())), S_OK);
  ASSERT_EQ(measures->SetLineLength(0.007), S_OK);
  double ratio = 0.0;
  // If the getter fails, -1.0 takes the place of the ratio, so the comparison fails too instead of
  // passing on an unset value.
  EXPECT_NEAR(measures->GetLineLength(&ratio) == S_OK ? ratio : -1.0, 0.007, 1e-12);

  BSTR missing = SysAllocString(L"NoSuchStyle");
  // A dimension refuses a style name that does not exist, whereas a style's SetBasedOn, tested
  // further down, accepts one.
  EXPECT_EQ(format->SetStyleName(missing), E_INVALIDARG);
  SysFreeString(missing);
}

}  // namespace

namespace {

// Adds access by name through the catalogue to the helpers above, which go by id. The strings
// passed in are allocated and freed inside each helper, so tests can use plain literals.
class DimensionStyleCatalogs : public DimensionStyles {
 protected:
  // Asks the document for a catalogue on each call, so the tests do not lean on state kept in one
  // catalogue object between calls.
  com::Ref<IVexDimensionStyleCatalog> Catalog() {
    com::Ref<IVexDimensionStyleCatalog> catalog;
    EXPECT_EQ(EngCreateDocumentObject(document->Identity(), CLSID_DimensionStyleCatalog, IID_IVexDimensionStyleCatalog,
                                      reinterpret_cast<void**>(catalog.put())),
              S_OK);
    return catalog;
  }
  // The names of the styles the catalogue enumerates, in its order.
  std::vector<std::wstring> Enumerated() {
    com::Ref<IEnumVARIANT> styles;
    std::vector<std::wstring> names;
    EXPECT_EQ(Catalog()->EnumStyles(styles.put()), S_OK);
    VARIANT entry;
    VariantInit(&entry);
    ULONG fetched = 0;
    while (styles && styles->Next(1, &entry, &fetched) == S_OK && fetched == 1) {
      com::Ref<IVexDimensionStyle> named;
      // An entry may carry its style as either interface kind. The pointer is borrowed from the
      // variant, so it must not be used after VariantClear.
      IUnknown* style = entry.vt == VT_DISPATCH ? entry.pdispVal : entry.vt == VT_UNKNOWN ? entry.punkVal : nullptr;
      BSTR name = nullptr;
      if (style && SUCCEEDED(style->QueryInterface(IID_IVexDimensionStyle, reinterpret_cast<void**>(named.put()))) &&
          SUCCEEDED(named->GetName(&name)))
        names.emplace_back(name);
      // Name is still null when the entry gave none, and SysFreeString accepts null.
      SysFreeString(name);
      VariantClear(&entry);
    }
    return names;
  }
  // Gives 0 for a name that is not found. The result of the lookup is not checked, because tests
  // use this to show that a style is gone.
  LONG IdNamed(const wchar_t* name) {
    BSTR text = SysAllocString(name);
    LONG id = 0;
    librarian->FindStyleId(text, DimensionStyleTypeId, &id);
    SysFreeString(text);
    return id;
  }
  HRESULT Delete(const wchar_t* name) {
    BSTR text = SysAllocString(name);
    HRESULT hr = Catalog()->DeleteStyle(text);
    SysFreeString(text);
    return hr;
  }
  // Hands back both the style and the result code, so a test can check that a refused name gives
  // an error and no object.
  com::Ref<IUnknown> Get(const wchar_t* name, HRESULT* hr) {
    com::Ref<IUnknown> style;
    BSTR text = SysAllocString(name);
    *hr = Catalog()->GetStyle(text, 0, style.put());
    SysFreeString(text);
    return style;
  }
};

TEST_F(DimensionStyleCatalogs, AMissingNameIsMadeFromTheActiveStyleAndAPresentOneIsGiven) {
  DimensionStyleData record = RecordOf(ActiveId());
  record.primaryDecimals = 5;
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  WriteActive(record);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  // WriteActive gives its style no name, and the list still shows only Normal although the unnamed
  // style is now the active one.
  EXPECT_EQ(Enumerated(), std::vector<std::wstring>{L"Normal"});

  HRESULT hr = E_FAIL;
  com::Ref<IUnknown> normal = Get(L"Normal", &hr);
  ASSERT_EQ(hr, S_OK);
  com::Ref<IUnknown> held;
  ASSERT_EQ(librarian->GetStyleByKey(IdNamed(L"Normal"), held.put()), S_OK);
  EXPECT_EQ(normal.get(), held.get()) << "the style the librarian holds";

  // Asking for a missing name changes the document, so the call is wrapped in a group that the
  // undo below can take back as one step.
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  com::Ref<IUnknown> working = Get(L"{WORKINGDIMSTYLE}", &hr);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  ASSERT_EQ(hr, S_OK);
  const LONG id = IdNamed(L"{WORKINGDIMSTYLE}");
  ASSERT_NE(id, 0);
  EXPECT_EQ(RecordOf(id).primaryDecimals, 5) << "the active style's values";
  EXPECT_EQ(Enumerated(), (std::vector<std::wstring>{L"Normal", L"{WORKINGDIMSTYLE}"}));
  // Asking again must give the very same object; the reference in working keeps the first one
  // alive for the comparison.
  EXPECT_EQ(Get(L"{WORKINGDIMSTYLE}", &hr).get(), working.get()) << "made once";
  EXPECT_NE(ActiveId(), id) << "the active style stays";

  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(IdNamed(L"{WORKINGDIMSTYLE}"), 0) << "making it is undone";
  EXPECT_EQ(Get(L"", &hr).get(), nullptr);
  EXPECT_EQ(hr, E_INVALIDARG);
}

TEST_F(DimensionStyleCatalogs, AStyleBasedOnAnotherTakesItsValuesAndAnUnknownNameIsKeptAsAName) {
  HRESULT hr = E_FAIL;
  com::Ref<IUnknown> source = Get(L"Source", &hr);
  ASSERT_EQ(hr, S_OK);
  DimensionStyleData values = RecordOf(IdNamed(L"Source"));
  // A value set on the source alone, so that finding 21 in the other style proves it was copied
  // from there.
  values.gapA = 21;
  ASSERT_EQ(COM_QUERY_AS(IVexDimensionStyleData, source.get())->SetData(&values), S_OK);
  com::Ref<IUnknown> working = Get(L"{WORKINGDIMSTYLE}", &hr);
  auto named = COM_QUERY_AS(IVexDimensionStyle, working.get());
  BSTR name = SysAllocString(L"Source");
  ASSERT_EQ(named->SetBasedOn(name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(RecordOf(IdNamed(L"{WORKINGDIMSTYLE}")).gapA, 21) << "the base's values";
  name = SysAllocString(L"Nowhere");
  // An unknown base name succeeds: the values copied from Source stay, and only the stored name
  // becomes Nowhere.
  ASSERT_EQ(named->SetBasedOn(name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(RecordOf(IdNamed(L"{WORKINGDIMSTYLE}")).gapA, 21) << "no such style: the values stay";
  BSTR basedOn = nullptr;
  ASSERT_EQ(named->GetBasedOnName(&basedOn), S_OK);
  EXPECT_STREQ(basedOn, L"Nowhere");
  SysFreeString(basedOn);
}

// Builds a chain in which Child is made from Based and Based from the active style, then removes
// the middle link to see what becomes of Child.
TEST_F(DimensionStyleCatalogs, AStyleIsDeletedByNameWithUndoButTheActiveOneIsKept) {
  LONG based = 0, child = 0;
  ASSERT_EQ(HCreateStyleInLib(document->Identity(), CLSID_DimensionStyle, L"Based", DimensionStyleTypeId, ActiveId(),
                              &based, nullptr),
            S_OK);
  ASSERT_EQ(HCreateStyleInLib(document->Identity(), CLSID_DimensionStyle, L"Child", DimensionStyleTypeId, based, &child,
                              nullptr),
            S_OK);
  // Drops the undo steps recorded so far, so the list starts empty before the deletion.
  document->Undo().Clear();
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  EXPECT_EQ(Delete(L"Based"), S_OK);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  EXPECT_EQ(IdNamed(L"Based"), 0);
  EXPECT_EQ(IdNamed(L"Child"), child) << "the other ids stay";
  // Starts at -1, which is neither an id nor the 0 for none, so a call that writes nothing cannot
  // pass the check below.
  LONG parent = -1;
  EXPECT_EQ(librarian->GetParentId(child, &parent), S_OK);
  EXPECT_EQ(parent, ActiveId()) << "made from what the deleted style was made from";
  EXPECT_EQ(Enumerated(), (std::vector<std::wstring>{L"Normal", L"Child"}));
  EXPECT_EQ(Delete(L"Based"), S_FALSE) << "no style of that name";
  EXPECT_EQ(Delete(L"Normal"), E_INVALIDARG) << "the active style is kept";
  EXPECT_EQ(IdNamed(L"Normal"), ActiveId());

  LONG next = 0;
  ASSERT_EQ(HCreateStyleInLib(document->Identity(), CLSID_DimensionStyle, L"Next", DimensionStyleTypeId, 0, &next,
                              nullptr),
            S_OK);
  // Based is gone by now, yet its id is not reused: the new id lies above that of Child, the last
  // style made before it.
  EXPECT_GT(next, child) << "a removed style's id is not given again";

  document->Undo().Clear();
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  ASSERT_EQ(Delete(L"Child"), S_OK);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  // The id must be the same as before, since other styles refer to their parent by id.
  EXPECT_EQ(IdNamed(L"Child"), child) << "undo brings it back under its id";
}

// Two refusals with different codes: the right owner with a class that is not offered, then the
// right class with a librarian in place of the document.
TEST_F(DimensionStyleCatalogs, OnlyADocumentMakesTheCatalogueAndOnlyThatClassIsKnown) {
  com::Ref<IUnknown> made;
  EXPECT_EQ(EngCreateDocumentObject(document->Identity(), CLSID_DimensionStyle, IID_IUnknown,
                                    reinterpret_cast<void**>(made.put())),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(EngCreateDocumentObject(librarian.get(), CLSID_DimensionStyleCatalog, IID_IUnknown,
                                    reinterpret_cast<void**>(made.put())),
            E_INVALIDARG);
  // Neither refused call may leave an object behind in the output pointer.
  EXPECT_EQ(made.get(), nullptr);
}

}  // namespace
