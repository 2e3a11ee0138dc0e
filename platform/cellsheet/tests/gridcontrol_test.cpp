// The grid control as its containers drive it: by class id, through dispatch ids, with its
// events reaching the container's sink and the user clicking rows and typing into cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/oledispdriver.h"
#include "cellsheet/gridcontrol.h"
#include "com/com.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "win/host.h"
#include "win/keyboard.h"

namespace {

using namespace cellsheet;

// One event as the container heard it. A by-reference LONG is the event's answer slot and is left
// out of the arguments; a by-reference SHORT is the key, and its value is kept.
struct GridEventRecord {
  DISPID event;
  std::vector<LONG> arguments;  // the 32-bit arguments in their natural order
};

// A container's event sink: records each event and lets a test answer it.
class GridTestSink final : public IDispatch {
 public:
  std::vector<GridEventRecord> events;
  // Runs after the event is recorded. The result pointer is null for events that carry no
  // by-reference LONG, so a handler must check the event before it writes there.
  std::function<void(DISPID, LONG* result)> onEvent;
  SHORT* key = nullptr;  // the key of the key-down event in hand (the sink may swallow it)

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  // The count deletes nothing when it reaches zero, because the sink is a member of the fixture
  // and lives exactly as long as the fixture does.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    GridEventRecord record{member, {}};
    LONG* result = nullptr;
    // DISPPARAMS holds arguments last first, so the loop runs from the highest index down. For a
    // click on row 1 this yields 1, 0, 0, 1, with the button first and the row last.
    for (UINT i = params->cArgs; i > 0; --i) {
      const VARIANT& argument = params->rgvarg[i - 1];
      if (argument.vt == VT_I4) record.arguments.push_back(argument.lVal);
      if (argument.vt == VT_I2) record.arguments.push_back(argument.iVal);
      if (argument.vt == (VT_I4 | VT_BYREF)) result = argument.plVal;
      if (argument.vt == (VT_I2 | VT_BYREF)) {
        // The value is copied before the handler runs, so the record keeps the key that was
        // pressed even when the handler then sets it to zero.
        record.arguments.push_back(*argument.piVal);
        key = argument.piVal;
      }
    }
    // Recorded before the handler is called, so an event fired from inside the handler lands after
    // the one that caused it.
    events.push_back(record);
    if (onEvent) onEvent(member, result);
    return S_OK;
  }
  ULONG references = 0;
};

