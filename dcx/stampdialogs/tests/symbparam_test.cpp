// The parametric page: what it shows of a parametric symbol's parameters and representations,
// what it lets the user edit and what an apply hands the symbol.
#include "stampdialogsfixture.h"

namespace stampdialogs_testing {
namespace {

constexpr int kParametricPage = 3;
constexpr int kParamGrid = 1051;
constexpr int kRepresentations = 1039;

using Parameter = drawcore::Symbol::Parameter;

// Width (a length), Hidden (a length not shown), Label (a text) and Depth (a length driven by
// another object); representations Plan (1, current) and Elevation (2). Grid rows: Width,
// Label, Depth.
class StampdialogsParametric : public StampDialogsSession {
 protected:
  void SetUp() override {
    StampDialogsSession::SetUp();
    drawcore::Symbol::Settings settings;
    settings.parameters = {Parameter{L"Width", 1, 0.025, L"", true, false},
                           Parameter{L"Hidden", 1, 0.01, L"", false, false},
                           Parameter{L"Label", -1, 0, L"A", true, false},
                           Parameter{L"Depth", 1, 0.5, L"", true, true}};
    settings.representations = {{1, L"Plan"}, {2, L"Elevation"}};
    settings.representation = 1;
    symbol = AddSymbol(settings);
  }
  std::vector<Parameter> Parameters() const { return symbol->GetSettings().parameters; }
  // The grid's cells after the steps on the parametric page, the sheet then cancelled.
  std::wstring GridAfter(std::vector<Step> steps) {
    steps.insert(steps.begin(), PageStep(kParametricPage));
    steps.push_back(LookStep(kParamGrid));
    steps.push_back(PressStep(IDCANCEL));
    Run(symbol, steps);
    return Looked().caption;
  }
  drawcore::Symbol* symbol = nullptr;
};

TEST_F(StampdialogsParametric, ShownParametersAreListedWithTheirIndexesAndTheRepresentationsOffered) {
  EXPECT_EQ(Run(symbol, {LookStep(0), PageStep(kParametricPage), LookStep(kParamGrid), LookStep(kRepresentations),
                         PressStep(IDCANCEL)}),
            kCancelled);
  EXPECT_EQ(session->Events().OfType("sheetPages").at(0).text, L"9155 159 162 161");
  EXPECT_EQ(Looked(1).caption, L"0\tWidth\t0.0250 m\n2\tLabel\tA\n3\tDepth\t0.5000 m") << "Hidden leaves a gap";
  EXPECT_EQ(Looked().caption, L"Plan\nElevation");
  EXPECT_EQ(Looked().y, 0) << "the current representation is chosen";
}

TEST_F(StampdialogsParametric, TypedValuesAreReformattedUnlessTheyNameTheirUnitAndTheDrivenOneStays) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const wchar_t* cells;
  } cases[] = {
      {"a bare number takes the unit's format", {GridStep(kParamGrid, 0, 2, L"0.03")},
       L"0\tWidth\t0.0300 m\n2\tLabel\tA\n3\tDepth\t0.5000 m"},
      {"a number with its unit is left as typed", {GridStep(kParamGrid, 0, 2, L"30 mm")},
       L"0\tWidth\t30 mm\n2\tLabel\tA\n3\tDepth\t0.5000 m"},
      {"a driven value, a number and a name can not be edited",
       {GridStep(kParamGrid, 2, 2, L"9"), GridStep(kParamGrid, 0, 0, L"7"), GridStep(kParamGrid, 1, 1, L"Name")},
       L"0\tWidth\t0.0250 m\n2\tLabel\tA\n3\tDepth\t0.5000 m"},
  };
  for (Case& c : cases) EXPECT_EQ(GridAfter(c.steps), c.cells) << c.what;
}

