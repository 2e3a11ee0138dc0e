// The table through the session: the script's toggle, the dump's table section, and the row
// list the listener keeps in the document file.
#include <cstring>

#include "drawcore/change_interfaces.h"
#include "shell/docwriter.h"
#include "shell/moduletest.h"
#include "storage/storage.h"
#include "tablefixture.h"
#include "win/menu.h"

namespace formulagrid_test {
namespace {

using FormulagridSession = TableTest;

// Takes a fresh dump of the whole document on each call and keeps its table part. A result taken
// earlier does not follow a later toggle, so the tests call this again after each change they
// check.
nlohmann::json TableJson(shell::Session& session) {
  return nlohmann::json::parse(shell::DocumentJson(session))["variableTable"];
}

TEST_F(FormulagridSession, TheDumpShowsTheTableItsCaptionRowsAndCurrentRecord) {
  MakeVariable(L"Width", L"30", UOM_TYPE_LENGTH);
  MakeVariable(L"Height", L"Width/2", UOM_TYPE_LENGTH);
  std::string error;
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  nlohmann::json table = TableJson(*session);
  ASSERT_TRUE(table["shown"]);
  EXPECT_EQ(table["caption"], "Draft1:Variable Table");
  // The two variables and the table's empty row make three.
  ASSERT_GE(table["rows"].size(), 3u);
  EXPECT_EQ(table["rows"][0], nlohmann::json({"Var", "Width", "30.0000 m", ""}));
  // The value column shows the computed result, 30/2 = 15, and the last column the formula behind
  // it. A variable given as a plain number, like Width, has nothing in that last column.
  EXPECT_EQ(table["rows"][1], nlohmann::json({"Var", "Height", "15.0000 m", "Width/2"}));
  EXPECT_EQ(table["current"], -1);
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  // Compares the whole section, so a caption or row still reported after closing would fail as
  // well.
  EXPECT_EQ(TableJson(*session), nlohmann::json({{"shown", false}}));
}

TEST_F(FormulagridSession, TheRowListTravelsInTheDocumentFile) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  MakeVariable(L"C", L"3");
  std::string error;
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  // The user's order: C, A, B.
  LONG ids[3] = {};
  // Each character of "CAB" becomes a one-letter variable name, so ids[0] is C's id, ids[1] A's
  // and ids[2] B's. The order differs from the one the variables were made in, so it can only come
  // from the stream.
  for (int i = 0; i < 3; ++i) Doc()->GetObjectId(Variable(std::wstring(1, L"CAB"[i]).c_str()).get(), &ids[i], 0);
  com::Ref<IStream> stream;
  CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  // The list starts with its count, then the ids in row order; eight zero bytes follow it.
  const LONG words[4] = {3, ids[0], ids[1], ids[2]};
  stream->Write(words, sizeof words, nullptr);
  const BYTE reserved[8] = {};
  stream->Write(reserved, sizeof reserved, nullptr);
  LARGE_INTEGER start{};
  // The writes left the stream's position at its end; without going back, the listener would find
  // nothing to read.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  com::Ref<IVexPersistRecord> persist = COM_QUERY_AS(IVexPersistRecord, Listener().get());
  // The load flag makes the listener take the list in, as it would from a file. The save and
  // reopening below then carry it through a real document file.
  VexPersistRecord record{stream.get(), kVexPersistLoad | kVexPersistContents};
  ASSERT_EQ(persist->SaveOrLoad(&record), S_OK);

  shell::testing::TempFolder folder("table-file");
  const auto file = folder.Path() / "rows.vdr";
  ASSERT_TRUE(session->SaveDocumentFile(file, &error)) << error;
  EXPECT_TRUE(displayed()) << "the table stays through a save";
  ASSERT_TRUE(session->OpenDocumentFile(file, &error)) << error;
  EXPECT_FALSE(displayed()) << "closing its document closed the table";
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  const std::vector<std::wstring> names = Names();
  // Guards the indexing below; a shorter list ends the test here.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], L"C");
  EXPECT_EQ(names[1], L"A");
  EXPECT_EQ(names[2], L"B");
}

// The session's table steps: typing into a cell and right-clicking a row as the script does.
TEST_F(FormulagridSession, TheSessionTypesIntoTheTableAndOpensItsMenu) {
  std::string error;
  EXPECT_FALSE(session->TypeIntoVariableTable(0, 1, "Width", &error));
  EXPECT_EQ(error, "no variable table is open");
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  // The document has no variables yet, so row 0 is the empty row. Its name goes in first, then its
  // value in column 2, and the check reads the result from the document, not from the grid.
  ASSERT_TRUE(session->TypeIntoVariableTable(0, 1, "Width", &error)) << error;
  ASSERT_TRUE(session->TypeIntoVariableTable(0, 2, "12", &error)) << error;
  EXPECT_NEAR(Value(L"Width"), 12, 1e-9);
  EXPECT_FALSE(session->TypeIntoVariableTable(5, 1, "X", &error));
  EXPECT_EQ(error, "the variable table has no cell 5 1");
  EXPECT_FALSE(session->TypeIntoVariableTable(0, 0, "X", &error)) << "the type column is read-only";
  // The answer is queued before the right click, so that it is waiting when the menu comes up.
  win::QueueMenuAnswer(20005);
  ASSERT_TRUE(session->RightClickVariableTable(0, &error)) << error;
  nlohmann::json clipboard = nlohmann::json::parse(shell::DocumentJson(*session))["clipboard"];
  EXPECT_EQ(clipboard["text"], "12.0000 m") << "a typed variable takes the unit chosen in the combo box";
  EXPECT_FALSE(session->RightClickVariableTable(9, &error));
}

// A script names rows by the name in their name cell or as the last row, whatever their number.
TEST_F(FormulagridSession, TheSessionFindsRowsByTheirNameOrAsTheLastOne) {
  MakeVariable(L"Width", L"30", UOM_TYPE_LENGTH);
  std::string error;
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  // With Width in row 0, "last" means the empty row. Once named, that row is found as "Depth" in
  // the next step.
  ASSERT_TRUE(session->TypeIntoVariableTable("last", 1, "Depth", &error)) << error;
  ASSERT_TRUE(session->TypeIntoVariableTable("Depth", 3, "Width/3", &error)) << error;
  // 30/3 = 10. Typing 45 into Width's row below must then bring Depth to 45/3 = 15, which also
  // shows that Depth kept its formula.
  EXPECT_NEAR(Value(L"Depth"), 10, 1e-9);
  ASSERT_TRUE(session->TypeIntoVariableTable("Width", 2, "45", &error)) << error;
  EXPECT_NEAR(Value(L"Depth"), 15, 1e-9) << "the named row, not the last one, took the value";
  EXPECT_FALSE(session->TypeIntoVariableTable("Nothing", 2, "1", &error));
  EXPECT_EQ(error, "the variable table has no row Nothing");
  EXPECT_FALSE(session->RightClickVariableTable("Nothing", &error));
}

}  // namespace
}  // namespace formulagrid_test
