// The function wizard's argument page: one labelled field per argument of the chosen
// function, made from its prototype 25 pixels apart; Finish hands the call text to the
// table's formula and commits the row.
#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdresscope.h"
#include "drawcore/eng.h"
#include "vtbldlg.h"
#include "vtblfwiz.h"
#include "vtblmod.h"
#include "win/api.h"

// Builds one input field per argument of a chosen function, turns what is typed into call text and
// passes it to the variable table. SetUpArguments cuts the prototype at its commas and extends the
// template's single field downwards. While the page is open, m_lastField remembers which field
// receives text put in from outside. Finish, Back and OnCancel each copy what they need into
// locals, detach from the wizard and destroy the window. That order matters, because PostNcDestroy
// deletes the object.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblfarg"

namespace {

constexpr UINT kNoArgumentText = 1174;
constexpr UINT kFurtherCaption = 1164;
constexpr DWORD kArgumentsHelpId = 140;
// Every made control gets this same id, so made fields are told apart by their handles in
// m_extraFields, never by id.
constexpr UINT kMadeControlId = 65535;
constexpr UINT kMovedButtons[] = {IDC_FA_CANCEL, IDC_FA_NOTHING, IDC_FA_HELP, IDC_FA_FINISH, IDC_FA_BACK};

// A control's rectangle in its parent's client coordinates.
RECT ClientRect(HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  // GetWindowRect answers in screen coordinates, while CreateWindowEx and MoveWindow place a child
  // in its parent's client area, so both corners are converted before use.
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  HWND parent = ::GetParent(control);
  ::ScreenToClient(parent, &corners[0]);
  ::ScreenToClient(parent, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Copies the place and size of a template control, moved down by the given distance. The model
// lends its font, since a window made by hand does not take the dialog's font by itself.
HWND MakeControl(const wchar_t* kind, const wchar_t* text, DWORD style, DWORD exStyle, RECT rect, int down,
                 HWND parent, HWND model) {
  HWND made = ::CreateWindowEx(exStyle, kind, text, style, rect.left, rect.top + down, rect.right - rect.left,
                               rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMadeControlId)),
                               nullptr, nullptr);
  if (made) ::SendMessage(made, WM_SETFONT, ::SendMessage(model, WM_GETFONT, 0, 0), FALSE);
  return made;
}

}  // namespace

CFunctionArgumentsDlg::CFunctionArgumentsDlg(CFunctionWizardDlg* wizard)
    : CDialog(IDD_FUNCTION_ARGUMENTS, wizard), m_wizard(wizard) {
  if (HINSTANCE resources = VtblResources()) m_hResources = resources;
}

CFunctionArgumentsDlg::~CFunctionArgumentsDlg() = default;

BOOL CFunctionArgumentsDlg::OnInitDialog() {
  // Text put in before any focus change goes to the first field.
  m_lastField = ::GetDlgItem(m_hWnd, IDC_FA_FIRST_FIELD);
  const BOOL result = CDialog::OnInitDialog();
  m_lastField = ::GetDlgItem(m_hWnd, IDC_FA_FIRST_FIELD);
  return result;
}

