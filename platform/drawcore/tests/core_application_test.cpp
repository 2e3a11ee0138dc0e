/*
 * Tests the application object as a module meets it, through interfaces asked of
 * EngGetApplication: the active document, select set and name, the auxiliary service's calls, and
 * the answers without a document or after a reset. The tests run on CoreFixture, whose document
 * they use and, in two cases, replace or clear. Interfaces obtained are released by hand, and the
 * first test ends by checking the reference counts.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "drawcore/eng.h"
#include "win/host.h"

namespace drawcore::testing {
namespace {

using DrawcoreApplication = CoreFixture;

TEST_F(DrawcoreApplication, ItsSlotsGiveTheActiveDocumentSelectSetAndName) {
  IVexApplicationService* app = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&app)), S_OK);
  IVexPersistManager* manager = nullptr;
  ASSERT_EQ(app->GetActiveDocument(IID_IVexPersistManager, reinterpret_cast<void**>(&manager)), S_OK);
  EXPECT_EQ(Document::From(manager), document);
  IVexDataTransfer* transfer = nullptr;
  ASSERT_EQ(app->GetActiveDocument(IID_IVexDataTransfer, reinterpret_cast<void**>(&transfer)), S_OK);
  IVexSelectSet* set = nullptr;
  ASSERT_EQ(app->GetSelectSet(IID_IVexSelectSet, reinterpret_cast<void**>(&set)), S_OK);
  EXPECT_EQ(set, static_cast<IVexSelectSet*>(document->Selection()));
  IUnknown* view = nullptr;
  EXPECT_EQ(app->GetActiveView(IID_IUnknown, reinterpret_cast<void**>(&view)), E_FAIL);  // no view yet
  EXPECT_EQ(view, nullptr);

  wchar_t name[260];
  ASSERT_EQ(app->GetApplicationName(name, 260), S_OK);
  EXPECT_EQ(std::wstring(name), L"Draft2D");
  // Room for three letters and the terminator: the name is cut to fit and the call still succeeds.
  wchar_t shortName[4];
  ASSERT_EQ(app->GetApplicationName(shortName, 4), S_OK);
  EXPECT_EQ(std::wstring(shortName), L"Dra");
  set->Release();
  transfer->Release();
  manager->Release();
  app->Release();
  // With the references above given back, the counts must be at one again; a slot that adds one
  // too many shows up here.
  EXPECT_EQ(document->RefCount(), 1u);
  EXPECT_EQ(Application::Get().RefCount(), 1u);
}

TEST_F(DrawcoreApplication, TheAuxiliaryServiceFiltersNothingAndKeepsTheCopyDragFlag) {
  Segment* a = Place(0, 0, 1, 1);
  IVexAuxiliaryService* aux = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexAuxiliaryService, reinterpret_cast<void**>(&aux)), S_OK);
  // Starts at a value the service does not give, so the 0 below proves that it was written.
  LONG excluded = -1;
  EXPECT_EQ(aux->FilterLocate(3, a->Identity(), &excluded), S_OK);
  EXPECT_EQ(excluded, 0);
  EXPECT_EQ(aux->SetCopyDrag(1), S_OK);
  EXPECT_EQ(Application::Get().CopyDrag(), 1);
  aux->Release();
}

TEST_F(DrawcoreApplication, TheAuxiliaryServiceRecordsTheDraftingMachinesValuesInItsSlots) {
  IVexAuxiliaryService* aux = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexAuxiliaryService, reinterpret_cast<void**>(&aux)), S_OK);
  // Drops events recorded earlier, so that the indexes below count this test's calls only.
  win::Host::Current().Events().Clear();
  EXPECT_EQ(aux->SetParameters(0.5, 0.01, 0, 2.5), S_OK);
  EXPECT_EQ(aux->SetOrigin(-1, 3.25), S_OK);
  // The injected failure is used up by one call: the same method succeeds again through the table
  // further down.
  FailEngineCall("IVexAuxiliaryService::SetOrigin", E_ACCESSDENIED);
  EXPECT_EQ(aux->SetOrigin(9, 9), E_ACCESSDENIED);
  const std::vector<win::Event> calls = win::Host::Current().Events().OfType("draftingMachine");
  ASSERT_EQ(calls.size(), 2u) << "a refused call is not recorded";
  EXPECT_EQ(calls[0].text, L"SetParameters 0.5 0.01 0 2.5");
  EXPECT_EQ(calls[1].text, L"SetOrigin -1 3.25");
  // The slots the machine calls through are 27 and 28 of the interface's table.
  using SetOriginSlot = HRESULT (*)(IVexAuxiliaryService*, double, double);
  // The object begins with the pointer to its function table. Entry 27, counted from 0, is called
  // with the object as first argument, as a compiled caller would do it. Adding or moving a
  // virtual method ahead of it in the interface or its bases would send this call elsewhere.
  void** table = *reinterpret_cast<void***>(aux);
  EXPECT_EQ(reinterpret_cast<SetOriginSlot>(table[27])(aux, 4, 5), S_OK);
  EXPECT_EQ(win::Host::Current().Events().OfType("draftingMachine").back().text, L"SetOrigin 4 5");
  aux->Release();
}

TEST_F(DrawcoreApplication, WithoutADocumentTheDocumentSlotsFail) {
  Application::Get().CloseDocument(document);
  // The fixture must not go on pointing to the closed document.
  document = nullptr;
  IVexApplicationService* app = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&app)), S_OK);
  // A pointer that is not null shows that the failing slot clears its output.
  IUnknown* out = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(app->GetActiveDocument(IID_IUnknown, reinterpret_cast<void**>(&out)), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(app->GetSelectSet(IID_IVexSelectSet, reinterpret_cast<void**>(&out)), E_FAIL);
  IUnknown* container = nullptr;
  EXPECT_EQ(EngGetAddContainer(nullptr, &container), E_FAIL);
  app->Release();
}

TEST_F(DrawcoreApplication, AModuleHoldingTheApplicationAcrossAResetKeepsAnEmptyOne) {
  IVexApplicationService* held = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&held)), S_OK);
  // The reference in held outlives the reset; the old application must still answer, now with no
  // documents.
  Application::Reset();
  LONG count = -1;
  EXPECT_EQ(held->GetDocumentCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // A result of 0 shows that held was the last reference to the old application.
  EXPECT_EQ(held->Release(), 0u);
  // Gives the fixture a document of the new application in place of the one from before the reset.
  document = Application::Get().NewDocument(L"Next");
  EXPECT_EQ(Application::Get().ActiveDocument(), document);
}

}  // namespace
}  // namespace drawcore::testing

namespace drawcore::testing {
namespace {

TEST_F(DrawcoreApplication, ItsIdentityIsOneInterfaceUnderBothIdsWithClassIdAndName) {
  IVexApplicationInfo* info = nullptr;
  IVexApplicationInfo* second = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationInfo, reinterpret_cast<void**>(&info)), S_OK);
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationInfo2, reinterpret_cast<void**>(&second)), S_OK);
  // Both ids must lead to the same pointer, not to two objects that merely act alike.
  EXPECT_EQ(info, second);
  CLSID clsid{};
  ASSERT_EQ(info->GetClassId(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VexApplication);
  EXPECT_EQ(info->GetClassId(nullptr), E_POINTER);
  EXPECT_STREQ(info->GetName(), "Draft2D");
  Application::Get().SetName(L"Zeichnung");
  // Asked again after the change, so a text kept from the first call would fail. The name is set
  // as wide text and read as narrow.
  EXPECT_STREQ(info->GetName(), "Zeichnung");
  second->Release();
  info->Release();
}

// The refusal is not an error: QueryDelete answers S_OK both times, and only the value in allow
// says whether the element may go.
TEST_F(DrawcoreApplication, AProtectedElementRefusesDeletionWhenAsked) {
  Segment* segment = Place(0, 0, 1, 1);
  IVexDeleteQuery* query = nullptr;
  ASSERT_EQ(segment->Identity()->QueryInterface(IID_IVexDeleteQuery, reinterpret_cast<void**>(&query)), S_OK);
  LONG allow = 1;
  ASSERT_EQ(query->QueryDelete(static_cast<IVexSelectSet*>(document->Selection()), &allow), S_OK);
  EXPECT_EQ(allow, 1);
  segment->SetDeleteProtected(true);
  ASSERT_EQ(query->QueryDelete(static_cast<IVexSelectSet*>(document->Selection()), &allow), S_OK);
  EXPECT_EQ(allow, 0);
  // The output is required, so a null one is refused.
  EXPECT_EQ(query->QueryDelete(nullptr, nullptr), E_POINTER);
  query->Release();
}

}  // namespace
}  // namespace drawcore::testing
