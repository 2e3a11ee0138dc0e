// The built-in controls keep real state: check marks, radio groups, edited text with its
// selection, combo box and list box items with data and selection.
#include <algorithm>

#include "fixture.h"
#include "win/gdi.h"
#include "win/textapi.h"

namespace wintest {
namespace {

// Each test talks to a recorder window that stands in for a dialog. The controls are made as its
// children, so the WM_COMMAND messages they send to their parent land in the shared log, and the
// helpers below read them back from there.
class WinControl : public SessionTest {
 protected:
  // The base set-up has to run first: it resets the host and registers the "Recorder" class that
  // this window is made from.
  void SetUp() override {
    SessionTest::SetUp();
    dialog = Recorder();
  }
  // The notification codes the dialog received from control id, in order.
  std::vector<UINT> Notifications(int id) const {
    // WM_COMMAND packs the control id into the low word of wParam and the notification code into
    // the high word. EN_CHANGE (0x0300) from control 30 arrives as 0x0300001E.
    std::vector<UINT> codes;
    for (const Seen& seen : LogOf(WM_COMMAND))
      if (LOWORD(seen.wParam) == id) codes.push_back(HIWORD(seen.wParam));
    return codes;
  }
  // Counts one code among whatever else the control sent, for tests where the other notifications
  // do not matter.
  int CountOf(int id, UINT code) const {
    const std::vector<UINT> codes = Notifications(id);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
  // Sends WM_CHAR straight to the control, one character at a time and without key-down messages.
  // SendMessage returns after the control has handled the character, so the result can be checked
  // at once.
  void Type(HWND control, std::wstring_view text) {
    for (wchar_t c : text) SendMessage(control, WM_CHAR, c, 0);
  }
  // The index must name an existing item, because the CB_ERR answer (-1) is no usable size. The
  // length leaves out the terminator, hence the extra character: "cm" gets a buffer of three, and
  // the copied count of 2 then trims it.
  std::wstring ItemText(HWND combo, int index) {
    std::wstring text(static_cast<size_t>(SendMessage(combo, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessage(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  HWND dialog{};
};

// One button of each style is set by the program and by clicks. The state is read through the
// dialog and the announcements through the log, since the two can differ.
TEST_F(WinControl, CheckBoxesHoldTheirStateAndAutomaticOnesToggleOnClick) {
  HWND check = Control(L"BUTTON", dialog, 10, BS_AUTOCHECKBOX);
  HWND plain = Control(L"BUTTON", dialog, 11, BS_CHECKBOX);
  HWND tri = Control(L"BUTTON", dialog, 12, BS_AUTO3STATE);
  HWND push = Control(L"BUTTON", dialog, 13, BS_PUSHBUTTON);
  EXPECT_TRUE(CheckDlgButton(dialog, 11, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
  // The box is already checked, so an automatic toggle would show here as BST_UNCHECKED.
  SendMessage(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED) << "a plain check box leaves checking to its owner";
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 10), BST_CHECKED);
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 10), BST_UNCHECKED);
  // Starting unchecked, three clicks go through the whole cycle and end where they began.
  for (UINT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    SendMessage(tri, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), expected);
  }
  CheckDlgButton(dialog, 13, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 13), BST_UNCHECKED) << "push buttons have no check";
  // Two clicks give two notifications, whatever state each click left behind.
  EXPECT_EQ(Notifications(10), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
  // The click is announced although the state did not change. The single entry also shows that
  // CheckDlgButton announced nothing.
  EXPECT_EQ(Notifications(11), (std::vector<UINT>{BN_CLICKED}));
  SendMessage(push, BM_CLICK, 0, 0);
  // The earlier CheckDlgButton on this id left no entry, so the one click is the whole list.
  EXPECT_EQ(Notifications(13), (std::vector<UINT>{BN_CLICKED}));
}

// A click is a press and a release, both inside the button. The press takes the mouse capture so
// that the button also hears of a release elsewhere.
TEST_F(WinControl, ADisabledButtonIgnoresClicksAndAMouseClickInsideWorks) {
  HWND button = Control(L"BUTTON", dialog, 20, BS_PUSHBUTTON);
  EnableWindow(button, FALSE);
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(Notifications(20).empty());
  EnableWindow(button, TRUE);
  SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Capture is held between press and release, and must be given up at the release or later mouse
  // input would keep going to this button.
  EXPECT_EQ(GetCapture(), button);
  SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Notifications(20).size(), 1u);
  SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The control is 80 pixels wide, so x = 500 lies outside it and the count stays at the one click
  // made before.
  SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(Notifications(20).size(), 1u) << "released outside: no click";
}

// WS_GROUP starts a group that runs until the next control with that style, which makes ids 1 to 3
// one group and ids 4 and 5 another.
TEST_F(WinControl, AutomaticRadioButtonsUncheckTheRestOfTheirGroupOnly) {
  HWND a1 = Control(L"BUTTON", dialog, 1, BS_AUTORADIOBUTTON | WS_GROUP);
  HWND a2 = Control(L"BUTTON", dialog, 2, BS_AUTORADIOBUTTON);
  Control(L"BUTTON", dialog, 3, BS_AUTORADIOBUTTON);
  HWND b1 = Control(L"BUTTON", dialog, 4, BS_AUTORADIOBUTTON | WS_GROUP);
  Control(L"BUTTON", dialog, 5, BS_AUTORADIOBUTTON);
  // The clicks alternate between the groups: 1 is checked, then 4 without touching 1, then 2,
  // which unchecks 1 but leaves 4.
  SendMessage(a1, BM_CLICK, 0, 0);
  SendMessage(b1, BM_CLICK, 0, 0);
  SendMessage(a2, BM_CLICK, 0, 0);
  // Indexed by id - 1: 2 and 4 are the ones left checked.
  const UINT expected[] = {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED};
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), expected[id - 1]) << id;
}

// Follows one edit control through typing, backspace, replacing a selection and the keys Home and
// Delete. Each step builds on the text and caret the step before left.
TEST_F(WinControl, EditTypingKeepsTheSelectionAndNotifies) {
  HWND edit = Control(L"EDIT", dialog, 30, ES_AUTOHSCROLL, L"25");
  // 0 and -1 select the whole text, which for "25" reads back as 0 to 2.
  SendMessage(edit, EM_SETSEL, 0, -1);
  // The value 9 is not an expected answer, so an output the control fails to fill in is noticed.
  DWORD start = 9, end = 9;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  // Empties the log so that the EN_CHANGE count below covers the typing alone.
  Log().clear();
  Type(edit, L"1.5 in");
  EXPECT_EQ(TextOf(edit), L"1.5 in") << "typing replaces the selection";
  Type(edit, L"\b\b");
  EXPECT_EQ(TextOf(edit), L"1.5 ");
  // Six characters typed and two backspaces make eight changes, including the first character,
  // which replaced the selected "25" in one step.
  EXPECT_EQ(CountOf(30, EN_CHANGE), 8);
  // Characters 1 up to 3 of "1.5 " are ".5". Replacing them with "0" gives "10 ".
  SendMessage(edit, EM_SETSEL, 1, 3);
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"0"));
  EXPECT_EQ(TextOf(edit), L"10 ");
  // The caret stands behind the inserted "0", so Home has to move it to the front before Delete
  // can remove the "1".
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(TextOf(edit), L"0 ");
}

