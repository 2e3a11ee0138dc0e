// A document's sheets: the working and background groups, the collection that names them,
// background sheets, the sheet a view shows, the paper units preference and undo.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/sheet.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "win/api.h"

namespace drawcore::testing {
namespace {

class DrawcoreSheets : public CoreFixture {
 protected:
  // Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
  // value; the test goes on with whatever Ref it got.
  com::Ref<IVexSheetCollection> Collection() {
    com::Ref<IVexSheetCollection> sheets;
    EXPECT_EQ(document->GetSheetCollection(IID_IVexSheetCollection, sheets.put_void()), S_OK);
    return sheets;
  }
  // Copies each name into a string of its own, so the result stays valid after the list is freed.
  static std::vector<std::wstring> Names(VexNameList& list) {
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetSize(); ++i) names.emplace_back(list[i]);
    return names;
  }
  // The Ref owns the reference that QueryInterface added. A temporary one, as in
  // SetBackgroundSheet(AsDispatch(border).get()), lives until the end of that full expression,
  // long enough for the call.
  static com::Ref<IDispatch> AsDispatch(Sheet* sheet) {
    com::Ref<IDispatch> dispatch;
    EXPECT_EQ(sheet->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
    return dispatch;
  }
};

TEST_F(DrawcoreSheets, TheCollectionListsGroupsAndSheetsAndFindsThemByName) {
  Sheet* border = nullptr;
  ASSERT_EQ(document->AddSheet(L"Border", true, &border), S_OK);
  ASSERT_EQ(document->AddSheet(L"Sheet2", false), S_OK);
  // Names are unique across both groups: Border exists as a background sheet, and asking for a
  // working sheet of that name still conflicts.
  EXPECT_EQ(document->AddSheet(L"Border", false), TYPE_E_NAMECONFLICT);
  EXPECT_EQ(document->AddSheet(L"", true), E_INVALIDARG);
  auto sheets = Collection();
  VexNameList groups, names;
  ASSERT_EQ(sheets->GetGroupNames(&groups), S_OK);
  EXPECT_EQ(Names(groups), (std::vector<std::wstring>{L"Working", L"Background"}));
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that leaves the output alone
  // fails the check below.
  VARIANT_BOOL background = 7;
  ASSERT_EQ(sheets->IsBackgroundGroup(groups[1], &background), S_OK);
  EXPECT_EQ(background, VARIANT_TRUE);
  ASSERT_EQ(sheets->IsBackgroundGroup(groups[0], &background), S_OK);
  EXPECT_EQ(background, VARIANT_FALSE);
  ASSERT_EQ(sheets->GetGroupSheetNames(groups[0], &names), S_OK);
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"Sheet1", L"Sheet2"}));
  // The same list is filled again by the next call, so its first contents are freed before that.
  sheets->FreeSheetNames(&names);
  ASSERT_EQ(sheets->GetGroupSheetNames(groups[1], &names), S_OK);
  EXPECT_EQ(Names(names), std::vector<std::wstring>{L"Border"});
  EXPECT_EQ(sheets->FreeSheetNames(&names), S_OK);
  EXPECT_EQ(sheets->FreeGroupNames(&groups), S_OK);
  // Freeing also resets the lists: both report no entries afterwards instead of keeping a stale
  // count.
  EXPECT_EQ(names.GetSize(), 0);
  EXPECT_EQ(groups.GetSize(), 0);

  // The test fills the VARIANT by hand and keeps ownership of its BSTR, so it frees the string
  // after each lookup, the failing one included.
  VARIANT name;
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(L"Border");
  com::Ref<IVexSheetSetup> setup;
  EXPECT_EQ(sheets->Item(name, IID_IVexSheetSetup, setup.put_void()), S_OK);
  // The cast picks the IVexSheetSetup base of the sheet; its address can differ from that of the
  // Sheet object, so the interface pointer is compared with the converted one.
  EXPECT_EQ(setup.get(), static_cast<IVexSheetSetup*>(border));
  SysFreeString(name.bstrVal);
  name.bstrVal = SysAllocString(L"None");
  EXPECT_EQ(sheets->Item(name, IID_IVexSheetSetup, setup.put_void()), E_INVALIDARG);
  SysFreeString(name.bstrVal);

  BSTR group = nullptr;
  ASSERT_EQ(sheets->GetGroupOfShownSheet(border->Id(), &group), S_OK);
  EXPECT_EQ(std::wstring(group), L"Background");
  SysFreeString(group);
  EXPECT_EQ(sheets->GetGroupOfShownSheet(99, &group), E_INVALIDARG);
}