// Creates a fresh control for each test and reaches it by three ways: the dispatch driver as a
// container would, IVexGridUser for the gestures and IVexEventSource to connect the sink. No sink
// is connected at the start, so a test that wants events calls Advise itself.
class cellsheet_GridControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class must be registered before CoCreateInstance can find it by its class id.
    RegisterGridControl();
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VexGridControl, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              S_OK);
    // The driver takes over the reference from CoCreateInstance, so nothing here releases dispatch
    // by hand.
    grid.AttachDispatch(dispatch);
    ASSERT_EQ(dispatch->QueryInterface(IID_IVexGridUser, user.put_void()), S_OK);
    ASSERT_EQ(dispatch->QueryInterface(IID_IVexEventSource, events.put_void()), S_OK);
  }
  // Disconnects the sink while it still exists. It is the last member and so the first destroyed,
  // before the references that keep the control alive.
  void TearDown() override { events->Unadvise(); }

  // Fetches one of the grid's sub-objects, such as its rows or cells. The returned driver owns the
  // reference and releases it when it goes out of scope.
  COleDispatchDriver Part(DISPID member) {
    IDispatch* part = nullptr;
    EXPECT_EQ(grid.GetProperty(member, VT_DISPATCH, &part), S_OK);
    return COleDispatchDriver(part);
  }
  // A bad index leaves item null, and the driver then holds a null m_lpDispatch. The result is not
  // checked here, so that a test can look for exactly that.
  COleDispatchDriver Item(COleDispatchDriver& collection, DISPID member, LONG index) {
    static const BYTE kGridIndexParams[] = VTS_I4;
    IDispatch* item = nullptr;
    collection.InvokeHelper(member, DISPATCH_PROPERTYGET, VT_DISPATCH, &item, kGridIndexParams, index);
    return COleDispatchDriver(item);
  }
  // Appends a row of three texts as the attribute page does: position -2 and an array.
  LONG AppendRow(const std::vector<std::wstring>& texts) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(texts.size()));
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
      VARIANT text;
      text.vt = VT_BSTR;
      text.bstrVal = SysAllocString(texts[static_cast<size_t>(i)].c_str());
      // The array stores its own copy of the string, so the local variant is cleared on each turn.
      SafeArrayPutElement(array, &i, &text);
      VariantClear(&text);
    }
    VARIANT cells;
    VariantInit(&cells);
    cells.vt = VT_ARRAY | VT_VARIANT;
    cells.parray = array;
    static const BYTE kGridAddParams[] = VTS_I4 VTS_VARIANT;
    LONG row = -1;
    COleDispatchDriver rows = Part(kGridRows);
    EXPECT_EQ(rows.InvokeHelper(kRowsAdd, DISPATCH_METHOD, VT_I4, &row, kGridAddParams, kAppendRow, &cells), S_OK);
    // Frees the array and the strings in it; the row must have taken what it needs by now.
    VariantClear(&cells);
    return row;
  }
  // The caller owns the returned BSTR and frees it. A null one is read as an empty text, since a
  // null BSTR stands for an empty string.
  std::wstring Text(LONG row, LONG column) {
    BSTR text = nullptr;
    EXPECT_EQ(user->GetCellText(row, column, &text), S_OK);
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    return result;
  }
  // Walks as a container does: -1 asks for the first selected row, each answer is passed back to
  // get the next, and a negative answer ends the walk.
  std::vector<LONG> SelectedRows() {
    COleDispatchDriver rows = Part(kGridRows);
    static const BYTE kGridWalkParams[] = VTS_I4;
    std::vector<LONG> selected;
    for (LONG row = -1;;) {
      rows.InvokeHelper(kRowsNextSelected, DISPATCH_METHOD, VT_I4, &row, kGridWalkParams, row);
      if (row < 0) return selected;
      selected.push_back(row);
    }
  }

  COleDispatchDriver grid;
  com::Ref<IVexGridUser> user;
  com::Ref<IVexEventSource> events;
  GridTestSink sink;
};

