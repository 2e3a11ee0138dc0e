// The variable table: recompute in dependency order inside the caller's undo step, names,
// and dimensions seen as variables.
#include <cmath>

#include "drawcore/elements/dimension.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/line.h"
#include "formulafixture.h"
#include "planar/lines.h"

namespace formulacore::testing {
namespace {

using formulacore_Recompute = FormulaFixture;
using formulacore_Names = FormulaFixture;
using formulacore_Dimension = FormulaFixture;

// D depends on A by two ways. With A = 1, B = 2, C = 2 and D = 4; with A = 3, B = 6, C = 4 and D =
// 10. Recomputing D before either of them would mix an old value with a new one.
TEST_F(formulacore_Recompute, AChangeRecomputesExactlyItsDependentsInOrderAndUndoRestoresThem) {
  Make(L"A", L"1");
  Make(L"B", L"A*2");
  Make(L"C", L"A+1");
  Make(L"D", L"B+C");  // needs both B and C recomputed first
  Make(L"Other", L"RND(1)");  // would move on if it were recomputed
  double other = Value(L"Other");
  ASSERT_EQ(Manager()->BeginUndoGroup(0, L"Change A", 0), S_OK);
  // The dependents are recomputed within this call, without EngRecompute, so their new values fall
  // inside the open group and a single undo step restores them with A.
  ASSERT_EQ(Set(L"A", L"3"), S_OK);
  ASSERT_EQ(Manager()->EndUndoGroup(0), S_OK);
  EXPECT_EQ(Value(L"B"), 6);
  EXPECT_EQ(Value(L"C"), 4);
  EXPECT_EQ(Value(L"D"), 10);
  EXPECT_EQ(Value(L"Other"), other);
  LONG steps = 0;
  Manager()->GetUndoCount(&steps);
  ASSERT_EQ(Manager()->UndoSteps(1), S_OK);
  EXPECT_EQ(Value(L"A"), 1);
  EXPECT_EQ(Value(L"B"), 2);
  EXPECT_EQ(Value(L"C"), 2);
  EXPECT_EQ(Value(L"D"), 4);
  ASSERT_EQ(Manager()->RedoSteps(1), S_OK);
  EXPECT_EQ(Value(L"D"), 10);
}

// Each variable adds 1 to the one before, so V20000 is V0 + 20000, or 20002 once V0 is 2. A
// recompute that called itself for each dependent would go 20000 calls deep and could exhaust the
// stack.
TEST_F(formulacore_Recompute, ALongChainRecomputesWithoutDeepCalls) {
  Make(L"V0", L"1");
  for (int i = 1; i <= 20000; ++i) {
    std::wstring name = L"V" + std::to_wstring(i), formula = L"V" + std::to_wstring(i - 1) + L"+1";
    Make(name.c_str(), formula.c_str());
  }
  ASSERT_EQ(Set(L"V0", L"2"), S_OK);
  EXPECT_EQ(Value(L"V20000"), 20002);
}

TEST_F(formulacore_Recompute, ADeletedVariableLeavesItsDependentsFailingWithTheirValues) {
  IUnknown* a = Make(L"A", L"4");
  Make(L"B", L"A*2");
  ASSERT_EQ(FmlDeleteVariable(a), S_OK);
  EXPECT_EQ(Find(L"A"), nullptr);
  // B keeps 4*2 = 8 although A is gone; its status is what tells that the value no longer follows
  // anything.
  EXPECT_EQ(Value(L"B"), 8);
  EXPECT_EQ(Status(L"B"), FML_E_DELETED);
}

TEST_F(formulacore_Names, RenameIsFollowedByFormulasAndTakenNamesAreRefused) {
  IUnknown* width = Make(L"Width", L"2");
  Make(L"Area", L"width*width + WIDTH");
  com::Ref<IUnknown> service;
  ASSERT_EQ(FmlGetNameService(Manager(), service.put()), S_OK);
  auto names = COM_QUERY_AS(IVexNameService, service.get());
  // Formulas follow the variable and not its spelling: both width and WIDTH turn into Side, while
  // the spaces and operators stay as typed.
  ASSERT_EQ(names->Rename(width, L"Side"), S_OK);
  EXPECT_EQ(Formula(L"Area"), L"Side*Side + Side");
  EXPECT_EQ(Find(L"Width"), nullptr);
  ASSERT_EQ(Set(L"Side", L"3"), S_OK);
  // 3*3 + 3 is 12, so the renamed formula is still tied to the same variable.
  EXPECT_EQ(Value(L"Area"), 12);

  com::Ref<IUnknown> refused;
  // Names are compared without regard to case, so AREA clashes with Area.
  EXPECT_EQ(FmlCreateVariable(refused.put(), L"AREA", 0, L"1", kFmlUnitScalar, 14, Manager(), 0), FML_E_NAMEINUSE);
  EXPECT_EQ(names->Rename(width, L"area"), FML_E_NAMEINUSE);
  // A name may not begin with a digit nor, as the next line shows, contain a space.
  EXPECT_EQ(names->Rename(width, L"1st"), FML_E_BADNAME);
  EXPECT_EQ(names->Rename(width, L"a b"), FML_E_BADNAME);
  EXPECT_EQ(Formula(L"Area"), L"Side*Side + Side");

  LPOLESTR name = nullptr;
  LONG named = -1;
  ASSERT_EQ(names->NameOf(width, &name, &named), S_OK);
  EXPECT_STREQ(name, L"Side");
  // 1 for a name that was given; the default name further down reports 0.
  EXPECT_EQ(named, 1);
  // The string from NameOf goes back through FreeName, which also accepts null.
  EXPECT_EQ(names->FreeName(name), S_OK);
  EXPECT_EQ(names->FreeName(nullptr), S_OK);

  // Succeeds where the bad names above are refused, and the formulas take up the default name as
  // they do a given one.
  ASSERT_EQ(names->Rename(width, L""), S_OK) << "an empty name takes a default one";
  ASSERT_EQ(names->NameOf(width, &name, &named), S_OK);
  EXPECT_STREQ(name, L"V1");
  EXPECT_EQ(named, 0);
  names->FreeName(name);
  EXPECT_EQ(Formula(L"Area"), L"V1*V1 + V1");
}

TEST_F(formulacore_Names, ADeletedVariableFreesItsNameAndUndoTakesItBack) {
  IUnknown* a = Make(L"Gap", L"4");
  ASSERT_EQ(Manager()->BeginUndoGroup(0, L"Delete", 0), S_OK);
  ASSERT_EQ(FmlDeleteVariable(a), S_OK);
  ASSERT_EQ(Manager()->EndUndoGroup(0), S_OK);
  // Differs from Gap in case alone, so it could not be made if the deleted variable still held its
  // name.
  Make(L"gap", L"7");  // the name is free again
  ASSERT_EQ(FmlDeleteVariable(Find(L"gap")), S_OK);
  ASSERT_EQ(Manager()->UndoSteps(2), S_OK);
  // Undo must bring back the very object and not a copy: a is a raw pointer from before the
  // deletion and is used again below.
  EXPECT_EQ(Find(L"Gap"), a);
  EXPECT_EQ(Value(L"Gap"), 4);
  LONG id = 0;
  ASSERT_EQ(Manager()->GetObjectId(a, &id, 0), S_OK);
  com::Ref<IUnknown> byId;
  ASSERT_EQ(Manager()->FindObject(id, IID_IUnknown, reinterpret_cast<void**>(byId.put())), S_OK);
  EXPECT_EQ(byId.get(), a) << "the variable's id is a persistent id of the document";
}

// Adds a line from (0, 0) to (3, 4) and a dimension of its length, 5, so the tests can compare the
// dimension as a variable with the geometry it belongs to.
class DimensionFixture : public FormulaFixture {
 protected:
  void SetUp() override {
    // Must come first, since the document the elements are added to is set up there.
    FormulaFixture::SetUp();
    G2dLine record{};
    tagGPosition2d a{0, 0}, b{3, 4};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    line = drawcore::Line::Create(record);
    document->AddMember(document->Root(), line);
    line->Release();
    dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
    document->AddMember(document->Root(), dimension);
    dimension->Release();
    // Brings the new elements up to date before a test starts, so the dimension has its value of
    // 5.
    ASSERT_EQ(EngRecompute(), S_OK);
    name = L"D" + std::to_wstring(dimension->Id());
  }
  // Measured from the line's end points and not read from the dimension, so it shows whether the
  // geometry really moved.
  double Length() {
    double x0, y0, x1, y1;
    line->GetStartPoint(&x0, &y0);
    line->GetEndPoint(&x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
  }
  // Neither pointer holds a reference; both rely on the document, which keeps the elements as
  // members.
  drawcore::Line* line = nullptr;
  drawcore::Dimension* dimension = nullptr;
  std::wstring name;
};

using formulacore_DimensionVariable = DimensionFixture;

TEST_F(formulacore_DimensionVariable, ADrivingDimensionsFormulaMovesTheGeometryAndFollowsItsVariable) {
  Make(L"Width", L"6", UOM_TYPE_LENGTH);
  EXPECT_EQ(Value(name.c_str()), 5) << "a dimension is a variable with its value";
  // The dimension object itself answers for the variable interface; there is no separate variable
  // beside it.
  auto face = COM_QUERY_AS(IVexVariable, dimension->Identity());
  ASSERT_TRUE(face);
  ASSERT_EQ(Manager()->BeginUndoGroup(0, L"Formula", 0), S_OK);
  ASSERT_EQ(FmlSetFormula(dimension->Identity(), L"Width*2"), S_OK);
  // Recomputed before the group ends, so the move of the line belongs to the same undo step as the
  // formula. Width is 6, so the length becomes 12.
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(Manager()->EndUndoGroup(0), S_OK);
  EXPECT_NEAR(Length(), 12, 1e-9);
  ASSERT_EQ(Set(L"Width", L"4"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Length(), 8, 1e-9);
  // Takes back the change of Width to 4 and the step that set the formula. The length goes from 8
  // to the original 5, and the formula is empty again.
  ASSERT_EQ(Manager()->UndoSteps(2), S_OK);
  EXPECT_NEAR(Length(), 5, 1e-9);
  EXPECT_EQ(Formula(name.c_str()), L"");
}

TEST_F(formulacore_DimensionVariable, ADrivenDimensionRefusesAFormulaAndOthersFollowIt) {
  // A driven dimension reports the geometry instead of moving it, so a formula for it is refused
  // and the length stays 5.
  dimension->SetDriving(VARIANT_FALSE);
  Make(L"Width", L"6", UOM_TYPE_LENGTH);
  EXPECT_EQ(FmlSetFormula(dimension->Identity(), L"Width*2"), FML_E_DRIVENDIMENSION);
  EXPECT_NEAR(Length(), 5, 1e-9);
  // Uses the dimension's default name in a formula, so Half starts at 5/2 = 2.5.
  std::wstring half = name + L"/2";
  Make(L"Half", half.c_str(), UOM_TYPE_LENGTH);
  EXPECT_EQ(Value(L"Half"), 2.5);
  EngNotifyModify(line->Identity(), IID_IVexLineGeometry);
  // From (0, 0) to (6, 8) the length is 10, so Half must become 5 after the recompute.
  line->SetEndPoint(6, 8);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Value(L"Half"), 5, 1e-9) << "a variable follows the dimension it uses";
  com::Ref<IUnknown> service;
  FmlGetNameService(Manager(), service.put());
  auto names = COM_QUERY_AS(IVexNameService, service.get());
  ASSERT_EQ(names->Rename(dimension->Identity(), L"Diagonal"), S_OK);
  EXPECT_EQ(Formula(L"Half"), L"Diagonal/2");
  // Refused for the name, which matches Diagonal apart from case, even though no place for a
  // result is given.
  EXPECT_EQ(FmlCreateVariable(nullptr, L"diagonal", 0, L"1", 0, 14, Manager(), 0), FML_E_NAMEINUSE);
}

// Dimensions inside groups, however deep, are variables of the table as those on the sheet are.
TEST_F(formulacore_DimensionVariable, DimensionsInsideGroupsAreListedWithTheOthers) {
  drawcore::Group* outer = drawcore::Group::Create(document);
  ASSERT_EQ(document->AddMember(document->Root(), outer), S_OK);
  outer->Release();
  drawcore::Group* inner = drawcore::Group::Create(document);
  // Added to the members of outer and not to the root, so the dimension below lies two groups
  // deep.
  ASSERT_EQ(document->AddMember(outer->Members(), inner), S_OK);
  inner->Release();
  // Measures the same line as the fixture's dimension, so it must show 5 under its own name.
  drawcore::Dimension* grouped = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
  ASSERT_EQ(document->AddMember(inner->Members(), grouped), S_OK);
  grouped->Release();
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::wstring groupedName = L"D" + std::to_wstring(grouped->Id());
  // Snapshot walks the name service's enumeration, so finding both names there shows that grouped
  // dimensions are listed and not merely found by name.
  const auto all = Snapshot();
  EXPECT_EQ(all.count(name), 1u);
  ASSERT_EQ(all.count(groupedName), 1u) << "the dimension two groups deep";
  EXPECT_NEAR(all.at(groupedName).first, 5, 1e-9);
}

}  // namespace
}  // namespace formulacore::testing