// For "Area(w, h)" the list is "w, h" and the names are "w" and " h": the first goes into the
// template's label, the second gets a made label and field one kArgumentSpacing lower. Works on
// the existing window, so the page must have been created before the call.
void CFunctionArgumentsDlg::SetUpArguments(const std::wstring& prototype) {
  HWND function = ::GetDlgItem(m_hWnd, IDC_FA_FUNCTION);
  if (function) ::SendMessage(function, WM_SETFONT, 0, TRUE);
  SetDlgItemText(IDC_FA_PROTOTYPE, prototype.c_str());
  const size_t open = prototype.find(L'(');
  // Without an opening parenthesis the whole prototype is searched for the closing one.
  const std::wstring rest = open == std::wstring::npos ? prototype : prototype.substr(open + 1);
  const size_t close = rest.find(L')');
  HWND field = ::GetDlgItem(m_hWnd, IDC_FA_FIRST_FIELD);
  HWND label = ::GetDlgItem(m_hWnd, IDC_FA_FIRST_LABEL);
  // "F()" leaves ")", so close is 0: the label then says there is no argument and the field is
  // hidden. A missing closing parenthesis ends the same way.
  if (close == std::wstring::npos || close < 1) {
    SetDlgItemText(IDC_FA_FIRST_LABEL, VtblText(kNoArgumentText).c_str());
    if (field) ::ShowWindow(field, SW_HIDE);
    return;
  }
  // The names as they stand between the commas, blanks included.
  std::vector<std::wstring> names;
  const std::wstring list = rest.substr(0, close);
  for (size_t start = 0;;) {
    const size_t comma = list.find(L',', start);
    names.push_back(list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  m_extraCount = static_cast<int>(names.size()) - 1;
  const RECT fieldRect = field ? ClientRect(field) : RECT{};
  const RECT labelRect = label ? ClientRect(label) : RECT{};
  // The made fields take over the first field's style bits, so they behave as it does.
  const DWORD fieldStyle = field ? static_cast<DWORD>(::GetWindowLongPtr(field, GWL_STYLE)) | WS_BORDER : 0;
  const DWORD fieldExStyle = field ? static_cast<DWORD>(::GetWindowLongPtr(field, GWL_EXSTYLE)) : 0;
  for (int i = 0; i < m_extraCount; ++i) {
    const int down = kArgumentSpacing * (i + 1);
    m_extraFields.push_back(MakeControl(L"EDIT", L"", fieldStyle, fieldExStyle, fieldRect, down, m_hWnd, field));
    m_extraLabels.push_back(MakeControl(L"STATIC", names[static_cast<size_t>(i) + 1].c_str(),
                                        WS_CHILD | WS_VISIBLE | SS_RIGHT, 0, labelRect, down, m_hWnd, label));
  }
  // The buttons move down and the page grows by the same amount: three arguments make two extra
  // rows, so both change by twice kArgumentSpacing.
  const int shift = kArgumentSpacing * m_extraCount;
  for (UINT id : kMovedButtons) {
    if (HWND button = ::GetDlgItem(m_hWnd, id)) {
      const RECT rect = ClientRect(button);
      ::MoveWindow(button, rect.left, rect.top + shift, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
  }
  SetDlgItemText(IDC_FA_FIRST_LABEL, names.front().c_str());
  RECT page{};
  GetWindowRect(&page);
  SetWindowPos(nullptr, 0, 0, page.right - page.left, page.bottom - page.top + shift,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Replaces the whole content of the field that last had the focus; null empties it.
void CFunctionArgumentsDlg::PutTextInFocusedArgument(const wchar_t* text) {
  if (m_lastField) ::SetWindowText(m_lastField, text ? text : L"");
}

std::wstring CFunctionArgumentsDlg::FieldText(HWND field) {
  // Holds 1023 characters and the terminator; longer text is cut there. A null field gives an
  // empty string.
  wchar_t text[1024] = {};
  if (field) ::GetWindowText(field, text, 1024);
  return text;
}

// Joins the fields in the order they were made, so "1" and "2" for Area give "Area(1,2)". Empty
// fields keep their comma, and a hidden first field left empty gives "F()".
std::wstring CFunctionArgumentsDlg::CallText() {
  std::wstring arguments = FieldText(::GetDlgItem(m_hWnd, IDC_FA_FIRST_FIELD));
  for (HWND field : m_extraFields) arguments += L"," + FieldText(field);
  return FieldText(::GetDlgItem(m_hWnd, IDC_FA_FUNCTION)) + L"(" + arguments + L")";
}

// A window that is not an argument field leaves m_lastField alone, so moving to a button does not
// lose the field that text should go to.
void CFunctionArgumentsDlg::NoteFocus(HWND gaining) {
  if (!gaining) return;
  if (gaining == ::GetDlgItem(m_hWnd, IDC_FA_FIRST_FIELD)) m_lastField = gaining;
  for (HWND field : m_extraFields)
    if (field == gaining) m_lastField = gaining;
}

LRESULT CFunctionArgumentsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero lParam names no topic, so the page's own help is shown instead.
  if (message == kCommandHelp) {
    ULocalizedHelp(nullptr, 1, lParam ? static_cast<DWORD>(lParam) : kArgumentsHelpId, nullptr, EngGetHelpMode());
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Tested by code before any id, because the made fields share one id and must be noticed too.
    if (code == EN_KILLFOCUS) {
      NoteFocus(::GetFocus());
      return 0;
    }
    if (code == BN_CLICKED) {
      switch (id) {
        case IDC_FA_FINISH:
          Finish();
          return 0;
        case IDC_FA_BACK:
          Back();
          return 0;
        case IDC_FA_CANCEL:
          OnCancel();
          return 0;
        case IDC_FA_HELP:
          if (HRESULT hr = ULocalizedHelp(nullptr, 1, kArgumentsHelpId, nullptr, EngGetHelpMode()); FAILED(hr))
            HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
          return 0;
        case IDC_FA_FURTHER:
          FurtherFunction();
          return 0;
        case IDC_FA_NOTHING:
          return 0;
        default:
          break;
      }
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The table's pointer and the call text are fetched first: DestroyWindow ends in the deletion of
// this page, and wizard->Close() may delete the wizard. After those calls only the locals may be
// used, which is why the row is committed through the local table pointer.
void CFunctionArgumentsDlg::Finish() {
  CFunctionWizardDlg* wizard = m_wizard;
  CVarTableDlg* table = wizard ? wizard->Table() : nullptr;
  const std::wstring call = CallText();
  if (table) {
    table->AppendToFormula(call.c_str());
    table->AddRecentFunction(FieldText(::GetDlgItem(m_hWnd, IDC_FA_FUNCTION)).c_str());
  }
  m_wizard = nullptr;
  if (wizard) wizard->ForgetArgumentPage();
  EndDialog(IDCANCEL);
  DestroyWindow();
  if (!wizard) return;
  wizard->Close();
  if (table) table->CommitRowEdits(0, 0);
}

// Drops the typed arguments and brings the hidden wizard back, with its lists as they were. The
// wizard is told to forget the page before the window goes.
void CFunctionArgumentsDlg::Back() {
  CFunctionWizardDlg* wizard = m_wizard;
  m_wizard = nullptr;
  EndDialog(IDCANCEL);
  if (wizard) wizard->ForgetArgumentPage();
  DestroyWindow();
  if (wizard) wizard->ShowWindow(SW_RESTORE);
}

// Ends the wizard together with the page; the formula stays untouched.
void CFunctionArgumentsDlg::OnCancel() {
  CFunctionWizardDlg* wizard = m_wizard;
  m_wizard = nullptr;
  if (wizard) wizard->ForgetArgumentPage();
  EndDialog(IDCANCEL);
  DestroyWindow();
  if (wizard) wizard->Close();
}

// A further call: a second wizard, modal, on the same table.
void CFunctionArgumentsDlg::FurtherFunction() {
  CVarTableDlg* table = m_wizard ? m_wizard->Table() : nullptr;
  CmdResourceScope current;
  // Lives on the stack, so it is made with owned set to false; otherwise its PostNcDestroy would
  // delete it. Finishing its own argument page appends that call to the same table's formula.
  CFunctionWizardDlg second(table, table, false);
  second.m_caption = VtblText(kFurtherCaption);
  second.DoModal();
}

// The page is made with new and deletes itself here, so nothing may touch its members once
// DestroyWindow has returned.
void CFunctionArgumentsDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  for (HWND made : m_extraFields) ::DestroyWindow(made);
  for (HWND made : m_extraLabels) ::DestroyWindow(made);
  m_extraFields.clear();
  m_extraLabels.clear();
  delete this;
}