// Follows one table through its parts: rows are added, a cell is read and put, a region is
// redrawn, a row is deleted, and columns and the grid keep their settings. Indexes one past the
// end are tried along the way.
TEST_F(cellsheet_GridControl, RowsColumnsAndCellsAreReachedByTheirDispatchIds) {
  EXPECT_EQ(AppendRow({L"Width", L"VT_R8", L"2.5"}), 0);
  EXPECT_EQ(AppendRow({L"Owner", L"VT_BSTR", L""}), 1);
  EXPECT_EQ(AppendRow({L"Count", L"VT_I4", L"3"}), 2);
  COleDispatchDriver rows = Part(kGridRows);
  LONG count = 0;
  ASSERT_EQ(rows.GetProperty(kRowsCount, VT_I4, &count), S_OK);
  EXPECT_EQ(count, 3);

  COleDispatchDriver cells = Part(kGridCells);
  static const BYTE kGridCellParams[] = VTS_I4 VTS_I4;
  IDispatch* cellDispatch = nullptr;
  ASSERT_EQ(cells.InvokeHelper(kCellsItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &cellDispatch, kGridCellParams, 2L, 2L),
            S_OK);
  COleDispatchDriver cell(cellDispatch);
  BSTR value = nullptr;
  ASSERT_EQ(cell.GetProperty(kCellValue, VT_BSTR, &value), S_OK);
  EXPECT_STREQ(value, L"3");
  SysFreeString(value);
  ASSERT_EQ(cell.SetProperty(kCellValue, VT_BSTR, L"4"), S_OK);
  EXPECT_EQ(Text(2, 2), L"4");
  // Three rows have the indexes 0 to 2, so 3 is the first bad one.
  EXPECT_EQ(cells.InvokeHelper(kCellsItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &cellDispatch, kGridCellParams, 3L, 0L),
            DISP_E_BADINDEX);

  static const BYTE kGridRedrawParams[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  ASSERT_EQ(cells.InvokeHelper(kCellsRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridRedrawParams, 1L, 2L, 1L, 2L,
                               TRUE),
            S_OK);
  // Exactly one, although three rows were added and a cell was put before: only the explicit
  // redraw shows in the count.
  EXPECT_EQ(user->RedrawCount(), 1);

  static const BYTE kGridDeleteParams[] = VTS_I4;
  ASSERT_EQ(rows.InvokeHelper(kRowsDelete, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridDeleteParams, 0L), S_OK);
  EXPECT_EQ(user->RowCount(), 2);
  // Deleting row 0 moves the later rows up, so "Owner" goes from 1 to 0. Two rows are left, which
  // makes index 2 bad in the next call.
  EXPECT_EQ(Text(0, 0), L"Owner");
  EXPECT_EQ(rows.InvokeHelper(kRowsDelete, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridDeleteParams, 2L),
            DISP_E_BADINDEX);

  COleDispatchDriver columns = Part(kGridColumns);
  for (LONG i = 0; i < 3; ++i) {
    COleDispatchDriver column = Item(columns, kColumnsItem, i);
    // Each column gets its own index as caption, so a put that reached the wrong column would show
    // when it is read back.
    ASSERT_EQ(column.SetProperty(kColumnCaption, VT_BSTR, std::to_wstring(i).c_str()), S_OK);
    ASSERT_EQ(column.SetProperty(kColumnSetting, VT_I4, 1L), S_OK);
    BSTR caption = nullptr;
    ASSERT_EQ(column.GetProperty(kColumnCaption, VT_BSTR, &caption), S_OK);
    EXPECT_EQ(std::wstring(caption), std::to_wstring(i));
    SysFreeString(caption);
  }
  // The grid has three columns from the start, and asking for a fourth gives no object.
  EXPECT_EQ(Item(columns, kColumnsItem, 3).m_lpDispatch, nullptr);
  ASSERT_EQ(grid.SetProperty(kGridSetting, VT_I4, 1L), S_OK);
  LONG setting = 0;
  ASSERT_EQ(grid.GetProperty(kGridSetting, VT_I4, &setting), S_OK);
  EXPECT_EQ(setting, 1);
}

TEST_F(cellsheet_GridControl, RowsAreSelectedAndWalkedInOrder) {
  for (int i = 0; i < 4; ++i) AppendRow({L"a", L"VT_I4", L"1"});
  COleDispatchDriver rows = Part(kGridRows);
  // Selected in the order 3, 1 but expected back as 1, 3: the walk goes by row index and not by
  // the time of selection.
  for (LONG row : {3L, 1L}) {
    COleDispatchDriver item = Item(rows, kRowsItem, row);
    ASSERT_EQ(item.SetProperty(kRowSelected, VT_BOOL, TRUE), S_OK);
  }
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{1, 3}));
  BOOL selected = FALSE;
  ASSERT_EQ(Item(rows, kRowsItem, 3).GetProperty(kRowSelected, VT_BOOL, &selected), S_OK);
  EXPECT_TRUE(selected);

  ASSERT_EQ(user->ClickRow(2), S_OK);  // no sink: the grid selects the row alone
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{2}));
  EXPECT_EQ(user->ClickRow(4), E_INVALIDARG);
  // A click on a row that does not exist must fail before it clears the selection already there.
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{2}));
}

