// A view's display filter set as automation clients reach it: masks that set and reset
// attributes, what the entries then read, and what the view draws of hidden and overridden
// layers.
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

// Checks how a view's display filter set stores and applies overrides per layer. SetUp adds the
// layer Walls and holds the set twice: as a dispatch for calls by name and as the typed interface
// that Set and Read use. In the masks, 0x01, 0x02, 0x04 and 0x10 write colour, weight, style and
// display, while 0x20, 0x40 and 0x80 reset the first three. Results are read back through the set,
// from the drawn SVG and from the document dump.
class tierdata_ViewOverrides : public TierFixture {
 protected:
  void SetUp() override {
    TierFixture::SetUp();
    walls = AddLayer(L"Walls");
    overrides = ViewOverrides();
    ASSERT_TRUE(overrides);
    main = As<IViewLayerOverrides>(overrides.get(), IID_IViewLayerOverrides);
    ASSERT_TRUE(main);
  }
  void TearDown() override {
    main.reset();
    overrides.reset();
    walls.reset();
    TierFixture::TearDown();
  }
  // A null style goes through as a null BSTR, which SysFreeString accepts. The second flag is
  // fixed at VARIANT_FALSE, so these tests vary the display flag alone.
  HRESULT Set(const wchar_t* name, LONG kind, LONG color, double weight, const wchar_t* style, bool display, LONG mask) {
    BSTR layer = SysAllocString(name);
    BSTR styleName = style ? SysAllocString(style) : nullptr;
    HRESULT hr = main->SetCriteria(layer, kind, color, weight, styleName, display ? VARIANT_TRUE : VARIANT_FALSE,
                                   VARIANT_FALSE, mask);
    // The strings stay the caller's and are freed whatever the call returned.
    SysFreeString(layer);
    SysFreeString(styleName);
    return hr;
  }
  struct Criteria {
    // The zeros differ from the -1 and -1.0 that stand for no override, so a read that wrote
    // nothing is not mistaken for a cleared entry.
    LONG color = 0;
    double weight = 0;
    std::wstring style;
    bool hasStyle = false;
    bool display = false;
  };
  Criteria Read(const wchar_t* name) {
    Criteria read;
    BSTR layer = SysAllocString(name);
    BSTR style = nullptr;
    VARIANT_BOOL display = VARIANT_FALSE, second = VARIANT_FALSE;
    // 0x1F asks for all five values in one call. EXPECT is used because ASSERT cannot return from
    // a function that gives a value.
    EXPECT_EQ(main->GetCriteria(layer, 3, &read.color, &read.weight, &style, &display, &second, 0x1F), S_OK);
    // Noted before the conversion, since a std::wstring cannot tell a null style from an empty
    // one.
    read.hasStyle = style != nullptr;
    read.style = Take(style);
    read.display = display != VARIANT_FALSE;
    SysFreeString(layer);
    return read;
  }

  com::Ref<IDispatch> walls;
  com::Ref<IDispatch> overrides;
  com::Ref<IViewLayerOverrides> main;
};

TEST_F(tierdata_ViewOverrides, MasksSetAndResetOnlyWhatTheyName) {
  // 0x07 writes colour, weight and style; the display argument is passed but not selected.
  ASSERT_EQ(Set(L"Walls", 3, 0x0000FF, 0.5, L"Dashed", true, 0x07), S_OK);
  // The cases run on one entry and build on each other: the display turned off by the third stays
  // off to the last, and the colour reset by the fifth stays -1. Reordering them changes the
  // expected values.
  struct Case {
    const char* what;
    LONG kind;
    const wchar_t* style;
    LONG mask;
    HRESULT hr;
    LONG color;
    double weight;
    bool hasStyle;
    bool display;
  } cases[] = {
      {"set and reset the colour", 3, nullptr, 0x21, 1004, 0x0000FF, 0.5, true, true},
      {"set and reset the style", 3, nullptr, 0x84, 1004, 0x0000FF, 0.5, true, true},
      {"the display bit alone", 3, nullptr, 0x10, S_OK, 0x0000FF, 0.5, true, false},
      {"a kind that is none", 4, nullptr, 0x01, S_FALSE, 0x0000FF, 0.5, true, false},
      {"the colour reset alone", 3, nullptr, 0x20, S_OK, -1, 0.5, true, false},
      {"Continuous stores no style", 3, L"Continuous", 0x04, S_OK, -1, 0.5, false, false},
      {"the weight reset alone", 3, nullptr, 0x40, S_OK, -1, -1.0, false, false},
  };
  for (const Case& c : cases) {
    size_t announced = EngineCalls("EngNotifyModify");
    // Each case passes colour 0x00FF00, weight 2.0 and display off, so an argument written without
    // its mask bit would show in the values read below. The code is compared exactly because 1004
    // and S_FALSE both pass SUCCEEDED.
    EXPECT_EQ(Set(L"Walls", c.kind, 0x00FF00, 2.0, c.style, false, c.mask), c.hr) << c.what;
    if (c.hr != S_OK) {
      EXPECT_EQ(EngineCalls("EngNotifyModify"), announced) << c.what << ": no engine call";
    }
    Criteria read = Read(L"Walls");
    EXPECT_EQ(read.color, c.color) << c.what;
    EXPECT_EQ(read.weight, c.weight) << c.what;
    EXPECT_EQ(read.hasStyle, c.hasStyle) << c.what;
    EXPECT_EQ(read.display, c.display) << c.what;
  }
  EXPECT_EQ(Set(L"Nobody", 3, 0, 0, nullptr, true, 0x01), S_FALSE);
  ASSERT_EQ(main->ResetCriteria(3), S_OK);
  Criteria cleared = Read(L"Walls");
  EXPECT_EQ(cleared.color, -1);
  EXPECT_TRUE(cleared.display);
  // Starts as true, so the false expected below must have been written by the call.
  VARIANT_BOOL has = VARIANT_TRUE;
  ASSERT_EQ(main->get_HasOverrides(&has), S_OK);
  EXPECT_EQ(has, VARIANT_FALSE);
}

