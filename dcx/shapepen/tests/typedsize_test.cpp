// Sizes beyond the lengths the geometry represents, typed into each placement command's
// size fields: refused at entry like a zero size, and nothing goes wrong afterwards.
#include <gtest/gtest.h>

#include <string>

#include "shapepenfixture.h"

namespace shapepen_testing {
namespace {

struct SizeField {
  const char* command;  // program id or {class id}
  const char* argument;
  int field;
};

const SizeField kSizeFields[] = {
    {"Line_Command", "", 1008},             // length
    {"Circle_Command", "CENTER", 1570},     // radius
    {"Circle_Command", "3PT", 1571},        // diameter
    {"Rectangle_Command", "", 1568},        // width
    {"Rectangle_Command", "", 1567},        // height
    {"Ellipse_Command", "CENTER", 1572},    // major semi-axis
    {"Ellipse_Command", "AXIS", 1573},      // minor semi-axis
    {"{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}", "3PT", 1172},  // arc radius
    {"{2B8E8560-B889-11CE-9BF2-08003601C5EA}", "", 1172},     // arc by centre, radius
};

void PrintTo(const SizeField& size, std::ostream* out) {
  *out << size.command << " " << size.argument << ", field " << size.field;
}

class shapepen_TypedSizeRange : public LineSession, public ::testing::WithParamInterface<SizeField> {
 protected:
  void SetUp() override {
    NewSession();
    std::string error;
    ASSERT_TRUE(session->Start(GetParam().command, GetParam().argument, &error)) << error;
  }
  // Typing text is refused: one beep, and the field shows value with its lock again.
  void ExpectRefused(const std::string& text, double value, bool locked) {
    const size_t beeps = Beeps();
    std::string refused;  // by the ribbon, or by the command ("1e-9")
    session->TypeIntoRibbon(GetParam().field, text, &refused);
    BOOL shownLocked = !locked;
    EXPECT_EQ(Beeps(), beeps + 1) << text;
    EXPECT_DOUBLE_EQ(Field(GetParam().field, &shownLocked), value) << text;
    EXPECT_EQ(shownLocked != FALSE, locked) << text;
  }
};

TEST_P(shapepen_TypedSizeRange, SizesBeyondTheRepresentableLengthsAreRefused) {
  ExpectRefused("1e-9", 0.0, false);
  Type(GetParam().field, "1e6");
  ExpectField(GetParam().field, 1e6, true, "the largest length is taken");
  Type(GetParam().field, "7");
  for (const char* text : {"1e16", "-1e16", "1e300", "1e-9", "-1e-9", "1e308 km"}) ExpectRefused(text, 7.0, true);
  Click(10, 10);
  Move(30, 20);
  Move(40, 25);
  EXPECT_EQ(Errors(), 0u) << "the pointer moves with the locked size report nothing";
}

INSTANTIATE_TEST_SUITE_P(EachPlacementCommand, shapepen_TypedSizeRange, ::testing::ValuesIn(kSizeFields),
                         [](const ::testing::TestParamInfo<SizeField>& info) {
                           return "Field" + std::to_string(info.param.field) + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace shapepen_testing