// Clicks once with a sink that only listens and once with one that answers. The first click fires
// the press, the row change and the edit question; the second stops at the row change and leaves
// the selection as it was.
TEST_F(cellsheet_GridControl, AClickTellsTheContainerWhichMayTakeIt) {
  AppendRow({L"a", L"VT_I4", L"1"});
  AppendRow({L"b", L"VT_I4", L"2"});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  ASSERT_EQ(user->ClickRow(1), S_OK);
  ASSERT_EQ(sink.events.size(), 3u);
  EXPECT_EQ(sink.events[0].event, kEventMouseDown);
  EXPECT_EQ(sink.events[0].arguments, (std::vector<LONG>{1, 0, 0, 1})) << "the left button, no keys, on row 1";
  EXPECT_EQ(sink.events[1].event, kEventBeforeRowChange);
  EXPECT_EQ(sink.events[1].arguments, (std::vector<LONG>{0, 1, 0, kEditKindClick}));
  EXPECT_EQ(sink.events[2].event, kEventBeforeEdit);
  EXPECT_TRUE(user->IsRowSelected(1));

  sink.events.clear();
  sink.onEvent = [](DISPID event, LONG* result) {
    // Writes the answer only for the row change. The press carries no result that the handler
    // could rely on.
    if (event == kEventBeforeRowChange) *result = kContainerTookIt;
  };
  ASSERT_EQ(user->ClickRow(0), S_OK);
  ASSERT_EQ(sink.events.size(), 2u) << "the button's press and the row change the container took";
  EXPECT_EQ(sink.events[1].event, kEventBeforeRowChange);
  EXPECT_FALSE(user->IsRowSelected(0));
  EXPECT_TRUE(user->IsRowSelected(1));
}

// The pointer over a row and a right click reach the container with the row as y; neither
// selects the row.
TEST_F(cellsheet_GridControl, ThePointerAndTheRightButtonReachTheContainer) {
  AppendRow({L"a", L"VT_I4", L"1"});
  AppendRow({L"b", L"VT_I4", L"2"});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  ASSERT_EQ(user->PointAtRow(1), S_OK);
  ASSERT_EQ(user->RightClickRow(0), S_OK);
  // One move from the pointer, then a press and a release from the right button, which is reported
  // as 2 where the left one is 1.
  ASSERT_EQ(sink.events.size(), 3u);
  EXPECT_EQ(sink.events[0].event, kEventMouseMove);
  // No button and no keys, with the row in the last place.
  EXPECT_EQ(sink.events[0].arguments, (std::vector<LONG>{0, 0, 0, 1}));
  EXPECT_EQ(sink.events[1].event, kEventMouseDown);
  EXPECT_EQ(sink.events[1].arguments, (std::vector<LONG>{2, 0, 0, 0})) << "the right button on row 0";
  EXPECT_EQ(sink.events[2].event, kEventMouseUp);
  EXPECT_EQ(sink.events[2].arguments, (std::vector<LONG>{2, 0, 0, 0}));
  EXPECT_FALSE(user->IsRowSelected(0));
  // With two rows, 2 is one past the end and -1 lies before the start; both are refused.
  EXPECT_EQ(user->PointAtRow(2), E_INVALIDARG);
  EXPECT_EQ(user->RightClickRow(-1), E_INVALIDARG);
}

