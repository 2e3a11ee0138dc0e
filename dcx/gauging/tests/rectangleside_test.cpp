// A rectangle is four side lines to the commands that take lines, acting as the user: each
// command is played on a line, on the side of a rectangle lying where the line lay, and on the
// rectangle's corners where the line's ends lay. What a command makes of the line it makes of
// the side (the dimension measures it, the relationship holds it through the solve, and the
// rectangle stays one rectangle); a command that never takes a rectangle refuses its side too.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/elements/rectangle.h"
#include "gaugingfixture.h"

namespace gauging_testing {
namespace {

// Where the command is pointed at: a line from (10, 10) to (50, 10); the side "l0" of the
// rectangle from (10, 10) to (50, 30); or that rectangle's corners (10, 10) and (50, 10).
enum class Target { kLine, kSide, kCorner };

const char* NameOf(Target target) {
  switch (target) {
    case Target::kLine: return "line";
    case Target::kSide: return "rectangle side";
    case Target::kCorner: return "rectangle corner";
  }
  return "";
}

// What the user is left with: a dimension (its type and value), a relationship (its kind,
// holding after the solve), a fillet arc, or nothing at all.
enum class Outcome { kDimension, kRelationship, kFillet, kNothing };

using Ends = std::pair<tagGPosition2d, tagGPosition2d>;

Ends EndsOf(const nlohmann::json& line) {
  const nlohmann::json& g = line["geometry"];
  return {{g["start"][0], g["start"][1]}, {g["end"][0], g["end"][1]}};
}

// How far point lies from the carrier of line.
double OffCarrier(const Ends& line, const tagGPosition2d& point) {
  const double dx = line.second.x - line.first.x, dy = line.second.y - line.first.y;
  return std::abs(dx * (point.y - line.first.y) - dy * (point.x - line.first.x)) / std::hypot(dx, dy);
}

class gauging_RectangleSide : public DimensionSession {
 protected:
  // The line or rectangle the row is played on; its id.
  long DrawTarget(Target target) {
    if (target == Target::kLine) return AddLine(10, 10, 50, 10)->Id();
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{10, 10}, 40, 20, 0}))->Id();
  }
  // The target's line as the drawing now has it: the line, or the rectangle's side "l0".
  Ends TargetEnds(Target target) {
    if (target == Target::kLine) return EndsOf(Lines()[0]);
    const nlohmann::json r = Elements("rectangle")[0]["geometry"];
    const double x = r["origin"][0], y = r["origin"][1], w = r["width"], angle = r["angle"];
    return {{x, y}, {x + w * std::cos(angle), y + w * std::sin(angle)}};
  }
  // The rectangle is still one element (its sides move together) and no line was made of it.
  void ExpectOneRectangle(Target target) {
    EXPECT_EQ(Elements("rectangle").size(), target == Target::kLine ? 0u : 1u);
  }
  void Play(const std::vector<tagGPosition2d>& clicks) {
    for (const tagGPosition2d& at : clicks) {
      Move(at.x, at.y);
      Click(at.x, at.y);
    }
  }
};

double Direction(const Ends& ends) { return std::atan2(ends.second.y - ends.first.y, ends.second.x - ends.first.x); }

// The other line of most rows: from (60, 20) up to (75, 35), at 45 degrees; clicked at its middle.
constexpr tagGPosition2d kSlantedAt{67.5, 27.5};

