#include <cstring>

#include "storage/object_descriptor.h"
#include "tablefixture.h"
#include "twovariablestest.h"
#include "win/host.h"
#include "win/menu.h"

namespace formulagrid_test {
namespace {

class FormulagridLinks : public TwoVariablesTest {
 protected:
  // The user right-clicks a row and chooses the command (0: dismisses the menu); the menu as
  // it was shown.
  win::Event RightClick(LONG row, int command = 0) {
    win::QueueMenuAnswer(command);
    com::Ref<IVexGridUser> grid = Grid();
    EXPECT_EQ(grid ? grid->RightClickRow(row) : E_FAIL, S_OK);
    const std::vector<win::Event> menus = session->Events().OfType("popupMenu");
    return menus.empty() ? win::Event{} : menus.back();
  }
  static std::vector<unsigned char> Format(const wchar_t* name, UINT format = 0) {
    const UINT wanted = format ? format : RegisterClipboardFormat(name);
    for (const win::ClipboardEntry& entry : win::ClipboardContents())
      if (entry.format == wanted) return entry.bytes;
    return {};
  }
  static std::wstring Wide(const std::vector<unsigned char>& bytes, size_t offset) {
    std::wstring text;
    for (size_t at = offset; at + 1 < bytes.size(); at += 2) {
      const wchar_t unit = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
      if (!unit) break;
      text += unit;
    }
    return text;
  }
  static uint32_t Word(const std::vector<unsigned char>& bytes, size_t offset) {
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  LONG IdOf(const wchar_t* name) {
    LONG id = 0;
    Doc()->GetObjectId(Variable(name).get(), &id, 0);
    return id;
  }
};

constexpr wchar_t kEntries[] = L"Edit Links...\nCopy Link\nPaste Link\nFilter...";

// The menu's items in order, and which are grayed by the selection and the clipboard.
TEST_F(FormulagridLinks, TheContextMenuGraysWhatCannotBeDone) {
  ListTwo();
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_EQ(grid->ClickRow(0), S_OK);
  win::Event menu = RightClick(0);
  EXPECT_EQ(menu.text, kEntries);
  RECT table{};
  ::GetWindowRect(::GetParent(TableControl(1144)), &table);
  EXPECT_EQ(menu.x, table.left) << "at the grid's point (0, row) from the table window's corner";
  EXPECT_EQ(menu.y, table.top);
  EXPECT_EQ(menu.caption, L"Paste Link") << "nothing to paste yet";

  RightClick(0, 20005);  // copy Width as a link: now there is a link to paste
  menu = RightClick(1);
  EXPECT_EQ(menu.caption, L"") << "one row selected: copy and paste";

  SelectRecord(1);  // two rows selected
  menu = RightClick(1);
  EXPECT_EQ(menu.caption, L"Copy Link\nPaste Link");

  ASSERT_EQ(grid->ClickRow(2), S_OK);  // the new-variable row: no name, no value
  menu = RightClick(2);
  EXPECT_EQ(menu.caption, L"Copy Link\nPaste Link");
  const std::vector<unsigned char> text = Format(nullptr, CF_TEXT);
  RightClick(2, 20005);
  EXPECT_EQ(Format(nullptr, CF_TEXT), text) << "a grayed copy copies nothing";
}

// Edit Links starts the copy module's links command: its dialog comes up over the document's
// links (none here) and is answered; the table and the variables stay as they were.
TEST_F(FormulagridLinks, EditLinksStartsTheLinksCommand) {
  ListTwo();
  win::UserAnswer links;
  links.kind = win::UserAnswer::Kind::Dialog;
  links.id = 1008;
  links.steps = {{win::SheetStep::Action::Look, 206, L""}};
  links.button = 0;
  session->QueueAnswer(links);
  const LONG steps = UndoCount();
  RightClick(0, 20012);
  const std::vector<win::Event> dialogs = session->Events().OfType("dialog");
  ASSERT_EQ(dialogs.size(), 1u) << "the links dialog";
  EXPECT_EQ(dialogs[0].textId, 1008);
  EXPECT_EQ(dialogs[0].answer, IDCANCEL);
  std::vector<win::Event> looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].x, 0) << "no links listed";
  EXPECT_EQ(session->ActiveCommandName(), "") << "the command ended with its dialog";
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Width", L"Height", L""}));
}

// Copy as link: the value as text, the link as a moniker naming the document and the
// variable's persistent id, and the link-source descriptor laid out byte for byte.
TEST_F(FormulagridLinks, CopyPutsTheTextAndTheLinkOnTheClipboard) {
  ListTwo();
  ASSERT_EQ(Grid()->ClickRow(0), S_OK);
  const LONG steps = UndoCount();
  RightClick(0, 20005);
  const std::vector<unsigned char> text = Format(nullptr, CF_TEXT);
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("30.0000") + '\0');
  EXPECT_FALSE(Format(L"Link Source").empty());

