// The symmetry axis and symmetric commands, acting as the user: the axis is a name in the
// document's root container, renamed and restored with undo and never solved; the symmetric
// command keeps its axis for pair after pair and takes only a second element of the first
// one's kind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>
#include <utility>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/eng.h"
#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

class relater_Symmetry : public RelaterSession {
 protected:
  // The id of the root container's member of that name; 0 when none.
  long Named(const wchar_t* name) {
    com::Ref<IVexGraphicContainer> root = COM_QUERY_AS(IVexGraphicContainer, Doc()->Identity());
    EXPECT_TRUE(root) << "the document answers the root container";
    if (!root) return 0;
    tagVexSTRING holder{};
    EngStringInitW(&holder, name);
    com::Ref<IUnknown> member;
    root->GetNamedMember(&holder, IID_IUnknown, member.put_void());
    EngStringFree(&holder);
    drawcore::Element* element = member ? drawcore::Element::From(member.get()) : nullptr;
    return element ? element->Id() : 0;
  }
  // p mirrored about the axis line as the dump shows it now (the first line).
  std::pair<double, double> MirrorAboutAxis(std::pair<double, double> p) {
    const nlohmann::json axis = Lines()[0];
    auto [x0, y0] = Start(axis);
    auto [x1, y1] = End(axis);
    const double dx = x1 - x0, dy = y1 - y0, t = ((p.first - x0) * dx + (p.second - y0) * dy) / (dx * dx + dy * dy);
    const double fx = x0 + t * dx, fy = y0 + t * dy;
    return {2 * fx - p.first, 2 * fy - p.second};
  }
};

TEST_F(relater_Symmetry, TheAxisIsNamedTheOldOneBecomesTheReferenceEdgeAndUndoRestoresBoth) {
  drawcore::Line* first = AddLine(10, 10, 10, 50);
  drawcore::Line* second = AddLine(40, 10, 40, 50);
  const nlohmann::json before = Drawing();
  StartCommand("Sya_Command");
  EXPECT_EQ(Prompt(), L"Click the line to be the symmetry axis.");
  Click(10, 30);
  EXPECT_EQ(Named(L"SymmetricAxis"), first->Id());
  EXPECT_EQ(Named(L"ReferenceEdge"), 0) << "no axis before: no reference edge";
  EXPECT_EQ(UndoNames().front(), L"Symmetry Axis");
  Click(40, 30);
  EXPECT_EQ(Named(L"SymmetricAxis"), second->Id());
  EXPECT_EQ(Named(L"ReferenceEdge"), first->Id());
  EXPECT_EQ(Drawing(), before) << "names only: nothing solved or moved";
  EXPECT_TRUE(MessageBoxes().empty());
  const std::vector<std::wstring> names = UndoNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 2),
            (std::vector<std::wstring>{L"Symmetry Axis", L"Symmetry Axis"}));
  Undo();
  EXPECT_EQ(Named(L"SymmetricAxis"), first->Id());
  EXPECT_EQ(Named(L"ReferenceEdge"), 0);
  Undo();
  EXPECT_EQ(Named(L"SymmetricAxis"), 0);
}

TEST_F(relater_Symmetry, PairAfterPairAboutOneAxisKeptAcrossRightClicks) {
  AddLine(50, 0, 50, 60);
  drawcore::Circle* a = AddCircle(30, 15, 5);
  AddCircle(72, 17, 8);
  AddLine(20, 40, 35, 45);
  AddLine(62, 41, 80, 50);
  const nlohmann::json before = Drawing();
  StartCommand("Sym_Command");
  EXPECT_EQ(Prompt(), L"Click the line to be the symmetry axis.");
  Click(50, 30);
  EXPECT_EQ(Prompt(), L"Click the first element.");
  Click(35, 15);
  EXPECT_EQ(Prompt(), L"Click the second circle.");
  Click(80, 17);
  const nlohmann::json relationships = Relationships();
  ASSERT_TRUE(HoldsOnly(relationships, {{"kind", "symmetric"}, {"satisfied", true}}));
  EXPECT_EQ(relationships[0]["elements"][1], a->Id());
  // The circles are mirror images about the axis (where the solve left it), of one radius.
  const nlohmann::json circles = Elements("circle");
  const auto a0 = shell::testing::At(circles[0]["geometry"]["center"]);
  const auto b0 = shell::testing::At(circles[1]["geometry"]["center"]);
  const auto mirroredA = MirrorAboutAxis(a0);
  EXPECT_NEAR(mirroredA.first, b0.first, 1e-6);
  EXPECT_NEAR(mirroredA.second, b0.second, 1e-6);
  EXPECT_NEAR(circles[0]["geometry"]["radius"].get<double>(), circles[1]["geometry"]["radius"].get<double>(), 1e-9);
  EXPECT_EQ(UndoNames().front(), L"Symmetric");

  RightClick(10, 55);
  EXPECT_EQ(Prompt(), L"Click the first element.") << "the axis stays";
  Click(27.5, 42.5);
  EXPECT_EQ(Prompt(), L"Click the second line.");
  Click(71, 45.5);
  ASSERT_EQ(Relationships().size(), 2u);
  // The second line's ends are the first one's mirrored about the axis, in some order.
  const nlohmann::json lines = Lines();
  std::set<std::pair<double, double>> mirrored, second;
  for (auto end : {Start(lines[1]), End(lines[1])}) {
    const auto m = MirrorAboutAxis(end);
    mirrored.insert({std::round(m.first * 1e4) / 1e4, std::round(m.second * 1e4) / 1e4});
  }
  for (auto end : {Start(lines[2]), End(lines[2])})
    second.insert({std::round(end.first * 1e4) / 1e4, std::round(end.second * 1e4) / 1e4});
  EXPECT_EQ(second, mirrored);
  Undo();
  Undo();
  EXPECT_EQ(Drawing(), before);
}

// What the second pick may be after each kind of first pick.
TEST_F(relater_Symmetry, TheSecondElementMustBeOfTheFirstOnesKind) {
  struct Case {
    const char* name;
    std::function<void()> first;   // picked at (30, 30)
    std::function<void()> wrong;   // at (70, 30): refused
    std::function<void()> right;   // at (70, 50): taken
  } cases[] = {
      {"circle", [this] { AddCircle(25, 30, 5); }, [this] { AddArc(65, 30, 5, 0.0, std::numbers::pi); },
       [this] { AddCircle(65, 50, 5); }},
      {"ellipse", [this] { AddEllipse(25, 30, 5, 3); }, [this] { AddCircle(65, 30, 5); },
       [this] { AddEllipse(65, 50, 5, 3); }},
      {"arc", [this] { AddArc(25, 30, 5, 0.0, std::numbers::pi); }, [this] { AddEllipticalArc(65, 30, 5, 3); },
       [this] { AddArc(65, 50, 5, 0.0, std::numbers::pi); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLine(50, 0, 50, 60);
    c.first();
    c.wrong();
    c.right();
    StartCommand("Sym_Command");
    Click(50, 10);
    Click(30, 30);
    Click(70, 30);
    EXPECT_TRUE(Relationships().empty()) << "the wrong kind is not taken";
    Click(70, 50);
    EXPECT_EQ(Relationships().size() + MessageBoxes().size(), 1u) << "taken: related, or refused by the solver";
    Fresh();
  }
}

}  // namespace
}  // namespace relater_testing
