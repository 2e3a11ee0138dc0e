// Element helpers on the engine: the order of their engine calls, null arguments, adding,
// registering and deleting real elements, the root container of a document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "daxutil/UHELPERS.h"
#include "daxutil_fixture.h"
#include "daxutil_mocks.h"
#include "drawcore/sheet.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::ElementsAre;
using ::testing::Return;
using ::testing::SetArgPointee;
using daxutil_test::MockPersistManager;

// The fixture adds nothing to EngineTest; it gives these tests a suite name of their own.
class DaxutilElementHelpers : public daxutil_test::EngineTest {};

TEST_F(DaxutilElementHelpers, NullObjectsSucceedWithoutCallingTheEngine) {
  // The null check comes before any engine call and counts as success, so callers may pass on an
  // element they did not find; the empty error log shows that nothing is reported either.
  EXPECT_EQ(MarkGraphicModified(nullptr, IID_IVexTransformable), S_OK);
  EXPECT_EQ(RegisterAddedGraphic(nullptr, TRUE), S_OK);
  EXPECT_EQ(DeleteGraphic(nullptr), S_OK);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DaxutilElementHelpers, MarkGraphicModifiedAnnouncesTheChangeThroughTheInterfaceNamed) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  document->Undo().BeginGroup(1, L"move");
  // The announcement has to precede TransformGeometry, because undo brings back the state the line
  // had when it was announced.
  EXPECT_EQ(MarkGraphicModified(line->Identity(), IID_IVexTransformable), S_OK);
  tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{0, 5, 0});
  line->TransformGeometry(&shift);
  document->Undo().EndGroup(false);
  // The whole log is compared, so the transform itself must not add an engine call of its own.
  ASSERT_EQ(Calls(), std::vector<std::string>{"EngNotifyModify"});
  EXPECT_EQ(line->Start().y, 5.0);

  document->Undo().Undo(1);
  EXPECT_EQ(line->Start().y, 0.0) << "the announced change was recorded for undo";
}

TEST_F(DaxutilElementHelpers, AddGraphicWithoutContextGoesToTheActiveDocumentsDefaultContainer) {
  drawcore::Line* line = FreeLine(0, 0, 10, 0);
  // The line comes from FreeLine, so it belongs to no document and the test holds a reference that
  // it must release at the end. Lines from PlaceLine are not released by these tests.
  EXPECT_EQ(AddGraphicToDocument(nullptr, line->Identity(), 0, nullptr, 0), S_OK);
  EXPECT_THAT(Calls(), ElementsAre("EngIsInDocument", "EngGetApplication"));
  EXPECT_EQ(line->OwnerDocument(), document);
  EXPECT_EQ(document->Elements().back(), line);
  line->Release();
}

TEST_F(DaxutilElementHelpers, AddGraphicWithAnElementAsContextUsesItsDocumentAndTheAddContainer) {
  drawcore::Line* context = PlaceLine(0, 0, 10, 0);
  drawcore::Line* line = FreeLine(0, 5, 10, 5);
  // Placing the context line may leave entries in the call log; clearing it here leaves just those
  // of the helper to compare.
  ClearCalls();
  EXPECT_EQ(AddGraphicToDocument(context->Identity(), line->Identity(), 0, nullptr, 0), S_OK);
  EXPECT_THAT(Calls(), ElementsAre("EngIsInDocument", "EngGetObjectDocument", "EngGetAddContainer"));
  EXPECT_EQ(document->Elements().size(), 2u);
  EXPECT_EQ(document->Elements().back(), line);
  line->Release();
}

TEST_F(DaxutilElementHelpers, AddGraphicAlreadyInADocumentChangesNothing) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  // The second line makes a change of order visible: if the first one were added again at the end,
  // Order() would differ although the count might not.
  PlaceLine(0, 5, 10, 5);
  std::vector<LONG> before = Order();
  ClearCalls();
  EXPECT_EQ(AddGraphicToDocument(nullptr, line->Identity(), 0, nullptr, 0), S_OK);
  EXPECT_THAT(Calls(), ElementsAre("EngIsInDocument"));
  EXPECT_EQ(Order(), before);
}