TEST_F(DrawcoreSheets, RenameAndTheBackgroundSheetAreOneUndoStep) {
  Sheet* border = nullptr;
  ASSERT_EQ(document->AddSheet(L"Border", true, &border), S_OK);
  ASSERT_EQ(document->AddSheet(L"Sheet2", false), S_OK);
  auto sheets = Collection();
  Sheet* root = document->RootSheet();
  BSTR oldName = SysAllocString(L"Sheet1"), taken = SysAllocString(L"Sheet2"), fresh = SysAllocString(L"Plan");
  EXPECT_EQ(sheets->Rename(oldName, taken), TYPE_E_NAMECONFLICT);
  // A refused rename leaves the old name in place, which the rename to Plan below relies on to
  // find the sheet.
  EXPECT_EQ(root->Name(), L"Sheet1");
  // Only a background sheet of the document can stand behind a sheet.
  com::Ref<IDispatch> working = AsDispatch(document->FindSheet(L"Sheet2"));
  EXPECT_EQ(root->SetBackgroundSheet(working.get()), E_INVALIDARG);
  // Being a background sheet is not enough: border is refused as its own background.
  EXPECT_EQ(border->SetBackgroundSheet(AsDispatch(border).get()), E_INVALIDARG);

  // The rename, the background sheet and its visibility are recorded in one group, so the single
  // UndoSteps(1) below has to take back all three.
  ASSERT_EQ(Undo().BeginGroup(12553, L""), S_OK);
  EXPECT_EQ(sheets->Rename(oldName, fresh), S_OK);
  EXPECT_EQ(root->SetBackgroundSheet(AsDispatch(border).get()), S_OK);
  EXPECT_EQ(root->SetBackgroundVisible(VARIANT_TRUE), S_OK);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  com::Ref<IUnknown> shown;
  ASSERT_EQ(root->GetBackgroundSheet(shown.put()), S_OK);
  // The interface returned is mapped back to its Sheet, so the comparison is between objects and
  // not between interface pointers.
  EXPECT_EQ(Sheet::From(shown.get()), border);
  EXPECT_EQ(root->Name(), L"Plan");
  EXPECT_EQ(document->FindSheet(L"Plan"), root);

  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(root->Name(), L"Sheet1");
  // Having no background sheet is not an error: the answer is S_FALSE with a null pointer,
  // replacing the border that shown held until now.
  EXPECT_EQ(root->GetBackgroundSheet(shown.put()), S_FALSE);
  EXPECT_EQ(shown.get(), nullptr);
  VARIANT_BOOL visible = 5;
  ASSERT_EQ(root->GetBackgroundVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_FALSE);
  for (BSTR text : {oldName, taken, fresh}) SysFreeString(text);
}

