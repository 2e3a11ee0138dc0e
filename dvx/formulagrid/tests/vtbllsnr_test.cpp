/*
 * Tests the listener behind an open variable table from three sides: change records that add or
 * rewrite rows, the stream that holds the row list, and the selection and highlighting it shares
 * with the drawing's views. A test makes variables or elements, opens the table with Toggle, and
 * then either changes the model or asks Listener() for one of its interfaces and calls that by
 * hand. Toggle comes before Listener() in each test that uses it. The results are read from the
 * grid's cells and rows, the views' dump or the stream.
 */
#include <cstring>

#include <nlohmann/json.hpp>

#include "drawcore/change_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "formulacore/formulacore.h"
#include "recordingcommand.h"
#include "storage/storage.h"

namespace formulagrid_test {
namespace {

using FormulagridListener = RecordingTableTest;

// A stream holding the bytes.
com::Ref<IStream> StreamOf(const std::vector<BYTE>& bytes) {
  com::Ref<IStream> stream;
  // TRUE makes the stream free its memory when the last reference goes, so no test has to do it.
  CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  // Writing leaves the position behind the last byte, so the stream is wound back for the load to
  // start at the count.
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

// Lays the words out as 4-byte integers in memory order and appends zeroed reserved bytes, the
// form in which the row list is saved. Bytes({3, c, b, a}) gives 4 * 4 + 8 = 24 bytes: the count
// 3, three ids and 8 zeros.
std::vector<BYTE> Bytes(const std::vector<LONG>& words, size_t reserved = 8) {
  std::vector<BYTE> bytes(words.size() * 4 + reserved, 0);
  std::memcpy(bytes.data(), words.data(), words.size() * 4);
  return bytes;
}

// Returns 0 when GetObjectId writes no id, as its result is not checked here.
LONG IdOf(IVexPersistManager* manager, IUnknown* object) {
  LONG id = 0;
  manager->GetObjectId(object, &id, 0);
  return id;
}

TEST_F(FormulagridListener, AVariableMadeWhileTheTableIsOpenGetsARow) {
  MakeVariable(L"Width", L"30");
  Toggle();
  // Made after Toggle, so its row has to come from a change notice and not from the listing done
  // when the table opens.
  MakeVariable(L"Height", L"20");
  const std::vector<std::wstring> names = Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], L"Width");
  EXPECT_EQ(names[1], L"Height");
  EXPECT_EQ(names[2], L"") << "the empty row stays last";
  SetFormula(L"Height", L"Width*2");
  EXPECT_EQ(Cell(1, 2), L"60.0000");
  EXPECT_EQ(Cell(1, 3), L"Width*2");
}

TEST_F(FormulagridListener, AnAnnouncedListenerRefreshesEveryRowAndOtherwiseOnlyTheChangedOnes) {
  MakeVariable(L"Width", L"30", UOM_TYPE_LENGTH);
  MakeVariable(L"Height", L"20", UOM_TYPE_LENGTH);
  Toggle();
  ASSERT_EQ(Cell(0, 2), L"30.0000 m");
  std::string error;
  // The unit change serves as a marker. A row keeps its text in "m" until the table writes it
  // again, so the unit in a cell tells whether its row has been refreshed since.
  ASSERT_TRUE(session->SetLengthUnit("mm", &error)) << error;
  SetFormula(L"Height", L"25");
  EXPECT_EQ(Cell(0, 2), L"30.0000 m") << "an unchanged row is not written again";
  EXPECT_EQ(Cell(1, 2), L"25.0000 mm");
  // Width itself has not changed; announcing the listener makes the recompute rewrite its row as
  // well. The 30 m then read 30000.0000 mm, the same length in the new unit.
  ASSERT_EQ(EngNotifyModify(Listener().get(), GUID_NULL), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(Cell(0, 2), L"30000.0000 mm") << "the whole table was refreshed";
}

TEST_F(FormulagridListener, FewerThanThreeRecordsAreReadAsTheyCame) {
  MakeVariable(L"Width", L"30");
  Toggle();
  ASSERT_EQ(FmlCreateVariable(nullptr, L"Depth", 0, L"5", kFmlUnitScalar, 14, Doc(), 0), S_OK);
  com::Ref<IVexChangeClient> client = COM_QUERY_AS(IVexChangeClient, Listener().get());
  ASSERT_TRUE(client);
  // Two records: no third record's flags exist to ask for a whole refresh; the records are
  // walked and the new variable gets its row.
  VexChangeRecord records[2] = {{Variable(L"Depth").get(), IID_IVexVariable, kVexChangeWhole},
                                {Variable(L"Width").get(), IID_IVexVariable, kVexChangeWhole}};
  auto enumerator = com::Ref<IEnumVexChangeRecords>::Adopt(drawcore::CreateChangeRecords(records, 2));
  EXPECT_EQ(client->Changed(enumerator.get(), 0, 0), S_OK);
  ASSERT_GE(Names().size(), 2u);
  // Depth leads the records but comes second in the table, because Width already holds row 0.
  EXPECT_EQ(Names()[1], L"Depth");
}

TEST_F(FormulagridListener, TheRowListIsSavedAsCountIdsAndReservedBytes) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  Toggle();
  com::Ref<IVexPersistRecord> persist = COM_QUERY_AS(IVexPersistRecord, Listener().get());
  ASSERT_TRUE(persist);
  com::Ref<IStream> stream = StreamOf({});
  VexPersistRecord record{stream.get(), kVexPersistSave | kVexPersistContents};
  ASSERT_EQ(persist->SaveOrLoad(&record), S_OK);
  STATSTG stat{};
  // 1 is STATFLAG_NONAME: no name string is allocated that the test would have to free.
  stream->Stat(&stat, 1);
  EXPECT_EQ(stat.cbSize.QuadPart, 4u + 2 * 4 + 8) << "count, two ids (the empty row's 0 is left out), 8 bytes";
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  // Room for the count and the two ids, 12 of the 20 bytes; the reserved 8 are left unread.
  LONG words[3] = {};
  stream->Read(words, sizeof words, nullptr);
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], IdOf(Doc(), Variable(L"A").get()));
  EXPECT_EQ(words[2], IdOf(Doc(), Variable(L"B").get()));
}