// Checks what an edit control refuses: characters that are no digits, text beyond its limit, and
// changes while it is read-only.
TEST_F(WinControl, EditLimitsNumbersAndReadOnly) {
  HWND edit = Control(L"EDIT", dialog, 31, ES_NUMBER);
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  // "a" and "-" are dropped by ES_NUMBER, so 1, 2 and 3 fill the limit of three. The 4 is then the
  // one character refused for length, which gives the single EN_MAXTEXT.
  Type(edit, L"1a2-34");
  EXPECT_EQ(TextOf(edit), L"123");
  EXPECT_EQ(CountOf(31, EN_MAXTEXT), 1);
  // Read-only holds for the user's input: the backspace would otherwise leave "12".
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  Type(edit, L"\b");
  EXPECT_EQ(TextOf(edit), L"123");
}

TEST_F(WinControl, EditCutAndPasteGoThroughTheClipboard) {
  HWND edit = Control(L"EDIT", dialog, 32, 0, L"line length");
  // Characters 0 up to 5 are "line " with its space, so the cut leaves "length" and the space
  // comes back with the paste.
  SendMessage(edit, EM_SETSEL, 0, 5);
  SendMessage(edit, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(edit), L"length");
  // An empty selection at 6 puts the caret at the end of "length", so that the paste appends.
  SendMessage(edit, EM_SETSEL, 6, 6);
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), L"lengthline ");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Pasting copies from the clipboard without emptying it, so the text is still on offer.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
}

