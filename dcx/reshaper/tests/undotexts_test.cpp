// Every command of the module as the user meets it: the select tool takes an element of the
// command's class and hands it over, the user changes it (a handle drag, a typed value, a
// ribbon button, or the command started on the selection) and the undo list names the step
// by the kind of change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "curvefixture.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"

namespace reshaper_testing {
namespace {

class reshaper_UndoTexts : public CurveSession {
 protected:
  // A change the user makes: a handle drag from (a, b) to (c, d); a value typed into a field;
  // a ribbon button; a click at (a, b); or a command started on the selection.
  struct Change {
    enum Kind { kDrag, kType, kButton, kClick, kStart } kind;
    double a = 0, b = 0, c = 0, d = 0;
    int control = 0;
    const char* text = "";
    const wchar_t* step = L"";  // the undo step's name
  };
  static Change Drag(double a, double b, double c, double d, const wchar_t* step) {
    return {Change::kDrag, a, b, c, d, 0, "", step};
  }
  static Change Typed(int field, const char* text, const wchar_t* step) {
    return {Change::kType, 0, 0, 0, 0, field, text, step};
  }
  static Change Button(int button, const wchar_t* step) { return {Change::kButton, 0, 0, 0, 0, button, "", step}; }
  static Change ClickAt(double x, double y, const wchar_t* step) { return {Change::kClick, x, y, 0, 0, 0, "", step}; }
  static Change Started(const char* command, const wchar_t* step) {
    return {Change::kStart, 0, 0, 0, 0, 0, command, step};
  }

  struct Row {
    const char* what;
    std::function<void()> make;
    tagGPosition2d press;  // where the select tool takes the element; (-1, -1): selected before it starts
    const char* command;   // the modify command the select tool hands it to (named for the reader)
    std::vector<Change> changes;
  };

  void Make(const Change& change) {
    std::string error;
    switch (change.kind) {
      case Change::kDrag: session->Drag(change.a, change.b, change.c, change.d, 4); break;
      case Change::kType: Type(change.control, change.text); break;
      case Change::kButton: ASSERT_TRUE(session->PressRibbonButton(change.control, &error)) << error; break;
      case Change::kClick: Click(change.a, change.b); break;
      case Change::kStart: ASSERT_TRUE(session->Start(change.text, "", &error)) << error; break;
    }
  }