TEST_F(FormulagridListener, LoadingKeepsTheIdsThatStillResolveInTheirSavedOrder) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  MakeVariable(L"C", L"3");
  // The ids are taken while all three variables exist, since B is deleted below and could not be
  // looked up afterwards.
  const LONG a = IdOf(Doc(), Variable(L"A").get()), b = IdOf(Doc(), Variable(L"B").get()),
             c = IdOf(Doc(), Variable(L"C").get());
  Toggle();
  ASSERT_EQ(FmlDeleteVariable(Variable(L"B").get()), S_OK);
  com::Ref<IVexPersistRecord> persist = COM_QUERY_AS(IVexPersistRecord, Listener().get());
  // The order C, B, A differs from the order of creation, so the names checked below show that the
  // stream decides the order. B's id no longer resolves and is dropped, which moves A up to row 1.
  com::Ref<IStream> stream = StreamOf(Bytes({3, c, b, a}));
  VexPersistRecord record{stream.get(), kVexPersistLoad | kVexPersistContents};
  ASSERT_EQ(persist->SaveOrLoad(&record), S_OK);
  const std::vector<std::wstring> names = Names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], L"C");
  EXPECT_EQ(names[1], L"A");
}

// A count from a damaged file never sizes the list: a negative one, or one larger than the
// bytes that follow, fails the load and leaves the rows as they were.
TEST_F(FormulagridListener, ADamagedCountFailsTheLoadAndKeepsTheRows) {
  MakeVariable(L"A", L"1");
  Toggle();
  com::Ref<IVexPersistRecord> persist = COM_QUERY_AS(IVexPersistRecord, Listener().get());
  const LONG a = IdOf(Doc(), Variable(L"A").get());
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // Bytes adds 8 reserved bytes, so a count of 1000 asks for 4000 bytes of ids where only 12
  // follow. The count 0x7FFFFFFF times 4 does not fit in 32 bits, so a size check done in that
  // width would be fooled. The last case has 2 bytes, too few for the count itself.
  const Case cases[] = {{"negative count", Bytes({-1, a})},
                        {"count beyond the stream", Bytes({1000, a})},
                        {"huge count", Bytes({0x7FFFFFFF})},
                        {"truncated count", {1, 0}}};
  // The cases share one open table, so each load also starts from the rows that the failed loads
  // before it left in place.
  for (const Case& c : cases) {
    com::Ref<IStream> stream = StreamOf(c.bytes);
    VexPersistRecord record{stream.get(), kVexPersistLoad | kVexPersistContents};
    EXPECT_TRUE(FAILED(persist->SaveOrLoad(&record))) << c.what;
    EXPECT_EQ(Names().front(), L"A") << c.what;
  }
}