// A click with Shift held adds its row and says so; Delete asks before each selected row goes,
// the container keeping what it cancels; colours and widths are kept per cell and column.
TEST_F(cellsheet_GridControl, AddedRowsDeletionsAndTheTablesLookReachTheContainer) {
  for (const wchar_t* name : {L"a", L"b", L"c"}) AppendRow({name, L"", L""});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  ASSERT_EQ(user->ClickRow(0), S_OK);
  // Sets the simulated keyboard state that the grid reads during the click, and clears it right
  // afterwards so that later gestures run without Shift.
  win::Host::Current().Input().keyDown[VK_SHIFT] = true;
  ASSERT_EQ(user->ClickRow(2), S_OK);
  win::Host::Current().Input().keyDown[VK_SHIFT] = false;
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{0, 2}));
  // The first click fired events 0 to 2, so the second one starts at 3. Its added selection is
  // therefore looked for at 5, the third event of that click.
  EXPECT_EQ(sink.events[3].event, kEventMouseDown);
  EXPECT_EQ(sink.events[3].arguments, (std::vector<LONG>{1, 1, 0, 2})) << "Shift held";
  EXPECT_EQ(sink.events[5].event, kEventSelectionAdded);
  EXPECT_EQ(sink.events[5].arguments, (std::vector<LONG>{2}));

  sink.events.clear();
  sink.onEvent = [](DISPID event, LONG* cancel) {
    // Keeps its value between calls of the handler, so only the first question is cancelled. Rows
    // are asked about from the last up: row 2 stays and row 0 goes.
    static int asked = 0;
    if (event == kEventBeforeDelete && asked++ == 0) *cancel = kContainerTookIt;  // keeps the last row
  };
  EXPECT_EQ(user->PressKey(VK_DELETE), S_OK);
  // One key event and two questions, one for each selected row; the cancelled row does not stop
  // the question about the other.
  ASSERT_EQ(sink.events.size(), 3u);
  EXPECT_EQ(sink.events[0].event, kEventKeyDown) << "the container hears the key first";
  EXPECT_EQ(sink.events[1].event, kEventBeforeDelete);
  EXPECT_EQ(sink.events[1].arguments, (std::vector<LONG>{2})) << "the last first";
  EXPECT_EQ(user->RowCount(), 2);
  // Of a, b and c only a was deleted, so b is now row 0.
  EXPECT_EQ(Text(0, 0), L"b");

  COleDispatchDriver cells = Part(kGridCells);
  COleDispatchDriver cell(nullptr);
  LPDISPATCH item = nullptr;
  static const BYTE kTwoLongs[] = VTS_I4 VTS_I4;
  ASSERT_EQ(cells.InvokeHelper(kCellsItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &item, kTwoLongs, 1, 0), S_OK);
  cell.AttachDispatch(item);
  LONG colour = 0;
  ASSERT_EQ(cell.GetProperty(kCellBackColour, VT_I4, &colour), S_OK);
  // A cell that was never coloured reads as white.
  EXPECT_EQ(colour, kGridWhite);
  ASSERT_EQ(cell.SetProperty(kCellBackColour, VT_I4, 0xE6E6E6), S_OK);
  ASSERT_EQ(cell.GetProperty(kCellBackColour, VT_I4, &colour), S_OK);
  EXPECT_EQ(colour, 0xE6E6E6);
  COleDispatchDriver columns = Part(kGridColumns);
  COleDispatchDriver column = Item(columns, kColumnsItem, 1);
  // A float passed through variable arguments travels as a double, hence the literal 90.0 for a
  // VT_R4 property. The value has an exact float form, so the comparison below can be exact.
  ASSERT_EQ(column.SetProperty(kColumnWidth, VT_R4, 90.0), S_OK);
  float width = 0;
  ASSERT_EQ(column.GetProperty(kColumnWidth, VT_R4, &width), S_OK);
  EXPECT_EQ(width, 90.0f);
}

