// The script's variable actions played in a session: a variable driving a dimension that
// was placed and named, a call of the variables collection by name, and the dump's list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "basekit/units.h"
#include "drawcore/elements/line.h"
#include "shell/dimensionedfloortest.h"
#include "shell/docwriter.h"

namespace {

class formuladata_Script : public shell::testing::DimensionedFloorTest<> {
 protected:
  // The dump is built and parsed anew on each call, so a call made after an undo reads the state
  // of that moment. The tests pick entries by position.
  nlohmann::json Variables() { return nlohmann::json::parse(shell::DocumentJson(*session))["variables"]; }
};

TEST_F(formuladata_Script, AVariableDrivesANamedDimensionAndTheDumpListsBoth) {
  PlaceDimensionedFloor();
  std::string error;
  ASSERT_TRUE(session->NameDimension(1, "Floor", &error)) << error;
  ASSERT_TRUE(session->MakeVariable("HouseWidth", "30", UOM_TYPE_LENGTH, &error)) << error;
  ASSERT_TRUE(session->SetVariableFormula("Floor", "HouseWidth", &error)) << error;
  EXPECT_NEAR(FloorLength(), 30, 1e-9);
  ASSERT_TRUE(session->SetVariableFormula("HouseWidth", "45", &error)) << error;
  EXPECT_NEAR(FloorLength(), 45, 1e-9) << "the drawing follows the variable";

  nlohmann::json variables = Variables();
  ASSERT_EQ(variables.size(), 2u);
  // The dimension got its name before HouseWidth was made, yet it comes second: positions in the
  // dump do not follow the order of these calls.
  EXPECT_EQ(variables[0]["name"], "HouseWidth");
  EXPECT_EQ(variables[0]["unit"], "length");
  EXPECT_EQ(variables[0]["value"], 45.0);
  EXPECT_EQ(variables[1]["name"], "Floor");
  EXPECT_EQ(variables[1]["formula"], "HouseWidth");
  EXPECT_TRUE(variables[1].contains("dimension"));
  EXPECT_TRUE(variables[1]["error"].is_null());

  // Floor already takes its value from HouseWidth, so Floor+1 would close the loop. The refusal
  // must leave the width at 45, which is checked again before the undo.
  EXPECT_FALSE(session->SetVariableFormula("HouseWidth", "Floor+1", &error)) << "a cycle";
  EXPECT_NE(error.find("0x80040A02"), std::string::npos) << error;
  EXPECT_NE(error.find("would make a cycle, each using the next: HouseWidth -> Floor -> HouseWidth"), std::string::npos)
      << error;
  // Names are compared without regard to case, so "floor" collides with "Floor".
  EXPECT_FALSE(session->MakeVariable("floor", "1", 0, &error)) << "the dimension's name is taken";
  EXPECT_FALSE(session->SetVariableFormula("Nobody", "1", &error));
  EXPECT_NEAR(FloorLength(), 45, 1e-9);

  // One undo is enough to get back to 30, so the refused calls above must leave no undo step of
  // their own.
  ASSERT_TRUE(Undo());  // the change to 45
  EXPECT_NEAR(FloorLength(), 30, 1e-9);
  EXPECT_EQ(Variables()[0]["value"], 30.0);
}

TEST_F(formuladata_Script, TheVariablesCollectionIsCalledByName) {
  std::string error;
  ASSERT_TRUE(session->MakeVariable("Width", "4", UOM_TYPE_LENGTH, &error)) << error;
  ASSERT_TRUE(session->CallVariables("Add", {"Twice", "Width*2"}, &error)) << error;
  ASSERT_TRUE(session->CallVariables("FormulaOf", {"twice"}, &error)) << error;
  // The call counts as made and returns true; the failed evaluation shows in the event's result
  // and in the dump.
  ASSERT_TRUE(session->CallVariables("SetFormula", {"Twice", "Width/0"}, &error)) << error;
  EXPECT_FALSE(session->CallVariables("Explode", {}, &error));
  std::vector<win::Event> calls = session->Events().OfType("variablesCall");
  // Four calls were tried, but the unknown method name leaves no event.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].caption, L"Twice") << "the variable made";
  EXPECT_EQ(calls[1].caption, L"Width*2");
  EXPECT_EQ(calls[2].hr, static_cast<HRESULT>(0x80040A03)) << "division by zero, the value kept";
  nlohmann::json variables = Variables();
  // Width is 4, so Twice came to 8 before its formula became Width/0.
  EXPECT_EQ(variables[1]["value"], 8.0);
  EXPECT_EQ(variables[1]["error"], "0x80040A03");
}

}  // namespace