TEST_F(FormulagridListener, TheCheckedLoadRefusesAnotherClass) {
  Toggle();
  com::Ref<IVexPersistRecord> persist = COM_QUERY_AS(IVexPersistRecord, Listener().get());
  // The first 16 bytes have the size of a class id. The 12 after them form a well-formed empty
  // list, a count of 0 and 8 reserved bytes, so the class in front is what the load refuses.
  com::Ref<IStream> stream = StreamOf(std::vector<BYTE>(16 + 12, 0));
  VexPersistRecord record{stream.get(), kVexPersistLoad | kVexPersistContents};
  EXPECT_EQ(persist->CheckedSaveOrLoad(&record), E_FAIL);
}

TEST_F(FormulagridListener, TheDrawingsSelectionSelectsTheDimensionsRow) {
  PlaceDimensionedFloor();
  // Taken now because LastElement() follows the drawing: once the line is drawn further down, it
  // returns the line.
  IUnknown* dimension = LastElement();
  Toggle();
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_TRUE(grid);
  ASSERT_EQ(Cell(0, 0), L"Dim");
  Doc()->Selection()->Add(dimension);
  EXPECT_TRUE(grid->IsRowSelected(0));
  EXPECT_EQ(selected(), 0);
  Doc()->Selection()->Clear();
  EXPECT_FALSE(grid->IsRowSelected(0));
  EXPECT_EQ(selected(), -1);
  StartCommand("Line_Command");
  Click(10, 30);
  Click(40, 30);
  session->Key(VK_ESCAPE);
  Doc()->Selection()->Add(LastElement());
  EXPECT_FALSE(grid->IsRowSelected(0)) << "a line is no variable";
}