// Converts item text to numbers and back. Zero is the value of a failed conversion as well as a
// valid number, so the translated flag has to be checked beside it.
TEST_F(WinControl, DialogItemIntegers) {
  Control(L"EDIT", dialog, 40, 0);
  // The cases sit at the edges of 32 bits: 4294967295 fits unsigned and one more does not, while
  // 2147483648 is one too many when signed although -2147483648 still fits. Surrounding blanks are
  // accepted; trailing letters and empty text are not.
  struct {
    const wchar_t* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } const cases[] = {{L"42", FALSE, TRUE, 42},           {L"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
                     {L"-17", FALSE, FALSE, 0},          {L"12x", TRUE, FALSE, 0},
                     {L"", TRUE, FALSE, 0},              {L"4294967295", FALSE, TRUE, 4294967295u},
                     {L"4294967296", FALSE, FALSE, 0},   {L"2147483648", TRUE, FALSE, 0},
                     {L"-2147483648", TRUE, TRUE, 0x80000000u}};
  for (const auto& c : cases) {
    SetDlgItemText(dialog, 40, c.text);
    // -1 is neither TRUE nor FALSE, so a call that leaves the flag alone fails the check.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, 40, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  // As a UINT this is 4294967291. The signed flag is what makes it come out as "-5".
  SetDlgItemInt(dialog, 40, static_cast<UINT>(-5), TRUE);
  wchar_t buffer[16];
  EXPECT_EQ(GetDlgItemText(dialog, 40, buffer, 16), 2u);
  EXPECT_STREQ(buffer, L"-5");
}

// Runs through the life of a sorted drop-down list. The checks depend on each other, because
// indexes, item data and selection carry over from step to step.
TEST_F(WinControl, ComboBoxItemsDataSelectionAndText) {
  HWND combo = Control(L"COMBOBOX", dialog, 50, CBS_DROPDOWNLIST | CBS_SORT);
  // CBS_SORT orders the items as cm, ft, in, mm, whatever order they are added in.
  for (const wchar_t* unit : {L"mm", L"in", L"ft", L"cm"})
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(ItemText(combo, 0), L"cm");
  EXPECT_EQ(ItemText(combo, 3), L"mm");
  // Index 2 is "in". The value 254 tags that item so that it can be recognised after the list
  // shifts.
  EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 2, 254), CB_OKAY);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 254);
  // Adding items selects none of them.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(TextOf(combo), L"in");
  // A start of -1 searches from the top of the list. The whole text has to match but its case does
  // not, so "MM" finds "mm" at 3.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"MM")), 3);
  // An index beyond the list is an error and also clears the selection that was on "in".
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);

  SendMessage(combo, CB_SETCURSEL, 3, 0);
  // The answer is the number of items left. Removing "cm" leaves ft, in, mm.
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "the current item moves up with the list";
  // The data moved with its item: "in" went from index 2 to 1.
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 254);

  // Text set on a drop-down list selects the item that matches it, here "ft" at 0 in spite of the
  // case.
  EXPECT_TRUE(SetWindowText(combo, L"FT"));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"yd")), CB_ERR)
      << "a drop-down list shows only its items";
  EXPECT_TRUE(Notifications(50).empty()) << "selections made by the program are not announced";

  // The refused "yd" left "ft" selected, so Down goes from 0 to 1.
  SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  // A typed letter jumps to an item that starts with it.
  SendMessage(combo, WM_CHAR, L'm', 0);
  EXPECT_EQ(TextOf(combo), L"mm");
  // Both entries come from the two keyboard steps; the log was empty up to there.
  EXPECT_EQ(Notifications(50), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE}));
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(TextOf(combo), L"");
}