// Checks gestures that build on a click: a drag upwards, a double click and two ticks of a box,
// then requests that the grid turns down.
TEST_F(cellsheet_GridControl, DragsDoubleClicksAndTickedBoxesReachTheContainerAsEvents) {
  for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) AppendRow({name, L"", L""});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  ASSERT_EQ(user->DragOverRows(3, 1), S_OK);
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{1, 2, 3}));
  std::vector<DISPID> fired;
  for (const GridEventRecord& record : sink.events) fired.push_back(record.event);
  // The drag begins with a full click on row 3, which gives the first three events. Rows 2 and 1
  // add one row change each and ask for no edit.
  EXPECT_EQ(fired, (std::vector<DISPID>{kEventMouseDown, kEventBeforeRowChange, kEventBeforeEdit,
                                        kEventBeforeRowChange, kEventBeforeRowChange}));
  sink.events.clear();
  ASSERT_EQ(user->DoubleClickRow(0), S_OK);
  EXPECT_EQ(sink.events.back().event, kEventDoubleClick);
  // The click inside the double click replaces the three rows the drag had selected.
  EXPECT_EQ(SelectedRows(), (std::vector<LONG>{0}));

  // A box is typing its value: the container must start the edit.
  sink.onEvent = [this](DISPID event, LONG*) {
    if (event != kEventBeforeEdit) return;
    COleDispatchDriver edit = Part(kGridEditObject);
    static const BYTE kNoParams[] = VTS_NONE;
    edit.InvokeHelper(kEditStart, DISPATCH_METHOD, VT_EMPTY, nullptr, kNoParams);
  };
  // The cell starts with an empty text, which counts as unticked, so the first check gives true
  // and the second gives false.
  ASSERT_EQ(user->CheckCell(1, 1), S_OK);
  EXPECT_EQ(Text(1, 1), L"-1") << "VARIANT_TRUE as text";
  ASSERT_EQ(user->CheckCell(1, 1), S_OK);
  EXPECT_EQ(Text(1, 1), L"0");
  EXPECT_EQ(sink.events.back().event, kEventCellEdited);
  // None of the columns is a tree, so there is nothing to expand even though row 0 exists.
  EXPECT_EQ(user->ExpandRow(0), E_NOTIMPL);
  EXPECT_EQ(user->CheckCell(9, 0), E_INVALIDARG);
  EXPECT_EQ(grid.InvokeHelper(9999, DISPATCH_PROPERTYGET, VT_I4, nullptr, nullptr), DISP_E_MEMBERNOTFOUND)
      << "a member no table lists";
}

// What the container does in the before-edit event decides whether the typed text is taken.
TEST_F(cellsheet_GridControl, TypedTextIsTakenOnlyWhenTheContainerStartsTheEdit) {
  struct Case {
    const char* name;
    std::vector<std::pair<DISPID, bool>> editCalls;  // members called (true: a put of false)
    bool taken;
  };
  const Case cases[] = {
      {"started", {{kEditStart, false}}, true},
      {"ended before started", {{kEditEnd, false}, {kEditStart, false}}, true},
      {"not started", {}, false},
      {"cancelled", {{kEditStart, false}, {kEditCancel, false}}, false},
      {"not editable", {{kEditEditable, true}, {kEditStart, false}}, false},
  };
  AppendRow({L"Width", L"VT_R8", L"2.5"});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  // Only the state at the end of the event counts: ending before starting does no harm, while a
  // cancel after the start refuses the text, as does an edit marked not editable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.events.clear();
    sink.onEvent = [&](DISPID event, LONG*) {
      if (event != kEventBeforeEdit) return;
      COleDispatchDriver edit = Part(kGridEditObject);
      // Points the edit at the typed cell's column before the case's own calls are made, which
      // then run in the order listed.
      edit.SetProperty(kEditColumn, VT_I4, 2L);
      for (auto [member, putFalse] : c.editCalls) {
        if (putFalse) {
          edit.SetProperty(member, VT_BOOL, FALSE);
        } else {
          edit.InvokeHelper(member, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
        }
      }
    };
    // Each case types its own text, from "7.0" to "7.4", so the comparison below shows whether
    // this very text was stored and not one left by an earlier case.
    std::wstring typed = std::wstring(L"7.") + std::to_wstring(&c - cases);
    EXPECT_EQ(user->TypeIntoCell(0, 2, typed.c_str()), c.taken ? S_OK : S_FALSE);
    EXPECT_EQ(Text(0, 2) == typed, c.taken);
    ASSERT_GE(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].event, kEventBeforeEdit);
    EXPECT_EQ(sink.events[0].arguments, (std::vector<LONG>{0, 0, 2, kEditKindTyping}));
    if (c.taken) {
      // A taken text is reported by a second event with its row and column; a refused one leaves
      // just the question.
      ASSERT_EQ(sink.events.size(), 2u);
      EXPECT_EQ(sink.events[1].event, kEventCellEdited);
      EXPECT_EQ(sink.events[1].arguments, (std::vector<LONG>{0, 2}));
    } else {
      EXPECT_EQ(sink.events.size(), 1u);
    }
  }
  // Case 1 was the last to be taken. The three refusals after it must have left its text alone.
  EXPECT_EQ(Text(0, 2), L"7.1");
  // The grid has columns 0 to 2 and the single row 0, so column 3 and then row 1 are out of range.
  EXPECT_EQ(user->TypeIntoCell(0, 3, L"x"), E_INVALIDARG);
  EXPECT_EQ(user->TypeIntoCell(1, 0, L"x"), E_INVALIDARG);
}