// A container whose members came or went: with every dimension listed, its members that the
// change names are walked and get their rows; while the window or the selection decides, the
// rows are listed again instead.
TEST_F(FormulagridListener, AContainersChangedMembersAreWalked) {
  MakeVariable(L"Width", L"30");
  // Written before Toggle so that the table opens with every dimension listed, the setting under
  // which members are walked.
  WriteValue(L"VarTableSource", 2);
  Toggle();
  ASSERT_EQ(FmlCreateVariable(nullptr, L"Depth", 0, L"5", kFmlUnitScalar, 14, Doc(), 0), S_OK);
  IVexPersistManager* manager = Doc();
  com::Ref<IUnknown> table;
  ASSERT_EQ(FmlGetVariableTable(&manager, table.put(), 0), S_OK);
  com::Ref<IUnknown> node = Listener();
  // The records name the container and the listener's own node but not Depth. Depth appears only
  // in the flags below, so the listener has to find it among the container's members.
  VexChangeRecord records[3] = {{table.get(), IID_IVexGraphicContainer, kVexChangeDependsOn},
                                {table.get(), IID_IVexGraphicContainer, kVexChangeDependsOn},
                                {node.get(), IID_IVexChangeNode, kVexChangeOwnNode}};
  const drawcore::ChangeFlagsEntry flags[2] = {{com::IdentityOf(table.get()).get(), kVexChangeMembership},
                                               {com::IdentityOf(Variable(L"Depth").get()).get(), kVexChangeWhole}};
  com::Ref<IVexChangeClient> client = COM_QUERY_AS(IVexChangeClient, node.get());
  auto enumerator = com::Ref<IEnumVexChangeRecords>::Adopt(drawcore::CreateChangeRecords(records, 3, flags, 2));
  ASSERT_EQ(client->Changed(enumerator.get(), 0, 0), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Width", L"Depth", L""}));
  EXPECT_EQ(Errors(), 0u);
}

// The current row handed to the select tool the table's pointer moves reach: the element of
// the row under the pointer, which the views highlight. A dimension's value is hidden while
// its row is pointed at.
TEST_F(FormulagridListener, TheSelectToolAsksTheTableForTheElementUnderThePointer) {
  MakeVariable(L"Width", L"3");
  PlaceLineWithDimension();
  IUnknown* dimension = LastElement();
  const LONG dimensionId = Doc()->Elements().back()->Id();
  Toggle();
  // The dimension takes row 0 and Width row 1, although Width was made first; row 2 is the empty
  // row. The row numbers pointed at below depend on this order.
  ASSERT_EQ(Cell(0, 0), L"Dim");
  // The select tool has to be the active command before the pointer moves, as it is what asks the
  // table for the element and highlights it.
  StartCommand("KALNWArrow_Command");
  com::Ref<IVexDimension> measures = COM_QUERY_AS(IVexDimension, dimension);
  short shown = 0;
  ASSERT_EQ(Grid()->PointAtRow(0), S_OK);
  EXPECT_EQ(Dump()["highlightedSet"], nlohmann::json::array({dimensionId}));
  measures->GetDisplayFlag(&shown);
  EXPECT_EQ(shown, 0) << "hidden while pointed at";
  ASSERT_EQ(Grid()->PointAtRow(1), S_OK);
  EXPECT_EQ(Dump()["highlightedSet"], nlohmann::json::array()) << "the variable is highlighted in its place";
  measures->GetDisplayFlag(&shown);
  EXPECT_EQ(shown, VARIANT_TRUE) << "given back when the pointer left its row";
  com::Ref<IUnknown> none;
  // The pointer is still on Width's row. The answer is S_OK although the dump lists nothing,
  // because a variable counts as a current element here while the dump shows drawing elements
  // only.
  EXPECT_EQ(COM_QUERY_AS(IVexViewDisplay, Listener().get())->GetCurrentElement(none.put()), S_OK);
  ASSERT_EQ(Grid()->PointAtRow(2), S_OK);
  // S_FALSE is a success code as well, so the exact value is compared; SUCCEEDED could not tell
  // this answer from the one above.
  EXPECT_EQ(COM_QUERY_AS(IVexViewDisplay, Listener().get())->GetCurrentElement(none.put()), S_FALSE)
      << "the new-variable row stands for nothing";
  EXPECT_FALSE(none);
}

// The select tool pointed at the table's rows highlights the element of the row under the
// pointer in the views' highlighted set; the table hears the set and emphasises that row,
// and the pointer leaving the rows takes the highlight away.
TEST_F(FormulagridListener, TheSelectToolHighlightsTheElementOfTheRowUnderThePointer) {
  MakeVariable(L"Width", L"3");
  PlaceLineWithDimension();
  const LONG dimension = Doc()->Elements().back()->Id();
  Toggle();
  ASSERT_EQ(Cell(0, 0), L"Dim");
  ASSERT_EQ(Cell(1, 1), L"Width");
  StartCommand("KALNWArrow_Command");
  struct Step {
    const char* what;
    LONG row;
    nlohmann::json highlighted;  // the dump's: elements only
    bool first, second;          // the rows emphasised
  };
  const Step steps[] = {{"the dimension's row", 0, nlohmann::json::array({dimension}), true, false},
                        {"the variable's row", 1, nlohmann::json::array(), false, true},
                        {"the dimension's row again", 0, nlohmann::json::array({dimension}), true, false},
                        {"the new-variable row: the pointer left the rows", 2, nlohmann::json::array(), false, false}};
  // The steps run in order on one open table, so each also checks that the highlight left by the
  // step before is taken away. The third returns to row 0 to show that a row can be highlighted
  // again.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(Grid()->PointAtRow(s.row), S_OK);
    EXPECT_EQ(Dump()["highlightedSet"], s.highlighted);
    EXPECT_EQ(RowEmphasised(0), s.first);
    EXPECT_EQ(RowEmphasised(1), s.second);
  }
  EXPECT_EQ(Errors(), 0u);
}

