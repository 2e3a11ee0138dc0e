// An associative offset under the manipulation commands: a source and its copy mirrored or
// scaled together lose their offset relationship, moved or rotated together keep it; the copy
// moved alone drops its tie to the source left in place.
#include <gtest/gtest.h>

#include <functional>

#include "contourerfixture.h"

namespace {

using contourer_testing::ContourerSession;

// Ids of the fields in which the cases type their values.
constexpr int kManipMoveDx = 1404;
constexpr int kManipMoveDy = 1406;
constexpr int kManipScaleFactor = 1194;
constexpr int kManipRotation = 1166;

class contourer_AssociativeManipulation : public ContourerSession {
 protected:
  // A line at y = 10 and its tied copy at y = 14; both ids.
  std::pair<long, long> TiedPair() {
    // Needs a session without lines, since the copy is then found at index 1, after its source.
    // The command is stopped and the selection cleared so that the caller can choose afresh what
    // to manipulate.
    auto* line = AddLine(10, 10, 30, 10);
    Select({line});
    Begin("Associative_Offset_Command");
    Move(20, 14);
    Type(IDC_OFFSET_DISTANCE, "4");
    Click(20, 14);
    session->StopActiveCommand();
    Doc()->Selection()->Clear();
    return {line->Id(), Lines()[1]["id"].get<long>()};
  }
  size_t OffsetTies() {
    size_t count = 0;
    for (const std::string& kind : RelationshipKinds()) count += kind == "offset" ? 1 : 0;
    return count;
  }
  // Adds to the selection without clearing it, and every id must exist, as the element found is
  // used unchecked.
  void SelectIds(std::initializer_list<long> ids) {
    for (long id : ids) Doc()->Selection()->Add(Doc()->FindElement(id)->Identity());
  }
};

TEST_F(contourer_AssociativeManipulation, WhatTheManipulationDoesDecidesWhetherTheTieStays) {
  // With both set, source and copy are selected, otherwise the copy alone; ties is the number of
  // offset relationships expected afterwards.
  struct Case {
    const char* what;
    bool both;
    std::function<void()> manipulate;
    size_t ties;
  };
  // The cases only store what to do. Each function runs later, in its own new session with the
  // selection already made.
  const std::vector<Case> cases = {
      {"moved together: kept", true,
       [this] {
         StartCommand("Move_Command");
         Move(10, 10);
         Click(10, 10);
         Type(kManipMoveDx, "5");
         Type(kManipMoveDy, "5");
         Move(15, 15);
         Click(15, 15);
       },
       1},
      {"rotated together: kept", true,
       [this] {
         StartCommand("Rotate_Command");
         Move(10, 10);
         Click(10, 10);
         Move(20, 10);
         Click(20, 10);
         Type(kManipRotation, "30");
         Move(11, 20);
         Click(11, 20);
       },
       1},
      {"scaled together: lost", true,
       [this] {
         // Scaling by 2 would put the pair 8 apart, while their relationship was made for 4.
         StartCommand("Scale_Command");
         Type(kManipScaleFactor, "2");
         Move(10, 10);
         Click(10, 10);
       },
       0},
      {"the copy moved alone: the tie to the source left in place goes", false,
       [this] {
         // The copy goes from y = 14 to 19 and the source stays at 10, so they end 9 apart instead
         // of 4.
         StartCommand("Move_Command");
         Move(10, 14);
         Click(10, 14);
         Type(kManipMoveDx, "0");
         Type(kManipMoveDy, "5");
         Move(10, 19);
         Click(10, 19);
       },
       0},
  };
  for (const Case& c : cases) {
    NewSession();
    const auto [source, copy] = TiedPair();
    ASSERT_EQ(OffsetTies(), 1u) << c.what;
    if (c.both) SelectIds({source, copy});
    else SelectIds({copy});
    c.manipulate();
    // Pending work is run before the ties are counted.
    session->Pump();
    EXPECT_EQ(OffsetTies(), c.ties) << c.what;
  }
}

TEST_F(contourer_AssociativeManipulation, AMirrorOfBothLosesTheTie) {
  const auto [source, copy] = TiedPair();
  AddLine(50, 0, 50, 50);  // the mirror line
  SelectIds({source, copy});
  StartCommand("Mirror_Command");
  Move(50, 40);
  Click(50, 40);
  session->Pump();
  EXPECT_EQ(OffsetTies(), 0u);
  // Source, copy and mirror line make three, so the mirror changed the pair in place and added no
  // lines.
  EXPECT_EQ(Lines().size(), 3u);
}

}  // namespace