TEST_F(DaxutilElementHelpers, AddGraphicWithoutAGraphicFails) {
  EXPECT_EQ(AddGraphicToDocument(nullptr, nullptr, 0, nullptr, 0), E_FAIL);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].source, "services\\daxutil\\UHELPERS");
  // An empty call log shows that the missing graphic is noticed before EngIsInDocument is asked.
  EXPECT_TRUE(Calls().empty());
}

// A context that is a persistence manager of no document known to the engine: the manager
// answers for itself, and only then gives its default container.
TEST_F(DaxutilElementHelpers, AddGraphicWithAManagerAsContextTakesItsDefaultContainer) {
  auto* manager = new MockPersistManager;
  drawcore::Line* line = FreeLine(0, 0, 1, 1);
  IUnknown* container = document->RootSheet()->Identity();
  EXPECT_CALL(*manager, GetDefaultContainer(_)).WillOnce([&](IUnknown** out) {
    *out = container;
    // The out pointer hands over a reference, which the helper gives up again after AddObject;
    // without this AddRef the root sheet would lose one that is not the helper's.
    container->AddRef();
    return S_OK;
  });
  // The values 7 and 9 must arrive unchanged, on either side of the container that the manager
  // named.
  EXPECT_CALL(*manager, AddObject(line->Identity(), 7, container, 9)).WillOnce(Return(S_OK));
  EXPECT_EQ(AddGraphicToDocument(manager, line->Identity(), 7, nullptr, 9), S_OK);
  // EngGetObjectDocument finds no document for the mock, so the helper falls back to asking the
  // context itself for the manager interface. EngGetAddContainer is not called on this path.
  EXPECT_THAT(Calls(), ElementsAre("EngIsInDocument", "EngGetObjectDocument"));
  // The count is back at the test's own reference, so the helper has released what it queried from
  // the manager.
  EXPECT_EQ(manager->Refs(), 1u);
  manager->Release();
  line->Release();
}

TEST_F(DaxutilElementHelpers, AddGraphicHandsAGivenContainerAndTheManagersFailureBack) {
  auto* manager = new MockPersistManager;
  drawcore::Line* line = FreeLine(0, 0, 1, 1);
  IUnknown* container = document->RootSheet()->Identity();
  // A container given by the caller makes the lookup of a default one needless.
  EXPECT_CALL(*manager, GetDefaultContainer(_)).Times(0);
  EXPECT_CALL(*manager, AddObject(_, 0, container, 0)).WillOnce(Return(E_ACCESSDENIED));
  // The manager's own code must come back unchanged, not folded into a general failure, and be
  // reported exactly once.
  EXPECT_EQ(AddGraphicToDocument(manager, line->Identity(), 0, container, 0), E_ACCESSDENIED);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].hr, E_ACCESSDENIED);
  manager->Release();
  line->Release();
}

TEST_F(DaxutilElementHelpers, AddGraphicWithAContextThatIsNoManagerFails) {
  auto* stranger = new daxutil_test::Counted;
  drawcore::Line* line = FreeLine(0, 0, 1, 1);
  EXPECT_EQ(AddGraphicToDocument(stranger, line->Identity(), 0, nullptr, 0), E_NOINTERFACE);
  // The failure comes before anything is added, so the line still belongs to no document.
  EXPECT_TRUE(line->IsFree());
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(stranger->Refs(), 1u);
  stranger->Release();
  line->Release();
}

TEST_F(DaxutilElementHelpers, RegisterAddedGraphicAnnouncesAndRecomputesOnRequest) {
  drawcore::Line* first = FreeLine(0, 0, 1, 0);
  drawcore::Line* second = FreeLine(0, 1, 1, 1);
  // Both lines need a home before they are registered, as RegisterAddedGraphic is given the
  // element alone and no container.
  first->SetHome(&document->Root());
  second->SetHome(&document->Root());
  EXPECT_EQ(RegisterAddedGraphic(first->Identity(), FALSE), S_OK);
  EXPECT_THAT(Calls(), ElementsAre("EngRegisterNewObject"));
  ClearCalls();
  EXPECT_EQ(RegisterAddedGraphic(second->Identity(), TRUE), S_OK);
  // The recompute follows the registration, so that it already takes in the new element.
  EXPECT_THAT(Calls(), ElementsAre("EngRegisterNewObject", "EngRecompute"));
  EXPECT_EQ(document->Elements().size(), 2u);
  first->Release();
  second->Release();
}