  void Script(bool made, const std::string& error) { ASSERT_TRUE(made) << error; }
  void LineString() {
    std::string error;
    Script(session->MakeLineString({10, 10, 30, 10, 30, 25}, false, &error), error);
  }
  void ComplexString() {
    std::string error;
    Script(session->MakeComplexString("ll", {10, 10, 30, 10, 30, 10, 30, 25}, &error), error);
  }
  // Four nodes 0, 3, 6, 9: node 6, at (30, 30), a corner.
  void Curve() {
    AddCurve({{10, 30}, {12, 35}, {18, 35}, {20, 30}, {22, 25}, {28, 25}, {30, 30}, {30, 36}, {38, 35}, {40, 30}});
  }
};

TEST_F(reshaper_UndoTexts, EachCommandTheSelectToolHandsAnElementToNamesEachChangeItsOwnWay) {
  const G2dEllipse oval{{40, 30}, {15, 0}, {0, 8}};
  const Row rows[] = {
      {"line", [&] { AddLine(10, 10, 50, 10); }, {20, 10}, "ModifyLine_Command",
       {Drag(50, 10, 50, 20, L"Modify Line"), Typed(IDC_LINE_LENGTH, "30", L"Modify Line")}},
      {"chamfer line",
       [&] {
         drawcore::Line* chamfer = AddLine(40, 10, 50, 20);
         drawcore::Line* a = AddLine(10, 10, 40, 10);
         drawcore::Line* b = AddLine(50, 20, 50, 55);
         EXPECT_EQ(Relate(solvekit::RelKind::Chamfer, {chamfer->Identity(), a->Identity(), b->Identity()}), S_OK);
       },
       {45, 15}, "ModifyLine_Command", {Typed(IDC_CHAMFER_SETBACK_A, "5", L"Modify Chamfer")}},
      {"rectangle",
       [&] { PutDirectly(drawcore::Rectangle::Create(G2dRect{{10, 10}, 40, 20, 0})); },
       {30, 10}, "ModifyRectangle_Command",
       {Drag(50, 30, 60, 40, L"Modify Rectangle"), Typed(IDC_RECT_WIDTH, "30", L"Modify Rectangle")}},
      {"group",
       [&] {
         AddLine(10, 10, 30, 10);
         AddLine(10, 40, 30, 40);
         std::string error;
         Script(session->MakeGroup(2, &error), error);
       },
       // A group made of placed elements keeps the empty range it was indexed with, so the
       // select tool cannot find it under the pointer: it takes the group already selected.
       {-1, -1}, "ModifyGroup_Command", {Drag(30, 40, 40, 50, L"Modify Group")}},
      {"line string", [&] { LineString(); }, {20, 10}, "ModifyLineString_Command",
       {Drag(30, 10, 41, 18, L"Drag")}},
      {"complex string", [&] { ComplexString(); }, {20, 10}, "ModifyComplexString_Command",
       {Drag(30, 25, 40, 35, L"Drag")}},
      {"symbol",
       [&] {
         std::string error;
         Script(session->MakeSymbol({20, 20, 2, 30, 20, 30, 30, 20, 30}, -1, "", "", &error), error);
       },
       {25, 25}, "ModifySymbol_Command", {Drag(20, 30, 15, 40, L"Modify Group")}},
      {"arc", [&] { AddArc(30, 20, 10, 0, kPi / 2); }, {30 + 10 * std::cos(kPi / 4), 20 + 10 * std::sin(kPi / 4)},
       "ModifyArc_Command", {Drag(40, 20, 45, 20, L"Modify Arc"), Typed(IDC_ARC_RADIUS, "15", L"Modify Arc")}},
      {"fillet arc",
       [&] {
         drawcore::Line* a = AddLine(10, 10, 70, 10);
         drawcore::Line* b = AddLine(10, 10, 10, 55);
         drawcore::Arc* fillet = AddArc(30, 30, 20, -kPi / 2, -kPi / 2);
         EXPECT_EQ(Relate(solvekit::RelKind::Fillet, {fillet->Identity(), a->Identity(), b->Identity()}), S_OK);
       },
       {30 - 20 * std::cos(kPi / 4), 30 - 20 * std::sin(kPi / 4)}, "ModifyArc_Command",
       {Typed(IDC_FILLET_RADIUS, "15", L"Modify Fillet")}},
      {"circle", [&] { AddCircle(30, 30, 10); }, {30, 40}, "ModifyCircle_Command",
       {Drag(40, 30, 45, 30, L"Modify Circle"), Typed(IDC_CIRCLE_RADIUS, "12", L"Modify Circle")}},
      {"ellipse", [&] { AddEllipse(oval.centre.x, oval.centre.y, 15, 8); },
       {40 + 15 * std::cos(kPi / 4), 30 + 8 * std::sin(kPi / 4)}, "ModifyEllipse_Command",
       {Drag(55, 30, 60, 30, L"Modify Ellipse"), Typed(IDC_ELLIPSE_MAJOR, "20", L"Modify Ellipse")}},
      {"elliptical arc",
       [&] { PutDirectly(drawcore::EllipticalArc::Create(G2dArc{oval, 0.0, 0.25})); },
       {40 + 15 * std::cos(kPi / 4), 30 + 8 * std::sin(kPi / 4)}, "ModifyEllipArc_Command",
       {Drag(40, 38, 40, 45, L"Modify Elliptical Arc")}},
      {"point", [&] { PutDirectly(drawcore::Point::Create(tagGPosition2d{30, 20})); },
       {30, 20}, "ModifyPoint_Command",
       {Typed(IDC_POINT_X, "35", L"Modify Point"), Drag(35, 20, 40, 25, L"Modify Point")}},
      {"curve", [&] { Curve(); }, {30, 30}, "ModifyCurve_Command",
       {Button(IDC_NODE_SMOOTH, L"Smooth Node"), Button(IDC_NODE_SYMMETRIC, L"Symmetric Node"),
        Drag(40, 30, 45, 35, L"Modify Curve"), Button(IDC_CURVE_CLOSE, L"Close Curve")}},
      {"curve, a node inserted", [&] { Curve(); }, {15, 33.75}, "ModifyCurve_Command",
       {Started("InsertNodeOnCurve_Command", L""), ClickAt(15, 33.75, L"Insert Node")}},
      {"curve, a node deleted", [&] { Curve(); }, {15, 33.75}, "ModifyCurve_Command",
       {Started("DeleteNodeOnCurve_Command", L""), ClickAt(29.5, 30.5, L"Delete Node")}},
      {"complex string dropped", [&] { ComplexString(); }, {20, 10},
       "ModifyComplexString_Command", {Started("DropComplexString_Command", L"Drop Complex String")}},
      {"line string dropped", [&] { LineString(); }, {20, 10}, "ModifyLineString_Command",
       {Started("DropLineString_Command", L"Drop Line String")}},
  };
  for (const Row& row : rows) {
    Fresh();
    row.make();
    if (row.press.x < 0) Doc()->Selection()->Add(Doc()->Elements().back()->Identity());
    StartCommand("KALNWArrow_Command");
    if (row.press.x >= 0) Click(row.press.x, row.press.y);
    EXPECT_EQ(Selected().size(), 1u) << row.what;
    for (const Change& change : row.changes) {
      const size_t steps = UndoSteps();
      Make(change);
      if (!*change.step) continue;  // a command started: its step comes with the next change
      EXPECT_EQ(UndoSteps(), steps + 1) << row.what << ": " << resfile::WideToUtf8Lossy(change.step);
      if (UndoSteps() > 0) {
        EXPECT_EQ(UndoNames().front(), change.step) << row.what;
      }
    }
  }
}

}  // namespace
}  // namespace reshaper_testing
