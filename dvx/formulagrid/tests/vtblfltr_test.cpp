#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "tablefixture.h"

namespace formulagrid_test {
namespace {

// The objects: a named variable Width, an unnamed one, a selected dimension and a dimension
// renamed "Floor" (so named).
class FormulagridFilter : public TableTest {
 protected:
  void MakeObjects() {
    MakeVariable(L"Width", L"3");
    MakeVariable(L"", L"4");
    unnamed = NameOf(LastVariable());
    PlaceLineWithDimension();
    selectedDimension = LastElement();
    Doc()->Selection()->Add(selectedDimension);
    selectedName = NameOf(selectedDimension);
    PlaceLineWithDimension();
    com::Ref<IUnknown> service;
    ASSERT_EQ(FmlGetNameService(Doc(), service.put()), S_OK);
    ASSERT_EQ(COM_QUERY_AS(IVexNameService, service.get())->Rename(LastElement(), L"Floor"), S_OK);
  }
  std::wstring NameOf(IUnknown* object) {
    LPOLESTR name = nullptr;
    FmlGetVariableInfo(object, &name, nullptr, nullptr, nullptr, nullptr);
    std::wstring text(name ? name : L"");
    CoTaskMemFree(name);
    return text;
  }
  IUnknown* LastVariable() {
    com::Ref<IUnknown> service;
    FmlGetNameService(Doc(), service.put());
    com::Ref<IEnumUnknown> all;
    COM_QUERY_AS(IVexNameService, service.get())->EnumAll(all.put());
    IUnknown* last = nullptr;
    com::Ref<IUnknown> object;
    while (all->Next(1, object.put(), nullptr) == S_OK)
      if (!COM_QUERY_AS(IVexGraphic, object.get())) last = object.get();
    return last;
  }
  // The names listed, without the empty row.
  std::vector<std::wstring> Listed() {
    std::vector<std::wstring> names = Names();
    if (!names.empty() && names.back().empty()) names.pop_back();
    return names;
  }
  IUnknown* selectedDimension = nullptr;
  std::wstring unnamed, selectedName;
};

// Options (name, source, kinds) and the objects they list, in the table's order: dimensions,
// then variables.
TEST_F(FormulagridFilter, OptionsAndTheObjectsTheyList) {
  MakeObjects();
  struct Case {
    DWORD names, source, kinds;
    std::vector<std::wstring> listed;
  };
  const std::wstring u = unnamed, s = selectedName;
  const Case cases[] = {
      {2, 2, 0, {}},                            // kind mask 0 lists nothing
      {2, 2, 2, {L"Width", u}},                 // variables only
      {0, 2, 2, {L"Width"}},                    // named variables
      {1, 2, 2, {u}},                           // unnamed variables
      {2, 2, 1, {s, L"Floor"}},                 // all dimensions
      {2, 1, 1, {s}},                           // dimensions of the selection
      {2, 0, 1, {s, L"Floor"}},                 // dimensions the window shows: both lie in it
      {2, 1, 3, {s, L"Width", u}},              // variables and selected dimensions
      {0, 2, 3, {L"Floor", L"Width"}},          // named objects of both kinds
      {1, 1, 3, {s, u}},                        // unnamed ones, dimensions selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "names " << c.names << " source " << c.source << " kinds " << c.kinds);
    WriteValue(L"VarTableNames", c.names);
    WriteValue(L"VarTableSource", c.source);
    WriteValue(L"VarTableKinds", c.kinds);
    Toggle();
    EXPECT_EQ(Listed(), c.listed);
    EXPECT_EQ(recordCount(), static_cast<LONG>(c.listed.size()) + 1) << "one empty row under the listed ones";
    Toggle();
  }
}

// The dimensions the active window shows: one far off the view is not listed, nor added when
// it is selected; after a fit the window shows it and the table lists it.
TEST_F(FormulagridFilter, TheActiveWindowListsTheDimensionsItShows) {
  PlaceLineWithDimension();
  const std::wstring near = NameOf(LastElement());
  drawcore::Line* far = AddLine(500, 400, 503, 404);  // the view shows 0..80 by 0..60
  drawcore::Dimension* measure = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, far->Identity());
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), measure), S_OK);
  measure->Release();
  ASSERT_EQ(EngRecompute(), S_OK);
  IUnknown* farDimension = LastElement();
  WriteValue(L"VarTableNames", 2);
  WriteValue(L"VarTableSource", 0);
  WriteValue(L"VarTableKinds", 1);
  Toggle();
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{near}));
  Doc()->Selection()->Add(farDimension);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{near})) << "selected off the window: no row";
  Doc()->Selection()->Clear();
  Toggle();
  ASSERT_EQ(session->DocumentView()->Navigation().Fit(), S_OK);
  Toggle();
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{near, NameOf(farDimension)}));
  EXPECT_EQ(Errors(), 0u);
}

// A variable made while only named variables are listed gets a row only when it is named; a
// dimension leaving the selection leaves a selection-only table.
TEST_F(FormulagridFilter, TheSingleObjectTestFollowsTheOptions) {
  MakeObjects();
  WriteValue(L"VarTableNames", 0);
  WriteValue(L"VarTableSource", 1);
  WriteValue(L"VarTableKinds", 3);
  Toggle();
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Width"}))
      << "the selected dimension is not named";
  MakeVariable(L"Depth", L"1");
  MakeVariable(L"", L"2");
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Width", L"Depth"}));
}

// The filter dialog's OK lists again: fewer rows leave one empty row under the last listed one
// and delete no object.
TEST_F(FormulagridFilter, FewerRowsAfterTheFilterCommandDeleteNothing) {
  MakeObjects();
  Toggle();
  const std::vector<std::wstring> before = Listed();
  ASSERT_EQ(before.size(), 4u);
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Dialog;
  answer.id = 147;
  answer.button = IDOK;
  win::SheetStep named;
  named.action = win::SheetStep::Action::Tick;
  named.id = 1089;
  named.text = L"1";
  answer.steps = {named};
  session->QueueAnswer(answer);
  PressTableButton(1016);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Floor", L"Width"}));
  EXPECT_EQ(recordCount(), 3);
  EXPECT_EQ(Cell(2, 1), L"");
  EXPECT_TRUE(Variable(unnamed.c_str()));
  EXPECT_TRUE(Variable(selectedName.c_str())) << "no object was deleted";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace formulagrid_test