TEST_F(DaxutilElementHelpers, DeleteGraphicDetachesDeletesAndRecomputesUndoably) {
  PlaceLine(0, 0, 10, 0);
  // The deleted line is the middle one of three, so undo has to restore its place in the order and
  // not just the count.
  drawcore::Line* line = PlaceLine(0, 5, 10, 5);
  PlaceLine(0, 9, 10, 9);
  std::vector<LONG> before = Order();
  // The id is read ahead of the deletion; the line itself is not touched after it.
  LONG id = line->Id();
  ClearCalls();
  document->Undo().BeginGroup(2, L"delete");
  EXPECT_EQ(DeleteGraphic(line->Identity()), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_THAT(Calls(), ElementsAre("EngGetObjectDocument", "EngDetachBeforeDelete", "EngDeleteObject", "EngRecompute"));
  // Entry 1 is EngDetachBeforeDelete, as the comparison above has established.
  EXPECT_EQ(drawcore::EngineCallLog()[1].arguments.find(std::to_string(id)) != std::string::npos, true)
      << "the detach names the graphic's id: " << drawcore::EngineCallLog()[1].arguments;
  EXPECT_EQ(document->Elements().size(), 2u);

  document->Undo().Undo(1);
  EXPECT_EQ(Order(), before);
}

TEST_F(DaxutilElementHelpers, DeleteGraphicOfNoDocumentStillDeletesAndRecomputes) {
  drawcore::Line* line = FreeLine(0, 0, 1, 0);
  EXPECT_EQ(DeleteGraphic(line->Identity()), S_OK);
  // Compared with an element in a document, just the detach step drops out.
  EXPECT_THAT(Calls(), ElementsAre("EngGetObjectDocument", "EngDeleteObject", "EngRecompute"));
  EXPECT_TRUE(Errors().empty());
  line->Release();
}

TEST_F(DaxutilElementHelpers, GetDocumentGraphicsGivesTheRootContainer) {
  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  IVexGraphicContainer* graphics = nullptr;
  EXPECT_EQ(GetDocumentGraphics(line->Identity(), &graphics), S_OK);
  EXPECT_THAT(Calls(), ElementsAre("EngGetObjectDocument", "EngGetDocumentRoot"));
  // The test has to stop here on null, since the next line calls through the pointer.
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(graphics->Contains(line->Identity()), S_OK);
  graphics->Release();

  // A document may be passed as well as an element; both lead to the same root container.
  EXPECT_EQ(GetDocumentGraphics(document->Identity(), &graphics), S_OK);
  EXPECT_EQ(drawcore::Sheet::From(graphics), document->RootSheet());
  graphics->Release();
}

TEST_F(DaxutilElementHelpers, GetDocumentGraphicsOfAnObjectOfNoDocumentFails) {
  auto* stranger = new daxutil_test::Counted;
  IVexGraphicContainer* graphics = nullptr;
  EXPECT_EQ(GetDocumentGraphics(stranger, &graphics), E_NOINTERFACE);
  // The out pointer must be null after a failure, so that a caller can test it.
  EXPECT_EQ(graphics, nullptr);
  EXPECT_EQ(Errors().size(), 1u);
  stranger->Release();
}

TEST_F(DaxutilElementHelpers, TestEngineStateDeliversWaitingChangesOnlyWhenNothingHoldsThem) {
  EngHoldUpdates();
  ClearCalls();
  EXPECT_EQ(TestEngineState(), 0);
  EXPECT_THAT(Calls(), ElementsAre("EngGetUpdateHoldCount"));
  EngReleaseUpdates();
  // Releasing the hold may itself log calls, and these are not part of what is checked.
  ClearCalls();
  // The result tells whether waiting changes were delivered: 0 while a hold is in force, 1 after
  // the flush.
  EXPECT_EQ(TestEngineState(), 1);
  EXPECT_THAT(Calls(), ElementsAre("EngGetUpdateHoldCount", "EngFlushUpdates"));
}

}  // namespace