// With nobody to ask, typing goes straight into the cell. The second half reads the grid's own
// font and then puts another in its place.
TEST_F(cellsheet_GridControl, WithoutASinkTypedTextIsTakenAndTheFontCanBeReplaced) {
  AppendRow({L"Width", L"VT_R8", L"2.5"});
  EXPECT_EQ(user->TypeIntoCell(0, 0, L"Height"), S_OK);
  EXPECT_EQ(Text(0, 0), L"Height");
  // No sink was ever connected, so there is nothing to disconnect, which is reported as S_FALSE
  // and not as an error.
  EXPECT_EQ(events->Unadvise(), S_FALSE);
  EXPECT_EQ(events->Advise(nullptr), E_POINTER);

  IDispatch* font = nullptr;
  ASSERT_EQ(grid.GetProperty(kGridFont, VT_DISPATCH, &font), S_OK);
  COleDispatchDriver ownFont(font);
  BSTR face = nullptr;
  ASSERT_EQ(ownFont.GetProperty(DISPID_FONT_NAME, VT_BSTR, &face), S_OK);
  EXPECT_STREQ(face, L"DejaVu Sans");
  SysFreeString(face);

  // The size is a CY, which counts in ten-thousandths: 90000 means 9 points, the value read back
  // at the end.
  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(L"DejaVu Serif"), {.int64 = 90000}, 400, 1, 0, 0, 0};
  IFontDisp* pageFont = nullptr;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&pageFont)), S_OK);
  ASSERT_EQ(grid.SetProperty(kGridFont, VT_DISPATCH, static_cast<IDispatch*>(pageFont)), S_OK);
  // Gives up the test's own reference before the font is read back, so the reads below depend on
  // the one the grid holds.
  pageFont->Release();
  ASSERT_EQ(grid.GetProperty(kGridFont, VT_DISPATCH, &font), S_OK);
  COleDispatchDriver newFont(font);
  ASSERT_EQ(newFont.GetProperty(DISPID_FONT_NAME, VT_BSTR, &face), S_OK);
  EXPECT_STREQ(face, L"DejaVu Serif");
  SysFreeString(face);
  double points = 0;
  ASSERT_EQ(newFont.GetProperty(DISPID_FONT_SIZE, VT_R8, &points), S_OK);
  EXPECT_DOUBLE_EQ(points, 9.0);
}