TEST_F(gauging_RectangleSide, WhatACommandMakesOfALineItMakesOfARectangleSideAndItsCorners) {
  struct Row {
    const char* command;
    std::vector<Target> targets;
    std::function<void()> others;  // the rest of the drawing
    std::vector<tagGPosition2d> clicks;
    Outcome outcome;
    const char* kind;  // the dimension's type or the relationship's kind
    double value;      // the dimension's value
    // What holds of the target's line (and the others') after the solve.
    std::function<void(const Ends& target)> holds;
  };
  auto slanted = [this] { AddLine(60, 20, 75, 35); };
  auto above = [this] { AddLine(10, 50, 50, 50); };
  auto level = [this] { AddLine(60, 12, 80, 12); };
  auto slantedDirection = [this] {
    const nlohmann::json line = Lines().back()["geometry"];
    return std::atan2(line["end"][1].get<double>() - line["start"][1].get<double>(),
                      line["end"][0].get<double>() - line["start"][0].get<double>());
  };
  const Row rows[] = {
      {"Dim_Smart_Command", {Target::kLine, Target::kSide}, nullptr, {{20, 10}, {23, 14}}, Outcome::kDimension,
       "lineLength", 40.0, nullptr},
      {"Dim_Distance_Command", {Target::kLine, Target::kSide}, above, {{20, 10}, {20, 50}, {60, 30}},
       Outcome::kDimension, "distance", 40.0, nullptr},
      {"Dim_Distance_Command", {Target::kLine, Target::kCorner}, nullptr, {{10, 10}, {50, 10}, {30, 5}},
       Outcome::kDimension, "distance", 40.0, nullptr},
      {"Dim_Angle_Command", {Target::kLine, Target::kSide}, slanted, {{20, 10}, kSlantedAt, {70, 15}},
       Outcome::kDimension, "angle", 3 * std::numbers::pi / 4, nullptr},
      {"Prl_Command", {Target::kLine, Target::kSide}, slanted, {{20, 10}, kSlantedAt}, Outcome::kRelationship,
       "parallel", 0.0,
       [&](const Ends& target) {
         EXPECT_NEAR(std::sin(Direction(target) - slantedDirection()), 0, 1e-9);
       }},
      {"Prp_Command", {Target::kLine, Target::kSide}, slanted, {{20, 10}, kSlantedAt}, Outcome::kRelationship,
       "perpendicular", 0.0,
       [&](const Ends& target) {
         EXPECT_NEAR(std::cos(Direction(target) - slantedDirection()), 0, 1e-9);
       }},
      {"Col_Command", {Target::kLine, Target::kSide}, level, {{20, 10}, {70, 12}}, Outcome::kRelationship,
       "collinear", 0.0,
       [this](const Ends& target) {
         const Ends other = EndsOf(Lines().back());
         EXPECT_NEAR(OffCarrier(other, target.first), 0, 1e-9);
         EXPECT_NEAR(OffCarrier(other, target.second), 0, 1e-9);
       }},
      // A fillet never takes a rectangle, by any of its sides.
      {"Fillet_Command", {Target::kLine}, [this] { AddLine(10, 10, 10, 50); },
       {{40, 10}, {10, 40}, {24, 24}}, Outcome::kFillet, nullptr, 0.0, nullptr},
      {"Fillet_Command", {Target::kSide}, [this] { AddLine(10, 10, 10, 50); },
       {{40, 10}, {10, 40}, {24, 24}}, Outcome::kNothing, nullptr, 0.0, nullptr},
  };
  for (const Row& row : rows) {
    for (Target target : row.targets) {
      SCOPED_TRACE(std::string(row.command) + " on a " + NameOf(target));
      const long id = DrawTarget(target);
      if (row.others) row.others();
      const nlohmann::json before = Drawing();
      Begin(row.command);
      Play(row.clicks);
      EXPECT_EQ(Errors(), 0u);
      switch (row.outcome) {
        case Outcome::kDimension: {
          const nlohmann::json dimension = OnlyDimension();
          EXPECT_EQ(dimension["geometry"]["type"], row.kind);
          EXPECT_NEAR(ValueOf(dimension), row.value, 1e-6);
          EXPECT_NE(dimension["geometry"]["measured"].dump().find(std::to_string(id)), std::string::npos)
              << "it measures the target: " << dimension["geometry"]["measured"];
          if (target == Target::kSide && row.clicks.size() == 2) {
            EXPECT_EQ(dimension["geometry"]["member"], "l0");
          }
          break;
        }
        case Outcome::kRelationship: {
          const nlohmann::json relationships = Relationships();
          ASSERT_EQ(relationships.size(), 1u);
          EXPECT_EQ(relationships[0]["kind"], row.kind);
          EXPECT_EQ(relationships[0]["elements"][0], id);
          EXPECT_TRUE(relationships[0]["satisfied"].get<bool>());
          if (target != Target::kLine) {
            ASSERT_TRUE(relationships[0].contains("sides")) << relationships[0];
            // The side clicked on; at the corner (50, 10) the side that ends or the one that starts there.
            const int side = relationships[0]["sides"][0];
            EXPECT_TRUE(side == 0 || (target == Target::kCorner && side == 1)) << side;
          }
          if (row.holds) row.holds(TargetEnds(target));
          ExpectOneRectangle(target);
          break;
        }
        case Outcome::kFillet: EXPECT_EQ(Elements("arc").size(), 1u); break;
        case Outcome::kNothing:
          EXPECT_TRUE(Elements("arc").empty());
          EXPECT_TRUE(Relationships().empty());
          EXPECT_TRUE(Dimensions().empty());
          break;
      }
      session->StopActiveCommand();
      if (row.outcome != Outcome::kNothing && row.outcome != Outcome::kDimension) {
        while (UndoSteps() > 0) ASSERT_TRUE(Undo());
        EXPECT_EQ(Drawing(), before) << "undone exactly";
      }
      Fresh();
    }
  }
}

}  // namespace
}  // namespace gauging_testing
