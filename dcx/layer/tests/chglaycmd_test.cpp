// The change-layer command as the user runs it on the select set: the dialog lists the
// selected elements' layers once each and every layer of the sheet; OK with a layer moves
// the selection there as one step, and nothing else changes anything.
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "layerfixture.h"

namespace layer_testing {
namespace {

// The lines start on Zeta, Alpha, Zeta and Default, and ElementLayers answers in that order. No
// test selects free, so its Default in the expected lists shows that unselected elements keep
// their layer.
class layer_ChangeLayer : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Zeta is made before Alpha so that the sheet's order differs from the sorted one. Answers 0,
    // 1 and 2 then pick Default, Zeta and Alpha; -1 picks nothing.
    ASSERT_EQ(Doc()->AddLayer(L"Zeta"), S_OK);
    ASSERT_EQ(Doc()->AddLayer(L"Alpha"), S_OK);
    first = AddLine(0, 0, 10, 0);
    second = AddLine(0, 5, 10, 5);
    third = AddLine(0, 10, 10, 10);
    free = AddLine(0, 20, 10, 20);
    ASSERT_EQ(first->SetLayerName(L"Zeta"), S_OK);
    ASSERT_EQ(second->SetLayerName(L"Alpha"), S_OK);
    ASSERT_EQ(third->SetLayerName(L"Zeta"), S_OK);
  }
  void Run() { StartCommand("ChangeLayerOfSelectSetElements"); }
  using Names = std::vector<std::string>;

  drawcore::Line *first = nullptr, *second = nullptr, *third = nullptr, *free = nullptr;
};

TEST_F(layer_ChangeLayer, ListsTheSelectedLayersOnceEachInOrderAndEveryLayerOfTheSheet) {
  Select({first, second, third});
  AnswerChangeLayer(-1, IDCANCEL);
  Run();
  const std::vector<win::Event> looks = Looks();
  // One run gives three looks: the text of the current layers, the list of all layers, and the
  // text again after the answer.
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(looks[0].text, L"Alpha\r\nZeta\r\n") << "Zeta met first, Alpha sorts first";
  EXPECT_EQ(looks[1].caption, L"Default\nZeta\nAlpha") << "the sheet's layers in their order";
  EXPECT_EQ(ElementLayers(), (Names{"Zeta", "Alpha", "Zeta", "Default"})) << "Cancel changes nothing";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_ChangeLayer, OkWithALayerMovesEverySelectedElementAsOneStep) {
  Select({first, second});
  const size_t steps = UndoSteps();
  AnswerChangeLayer(0);
  Run();
  EXPECT_EQ(Looks()[2].text, L"Default") << "the chosen layer shows in the text";
  EXPECT_EQ(ElementLayers(), (Names{"Default", "Default", "Zeta", "Default"}));
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames()[0], L"Layer");
  // A single undo must bring both lines back, which rules out one step per element.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ElementLayers(), (Names{"Zeta", "Alpha", "Zeta", "Default"}));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_ChangeLayer, OkWithoutAChoiceOrWithoutASelectionChangesNothing) {
  Select({first});
  const std::string before = DocumentState();
  AnswerChangeLayer(-1);
  Run();
  EXPECT_EQ(Looks()[0].text, L"Zeta\r\n");
  EXPECT_EQ(DocumentState(), before);

  // The select set outlives a run, so it is emptied by hand. The second run's looks follow the
  // first three, hence indexes 3 and 4.
  Doc()->Selection()->Clear();
  const std::string unselected = DocumentState();
  AnswerChangeLayer(2);
  Run();
  EXPECT_EQ(Looks()[3].text, L"") << "no selected layers";
  EXPECT_EQ(Looks()[4].caption, L"Default\nZeta\nAlpha") << "still every layer to choose from";
  EXPECT_EQ(DocumentState(), unselected);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_ChangeLayer, ElementsWithoutALayerAreSkippedInTheListAndTheMove) {
  G2dLine record{};
  tagGPosition2d a{0, 30}, b{10, 30};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  com::Ref<IUnknown> layerless = com::Ref<IUnknown>::Adopt(drawcore::Line::Create(record)->Identity());
  Select({first});
  ASSERT_EQ(Doc()->Selection()->Add(layerless.get()), S_OK);
  // Select adds to the set: first and the layerless line are still in it, so the dialog lists both
  // Zeta and Alpha.
  Select({second});
  AnswerChangeLayer(0);
  Run();
  EXPECT_EQ(Looks()[0].text, L"Alpha\r\nZeta\r\n") << "a free line that asks for no layer has none to list";
  EXPECT_EQ(ElementLayers(), (Names{"Default", "Default", "Zeta", "Default"}));
  EXPECT_EQ(drawcore::Element::From(layerless.get())->LayerName(), L"") << "and is left as it was";
  EXPECT_EQ(Errors(), 0u);
  Doc()->Selection()->Clear();
}

TEST_F(layer_ChangeLayer, AStepAlreadyOpenIsJoined) {
  Select({first, second});
  LONG outer = 0;
  IVexPersistManager* manager = static_cast<IVexPersistManager*>(Doc());
  ASSERT_EQ(EngBeginUndoStep(manager, L"Outer", 1, &outer), S_OK);
  // Entry 2 is Alpha, so first moves there from Zeta and second stays. InLayerUndoStep finds a
  // step open and starts none of its own, which leaves Outer as the newest name.
  AnswerChangeLayer(2);
  Run();
  ASSERT_EQ(EngEndUndoStep(manager, outer, 0), S_OK);
  EXPECT_EQ(ElementLayers(), (Names{"Alpha", "Alpha", "Zeta", "Default"}));
  EXPECT_EQ(UndoNames()[0], L"Outer");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_ChangeLayer, AFailingLayerCallIsReportedAndChangesNothing) {
  Select({first, second, third});
  const std::string before = DocumentState();
  for (const char* call : {"PixGetElementLayer", "PixSetElementLayer"}) {
    FailEngineCall(call, kInjectedFailure);
    AnswerChangeLayer(0);
    std::string error;
    // Started through the session instead of Run, because the failure itself is what is checked.
    EXPECT_FALSE(session->Start("ChangeLayerOfSelectSetElements", "", &error)) << call;
    EXPECT_EQ(ErrorsFrom(call), 1u) << call;
    EXPECT_EQ(DocumentState(), before) << call;
    // Drops this round's errors and any answer the failed run did not take, so that the next round
    // starts with neither.
    session->Events().Clear();
    win::Host::Current().User().Clear();
  }
}

}  // namespace
}  // namespace layer_testing