// The container hears every key first and may swallow it; a typing key then asks it (28)
// before the grid starts its own edit of the current cell.
TEST_F(cellsheet_GridControl, KeysReachTheContainerWhichMayRefuseTheGridsOwnEdit) {
  AppendRow({L"Width", L"VT_R8", L"2.5"});
  EXPECT_EQ(user->PressKey('A'), S_FALSE) << "no container: nothing hears the key";
  ASSERT_EQ(events->Advise(&sink), S_OK);
  COleDispatchDriver edit = Part(kGridEditObject);
  edit.SetProperty(kEditColumn, VT_I4, 2L);
  struct Case {
    const char* name;
    UINT key;
    bool swallow;
    LONG cancel;
    std::vector<DISPID> fired;
    bool started;
  };
  // The cases cover an accepted key, a refusal by the result, a refusal by clearing the key, and a
  // key that types nothing. Only the first may start an edit.
  const Case cases[] = {
      {"a letter asks and starts", 'A', false, 0, {kEventKeyDown, kEventBeforeColumnEdit}, true},
      {"a refused letter", 'A', false, 1, {kEventKeyDown, kEventBeforeColumnEdit}, false},
      {"a swallowed letter", 'A', true, 0, {kEventKeyDown}, false},
      {"an arrow only goes down", VK_RIGHT, false, 0, {kEventKeyDown}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the edit that an earlier case may have started, so each key meets a grid that is not
    // editing.
    edit.InvokeHelper(kEditEnd, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    sink.events.clear();
    sink.onEvent = [&](DISPID event, LONG* result) {
      // Setting the key to zero through the event's own pointer swallows it, so the edit question
      // is never asked.
      if (event == kEventKeyDown && c.swallow) *sink.key = 0;
      if (event == kEventBeforeColumnEdit) *result = c.cancel;
    };
    // S_FALSE is expected only when the container cancels the edit. A swallowed letter and an
    // arrow start nothing either, yet both give S_OK.
    EXPECT_EQ(user->PressKey(c.key), c.started ? S_OK : (c.cancel ? S_FALSE : S_OK));
    std::vector<DISPID> fired;
    for (const GridEventRecord& record : sink.events) fired.push_back(record.event);
    EXPECT_EQ(fired, c.fired);
    // Holds for the swallowed letter too, because the sink recorded the key before the handler
    // cleared it.
    EXPECT_EQ(sink.events.at(0).arguments, (std::vector<LONG>{static_cast<LONG>(c.key), 0}));
    VARIANT text;
    VariantInit(&text);
    ASSERT_EQ(edit.GetProperty(kEditText, VT_VARIANT, &text), S_OK);
    if (c.started) {
      EXPECT_EQ(text.vt, VT_BSTR);
      EXPECT_STREQ(text.bstrVal, L"2.5") << "the edit starts from the cell's value";
    }
    VariantClear(&text);
  }
}

// The edit's text: the cell's value while the container decides, and what the container puts
// there while it hears 6 is what the cell keeps. Columns carry a back colour.
TEST_F(cellsheet_GridControl, TheContainerRewritesTheEditedTextAndColoursColumns) {
  AppendRow({L"Width", L"VT_R8", L"2.5"});
  ASSERT_EQ(events->Advise(&sink), S_OK);
  std::wstring seenBefore;
  // Acts at two moments of one edit: it reads the text and starts the edit when asked, then
  // replaces the text once the cell reports that it was edited.
  sink.onEvent = [&](DISPID event, LONG*) {
    COleDispatchDriver edit = Part(kGridEditObject);
    if (event == kEventBeforeEdit) {
      BSTR text = nullptr;
      edit.GetProperty(kEditText, VT_BSTR, &text);
      seenBefore = text ? text : L"";
      SysFreeString(text);
      edit.InvokeHelper(kEditStart, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    }
    if (event == kEventCellEdited) edit.SetProperty(kEditText, VT_BSTR, L"3.0000 m");
  };
  ASSERT_EQ(user->TypeIntoCell(0, 2, L"3"), S_OK);
  // While the container decides, the edit still shows the old value and not the typed "3".
  EXPECT_EQ(seenBefore, L"2.5");
  // The typed "3" was replaced during the edited event, so the cell ends with the container's
  // version.
  EXPECT_EQ(Text(0, 2), L"3.0000 m");

  COleDispatchDriver columns = Part(kGridColumns);
  COleDispatchDriver first = Item(columns, kColumnsItem, 0);
  LONG colour = 0;
  ASSERT_EQ(first.GetProperty(kColumnBackColour, VT_I4, &colour), S_OK);
  EXPECT_EQ(colour, 0xFFFFFF) << "white until set";
  // 15132390 is 0xE6E6E6, three equal bytes of 230, so the order of the colour parts makes no
  // difference here.
  ASSERT_EQ(first.SetProperty(kColumnBackColour, VT_I4, 15132390L), S_OK);
  ASSERT_EQ(Item(columns, kColumnsItem, 0).GetProperty(kColumnBackColour, VT_I4, &colour), S_OK);
  EXPECT_EQ(colour, 15132390);
  ASSERT_EQ(Item(columns, kColumnsItem, 1).GetProperty(kColumnBackColour, VT_I4, &colour), S_OK);
  EXPECT_EQ(colour, 0xFFFFFF) << "one column's colour only";
}

}  // namespace
