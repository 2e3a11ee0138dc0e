/*
 * Runs property sheets modally against a simulated user and checks what the pages are told, where
 * the sheet puts its windows and what the host records. A test adds pages to a sheet, queues a
 * list of user steps and then calls DoModal, which plays the steps and ends cancelled when they
 * run out without closing it. The logging pages write into one vector owned by the fixture, so the
 * order of notifications across pages can be compared as a whole. A second part puts a grid
 * control on a page and drives it with grid steps, reading the result back through the grid's own
 * interfaces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/eventsink.h"
#include "afx/oledispdriver.h"
#include "cellsheet/gridcontrol.h"
#include "com/ref.h"
#include "resourcesession.h"
#include "win/user_refusal.h"

namespace {

// The ids serve as page names in the recorded look events, where the two pages read "6101 6102".
constexpr UINT kSheetSmallPage = 6101;
constexpr UINT kSheetLargePage = 6102;

// A page that keeps a count, logs what the sheet tells it and can refuse to be left.
class CLoggedPage : public CPropertyPage {
 public:
  // The log is held by reference, so it must outlive the page; the name is copied and starts each
  // line the page writes.
  CLoggedPage(UINT templateId, std::vector<std::string>& log, const char* name)
      : CPropertyPage(templateId), log_(log), name_(name) {}

  int m_count = 1;
  int refuseBelow = 0;  // OnKillActive refuses while the count is below
  LRESULT sibling = 0;  // the answer to PSM_QUERYSIBLINGS
  bool fill = false;    // the list box gets two entries, the combo box one, chosen
  int disableOnAsk = 0;  // the control button 1040 disables (the sheet's Apply is off until a change)

  // Control 1009 and m_count are exchanged in both directions: the count is shown when the page
  // opens and read back when the page is left or confirmed.
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1009, m_count); }
  BOOL OnInitDialog() override {
    Note("init");
    BOOL result = CPropertyPage::OnInitDialog();
    if (fill) Fill();
    return result;
  }
  // The comma operator writes the log line first and then yields TRUE, which accepts the
  // activation.
  BOOL OnSetActive() override { return Note("setactive"), TRUE; }
  BOOL OnKillActive() override {
    Note("killactive");
    // The base call comes first because it moves the typed text into m_count, which the comparison
    // then reads. With refuseBelow 5, a typed 2 gives 2 >= 5, so the page refuses to be left; a
    // typed 6 lets it go.
    return CPropertyPage::OnKillActive() && m_count >= refuseBelow;
  }
  void OnOK() override { Note("ok"); }
  void OnCancel() override { Note("cancel"); }

 protected:
  // The answer goes back to the sheet: 0 lets the query go on to the next shown page, another
  // value ends it. The logged wParam shows that the asker's number arrives unchanged.
  LRESULT OnQuerySiblings(WPARAM wParam, LPARAM) {
    Note("query " + std::to_string(wParam));
    return sibling;
  }
  // Runs when button 1040 is pressed, so one button serves both the sibling query and the
  // disabling of a control.
  void OnAsk() {
    QuerySiblings(300, 0);
    // Apply is left out because it is a child of the sheet, so this page's GetDlgItem would not
    // find it. A value of 0 disables nothing.
    if (disableOnAsk && disableOnAsk != ID_APPLY_NOW) GetDlgItem(disableOnAsk)->EnableWindow(FALSE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
  // Gives the list box 1012 two entries and the combo box 1011 one. The combo box is a drop-down
  // list, so it has a text only once CB_SETCURSEL has selected entry 0.
  void Fill() {
    for (const wchar_t* entry : {L"first", L"second"}) SendDlgItemMessage(1012, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendDlgItemMessage(1011, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"chosen"));
    SendDlgItemMessage(1011, CB_SETCURSEL, 0, 0);
  }
  std::vector<std::string>& log_;
  std::string name_;
};

BEGIN_MESSAGE_MAP(CLoggedPage, CPropertyPage)
  ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
  ON_BN_CLICKED(1040, OnAsk)
END_MESSAGE_MAP()

class afx_PropertySheet : public ResourceSession {
 protected:
  void SetUp() override {
    // The base class must run first: it makes the folder and resets the host that Load then writes
    // to and loads from.
    ResourceSession::SetUp();
    resfile::ResourceTable table;
    table.dialogs[kSheetSmallPage] = ValueDialog(kSheetSmallPage);
    table.dialogs[kSheetLargePage] = ValueDialog(kSheetLargePage);
    // The large page exceeds the small one both ways, 300 by 200 against the 240 by 40 of
    // ValueDialog, and it is added second in the tests. A layout taken from the first page would
    // therefore give wrong sizes.
    table.dialogs[kSheetLargePage].cx = 300;
    table.dialogs[kSheetLargePage].cy = 200;
    table.strings[12800] = L"Properties";
    // Pages and captions given by number are looked up in this library from here on.
    AfxSetResourceHandle(Load(table));
  }
  // Queues one answer for the next sheet, so it has to be called before DoModal. The steps are
  // played in the order given.
  static void Answer(std::vector<win::SheetStep> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    win::Host::Current().User().Queue(answer);
  }
  // Covers the steps that need only a control or page number and perhaps a text; grid steps also
  // carry a row and a column and are written out in full.
  static win::SheetStep Step(win::SheetStep::Action action, int id, std::wstring text = {}) {
    return {action, id, std::move(text)};
  }

  // Declared before the pages, since members are constructed in order and destroyed in reverse,
  // and both pages keep a reference to it.
  std::vector<std::string> log;
  CLoggedPage small{kSheetSmallPage, log, "small"};
  CLoggedPage large{kSheetLargePage, log, "large"};
};

using PropSheetAction = win::SheetStep::Action;

// The sheet is laid out from the largest template: buttons in a row below the page area.
class CMeasuredSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  // The page rectangle is turned into the sheet's client coordinates; the other four stay in
  // screen coordinates and are compared by their differences.
  CRect sheet, page, ok, cancel, apply;
  // applyEnabled starts as the opposite of what the test expects, so a sheet that never ran
  // OnInitDialog fails the check.
  bool help = false, applyEnabled = true;
  // The measuring happens here because the windows exist only while the sheet runs, while the test
  // compares the numbers after DoModal has returned. The first page has to be active by now, or
  // GetActivePage would give nothing to measure.
  BOOL OnInitDialog() override {
    GetWindowRect(&sheet);
    GetActivePage()->GetWindowRect(&page);
    // ScreenToClient converts one point. A rectangle holds left, top and right, bottom as two
    // neighbouring pairs, so each corner is passed as a POINT.
    ScreenToClient(reinterpret_cast<POINT*>(&page.left));
    ScreenToClient(reinterpret_cast<POINT*>(&page.right));
    GetDlgItem(IDOK)->GetWindowRect(&ok);
    GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
    GetDlgItem(ID_APPLY_NOW)->GetWindowRect(&apply);
    applyEnabled = GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled();
    help = GetDlgItem(IDHELP) != nullptr;
    return TRUE;
  }
};

TEST_F(afx_PropertySheet, LaysOutPagesAndButtonsFromTheLargestTemplate) {
  // The same two page objects are used for both sheets, so each page must be ready to be shown
  // again after its first sheet has closed.
  for (bool withHelp : {false, true}) {
    CMeasuredSheet sheet(12800u);
    if (withHelp) sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&small);
    sheet.AddPage(&large);
    // No answer is queued, so the sheet is cancelled as soon as it has been set up.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    const int buttons = withHelp ? 4 : 3;
    EXPECT_EQ(sheet.page, CRect(kPropSheetMargin, kPropSheetMargin, kPropSheetMargin + 300, kPropSheetMargin + 200));
    EXPECT_EQ(sheet.sheet.Width(), 300 + 2 * kPropSheetMargin);
    // The three margins lie above the page, between the page and the buttons, and below the
    // buttons. The height of the window is exactly these parts, with nothing added for a caption
    // or border.
    EXPECT_EQ(sheet.sheet.Height(), 200 + 3 * kPropSheetMargin + kPropSheetButtonCy);
    EXPECT_EQ(sheet.ok.top - sheet.sheet.top, 200 + 2 * kPropSheetMargin);
    EXPECT_EQ(sheet.cancel.left - sheet.ok.right, kPropSheetButtonGap);
    // OK is the leftmost button and the row ends one margin before the right edge. Three buttons
    // take three widths and two gaps; Help makes it four widths and three gaps, which moves OK to
    // the left.
    EXPECT_EQ(sheet.sheet.right - sheet.ok.left,
              kPropSheetMargin + buttons * kPropSheetButtonCx + (buttons - 1) * kPropSheetButtonGap);
    EXPECT_EQ(sheet.help, withHelp);
    EXPECT_FALSE(sheet.applyEnabled) << "Apply waits for a changed page";
  }
  // One dialog event is recorded per round of the loop, hence two; the first is enough to check
  // that the caption came from string 12800.
  auto dialogs = win::Host::Current().Events().OfType("dialog");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].text, L"Properties");
  EXPECT_EQ(dialogs[0].textId, 12800);
  EXPECT_EQ(dialogs[0].answer, IDCANCEL);
}

TEST_F(afx_PropertySheet, APageNeverShownHasNoWindowAndHearsNothing) {
  CPropertySheet sheet(L"Two pages");
  sheet.AddPage(&small);
  sheet.AddPage(&large);
  // Pressing OK first asks the active page to be left, which carries the typed 7 into m_count, and
  // then calls its OnOK.
  Answer({Step(PropSheetAction::Type, 1009, L"7"), Step(PropSheetAction::Press, IDOK)});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(small.m_count, 7);
  // The large page appears nowhere in the log: it was added but never activated, so it gets
  // neither an init nor an ok.
  EXPECT_EQ(log, (std::vector<std::string>{"small init", "small setactive", "small killactive", "small ok"}));
  EXPECT_EQ(large.m_hWnd, nullptr);
}

TEST_F(afx_PropertySheet, LeavingAPageChecksItAndOkTellsEveryShownPage) {
  CPropertySheet sheet(L"Two pages");
  sheet.AddPage(&small);
  sheet.AddPage(&large);
  small.refuseBelow = 5;
  // The first move to page 1 is refused because 2 is below 5, so the following 6 is still typed
  // into the small page. The second move succeeds and creates the large page, on which OK is then
  // pressed.
  Answer({Step(PropSheetAction::Type, 1009, L"2"), Step(PropSheetAction::Page, 1),
          Step(PropSheetAction::Type, 1009, L"6"), Step(PropSheetAction::Page, 1), Step(PropSheetAction::Press, IDOK)});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The two "small killactive" lines are the refused and the accepted attempt. OK asks just the
  // active page whether it may be left, then tells both shown pages in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"small init", "small setactive", "small killactive", "small killactive",
                                           "large init", "large setactive", "large killactive", "small ok",
                                           "large ok"}));
}

// A user cannot press, type into, tick or choose in a disabled control: the step is refused, the
// steps after it are not taken and the sheet, left without an answer, is cancelled.
TEST_F(afx_PropertySheet, AStepOnADisabledControlIsRefusedAndTheSheetCancelled) {
  struct Case {
    win::SheetStep step;
    const char* refusal;
  };
  const Case cases[] = {
      {Step(PropSheetAction::Press, ID_APPLY_NOW), "control 12321 is disabled"},  // Apply, before any change
      {Step(PropSheetAction::Type, 1009, L"7"), "control 1009 is disabled"},
      {Step(PropSheetAction::Tick, 1009, L"7"), "control 1009 is disabled"},
      {Step(PropSheetAction::Choose, 1011, L"chosen"), "control 1011 is disabled"},
  };
  for (const Case& c : cases) {
    // A new page in each round starts again with a count of 1, which the last check relies on.
    CLoggedPage page{kSheetSmallPage, log, "page"};
    // The combo box must hold "chosen", so that the Choose step is refused for the disabled
    // control and not for want of the entry.
    page.fill = true;
    CPropertySheet sheet(L"Disabled");
    sheet.AddPage(&page);
    // Button 1040 disables the control first, then the step under test runs. The two steps behind
    // it would leave a count of 9 and the answer IDOK if the sheet went on after a refusal at
    // Apply or the combo box.
    Answer({Step(PropSheetAction::Press, 1040), c.step, Step(PropSheetAction::Type, 1009, L"9"),
            Step(PropSheetAction::Press, IDOK)});
    // The page reads this only when button 1040 is pressed, so setting it after the steps are
    // queued but before DoModal is early enough.
    page.disableOnAsk = c.step.id;
    EXPECT_EQ(sheet.DoModal(), IDCANCEL) << c.refusal;
    EXPECT_EQ(win::TakeUserStepRefusal(), c.refusal);
    EXPECT_EQ(page.m_count, 1) << "no step after the refused one was taken: " << c.refusal;
  }
}

// What the user reads: the pages in order and, per control of the active page, its text (a
// list box's entries), style and entry count, at the moment of the step.
TEST_F(afx_PropertySheet, ALookRecordsThePagesAndTheActivePagesControls) {
  CPropertySheet sheet(L"Two pages");
  sheet.AddPage(&small);
  sheet.AddPage(&large);
  // Drops earlier events, so the counts below belong to this sheet alone.
  win::Host::Current().Events().Clear();
  Answer({Step(PropSheetAction::Page, 1), Step(PropSheetAction::Type, 1009, L"7"),
          Step(PropSheetAction::Look, 0), Step(PropSheetAction::Press, IDOK)});
  // The page opens showing 4, while the template says 3 and the user types 7. The look can find
  // "7" only by reading the control at that moment, since m_count still holds 4 then.
  large.m_count = 4;
  ASSERT_EQ(sheet.DoModal(), IDOK);
  auto pages = win::Host::Current().Events().OfType("sheetPages");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text, L"6101 6102");
  EXPECT_EQ(pages[0].textId, 1) << "the active page";
  // Keyed by control id, so the checks do not depend on the order in which the controls were
  // recorded.
  std::map<long, win::Event> controls;
  for (const win::Event& event : win::Host::Current().Events().OfType("sheetPageControl")) {
    EXPECT_EQ(event.caption, L"6102") << "only the active page's";
    controls[event.textId] = event;
  }
  EXPECT_EQ(controls[1009].text, L"7") << "as typed";
  // The page does not exchange control 1008, so it keeps the text of its template.
  EXPECT_EQ(controls[1008].text, L"25");
  EXPECT_TRUE(controls[1008].flags & WS_VISIBLE);
  EXPECT_EQ(controls[1011].answer, 0) << "an empty combo box";
  EXPECT_EQ(controls[1012].text, L"") << "an empty list box";
  // Uses count, because operator[] would insert an entry for an absent control and hide that it
  // was never recorded.
  EXPECT_EQ(controls.count(1022), 1u);
}

TEST_F(afx_PropertySheet, ALookReadsAListBoxsEntriesOnePerLine) {
  CPropertySheet sheet(L"One page");
  sheet.AddPage(&small);
  win::Host::Current().Events().Clear();
  Answer({Step(PropSheetAction::Look, 0), Step(PropSheetAction::Press, IDOK)});
  // OnInitDialog reads this flag, so it must be set before DoModal creates the page.
  small.fill = true;
  sheet.DoModal();
  std::map<long, win::Event> controls;
  for (const win::Event& event : win::Host::Current().Events().OfType("sheetPageControl")) controls[event.textId] = event;
  // The text of a list box joins its entries with line breaks and the answer is their number. For
  // the combo box the text is just the selected entry, with a count of 1.
  EXPECT_EQ(controls[1012].text, L"first\nsecond");
  EXPECT_EQ(controls[1012].answer, 2);
  EXPECT_EQ(controls[1011].answer, 1);
  EXPECT_EQ(controls[1011].text, L"chosen");
}

TEST_F(afx_PropertySheet, SiblingQueryReachesEveryShownPageUntilOneAnswers) {
  CPropertySheet sheet(L"Two pages");
  sheet.AddPage(&small);
  sheet.AddPage(&large);
  large.sibling = 9;
  // Going to page 1 creates the large page, whose button 1040 then sends the query. No step closes
  // the sheet, so it is cancelled once the steps are used up.
  Answer({Step(PropSheetAction::Page, 1), Step(PropSheetAction::Press, 1040)});
  sheet.DoModal();
  std::vector<std::string> queries;
  for (const std::string& line : log)
    if (line.find("query") != std::string::npos) queries.push_back(line);
  // The small page answers 0, so the query goes on and reaches the page that asked, which answers
  // 9.
  EXPECT_EQ(queries, (std::vector<std::string>{"small query 300", "large query 300"}));
}

TEST_F(afx_PropertySheet, CancelEscapeAndNoAnswerTellShownPagesTheyAreCancelled) {
  for (bool escape : {false, true}) {
    // The log belongs to the fixture and would otherwise carry the first round's lines into the
    // second.
    log.clear();
    CPropertySheet sheet(L"Two pages");
    sheet.AddPage(&small);
    sheet.AddPage(&large);
    if (escape) Answer({Step(PropSheetAction::Page, 1), Step(PropSheetAction::Key, VK_ESCAPE)});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Without an answer just the small page was shown, so its cancel is the last line. In the
    // escape round both were shown and are told in page order, which puts the large page last.
    EXPECT_EQ(log.back(), escape ? "large cancel" : "small cancel");
    EXPECT_EQ(std::count(log.begin(), log.end(), "small cancel"), 1);
  }
}

}  // namespace

namespace {

constexpr UINT kSheetGridPage = 6103;
constexpr int kSheetGridId = 20342;

// A page holding the grid control: two rows, every typed edit started, the events logged.
class CGridStepPage : public CPropertyPage {
 public:
  CGridStepPage() : CPropertyPage(kSheetGridPage) {}
  CWnd grid;
  std::vector<std::wstring> edited;  // "row,column=text" of each cell-edited event

  // The exchange attaches the member to the control, so grid can be used only after the base
  // class's OnInitDialog has run.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kSheetGridId, grid); }
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    IDispatch* rowsDispatch = nullptr;
    grid.GetProperty(cellsheet::kGridRows, VT_DISPATCH, &rowsDispatch);
    // The driver takes over the reference that GetProperty returned and releases it when it goes
    // out of scope.
    COleDispatchDriver rows(rowsDispatch);
    static const BYTE kGridStepAddParams[] = VTS_I4 VTS_VARIANT;
    // An empty variant fills the second argument of the add call, which has no value to give here.
    VARIANT none;
    VariantInit(&none);
    LONG row = 0;
    for (int i = 0; i < 2; ++i)
      rows.InvokeHelper(cellsheet::kRowsAdd, DISPATCH_METHOD, VT_I4, &row, kGridStepAddParams, cellsheet::kAppendRow,
                        &none);
    return TRUE;
  }
  // Reads a cell through the control's own interface. QueryInterface adds a reference that user
  // releases, and the returned string belongs to the caller, so it is copied and then freed. A
  // null string counts as empty text.
  std::wstring CellText(LONG row, LONG column) {
    com::Ref<IVexGridUser> user;
    grid.GetControlUnknown()->QueryInterface(IID_IVexGridUser, user.put_void());
    BSTR text = nullptr;
    user->GetCellText(row, column, &text);
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    return result;
  }
  BOOL IsRowSelected(LONG row) {
    com::Ref<IVexGridUser> user;
    grid.GetControlUnknown()->QueryInterface(IID_IVexGridUser, user.put_void());
    return user->IsRowSelected(row);
  }
  // The grid is read here because its window goes away with the sheet; the test compares the
  // stored values afterwards. The cell and row are the ones the queued steps use.
  void OnOK() override {
    seenAtOk = CellText(1, 2);
    selectedAtOk = IsRowSelected(1);
  }
  std::wstring seenAtOk;
  BOOL selectedAtOk = FALSE;

 protected:
  // The grid raises this before an edit begins. For typing the handler starts the edit through the
  // grid's edit object; for other kinds it returns and starts nothing.
  void OnBeforeEdit(short, long, long, long kind, long*) {
    if (kind != cellsheet::kEditKindTyping) return;
    IDispatch* edit = nullptr;
    grid.GetProperty(cellsheet::kGridEditObject, VT_DISPATCH, &edit);
    COleDispatchDriver editObject(edit);
    static const BYTE kGridStepNoParams[] = VTS_NONE;
    editObject.InvokeHelper(cellsheet::kEditStart, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridStepNoParams);
  }
  void OnCellEdited(long row, long column) {
    // The text is read back from the grid, so the entry shows what the cell holds after the edit;
    // typing 2.5 into row 1, column 2 gives "1,2=2.5".
    edited.push_back(std::to_wstring(row) + L"," + std::to_wstring(column) + L"=" + CellText(row, column));
  }
  DECLARE_EVENTSINK_MAP()
};

// The type lists must match the handlers' parameters one by one, since the event's arguments are
// unpacked by them: VTS_I2 is the short, each VTS_I4 a long and VTS_PI4 the long pointer.
BEGIN_EVENTSINK_MAP(CGridStepPage, CPropertyPage)
  ON_EVENT(CGridStepPage, kSheetGridId, cellsheet::kEventBeforeEdit, OnBeforeEdit,
           VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(CGridStepPage, kSheetGridId, cellsheet::kEventCellEdited, OnCellEdited, VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

TEST_F(afx_PropertySheet, GridStepsClickRowsAndTypeIntoCellsOfThePagesGrid) {
  // The control class must be known before the page is created from its template, which names it
  // by class id.
  cellsheet::RegisterGridControl();
  resfile::ResourceTable table;
  resfile::Dialog page = ValueDialog(kSheetGridPage);
  resfile::Control gridControl;
  gridControl.id = kSheetGridId, gridControl.kind = "custom", gridControl.cx = 200, gridControl.cy = 100;
  gridControl.className = "{E9C9692E-F93C-11D1-ABB0-0040054FC6FB}";
  page.controls.push_back(gridControl);
  table.dialogs[kSheetGridPage] = page;
  table.strings[12800] = L"Properties";
  // The fixture has already loaded a library, so this one gets a file name of its own and replaces
  // it as the source of resources.
  AfxSetResourceHandle(Load(table, "afxgrid.drx"));

  CGridStepPage gridPage;
  CPropertySheet sheet(12800u);
  sheet.AddPage(&gridPage);
  // The last two values are row and column. Column -1 with an empty text is a click that selects
  // row 1; the next step types into column 2 of that row.
  win::SheetStep click{PropSheetAction::Grid, kSheetGridId, {}, 1, -1};
  win::SheetStep typeValue{PropSheetAction::Grid, kSheetGridId, L"2.5", 1, 2};
  // Row 5 does not exist in a grid of two rows, and 1008 is an edit control. Unlike a step on a
  // disabled control, neither stops the sheet: the OK step is still taken and just one edit is
  // recorded.
  win::SheetStep typeOutside{PropSheetAction::Grid, kSheetGridId, L"lost", 5, 0};
  win::SheetStep notAGrid{PropSheetAction::Grid, 1008, L"x", 0, 0};
  Answer({click, typeValue, typeOutside, notAGrid, Step(PropSheetAction::Press, IDOK)});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(gridPage.edited, (std::vector<std::wstring>{L"1,2=2.5"}));
  EXPECT_EQ(gridPage.seenAtOk, L"2.5");
  EXPECT_TRUE(gridPage.selectedAtOk);
}

}  // namespace
