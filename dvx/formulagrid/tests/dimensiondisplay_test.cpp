// The display flag of a dimension edited through the table: the dimension tool selecting it
// clears it (the picture leaves its value out), leaving the selection or closing the table
// sets it again; the "Profile" environment lists only dimensions whose flag is clear.
#include <string>

#include <nlohmann/json.hpp>

#include "drawcore/element_interfaces.h"
#include "drawcore/select_set.h"
#include "formulacore/formulacore.h"
#include "recordingcommand.h"

namespace formulagrid_test {
namespace {

class FormulagridDimensionDisplay : public RecordingTableTest {
 protected:
  void SetUp() override {
    RecordingTableTest::SetUp();
    line = PlaceLineWithDimension()->Identity();
    dimension = LastElement();
  }
  // The dimension's display flag: true while its value is drawn.
  bool Shown() {
    com::Ref<IVexDimension> measures = COM_QUERY_AS(IVexDimension, dimension);
    short flag = 0;
    EXPECT_TRUE(measures && SUCCEEDED(measures->GetDisplayFlag(&flag)));
    return flag != 0;
  }
  // The dump's word: false while the picture leaves the value out.
  bool ValueInDump() {
    const nlohmann::json dump = Dump();
    const nlohmann::json* found = FindDimension(dump);
    if (!found) ADD_FAILURE() << "no dimension in the dump: " << session->DumpText().substr(0, 2000);
    return found && (*found)["geometry"].value("valueShown", true);
  }
  static const nlohmann::json* FindDimension(const nlohmann::json& part) {
    if (part.is_object() && part.contains("geometry") && part.contains("kind") && part["kind"] == "dimension")
      return &part;
    if (part.is_structured())
      for (const nlohmann::json& inner : part)
        if (const nlohmann::json* found = FindDimension(inner)) return found;
    return nullptr;
  }
  IUnknown* line = nullptr;
  IUnknown* dimension = nullptr;
};

TEST_F(FormulagridDimensionDisplay, TheDimensionToolHidesTheValueWhileTheDimensionIsSelected) {
  Toggle();
  ASSERT_EQ(Cell(0, 0), L"Dim");
  StartRecording(kSelectTool);
  Doc()->Selection()->Add(dimension);
  EXPECT_TRUE(Grid()->IsRowSelected(0));
  EXPECT_TRUE(Shown()) << "the select tool leaves the display alone";
  Doc()->Selection()->Clear();

  StartRecording(kDimensionTool);
  Doc()->Selection()->Add(dimension);
  EXPECT_TRUE(Grid()->IsRowSelected(0));
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(ValueInDump());
  Doc()->Selection()->Clear();
  EXPECT_TRUE(Shown()) << "given back when it leaves the selection";
  EXPECT_TRUE(ValueInDump());
  EXPECT_EQ(Errors(), 0u);
}

// A save keeps the rows and what the table cleared; closing the table gives the display back.
TEST_F(FormulagridDimensionDisplay, ClosingTheTableGivesTheDisplayBackASaveDoesNot) {
  Toggle();
  StartRecording(kDimensionTool);
  Doc()->Selection()->Add(dimension);
  ASSERT_FALSE(Shown());
  preSave(Document(), 0, 0);
  EXPECT_FALSE(Shown());
  postSave(Document(), 0, 0);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Cell(0, 0), L"Dim");
  Toggle();
  EXPECT_FALSE(displayed());
  EXPECT_TRUE(Shown());
}

// A dimension the table stops listing gets its display back with its row.
TEST_F(FormulagridDimensionDisplay, ARowThatGoesGivesTheDisplayBack) {
  WriteValue(L"VarTableSource", 1);  // the dimensions of the selection
  WriteValue(L"VarTableKinds", 1);
  Toggle();
  StartRecording(kDimensionTool);
  Doc()->Selection()->Add(dimension);  // a row for it, not yet edited
  ASSERT_EQ(Cell(0, 0), L"Dim");
  ASSERT_TRUE(Shown());
  Doc()->Selection()->Add(line);  // the dimension's row is in the set again: edited
  ASSERT_FALSE(Shown());
  Doc()->Selection()->Clear();
  EXPECT_EQ(recordCount(), 1) << "only the empty row is left";
  EXPECT_TRUE(Shown());
}

// In the "Profile" environment only dimensions whose display flag is clear are listed.
TEST_F(FormulagridDimensionDisplay, TheProfileEnvironmentListsOnlyDimensionsWithTheFlagClear) {
  wchar_t before[260] = {};
  LONG size = 260;
  ASSERT_EQ(Application_Get_ActiveEnvironment(before, &size), S_OK);
  WriteValue(L"VarTableNames", 2);
  WriteValue(L"VarTableSource", 2);
  WriteValue(L"VarTableKinds", 1);
  ASSERT_EQ(View_Set_Environment(nullptr, L"Profile"), S_OK);
  Toggle();
  EXPECT_EQ(recordCount(), 1) << "a dimension drawn with its value is not listed";
  Toggle();
  ASSERT_EQ(COM_QUERY_AS(IVexDimension, dimension)->SetDisplayFlag(VARIANT_FALSE), S_OK);
  Toggle();
  EXPECT_EQ(recordCount(), 2);
  EXPECT_EQ(Cell(0, 0), L"Dim");
  Toggle();
  ASSERT_EQ(View_Set_Environment(nullptr, before), S_OK);
}

}  // namespace
}  // namespace formulagrid_test