TEST_F(tierdata_ViewOverrides, AHiddenLayerLeavesTheViewUntilUndoAndAnOverrideColourIsDrawn) {
  ASSERT_EQ(Method(walls.get(), L"Activate").hr, S_OK);
  AddLine(0, 0, 50, 0);
  AddLine(0, 10, 50, 10);
  ASSERT_EQ(Method(Layer(L"Default").get(), L"Activate").hr, S_OK);
  AddLine(0, 20, 50, 20);
  size_t drawn = Count(Svg(), "<path");
  // The drawing may hold other paths, so later counts are compared with this one.
  ASSERT_GE(drawn, 3u);

  Doc()->Undo().BeginGroup(0, L"Hide");  // as a command does it
  Answer hidden = Method(overrides.get(), L"SetCriteria", {L"Walls", 3, 0, 0, L"", 0, 0, 0x10});
  // The group is closed before the result is asserted, so a failed assertion does not leave it
  // open.
  Doc()->Undo().EndGroup(false);
  ASSERT_EQ(hidden.hr, S_OK);
  // Two of the three lines lie on Walls; the one on Default stays.
  EXPECT_EQ(Count(Svg(), "<path"), drawn - 2);
  Undo();
  EXPECT_EQ(Count(Svg(), "<path"), drawn);

  ASSERT_EQ(Method(overrides.get(), L"SetCriteria", {L"Walls", 3, 0x0000FF, 0, L"", 1, 0, 0x11}).hr, S_OK);
  // The low byte of the colour is red: 0x0000FF is drawn as #ff0000.
  EXPECT_EQ(Count(Svg(), "stroke=\"#ff0000\""), 2u) << "both lines of the layer in red";
  EXPECT_EQ(Method(overrides.get(), L"GetCriteria", {L"Walls", 3, 0x01}).Number(), 0x0000FF);
}

TEST_F(tierdata_ViewOverrides, ForAllWritesEveryLayerAndTheSetKeepsItsOwnFlag) {
  AddLayer(L"Doors");
  Answer all = Method(overrides.get(), L"SetCriteriaForAll", {3, 0x00FF00, 0, L"", 0, 0, 0x11});
  ASSERT_EQ(all.hr, S_OK);
  for (const wchar_t* name : {L"Default", L"Walls", L"Doors"}) {
    Criteria read = Read(name);
    EXPECT_EQ(read.color, 0x00FF00) << std::filesystem::path(name).string();
    EXPECT_FALSE(read.display) << std::filesystem::path(name).string();
  }
  EXPECT_EQ(Method(overrides.get(), L"SetCriteriaForAll", {4, 0, 0, L"", 0, 0, 0x10}).hr, S_FALSE);
  // Setting and resetting clash only within one attribute: 0x41 sets colour and resets weight,
  // 0x22 the reverse, but 0x42 sets and resets weight and gives 1004.
  EXPECT_EQ(Method(overrides.get(), L"SetCriteriaForAll", {3, 0, 0, L"", 0, 0, 0x41}).hr, S_OK)
      << "a colour set and a weight reset";
  EXPECT_EQ(Method(overrides.get(), L"SetCriteriaForAll", {3, 0, 0, L"", 0, 0, 0x22}).hr, S_OK);
  EXPECT_EQ(Method(overrides.get(), L"SetCriteriaForAll", {3, 0, 0, L"", 0, 0, 0x42}).hr, 1004);

  EXPECT_EQ(Get(overrides.get(), L"OwnFlag").value.boolVal, VARIANT_FALSE);
  ASSERT_EQ(Put(overrides.get(), L"OwnFlag", 1), S_OK);
  EXPECT_EQ(Get(overrides.get(), L"OwnFlag").value.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Get(overrides.get(), L"HasOverrides").value.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Dump()["viewFilters"][0]["own"], true);
}

TEST_F(tierdata_ViewOverrides, BadInputAndAFailingEngineLeaveTheSetAsItWas) {
  EXPECT_EQ(main->GetCriteria(nullptr, 3, nullptr, nullptr, nullptr, nullptr, nullptr, 0x01), E_POINTER);
  EXPECT_EQ(main->get_HasOverrides(nullptr), E_POINTER);
  EXPECT_EQ(Method(overrides.get(), L"SetCriteria", {L"Walls", L"three", 0, 0, L"", 0, 0, 0x10}).hr,
            DISP_E_TYPEMISMATCH);
  FailEngineCall("EngNotifyModify", kInjectedFailure);
  EXPECT_EQ(Set(L"Walls", 3, 0, 0, nullptr, false, 0x10), kInjectedFailure);
  EXPECT_TRUE(Read(L"Walls").display);
  // The refused change must not leave even an empty entry behind.
  EXPECT_EQ(Dump()["viewFilters"][0]["entries"].size(), 0u);
}

}  // namespace
}  // namespace tiertest