// A table opened while the document had no window joins the view set of the window that comes
// once the views are redrawn, with the active command asleep meanwhile; a window of the set it
// joined already, or the "Draft" environment, changes nothing.
TEST_F(FormulagridListener, ARedrawJoinsTheActiveWindowsViewSet) {
  PlaceLineWithDimension();
  IUnknown* dimension = LastElement();
  WriteValue(L"VarTableSource", 2);
  // The window is closed before Toggle, so the table opens with no view set to join. The dimension
  // still gets its row, since the source set above does not depend on a window.
  session->DocumentView()->Close();
  Toggle();
  ASSERT_EQ(Cell(0, 0), L"Dim");
  Doc()->Selection()->Add(dimension);
  EXPECT_FALSE(Grid()->IsRowSelected(0)) << "no view set heard yet";
  // Emptied so that adding the dimension again later is a fresh change for the table to hear.
  Doc()->Selection()->Clear();
  drawcore::View* window = drawcore::View::Create(Doc(), 800, 600, 0.1, 0.0, 0.0);
  ASSERT_NE(window, nullptr);
  RecordingCommand* command = StartRecording(kOtherTool);
  com::Ref<IVexViewDisplay> display = COM_QUERY_AS(IVexViewDisplay, Listener().get());
  // Draft is tried first, while the table has yet to join the new window's view set. Redraw
  // succeeds there too, so only the command's sleep count shows that nothing was done.
  ASSERT_EQ(View_Set_Environment(nullptr, L"Draft"), S_OK);
  EXPECT_EQ(display->Redraw(nullptr, 1), S_OK);
  EXPECT_EQ(command->sleeps, 0) << "nothing in Draft";
  ASSERT_EQ(View_Set_Environment(nullptr, L"Layout"), S_OK);
  // Noted just before the redraw, as the command may have been woken already; the sleeps need no
  // such base, having just been checked to be 0.
  const int wakes = command->wakes;
  EXPECT_EQ(display->Redraw(nullptr, 1), S_OK);
  EXPECT_EQ(command->sleeps, 1);
  EXPECT_EQ(command->wakes, wakes + 1);
  Doc()->Selection()->Add(dimension);
  EXPECT_TRUE(Grid()->IsRowSelected(0));
  // The table has joined this window's view set by now, so the sleep count must stay at 1.
  EXPECT_EQ(display->Redraw(nullptr, 1), S_OK);
  EXPECT_EQ(command->sleeps, 1) << "the same view set: no retargeting";
  // window is a plain pointer, so the test closes the view and gives up its reference by hand.
  window->Close();
  window->Release();
  View_Set_Environment(nullptr, L"Draft");
}

TEST_F(FormulagridListener, QueryInterfaceWithoutAnOutPointerIsRefused) {
  Toggle();
  // COM objects commonly answer a null out pointer with E_POINTER; the listener's answer is
  // E_INVALIDARG, and callers that compare the code depend on it.
  EXPECT_EQ(Listener()->QueryInterface(IID_IVexView, nullptr), E_INVALIDARG);
  com::Ref<IUnknown> nothing;
  EXPECT_EQ(Listener()->QueryInterface(IID_IDispatch, nothing.put_void()), E_NOINTERFACE);
}

}  // namespace
}  // namespace formulagrid_test