// This style has an edit field of its own, so the text may be one that is not in the list, and
// typing is reported with edit notifications in place of CBN_SELCHANGE.
TEST_F(WinControl, DropDownComboHasAFreeTextField) {
  HWND combo = Control(L"COMBOBOX", dialog, 51, CBS_DROPDOWN);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Normal"));
  // Without CBS_SORT the items stay where they are put: inserting at 0 pushes "Normal" to 1.
  SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"Heading"));
  EXPECT_EQ(ItemText(combo, 1), L"Normal");
  SetWindowText(combo, L"Custom");
  EXPECT_EQ(TextOf(combo), L"Custom");
  // Setting the text left the caret at the start, so the character goes in front.
  Type(combo, L"!");
  EXPECT_EQ(TextOf(combo), L"!Custom");
  // The update comes before the change. SetWindowText and the added items left nothing in the
  // list.
  EXPECT_EQ(Notifications(51), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  // Matches the beginning of an item without regard to case, so "nor" finds "Normal" at 1, and the
  // field takes the item's full text.
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"nor")), 1);
  EXPECT_EQ(TextOf(combo), L"Normal");
}

TEST_F(WinControl, AComboListIsAsWideAsTheComboUntilAWiderOneIsSet) {
  HWND combo = Control(L"COMBOBOX", dialog, 70, CBS_DROPDOWN);
  // 80 is the width the fixture gives its controls.
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDWIDTH, 0, 0), 80);
  EXPECT_EQ(SendMessage(combo, CB_SETDROPPEDWIDTH, 140, 0), 140);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDWIDTH, 0, 0), 140);
  // The answer is the width in effect, not the one asked for: 30 is raised to the combo's 80.
  EXPECT_EQ(SendMessage(combo, CB_SETDROPPEDWIDTH, 30, 0), 80) << "never narrower than the combo";
}

