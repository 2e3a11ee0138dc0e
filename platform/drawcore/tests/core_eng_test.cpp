/*
 * Calls the engine's functions on a small document and checks their result codes, out pointers,
 * reference counts and effect on the drawing. Much of what is tested is state of the session
 * rather than of a document: the call log, injected failures, the solver, update listeners, holds
 * and calculation groups. Tests that install a solver or listener take it out again before they
 * return, because the callbacks may refer to their local variables. Where a reference count is
 * checked, the undo history is cleared first, as it holds references to elements.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "afx/modstate.h"
#include "core_fixture.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

using DrawcoreEng = CoreFixture;

TEST_F(DrawcoreEng, NullArgumentsAreRefusedAndChangeNothing) {
  Segment* a = Place(0, 0, 1, 1);
  Undo().Clear();  // its insertion held a reference
  nlohmann::json before = Drawing();
  void* out = nullptr;
  IUnknown* unknown = nullptr;
  IVexPersistManager* manager = nullptr;
  LONG data = 0;
  tagVexSTRING holder{};
  // The lambdas share the out variables above by reference, so the loop can check after each call
  // that a refused function left them null and name the one that did not.
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
      {"EngGetApplication", [&] { return EngGetApplication(IID_IUnknown, nullptr); }},
      {"EngGetObjectDocument object", [&] { return EngGetObjectDocument(nullptr, &manager); }},
      {"EngGetObjectDocument out", [&] { return EngGetObjectDocument(a->Identity(), nullptr); }},
      {"EngGetAddContainer", [&] { return EngGetAddContainer(nullptr, nullptr); }},
      {"EngGetDocumentRoot manager", [&] { return EngGetDocumentRoot(nullptr, IID_IUnknown, &out); }},
      {"EngGetDocumentRoot out", [&] { return EngGetDocumentRoot(document, IID_IUnknown, nullptr); }},
      {"EngGetObjectOwner object", [&] { return EngGetObjectOwner(nullptr, 2, IID_IUnknown, &out); }},
      {"EngGetObjectOwner out", [&] { return EngGetObjectOwner(a->Identity(), 2, IID_IUnknown, nullptr); }},
      {"EngRegisterNewObject", [&] { return EngRegisterNewObject(nullptr); }},
      {"EngDiscardNewObject", [&] { return EngDiscardNewObject(nullptr); }},
      {"EngDeleteObject", [&] { return EngDeleteObject(nullptr); }},
      {"EngDetachBeforeDelete", [&] { return EngDetachBeforeDelete(nullptr, &data, document, 0); }},
      {"EngNotifyModify", [&] { return EngNotifyModify(nullptr, IID_IVexTransformable); }},
      {"EngNotifyModifyContainer", [&] { return EngNotifyModifyContainer(nullptr); }},
      {"EngDuplicateObjects", [&] { return EngDuplicateObjects(nullptr, nullptr, 0); }},
      {"EngCopyObjects", [&] { return EngCopyObjects(nullptr, nullptr, &unknown, 0); }},
      {"EngEndCopies", [&] { return EngEndCopies(nullptr); }},
      {"EngStringInitA", [&] { return EngStringInitA(&holder, nullptr); }},
      {"EngStringInitW", [&] { return EngStringInitW(nullptr, L"x"); }},
      {"EngStringFree", [&] { return EngStringFree(nullptr); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_EQ(call(), E_POINTER) << name;
    EXPECT_EQ(out, nullptr) << name;
    EXPECT_EQ(manager, nullptr) << name;
  }
  // These two answer a number and a handle instead of an HRESULT, so they stand outside the table.
  EXPECT_EQ(EngIsInDocument(nullptr), 0);
  EXPECT_EQ(EngLoadBitmap(nullptr, L"x"), nullptr);
  EXPECT_EQ(Drawing(), before);
  // The one reference left is the sheet's; a refused call that had kept the element would raise
  // the count.
  EXPECT_EQ(a->RefCount(), 1u);
}

TEST_F(DrawcoreEng, EveryCallIsLoggedWithItsArguments) {
  EngineCallLog().clear();
  // Both object and out pointer are null, so the call has nothing to answer, but it is logged all
  // the same. Four arguments go in and three are logged: the out pointer is left out.
  EngGetObjectOwner(nullptr, 2, IID_IVexGraphicContainer, nullptr);
  EngRecompute();
  ASSERT_EQ(EngineCallLog().size(), 2u);
  EXPECT_EQ(EngineCallLog()[0].name, "EngGetObjectOwner");
  EXPECT_EQ(EngineCallLog()[0].arguments, "null, 2, {22A0C900-C016-11CD-BF29-08003601B1FE}");
  EXPECT_EQ(EngineCallLog()[1].name, "EngRecompute");

  // An element is named by its address as printf's %p writes it.
  Segment* segment = Place(0, 0, 1, 0);
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(segment->Identity()));
  // Placing the segment may log calls of its own, so the log is emptied again to make the next
  // entry the only one.
  EngineCallLog().clear();
  EngGetObjectOwner(segment->Identity(), 0, IID_IUnknown, nullptr);
  ASSERT_EQ(EngineCallLog().size(), 1u);
  EXPECT_EQ(EngineCallLog()[0].arguments, std::string(address) + ", 0, {00000000-0000-0000-C000-000000000046}");
}

TEST_F(DrawcoreEng, ALongSessionKeepsOnlyItsMostRecentCalls) {
  EngineCallLog().clear();
  // Enough calls to pass the upper bound of twice the kept number more than once, so the log has
  // to drop old entries repeatedly.
  const size_t calls = 5 * kEngineCallLogKept + 7;
  for (size_t i = 0; i < calls; ++i) EngGetUpdateHoldCount(static_cast<LONG>(i));
  const std::vector<EngineCall>& log = EngineCallLog();
  EXPECT_GE(log.size(), kEngineCallLogKept);
  EXPECT_LE(log.size(), 2 * kEngineCallLogKept);
  // Each call was given its own index as argument, which makes gaps and disorder visible. Were 507
  // calls made and 107 still logged, the first entry would have to read 400 and the last 506.
  for (size_t i = 0; i < log.size(); ++i)
    ASSERT_EQ(log[i].arguments, std::to_string(calls - log.size() + i)) << "the newest calls, in order";
}

TEST_F(DrawcoreEng, DocumentOwnerAndRootOfAnElement) {
  Segment* a = Place(0, 0, 1, 1);
  // Make leaves the caller with the only reference, and the segment belongs to no document until
  // it is added.
  Segment* free = Segment::Make(0, 0, 2, 2);
  EXPECT_EQ(EngIsInDocument(a->Identity()), 1);
  EXPECT_EQ(EngIsInDocument(free->Identity()), 0);

  IVexPersistManager* manager = nullptr;
  ASSERT_EQ(EngGetObjectDocument(a->Identity(), &manager), S_OK);
  EXPECT_EQ(Document::From(manager), document);
  // The manager comes with a reference that the caller has to give back.
  manager->Release();
  manager = nullptr;
  EXPECT_EQ(EngGetObjectDocument(free->Identity(), &manager), E_FAIL);
  EXPECT_EQ(manager, nullptr);

  IVexGraphicContainer* owner = nullptr;
  ASSERT_EQ(EngGetObjectOwner(a->Identity(), 2, IID_IVexGraphicContainer, reinterpret_cast<void**>(&owner)), S_OK);
  IVexGraphicContainer* root = nullptr;
  ASSERT_EQ(EngGetDocumentRoot(document, IID_IVexGraphicContainer, reinterpret_cast<void**>(&root)), S_OK);
  // Comparing the pointers works because both calls asked for the same interface.
  EXPECT_EQ(owner, root);
  owner->Release();
  // The variable still holds the released pointer here. That it reads null after the two refused
  // calls shows that a failure clears the out pointer.
  EXPECT_EQ(EngGetObjectOwner(free->Identity(), 2, IID_IVexGraphicContainer, reinterpret_cast<void**>(&owner)),
            E_FAIL);
  EXPECT_EQ(EngGetObjectOwner(a->Identity(), 3, IID_IUnknown, reinterpret_cast<void**>(&owner)), E_INVALIDARG);
  EXPECT_EQ(owner, nullptr);
  root->Release();
  EXPECT_EQ(free->Release(), 0u);
  // Drops the history's reference to the placed segment. A count of 1 then shows that the lookups
  // above left no reference behind.
  Undo().Clear();
  EXPECT_EQ(a->RefCount(), 1u);
}

TEST_F(DrawcoreEng, RegisteringAFreeElementAddsItToItsHomeContainer) {
  Segment* free = Segment::Make(0, 0, 2, 2);
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), E_INVALIDARG);  // no home: nowhere to go
  // A home only says where the segment would go. It is not in the document until it is registered.
  free->SetHome(&document->Root());
  IUnknown* container = nullptr;
  ASSERT_EQ(EngGetAddContainer(free->Identity(), &container), S_OK);
  EXPECT_EQ(container, document->RootSheet()->Identity());
  container->Release();
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), S_OK);
  EXPECT_EQ(document->Elements(), std::vector<Element*>{free});
  // Registration also gives the segment a layer and a positive id, neither of which the test set.
  EXPECT_EQ(free->LayerName(), L"Default");
  EXPECT_GT(free->Id(), 0);
  // The history holds the inserted segment as well, so it must be cleared before the count can
  // show the sheet's reference alone.
  Undo().Clear();
  EXPECT_EQ(free->Release(), 1u);  // the sheet holds it
}

TEST_F(DrawcoreEng, AnInjectedFailureIsAnsweredForItsCountAndChangesNothing) {
  Segment* free = Segment::Make(0, 0, 2, 2);
  free->SetHome(&document->Root());
  // The failure is good for two calls: the first two registrations answer E_OUTOFMEMORY and the
  // third goes through.
  FailEngineCall("EngRegisterNewObject", E_OUTOFMEMORY, 2);
  FailEngineCall("EngRecompute", E_FAIL);
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), E_OUTOFMEMORY);
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), E_OUTOFMEMORY);
  EXPECT_TRUE(document->Elements().empty()) << "a refused call does nothing";
  EXPECT_EQ(EngineCallLog().back().name, "EngRegisterNewObject") << "a refused call is still logged";
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), S_OK) << "the failure is used up";
  EXPECT_EQ(document->Elements(), std::vector<Element*>{free});

  // Setting S_OK for a function cancels the failure that was waiting for it.
  FailEngineCall("EngRecompute", S_OK);  // taken back
  EXPECT_EQ(EngRecompute(), S_OK);
  // Five failures are set and none used, so the success below comes from the clearing and not from
  // a count that ran out.
  FailEngineCall("EngHoldUpdates", E_FAIL, 5);
  ClearEngineFailures();
  EXPECT_EQ(EngHoldUpdates(), S_OK);
  // Gives back the hold just taken, keeping holds and releases in balance.
  EXPECT_EQ(EngReleaseUpdates(), S_OK);
  Undo().Clear();
  EXPECT_EQ(free->Release(), 1u);
}

TEST_F(DrawcoreEng, AFreeElementOutlivingTheDocumentItWasMadeForFindsNoDocument) {
  Segment* free = Segment::Make(0, 0, 2, 2);
  // The home now refers into a document that is closed on the next line. The calls after it must
  // notice that and not follow the old home.
  free->SetHome(&document->Root());
  Application::Get().CloseDocument(document);
  document = nullptr;
  IVexPersistManager* manager = nullptr;
  EXPECT_EQ(EngGetObjectDocument(free->Identity(), &manager), E_FAIL);
  // The same answer as for a segment that never had a home.
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), E_INVALIDARG);
  // The caller's reference was the only one, so neither the home nor the refused calls had kept
  // the segment.
  EXPECT_EQ(free->Release(), 0u);
}

TEST_F(DrawcoreEng, NotifyModifyRecordsTheAspectOfTheInterface) {
  Segment* a = Place(0, 0, 1, 1);
  Undo().Clear();
  // The open group keeps the changes pending, where PendingChanges can count them.
  Undo().BeginGroup(1, L"");
  EXPECT_EQ(EngNotifyModify(a->Identity(), IID_IVexDisplayFlags), S_OK);
  // A second notice for the same interface adds nothing, so the count stays at 1. The notice for
  // another interface below makes it 2.
  EXPECT_EQ(EngNotifyModify(a->Identity(), IID_IVexDisplayFlags), S_OK);
  EXPECT_EQ(Undo().PendingChanges(), 1u);
  EXPECT_EQ(EngNotifyModify(a->Identity(), IID_IVexTransformable), S_OK);
  EXPECT_EQ(Undo().PendingChanges(), 2u);
  Undo().EndGroup(false);
}

TEST_F(DrawcoreEng, RecomputeRunsTheInstalledSolverOnEveryDocument) {
  std::vector<IVexPersistManager*> solved;
  SetSolver([&](IVexPersistManager* manager) {
    solved.push_back(manager);
    return S_OK;
  });
  Document* second = Application::Get().NewDocument(L"Draft2");
  EXPECT_EQ(EngRecompute(), S_OK);
  // The solver runs once for each open document, in the order they were made.
  EXPECT_EQ(solved, (std::vector<IVexPersistManager*>{document, second}));
  // What the solver answers becomes the answer of the recompute. Without a solver the recompute
  // succeeds.
  SetSolver([](IVexPersistManager*) { return E_FAIL; });
  EXPECT_EQ(EngRecompute(), E_FAIL);
  SetSolver(nullptr);
  EXPECT_EQ(EngRecompute(), S_OK);
}

TEST_F(DrawcoreEng, HoldsNestAndReleaseAnnouncesOnceWhenTheLastGoes) {
  int announced = 0;
  int cookie = AddUpdateListener([&] { ++announced; });
  EXPECT_EQ(EngGetUpdateHoldCount(0), 0);
  EngHoldUpdates();
  EngHoldUpdates();
  EXPECT_EQ(EngGetUpdateHoldCount(0), 2);
  // A flush during a hold does not get through: nothing is announced here, nor by the first
  // release, which leaves one hold standing.
  EngFlushUpdates(0);
  EngReleaseUpdates();
  EXPECT_EQ(announced, 0);
  EngReleaseUpdates();
  EXPECT_EQ(announced, 1);
  // A release without a hold is an error and does not push the count below zero unnoticed.
  EXPECT_EQ(EngReleaseUpdates(), E_UNEXPECTED);
  // With no hold left, a flush announces at once, taking the count from 1 to 2.
  EngFlushUpdates(0);
  EXPECT_EQ(announced, 2);
  // The listener writes to a local variable, so it has to go before the test returns.
  RemoveUpdateListener(cookie);
}

TEST_F(DrawcoreEng, SolvesInsideNestedCalcGroupsAnnounceOnceWhenTheOutermostEnds) {
  int announced = 0, solves = 0;
  int cookie = AddUpdateListener([&] { ++announced; });
  SetSolver([&](IVexPersistManager*) {
    ++solves;
    return S_OK;
  });
  EXPECT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(announced, 1) << "a solve outside a group announces at once";
  EngBeginCalcGroup();
  EngRecompute();
  EngBeginCalcGroup();
  EngRecompute();
  // The inner end leaves the outer group open, so the two solves stay unannounced. The outer end
  // then announces both together: three solves so far, but only two announcements.
  EXPECT_EQ(EngEndCalcGroup(), S_OK);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(EngEndCalcGroup(), S_OK);
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(solves, 3);
  EXPECT_EQ(EngEndCalcGroup(), E_UNEXPECTED);
  // A group without a solve announces nothing; one inside an update hold waits for its release.
  EngBeginCalcGroup();
  EngEndCalcGroup();
  EXPECT_EQ(announced, 2);
  EngHoldUpdates();
  EngBeginCalcGroup();
  EngRecompute();
  // The group is over but the hold is not, so the announcement is passed on to the release, which
  // takes the count from 2 to 3.
  EngEndCalcGroup();
  EXPECT_EQ(announced, 2);
  EngReleaseUpdates();
  EXPECT_EQ(announced, 3);
  SetSolver(nullptr);
  RemoveUpdateListener(cookie);
}

TEST_F(DrawcoreEng, StringHoldersCarryTheTextWithItsByteLength) {
  tagVexSTRING holder{};
  ASSERT_EQ(EngStringInitA(&holder, "l2"), S_OK);
  EXPECT_EQ(std::wstring(holder.text), L"l2");
  // The length counts bytes without the closing null: two characters, so twice the size of
  // wchar_t.
  EXPECT_EQ(holder.bytes, 2 * sizeof(wchar_t));
  EngStringFree(&holder);
  EXPECT_EQ(holder.text, nullptr);
  // The length passed in is in bytes as well. Six characters' worth cuts the text to "Symmet", and
  // the holder must end it with a null of its own for the comparison to work.
  ASSERT_EQ(EngStringInitW(&holder, L"SymmetricAxis", 6 * sizeof(wchar_t)), S_OK);
  EXPECT_EQ(std::wstring(holder.text), L"Symmet");
  EngStringFree(&holder);
}

TEST_F(DrawcoreEng, TheEngineRunsItsOwnWindowsAndGivesItsModuleState) {
  EXPECT_EQ(EngIsHostWindowMode(), FALSE);
  EXPECT_EQ(EngGetModuleState(), AfxGetAppModuleState());
}

TEST_F(DrawcoreEng, HostWindowModeAndHelpModeAreSettingsOfTheSession) {
  EXPECT_EQ(EngGetHelpMode(), 0);
  EXPECT_EQ(HostWindow(), nullptr);
  SetHostWindowMode(TRUE);
  SetHelpMode(4);
  EXPECT_NE(EngIsHostWindowMode(), FALSE);
  // Kept in a local so that the handle can still be tested after the mode is switched off.
  HWND host = HostWindow();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(IsWindow(host));
  EXPECT_EQ(EngGetHelpMode(), 4);
  SetHostWindowMode(FALSE);
  EXPECT_EQ(EngIsHostWindowMode(), FALSE);
  EXPECT_FALSE(IsWindow(host)) << "the host window goes with the mode";
  SetHelpMode(0);
}

// A document opened read-only says so for itself and its elements; a change outside the
// undo history marks the document modified and is recorded.
TEST_F(DrawcoreEng, ReadOnlyAndChangedDocuments) {
  Segment* a = Place(0, 0, 1, 1);
  Document* doc = document;
  EXPECT_EQ(EngIsReadOnly(a->Identity()), 0);
  doc->SetReadOnly(true);
  EXPECT_EQ(EngIsReadOnly(a->Identity()), 1);
  EXPECT_EQ(EngIsReadOnly(doc->Identity()), 1);
  EXPECT_EQ(EngIsReadOnly(nullptr), 0);
  // Placing the segment may have marked the document modified. Resetting the mark makes sure that
  // the one found below comes from EngDocumentChanged.
  doc->SetModified(0);
  // The document is still read-only at this point, which does not stop the change from being
  // marked and recorded.
  ASSERT_EQ(EngDocumentChanged(a->Identity()), S_OK);
  EXPECT_EQ(doc->IsModified(), S_OK);
  EXPECT_EQ(win::Host::Current().Events().OfType("documentChanged").size(), 1u);
  // Null is answered with E_INVALIDARG here, unlike the functions in the table of null arguments,
  // which answer E_POINTER.
  EXPECT_EQ(EngDocumentChanged(nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace drawcore::testing