// Keys pressed in the grid reach the page: a typing key on the current value cell starts the
// page's edit of it (which the next click into a cell then ends without taking the text),
// while on a number or name cell it starts nothing.
TEST_F(StampdialogsParametric, ATypingKeyInTheGridStartsAnEditOnlyOnAValueCell) {
  struct Case {
    const char* what;
    std::vector<Step> moves;  // after a click on the first row
    const wchar_t* cells;
  } cases[] = {
      {"on the number cell the key starts nothing: the typed value is taken", {},
       L"0\tWidth\t0.0300 m\n2\tLabel\tA\n3\tDepth\t0.5000 m"},
      {"on the value cell the key starts an edit that the click ends", {KeyStep(VK_RIGHT), KeyStep(VK_RIGHT)},
       L"0\tWidth\t0.0250 m\n2\tLabel\tA\n3\tDepth\t0.5000 m"},
  };
  for (Case& c : cases) {
    std::vector<Step> steps{GridStep(kParamGrid, 0)};
    steps.insert(steps.end(), c.moves.begin(), c.moves.end());
    steps.push_back(KeyStep('A'));
    steps.push_back(GridStep(kParamGrid, 0, 2, L"0.03"));
    EXPECT_EQ(GridAfter(steps), c.cells) << c.what;
  }
}

TEST_F(StampdialogsParametric, AnApplyHandsTheSymbolEveryValueHiddenOnesKeptAsOneUndoStep) {
  const std::vector<Parameter> before = Parameters();
  EXPECT_EQ(Run(symbol, {PageStep(kParametricPage), GridStep(kParamGrid, 0, 2, L"30 mm"),
                         GridStep(kParamGrid, 1, 2, L"B"), ChooseStep(kRepresentations, L"Elevation"),
                         PressStep(IDOK)}),
            S_OK);
  std::vector<Parameter> after = Parameters();
  EXPECT_DOUBLE_EQ(after[0].value, 0.03);
  EXPECT_EQ(after[1], before[1]) << "the hidden parameter keeps its value";
  EXPECT_EQ(after[2].text, L"B");
  EXPECT_EQ(after[3], before[3]);
  EXPECT_EQ(symbol->GetSettings().representation, 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Parameters(), before);
  EXPECT_EQ(symbol->GetSettings().representation, 1);
}

TEST_F(StampdialogsParametric, AnUnreadableValueFailsTheApplyButARepresentationAloneApplies) {
  const std::vector<Parameter> before = Parameters();
  EXPECT_EQ(Run(symbol, {PageStep(kParametricPage), GridStep(kParamGrid, 0, 2, L"wide"),
                         GridStep(kParamGrid, 1, 2, L"B"), ChooseStep(kRepresentations, L"Elevation"),
                         PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Parameters(), before) << "nothing is written";
  EXPECT_EQ(symbol->GetSettings().representation, 1);
  EXPECT_GE(ErrorsWith(E_FAIL), 1u);

  EXPECT_EQ(Run(symbol, {PageStep(kParametricPage), GridStep(kParamGrid, 0, 2, L"wide"),
                         ChooseStep(kRepresentations, L"Elevation"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Parameters(), before) << "an unreadable value alone is no change";
  EXPECT_EQ(symbol->GetSettings().representation, 2);
}

TEST_F(StampdialogsParametric, ARepresentationIdAloneAddsThePageWithoutTheGrid) {
  drawcore::Symbol::Settings settings;
  settings.representations = {{4, L"Front"}, {5, L"Side"}};
  settings.representation = 5;
  drawcore::Symbol* represented = AddSymbol(settings);
  EXPECT_EQ(Run(represented, {LookStep(0), PageStep(kParametricPage), LookStep(kRepresentations),
                              ChooseStep(kRepresentations, L"Front"), PressStep(ID_APPLY_NOW), PressStep(IDCANCEL)}),
            kCancelled);
  EXPECT_EQ(session->Events().OfType("sheetPages").at(0).text, L"9155 159 162 161");
  EXPECT_EQ(Looked().caption, L"Front\nSide");
  EXPECT_EQ(Looked().y, 1);
  EXPECT_EQ(represented->GetSettings().representation, 4);
  EXPECT_TRUE(represented->GetSettings().parameters.empty());
}

}  // namespace
}  // namespace stampdialogs_testing