// Fills two lists with the same entries and shows which messages belong to which kind. The ones
// for the other kind answer LB_ERR.
TEST_F(WinControl, ListBoxSingleAndMultipleSelection) {
  HWND single = Control(L"LISTBOX", dialog, 60, LBS_NOTIFY);
  HWND multiple = Control(L"LISTBOX", dialog, 61, LBS_MULTIPLESEL);
  for (HWND list : {single, multiple})
    for (const wchar_t* layer : {L"Walls", L"Doors", L"Text"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer));
  EXPECT_EQ(SendMessage(single, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessage(single, LB_GETSEL, 1, 0), TRUE);
  // A selection count makes no sense for a list with one current item.
  EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
  wchar_t text[16];
  EXPECT_EQ(SendMessage(single, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, L"Doors");
  // The key moves the selection from 1 to 2 and is announced, unlike LB_SETCURSEL above, so the
  // log holds one entry.
  SendMessage(single, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Notifications(60), (std::vector<UINT>{LBN_SELCHANGE}));

  EXPECT_EQ(SendMessage(multiple, LB_SETCURSEL, 0, 0), LB_ERR);
  SendMessage(multiple, LB_SETSEL, TRUE, 0);
  SendMessage(multiple, LB_SETSEL, TRUE, 2);
  EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 2);
  // Room for four, though two are written. The return value tells how many slots count, and they
  // come in ascending order.
  int selected[4] = {};
  EXPECT_EQ(SendMessage(multiple, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[1], 2);
  // An index of -1 applies the change to all entries at once.
  SendMessage(multiple, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(multiple, LB_DELETESTRING, 5, 0), LB_ERR);
}

// An owner of owner-drawn list boxes: it draws each entry's text into the context it is given,
// heavy and red when selected, and keeps what it was asked.
std::vector<DRAWITEMSTRUCT>& DrawRequests() {
  // Shared by the window procedure and the test. It outlives both, so a test has to empty it
  // before counting.
  static std::vector<DRAWITEMSTRUCT> requests;
  return requests;
}

// Handles WM_DRAWITEM and passes everything else on. The weight and colour it picks are what the
// test later reads back from the recorded shapes.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRAWITEM) return DefWindowProc(hwnd, message, wParam, lParam);
  const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // Keeps a copy, because the structure belongs to the sender and is gone once the message
  // returns.
  DrawRequests().push_back(draw);
  wchar_t text[32] = {};
  // Asks the list for the text, which it can answer because it was created with LBS_HASSTRINGS.
  // The buffer holds 31 characters and a terminator, enough for the names used here.
  SendMessage(draw.hwndItem, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(text));
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  HFONT font = CreateFont(12, 0, 0, 0, selected ? 900 : 300, 0, 0, 0, 0, 0, 0, 0, 0, L"Sans");
  HGDIOBJ old = SelectObject(draw.hDC, font);
  SetTextColor(draw.hDC, selected ? RGB(255, 0, 0) : RGB(0, 0, 0));
  TextOut(draw.hDC, draw.rcItem.left, draw.rcItem.top, text, static_cast<int>(wcslen(text)));
  // The earlier font goes back first, so that the new one is no longer selected when it is
  // deleted.
  SelectObject(draw.hDC, old);
  DeleteObject(font);
  return TRUE;
}

// Follows the entries from the list's paint to the owner's procedure and back onto the list as
// recorded shapes, then checks when they are drawn again.
TEST_F(WinControl, AnOwnerDrawnListBoxHasItsParentDrawTheEntriesItShows) {
  DrawRequests().clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = L"ListOwner";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = CreateWindowEx(0, L"ListOwner", L"", 0, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  // The parent given here is the window that receives WM_DRAWITEM. LBS_EXTENDEDSEL lets LB_SETSEL
  // work on single entries.
  HWND list = CreateWindowEx(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                             LBS_EXTENDEDSEL, 0, 0, 80, 40, owner, reinterpret_cast<HMENU>(7), nullptr, nullptr);
  for (const wchar_t* layer : {L"Walls", L"Doors", L"Text"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer));
  // At 16 pixels each the entries span 0 to 16, 16 to 32 and 32 to 48, so a list 40 high cuts
  // through the third.
  SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(16, 0));
  SendMessage(list, LB_SETITEMDATA, 1, 42);
  SendMessage(list, LB_SETSEL, TRUE, 1);
  EXPECT_TRUE(DrawRequests().empty()) << "nothing is drawn before the list paints";
  EXPECT_TRUE(UpdateWindow(list));

  ASSERT_EQ(DrawRequests().size(), 3u) << "the three entries lie in the 40 pixels: the third in part";
  // Refers into the shared vector, so it must not be used after the clear further down.
  const DRAWITEMSTRUCT& doors = DrawRequests()[1];
  EXPECT_EQ(doors.CtlType, ODT_LISTBOX);
  EXPECT_EQ(doors.CtlID, 7u);
  EXPECT_EQ(doors.itemID, 1u);
  EXPECT_EQ(doors.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(doors.itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(DrawRequests()[0].itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(doors.itemData, 42u);
  EXPECT_EQ(doors.hwndItem, list);
  EXPECT_EQ(doors.rcItem.top, 16);
  EXPECT_EQ(doors.rcItem.bottom, 32);
  RECT rect{};
  EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)), LB_OKAY);
  EXPECT_EQ(rect.top, doors.rcItem.top);
  EXPECT_EQ(rect.right, doors.rcItem.right);

  const std::vector<win::GdiShape> shapes = win::GdiShapes(list);
  ASSERT_EQ(shapes.size(), 3u) << "what the owner drew lands on the list";
  EXPECT_EQ(shapes[1].text, "Doors");
  EXPECT_EQ(shapes[1].pen.colour, RGB(255, 0, 0));
  EXPECT_EQ(shapes[1].weight, 900);
  EXPECT_EQ(shapes[0].weight, 300);

  DrawRequests().clear();
  EXPECT_TRUE(UpdateWindow(list));
  EXPECT_TRUE(DrawRequests().empty()) << "nothing changed: nothing painted again";
  // Dropping the selection of one entry makes the whole list paint again, which is why three
  // requests follow and not one.
  SendMessage(list, LB_SETSEL, FALSE, 1);
  EXPECT_TRUE(win::GdiShapes(list).empty()) << "a changed selection wipes what was drawn";
  EXPECT_TRUE(UpdateWindow(list));
  ASSERT_EQ(DrawRequests().size(), 3u);
  EXPECT_EQ(win::GdiShapes(list)[1].weight, 300) << "drawn again as unselected";

  DrawRequests().clear();
  // Has the same owner as the first list, so the missing owner-draw style is what keeps the
  // requests empty.
  HWND plain = CreateWindowEx(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 40, owner,
                              reinterpret_cast<HMENU>(8), nullptr, nullptr);
  SendMessage(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Walls"));
  UpdateWindow(plain);
  EXPECT_TRUE(DrawRequests().empty()) << "a list that is not owner-drawn asks nothing";
}

}  // namespace
}  // namespace wintest