TEST_F(DrawcoreSheets, TheViewShowsASheetWhichNewElementsJoin) {
  View* view = View::Create(document, 400, 300, 0.5, 0.0, 0.0);
  ASSERT_NE(view, nullptr);
  Sheet* border = nullptr;
  ASSERT_EQ(document->AddSheet(L"Border", true, &border), S_OK);
  com::Ref<IVexSheetView> sheetView;
  ASSERT_EQ(view->QueryInterface(IID_IVexSheetView, sheetView.put_void()), S_OK);
  LONG id = 0;
  ASSERT_EQ(sheetView->GetShownSheetId(&id), S_OK);
  EXPECT_EQ(id, document->RootSheet()->Id());
  // Changing the view's container also changes the document's active sheet, as the checks below
  // show. Before this call the view shows the root sheet.
  ASSERT_EQ(view->SetContainer(border->Identity()), S_OK);
  ASSERT_EQ(sheetView->GetShownSheetId(&id), S_OK);
  EXPECT_EQ(id, border->Id());
  EXPECT_EQ(document->ActiveSheet(), border);
  com::Ref<IVexSheet> active;
  ASSERT_EQ(document->GetActiveSheet(IID_IVexSheet, active.put_void()), S_OK);
  EXPECT_EQ(active.get(), static_cast<IVexSheet*>(border));
  Segment* segment = Segment::Make(0, 0, 1, 1);
  // AddObject is given no sheet, so the segment goes to the active one. The document takes its own
  // reference, which lets the test release the one from Make at once.
  ASSERT_EQ(document->AddObject(segment->Identity(), 0, nullptr, 0), S_OK);
  segment->Release();
  EXPECT_EQ(border->Members().Size(), 1u);
  // Elements() does not include what lies on border: the segment is counted in that sheet's
  // members only.
  EXPECT_TRUE(document->Elements().empty());
  view->Close();
  view->Release();
}

TEST_F(DrawcoreSheets, ANewSheetTakesItsPaperUnitsFromThePreference) {
  HKEY key = nullptr;
  // RegCreateKeyEx opens the key if it is already there and creates it otherwise, so the test does
  // not depend on earlier settings.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\General", 0,
                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD millimetres = 1;
  RegSetValueEx(key, L"PaperUnits", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&millimetres), sizeof millimetres);
  Sheet* added = nullptr;
  ASSERT_EQ(document->AddSheet(L"Metric", false, &added), S_OK);
  EXPECT_EQ(added->Setup().paperUnits, 1);
  // Sizes are kept in metres whatever the paper units: 8.5 by 11 inches becomes 0.2159 by 0.2794.
  // The preference changes paperUnits but does not convert or replace the default size.
  EXPECT_DOUBLE_EQ(added->Setup().width, 8.5 * 0.0254);
  EXPECT_DOUBLE_EQ(added->Setup().height, 11 * 0.0254);
  // The value is changed between two AddSheet calls on the same document, so the preference has to
  // be read anew for each sheet and not remembered from the first.
  DWORD unknown = 7;
  RegSetValueEx(key, L"PaperUnits", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&unknown), sizeof unknown);
  RegCloseKey(key);
  ASSERT_EQ(document->AddSheet(L"Other", false, &added), S_OK);
  EXPECT_EQ(added->Setup().paperUnits, 0) << "a value outside the units list gives inches";
}

TEST_F(DrawcoreSheets, TheDumpListsEverySheet) {
  Sheet* border = nullptr;
  ASSERT_EQ(document->AddSheet(L"Border", true, &border), S_OK);
  Segment* segment = Segment::Make(0, 0, 1, 1);
  ASSERT_EQ(document->AddMember(border->Members(), segment), S_OK);
  // The document still holds the segment after this, so its Id can be read for the comparison at
  // the end.
  segment->Release();
  document->RootSheet()->SetBackgroundSheet(AsDispatch(border).get());
  nlohmann::json dump;
  document->WriteDump(dump);
  // The root sheet comes first and the added one second; the indices below depend on that order.
  ASSERT_EQ(dump["sheets"].size(), 2u);
  EXPECT_EQ(dump["sheets"][0]["background"], "Border");
  EXPECT_EQ(dump["sheets"][0]["group"], "working");
  EXPECT_EQ(dump["sheets"][1]["group"], "background");
  EXPECT_EQ(dump["sheets"][1]["elements"], nlohmann::json::array({segment->Id()}));
  EXPECT_EQ(dump["sheets"][1]["sizeOption"], 12);
}

}  // namespace
}  // namespace drawcore::testing
