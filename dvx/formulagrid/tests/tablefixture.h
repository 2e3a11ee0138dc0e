// A session with the variable table module loaded as the engine loads it: its document
// hooks called by name, its grid found among the windows and worked as the user does, and
// the registry values it keeps read back.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "afx/olecontrolsite.h"
#include "cellsheet/gridcontrol.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "formulacore/formulacore.h"
#include "shell/dimensionedfloortest.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace formulagrid_test {

using DocHook = int (*)(IUnknown*, IUnknown*);
using ModeHook = int (*)(IUnknown*, IUnknown*, int);
using SaveHook = int (*)(IUnknown*, LONG_PTR, LONG_PTR);
using Query = LONG (*)();

class TableTest : public shell::testing::DimensionedFloorTest<> {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    module_ = LoadLibrary(L"formulagrid.dvx");
    ASSERT_NE(module_, nullptr);
    docTransition = Entry<DocHook>("VexDLLDocTransition");
    transition = Entry<ModeHook>("VariableTableTransition");
    preSave = Entry<SaveHook>("VexDLLPreSave");
    postSave = Entry<SaveHook>("VexDLLPostSave");
    preClose = Entry<SaveHook>("VexDLLPreClose");
    displayed = Entry<Query>("IsVariableTableDisplayed");
    recordCount = Entry<Query>("GetRecordCount");
    selected = Entry<Query>("GetSelected");
    // Entry gives null for a name the module does not export, so one check of all hooks here
    // spares the tests from testing each. Failing it ends SetUp, but TearDown still runs, which is
    // why that tests its pointers.
    ASSERT_TRUE(docTransition && transition && preSave && postSave && preClose && displayed && recordCount && selected);
  }
  void TearDown() override {
    // A test may end with its table still shown. This has to come before FreeLibrary, since the
    // hooks point into the module's code, and before the session goes.
    if (displayed && displayed()) docTransition(nullptr, nullptr);
    if (module_) FreeLibrary(module_);
    SessionTest::TearDown();
  }

  // The cast names one interface because a class with several COM bases has no single conversion
  // to IUnknown. The pointer is borrowed, not counted for the caller.
  IUnknown* Document() const { return static_cast<IVexPersistManager*>(Doc()); }
  // The engine's toggle: the same document twice.
  void Toggle() { docTransition(Document(), Document()); }

  // Recomputes before returning, so the tests can read values at once. A failed assertion leaves
  // only this helper; the calling test runs on.
  void MakeVariable(const wchar_t* name, const wchar_t* text, LONG unit = kFmlUnitScalar, LONG flags = 14) {
    ASSERT_EQ(FmlCreateVariable(nullptr, name, 0, text, unit, flags, Doc(), 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
  }
  // Looks the name up anew each time, so a variable made or removed since is taken into account.
  // The result is empty when the name service cannot be had.
  com::Ref<IUnknown> Variable(const wchar_t* name) {
    com::Ref<IUnknown> service, found;
    FmlGetNameService(Doc(), service.put());
    com::Ref<IVexNameService> names = COM_QUERY_AS(IVexNameService, service.get());
    if (names) names->FindByName(name, found.put());
    return found;
  }
  // Sets the formula in the document directly, not through the grid, so a test can see how the
  // table follows a change from outside.
  void SetFormula(const wchar_t* name, const wchar_t* text) {
    ASSERT_EQ(FmlSetFormula(Variable(name).get(), text), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
  }

  double Value(const wchar_t* name) {
    // Stays -1 if the call fills nothing in, so tests should not use -1 as an expected value.
    double value = -1;
    FmlGetVariableInfo(Variable(name).get(), nullptr, &value, nullptr, nullptr, nullptr);
    return value;
  }
  std::wstring Formula(const wchar_t* name) {
    LPOLESTR text = nullptr;
    if (FAILED(FmlGetFormula(Variable(name).get(), &text))) return L"<none>";
    std::wstring formula(text ? text : L"");
    CoTaskMemFree(text);
    return formula;
  }
  LONG UndoCount() {
    LONG count = 0;
    Doc()->GetUndoCount(&count);
    return count;
  }
  // Counts the events of that type the session holds at this moment; a test interested in one step
  // compares the counts before and after it.
  size_t EventCount(const char* type) { return session->Events().OfType(type).size(); }
  // The user types text into a cell of the table's grid (S_FALSE: the cell did not take it).
  HRESULT Type(LONG row, LONG column, const wchar_t* text) {
    // E_FAIL here means that no table is shown. S_FALSE is a success code, so SUCCEEDED alone does
    // not prove that the cell took the text.
    com::Ref<IVexGridUser> grid = Grid();
    return grid ? grid->TypeIntoCell(row, column, text) : E_FAIL;
  }
  // A line of length 5 and its driving length dimension, placed straight into the document.
  drawcore::Line* PlaceLineWithDimension() {
    // From (0,0) to (3,4) the length is sqrt(9 + 16) = 5.
    drawcore::Line* line = AddLine(0, 0, 3, 4);
    drawcore::Dimension* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), dimension), S_OK);
    // Gives up the reference from Create once the document has the dimension. The line is returned
    // as a plain pointer that the caller must not release.
    dimension->Release();
    EXPECT_EQ(EngRecompute(), S_OK);
    return line;
  }
  // Needs at least one element in the document. Right after PlaceLineWithDimension this is the
  // dimension, which is added after the line.
  IUnknown* LastElement() const { return Doc()->Elements().back()->Identity(); }
  // The table's change listener, as the engine keeps it for the document.
  com::Ref<IUnknown> Listener() {
    com::Ref<IUnknown> listener;
    GetListenerInterface(Doc(), nullptr, kListenerClass, IID_IUnknown, listener.put_void(), 1);
    return listener;
  }
  // Has to stay equal to the class id under which the module's class factory serves its listener,
  // or Listener finds nothing.
  static constexpr CLSID kListenerClass = {0xEA905640, 0xEDB2, 0x11CE, {0xA6, 0x0E, 0x08, 0x00, 0x36, 0xC6, 0x11, 0x02}};

  // ---- The windows ------------------------------------------------------------------------
  static HWND FindWindowOfClass(HWND root, const std::wstring& className) {
    // Searches depth first: each child is compared before its own children, and the first match
    // ends the search. The root itself is not compared.
    for (HWND child = ::GetWindow(root, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[128] = {};
      ::GetClassName(child, name, 128);
      if (className == name) return child;
      if (HWND found = FindWindowOfClass(child, className)) return found;
    }
    return nullptr;
  }
  // The table's grid as the user sees it; null while no table is shown.
  com::Ref<IVexGridUser> Grid() {
    // Walks the frame's control bars and keeps the first control site found in one; the control
    // hosted there is then asked for the user's interface. Without a main frame the loop runs over
    // an empty list.
    VexMainFrame* frame = EngGetMainFrame();
    HWND site = nullptr;
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>())
      if (!site && bar->GetSafeHwnd()) site = FindWindowOfClass(bar->GetSafeHwnd(), AfxControlSiteClassName());
    IUnknown* control = site ? AfxGetControlUnknown(site) : nullptr;
    return control ? COM_QUERY_AS(IVexGridUser, control) : com::Ref<IVexGridUser>();
  }
  std::wstring Cell(LONG row, LONG column) {
    com::Ref<IVexGridUser> grid = Grid();
    BSTR text = nullptr;
    if (!grid || FAILED(grid->GetCellText(row, column, &text))) return L"<none>";
    std::wstring value(text ? text : L"");
    SysFreeString(text);
    return value;
  }
  // The names in the grid's name column, row by row.
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    com::Ref<IVexGridUser> grid = Grid();
    // The condition tests the grid first, so without a table the list is empty. Column 1 holds the
    // names.
    for (LONG row = 0; grid && row < grid->RowCount(); ++row) names.push_back(Cell(row, 1));
    return names;
  }
  // The grid control's automation object.
  com::Ref<IDispatch> GridDispatch() {
    com::Ref<IVexGridUser> grid = Grid();
    return grid ? COM_QUERY_AS(IDispatch, grid.get()) : com::Ref<IDispatch>();
  }
  // A member of a grid object by dispatch id: get (flags DISPATCH_PROPERTYGET) with the
  // arguments, or put one value.
  static HRESULT Call(IDispatch* object, DISPID member, WORD flags, std::vector<VARIANT> arguments, VARIANT* result) {
    // Automation expects the arguments last first, so {a, b} is passed as b, a. The copies are
    // shallow: whatever the variants hold still belongs to the caller.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // A property put must mark its value with this reserved name, or Invoke does not see which
    // argument is the new value. A get passes no named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                      static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return object->Invoke(member, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  }
  static VARIANT Long(LONG value) { return com::LongValue(value); }
  com::Ref<IDispatch> GridObject(DISPID member) {
    com::Ref<IDispatch> grid = GridDispatch();
    VARIANT result;
    VariantInit(&result);
    if (!grid || FAILED(Call(grid.get(), member, DISPATCH_PROPERTYGET, {}, &result)) || result.vt != VT_DISPATCH)
      return {};
    // Takes over the reference the variant holds, so the variant must not be cleared as well.
    return com::Ref<IDispatch>::Adopt(result.pdispVal);
  }
  // Whether the grid shows the row emphasised: its font underlined.
  bool RowEmphasised(LONG row) {
    // Goes from the grid's rows (member 22) to one record (509, by row number) and on to its font
    // (5). Any step that fails gives false, so expecting false does not prove that the row exists.
    com::Ref<IDispatch> rows = GridObject(22);
    VARIANT record, font;
    VariantInit(&record);
    VariantInit(&font);
    if (!rows || FAILED(Call(rows.get(), 509, DISPATCH_PROPERTYGET, {Long(row)}, &record)) || record.vt != VT_DISPATCH)
      return false;
    Call(record.pdispVal, 5, DISPATCH_PROPERTYGET, {}, &font);
    // The font variant has its own reference, so the record can be let go before the font is
    // looked at.
    VariantClear(&record);
    BOOL underlined = FALSE;
    com::Ref<IFont> face;
    if (font.vt == VT_DISPATCH && font.pdispVal && SUCCEEDED(font.pdispVal->QueryInterface(IID_IFont, face.put_void())))
      face->get_Underline(&underlined);
    VariantClear(&font);
    return underlined != FALSE;
  }
  // The user selects a record of the grid (as a click with Ctrl held).
  void SelectRecord(LONG row) {
    com::Ref<IDispatch> rows = GridObject(22);
    VARIANT record;
    VariantInit(&record);
    ASSERT_TRUE(rows);
    ASSERT_EQ(Call(rows.get(), 509, DISPATCH_PROPERTYGET, {Long(row)}, &record), S_OK);
    VARIANT on;
    VariantInit(&on);
    on.vt = VT_BOOL;
    // An automation true is VARIANT_TRUE, which is -1 and not 1.
    on.boolVal = VARIANT_TRUE;
    // Expected, not asserted, so that the record is still released when the put fails.
    EXPECT_EQ(Call(record.pdispVal, 8, DISPATCH_PROPERTYPUT, {on}, nullptr), S_OK);
    VariantClear(&record);
  }
  // The cell editor's place (row, column) and its move.
  std::pair<LONG, LONG> EditorCell() {
    com::Ref<IDispatch> editor = GridObject(21);
    VARIANT row, column;
    VariantInit(&row);
    VariantInit(&column);
    if (editor) {
      Call(editor.get(), 15, DISPATCH_PROPERTYGET, {}, &row);
      Call(editor.get(), 14, DISPATCH_PROPERTYGET, {}, &column);
    }
    return {row.lVal, column.lVal};
  }
  void PutEditor(LONG row, LONG column) {
    com::Ref<IDispatch> editor = GridObject(21);
    ASSERT_TRUE(editor);
    // Row and column are put one after the other, so a move from (0, 1) to (2, 3) asks for (2, 1)
    // on the way. The results are not checked; EditorCell shows where the editor ended up.
    Call(editor.get(), 15, DISPATCH_PROPERTYPUT, {Long(row)}, nullptr);
    Call(editor.get(), 14, DISPATCH_PROPERTYPUT, {Long(column)}, nullptr);
  }

  // A top-level window that holds a control of each id (the function wizard: 1027 and 1026;
  // the argument page: 1075 and 1035); null when none is shown.
  static HWND TopLevelWith(std::initializer_list<int> ids) {
    VexMainFrame* frame = EngGetMainFrame();
    HWND main = frame ? frame->GetSafeHwnd() : nullptr;
    // Starts at the topmost of the main window's siblings and follows the Z order down, so of two
    // matching windows the upper one is returned.
    for (HWND window = main ? ::GetWindow(main, GW_HWNDFIRST) : nullptr; window;
         window = ::GetWindow(window, GW_HWNDNEXT)) {
      // A hidden window never matches, and one missing id rules a window out.
      bool all = ::IsWindowVisible(window) != FALSE;
      for (int id : ids) all = all && ::GetDlgItem(window, id);
      if (all) return window;
    }
    return nullptr;
  }
  // Null once the wizard is closed or hidden, so the same call serves to check that it went away.
  HWND Wizard() { return TopLevelWith({1027, 1026}); }
  HWND ArgumentPage() { return TopLevelWith({1075, 1035}); }
  // Sends the dialog the notice a click would cause, with no mouse involved. SendMessage returns
  // after the dialog has handled it, so the test can check the effect at once. A disabled button
  // is not held back, because the message bypasses it.
  static void Press(HWND dialog, int id) {
    ASSERT_NE(dialog, nullptr);
    HWND button = ::GetDlgItem(dialog, id);
    ASSERT_NE(button, nullptr);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
  // The user picks a line of a list box of a dialog.
  static void PickLine(HWND dialog, int id, int line) {
    // LB_SETCURSEL moves the selection without notifying the parent, so the selection-change
    // notice is sent separately; without it the dialog would not react to the new line. Lines
    // count from 0.
    ASSERT_NE(dialog, nullptr);
    HWND list = ::GetDlgItem(dialog, id);
    ASSERT_NE(list, nullptr);
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  static std::vector<std::wstring> Lines(HWND dialog, int id) {
    std::vector<std::wstring> lines;
    HWND list = dialog ? ::GetDlgItem(dialog, id) : nullptr;
    // A missing dialog or list counts as 0 lines, and the list's error result, -1, also leaves the
    // loop unentered.
    const LRESULT count = list ? ::SendMessage(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[300] = {};
      ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  // Empty for a missing dialog or control as well as for an empty one. Longer texts are cut at 299
  // characters, as the buffer also holds the terminating null.
  static std::wstring Text(HWND dialog, int id) {
    wchar_t text[300] = {};
    HWND control = dialog ? ::GetDlgItem(dialog, id) : nullptr;
    if (control) ::GetWindowText(control, text, 300);
    return text;
  }
  // Fails the test when no wizard is shown, since Press asserts its window.
  void CloseWizard() { Press(Wizard(), 1025); }

  // The floating frame's caption.
  std::wstring Caption() {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>()) {
      CWnd* floating = frame->FloatingFrameOf(bar);
      if (!floating || !floating->GetSafeHwnd() || !bar->GetSafeHwnd()) continue;
      if (!FindWindowOfClass(bar->GetSafeHwnd(), AfxControlSiteClassName())) continue;
      wchar_t text[300] = {};
      ::GetWindowText(floating->GetSafeHwnd(), text, 300);
      return text;
    }
    return L"<none>";
  }

  // The table window's control of that id; null without a table.
  HWND TableControl(int id) {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>()) {
      if (!bar->GetSafeHwnd()) continue;
      // Takes the bar's first child as the table window. GetDlgItem looks only at that window's
      // direct children, so controls nested deeper are not found.
      HWND table = ::GetWindow(bar->GetSafeHwnd(), GW_CHILD);
      if (HWND control = table ? ::GetDlgItem(table, id) : nullptr) return control;
    }
    return nullptr;
  }
  // The user presses a button of the table window.
  void PressTableButton(int id) {
    // The notice goes to the button's parent, the table window in which TableControl found it.
    HWND button = TableControl(id);
    ASSERT_NE(button, nullptr);
    ::SendMessage(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
  // The bar's window and its floating frame.
  HWND Bar() {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>())
      if (bar->GetSafeHwnd() && ::GetWindow(bar->GetSafeHwnd(), GW_CHILD) && TableControl(1144)) return bar->GetSafeHwnd();
    return nullptr;
  }

  // ---- The registry ---------------------------------------------------------------------------
  static bool ReadValue(const wchar_t* name, DWORD* value) {
    HKEY key = nullptr;
    if (FAILED(Application_Get_hKey(&key))) return false;
    // The size passed in limits the read to one DWORD, so a longer value makes the query fail and
    // counts as not found. The type is fetched but not compared.
    DWORD type = 0, size = sizeof *value;
    const bool found = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }
  // Writes into the same key that ReadValue reads. The value stays there after the key is closed,
  // so the table meets it whenever it next reads that name.
  static void WriteValue(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(Application_Get_hKey(&key), S_OK);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  static void WriteText(const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(Application_Get_hKey(&key), S_OK);
    // The size is in bytes and includes the terminating null: "abc" is stored as 4 characters of
    // sizeof(wchar_t) bytes each.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  // The hooks are null until SetUp fills them and must not be called once TearDown has freed the
  // module.
  DocHook docTransition = nullptr;
  ModeHook transition = nullptr;
  SaveHook preSave = nullptr;
  SaveHook postSave = nullptr;
  SaveHook preClose = nullptr;
  Query displayed = nullptr;
  Query recordCount = nullptr;
  Query selected = nullptr;

 private:
  template <typename Proc>
  Proc Entry(const char* name) {
    // Goes through the plain void (*)() type, which compilers accept as a step between unrelated
    // function types without a warning. The hook types must match the module's exports, as nothing
    // checks them here.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }
  // Holds one load of the module, which TearDown gives back; null when loading failed.
  HMODULE module_ = nullptr;
};

}  // namespace formulagrid_test