  const std::vector<unsigned char> record = Format(L"Link Source Descriptor");
  ASSERT_GE(record.size(), 52u);
  EXPECT_EQ(Word(record, 0), record.size()) << "the size field is the record's length";
  EXPECT_EQ(Word(record, 20), 1u) << "content aspect";
  const uint32_t typeName = Word(record, 44), source = Word(record, 48);
  const std::wstring userType = typeName ? Wide(record, typeName) : L"";
  const std::wstring display = Wide(record, source);
  EXPECT_EQ(source, 52 + (typeName ? 2 * (userType.size() + 1) : 0));
  EXPECT_EQ(record.size(), source + 2 * (display.size() + 1));
  const std::wstring item = L"!" + std::to_wstring(IdOf(L"Width"));
  ASSERT_GE(display.size(), item.size());
  EXPECT_EQ(display.substr(display.size() - item.size()), item) << display;
  storage::ObjectDescriptor unpacked;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, record.size());
  std::memcpy(GlobalLock(block), record.data(), record.size());
  GlobalUnlock(block);
  EXPECT_EQ(storage::UnpackObjectDescriptor(block, &unpacked), S_OK);
  GlobalFree(block);
  EXPECT_EQ(unpacked.sourceOfCopy, display);
  EXPECT_EQ(UndoCount(), steps) << "copying a variable changes nothing";
}

// Paste link writes "@" and the source's name into the row's formula and commits; the row
// then follows its source. A double click on it follows the link.
TEST_F(FormulagridLinks, PasteLinkFollowsTheSource) {
  ListTwo();
  ASSERT_EQ(Grid()->ClickRow(0), S_OK);
  RightClick(0, 20005);
  ASSERT_EQ(Grid()->ClickRow(1), S_OK);
  RightClick(1, 20006);
  EXPECT_EQ(Formula(L"Height"), L"@Width");
  EXPECT_EQ(Cell(1, 3), L"@Width");
  SetFormula(L"Width", L"12");
  EXPECT_NEAR(Value(L"Height"), 12, 1e-9);
  ASSERT_EQ(Grid()->DoubleClickRow(1), S_OK);
  const std::vector<win::Event> followed = session->Events().OfType("followLink");
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0].text, L"Width");
  ASSERT_EQ(Grid()->DoubleClickRow(0), S_OK);
  EXPECT_EQ(session->Events().OfType("followLink").size(), 1u) << "no link in Width's formula";
}

// A link whose source names no variable of this document: the row shows the engine's refusal
// and nothing changes.
TEST_F(FormulagridLinks, PastingALinkToNothingChangesNothing) {
  ListTwo();
  ASSERT_EQ(Grid()->ClickRow(0), S_OK);
  RightClick(0, 20005);
  FmlSetLinkSourceName(L"Elsewhere");
  ASSERT_EQ(Grid()->ClickRow(1), S_OK);
  const LONG steps = UndoCount();
  RightClick(1, 20006);
  EXPECT_EQ(Formula(L"Height"), L"Width*2");
  EXPECT_EQ(Cell(1, 2), L"Not accepted");
  EXPECT_EQ(UndoCount(), steps);
}

// Copying a dimension's row makes one variable that follows the dimension, in one undo step,
// and copies that variable.
TEST_F(FormulagridLinks, CopyingADimensionCopiesAVariableThatFollowsIt) {
  drawcore::Line* line = PlaceLineWithDimension();
  Toggle();
  ASSERT_EQ(Cell(0, 0), L"Dim");
  const std::wstring dimension = Cell(0, 1);
  ASSERT_EQ(Grid()->ClickRow(0), S_OK);
  const LONG steps = UndoCount();
  RightClick(0, 20005);
  EXPECT_EQ(UndoCount(), steps + 1);
  BSTR source = nullptr;
  ASSERT_EQ(FmlGetLinkSourceName(Doc(), 0, &source), S_OK);
  const std::wstring copied = source;
  SysFreeString(source);
  ASSERT_TRUE(Variable(copied.c_str()));
  EXPECT_NE(copied, dimension);
  EXPECT_EQ(Formula(copied.c_str()), dimension);
  EXPECT_NEAR(Value(copied.c_str()), Length(line), 1e-9);
}

}  // namespace
}  // namespace formulagrid_test
