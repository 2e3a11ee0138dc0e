// The function wizard: categories on the left, their functions on the right, the chosen
// function's name and description below; Next opens the argument page, Edit the module
// editor of the chosen embedded module.
#include <cstring>

#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdresscope.h"
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "formulacore/formulacore.h"
#include "paperlite/paperlite.h"
#include "resfile/utf8.h"
#include "symbspt/paperlib.h"
#include "vtbldlg.h"
#include "vtblfwiz.h"
#include "vtblmod.h"
#include "win/api.h"

// Lets the user pick a function by category and carries the choice over to an argument page. The
// line chosen in the category list decides where the functions come from: a fixed list, the
// table's recent ones, a file or an embedded module. Prototypes read from a file stay in
// m_prototypes, matched to the function list by line number, until OpenArgumentPage hands one
// over. The wizard only hides while that page is open, because the page comes back to it or closes
// it. An owned wizard deletes itself with its window, while one that is not owned belongs to its
// caller.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblfwiz"

namespace {

constexpr UINT kCategoryTexts[] = {1106, 1107, 1108, 1110, 1193};
constexpr int kRecentCategory = 2;
constexpr int kFileCategory = 3;
constexpr int kNewModuleCategory = 4;
constexpr UINT kBuiltInDescription = 1068;
constexpr UINT kModuleDescription = 1039;
constexpr UINT kFileDialogTitle = 1066;
constexpr UINT kFileDialogFilter = 1067;
constexpr UINT kNoFunctionText = 1165;
constexpr UINT kBuiltInExplanation = 1054;
constexpr UINT kPrototypeExplanation = 1069;
constexpr DWORD kWizardHelpId = 136;
constexpr const wchar_t* kBuiltIns[] = {L"ABS", L"ATN", L"COS", L"EXP", L"FIX", L"INT",
                                        L"LOG", L"RND", L"SGN", L"SIN", L"SQR", L"TAN"};

// The listed names' prefix for a file: none for a name beginning with "_", else the file's
// base name up to and including its first "." (a dot in a folder's name does not count).
std::wstring FilePrefix(const std::wstring& path) {
  // A path ending in "my.lib\calc.bas" gives "calc.", so a function is listed as "calc.Area";
  // "calc" without a dot gives "calc", and "_calc.bas" gives nothing.
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (!file.empty() && file[0] == L'_') return L"";
  const size_t dot = file.find(L'.');
  return dot == std::wstring::npos ? file : file.substr(0, dot + 1);
}

}  // namespace

CFunctionWizardDlg::CFunctionWizardDlg(CWnd* parent, CVarTableDlg* table, bool owned)
    : CDialog(IDD_FUNCTION_WIZARD, parent), m_table(table), m_owned(owned) {
  if (HINSTANCE resources = VtblResources()) m_hResources = resources;
}

CFunctionWizardDlg::~CFunctionWizardDlg() { FreePrototypes(); }

// A line outside the list, such as the -1 of no selection, gives an empty string. The buffer has
// one place more than the text for the terminator, and the result is then cut back to the real
// length.
std::wstring CFunctionWizardDlg::LineText(CListBox& list, int line) {
  if (line < 0 || line >= list.GetCount()) return L"";
  std::wstring text(static_cast<size_t>(list.GetTextLen(line)) + 1, L'\0');
  list.GetText(line, text.data());
  text.resize(std::wcslen(text.c_str()));
  return text;
}

std::wstring CFunctionWizardDlg::SelectedFunction() { return LineText(m_functions, m_functions.GetCurSel()); }

BOOL CFunctionWizardDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Only a caller that set m_caption beforehand, as the argument page does for a further function,
  // replaces the template's title.
  if (!m_caption.empty()) SetWindowText(m_caption.c_str());
  m_categories.SubclassDlgItem(IDC_FW_CATEGORIES, this);
  m_functions.SubclassDlgItem(IDC_FW_FUNCTIONS, this);
  // The fixed categories must go in before the modules, since OnCategoryChosen goes by line
  // number.
  for (UINT id : kCategoryTexts) m_categories.AddString(VtblText(id).c_str());
  com::Ref<IStorage> storage;
  // Without a storage of embedded modules the list simply ends after the fixed categories.
  if (VexVarGetEmbeddedFnsStorage(nullptr, 0, storage.put()) == S_OK && storage) {
    com::Ref<IEnumSTATSTG> elements;
    HRESULT hr = storage->EnumElements(0, nullptr, 0, elements.put());
    if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (elements) elements->Reset();
    STATSTG element{};
    while (elements && elements->Next(1, &element, nullptr) == S_OK) {
      if (element.pwcsName) m_categories.AddString(element.pwcsName);
      // The enumerator allocates each name and leaves it to the caller to free. The structure is
      // cleared so that no freed pointer is carried into the next round.
      CoTaskMemFree(element.pwcsName);
      element = STATSTG{};
    }
  }
  SetDlgItemText(IDC_FW_NAME, L"");
  SetDlgItemText(IDC_FW_DESCRIPTION, L"");
  return result;
}

LRESULT CFunctionWizardDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The destruction of a child window is reported here and makes the wizard visible again.
  if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_DESTROY) {
    ShowWindow(SW_SHOW);
  } else if (message == kCommandHelp) {
    ULocalizedHelp(nullptr, 1, lParam ? static_cast<DWORD>(lParam) : kWizardHelpId, nullptr, EngGetHelpMode());
    return TRUE;
  } else if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_FW_CATEGORIES && code == LBN_SELCHANGE) {
      OnCategoryChosen();
      return 0;
    }
    if (id == IDC_FW_FUNCTIONS && code == LBN_SELCHANGE) {
      OnFunctionChosen();
      return 0;
    }
    if (code == BN_CLICKED) {
      switch (id) {
        case IDC_FW_NEXT:
          if (HRESULT hr = OpenArgumentPage(); FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
          return 0;
        case IDC_FW_EDIT:
          // The category line's text is the module's name; OnCategoryChosen enables this button
          // only for lines after the fixed categories.
          EditModule(LineText(m_categories, m_categories.GetCurSel()).c_str());
          return 0;
        case IDC_FW_CLOSE:
          Close();
          return 0;
        case IDC_FW_HELP:
          if (HRESULT hr = ULocalizedHelp(nullptr, 1, kWizardHelpId, nullptr, EngGetHelpMode()); FAILED(hr))
            HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
          return 0;
        case IDC_FW_NOTHING:
          return 0;
        default:
          break;
      }
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Clears the old functions, name and description and disables both buttons first, so nothing from
// the previous category can be acted on. Next comes back only once a function is chosen.
void CFunctionWizardDlg::OnCategoryChosen() {
  m_functions.ResetContent();
  SetDlgItemText(IDC_FW_NAME, L"");
  SetDlgItemText(IDC_FW_DESCRIPTION, L"");
  GetDlgItem(IDC_FW_EDIT)->EnableWindow(FALSE);
  GetDlgItem(IDC_FW_NEXT)->EnableWindow(FALSE);
  const int line = m_categories.GetCurSel();
  if (line < 0) return;
  if (line < kRecentCategory) {
    for (const wchar_t* name : kBuiltIns) m_functions.AddString(name);
  } else if (line == kRecentCategory) {
    if (m_table)
      for (int i = 0; i < kVtblRecentCount && !m_table->RecentFunctions()[i].name.empty(); ++i)
        m_functions.AddString(m_table->RecentFunctions()[i].name.c_str());
  } else if (line == kFileCategory) {
    ChooseBasicFile();
  } else if (line == kNewModuleCategory) {
    // Null instead of a name stands for a module that does not exist yet.
    EditModule(nullptr);
  } else {
    LoadModuleFunctions(LineText(m_categories, line).c_str());
    GetDlgItem(IDC_FW_EDIT)->EnableWindow(TRUE);
  }
}

void CFunctionWizardDlg::OnFunctionChosen() {
  const std::wstring function = SelectedFunction();
  SetDlgItemText(IDC_FW_NAME, function.c_str());
  const int category = m_categories.GetCurSel();
  // Up to the file category the description is one general text; for a module it ends with the
  // function's name.
  const std::wstring description =
      category <= kFileCategory ? VtblText(kBuiltInDescription) : VtblText(kModuleDescription) + function;
  SetDlgItemText(IDC_FW_DESCRIPTION, description.c_str());
  GetDlgItem(IDC_FW_NEXT)->EnableWindow(TRUE);
}

void CFunctionWizardDlg::ChooseBasicFile() {
  const std::wstring title = VtblText(kFileDialogTitle), filter = VtblText(kFileDialogFilter);
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  // The library is held only while the dialog runs, and each way out after this call unloads it.
  // The chosen path is in a local buffer, so it can still be read after the unload.
  if (!LoadPaperliteLibrary()) {
    HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
    UnloadPaperliteLibrary();
    return;
  }
  wchar_t path[kPaperlitePathLength] = {};
  // A library without the dialog function counts as cancelled, which leaves the function list
  // empty.
  const int chosen = g_pPaperliteApi->fileDialog ? g_pPaperliteApi->fileDialog(title.c_str(), 0, folder, filter.c_str(), path, 0)
                                                 : kPaperliteCancelled;
  UnloadPaperliteLibrary();
  if (chosen != 0) return;
  if (HRESULT hr = LoadFunctionsFromFile(path, nullptr); FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
}

// Sets each pointer to null after freeing it, so calling this again from PostNcDestroy and then
// the destructor does no harm.
void CFunctionWizardDlg::FreePrototypes() {
  for (char*& prototype : m_prototypes) {
    CoTaskMemFree(prototype);
    prototype = nullptr;
  }
}

// With a module the names read "Calc.Area", without one they take the file's prefix. The name
// strings are freed here, while the prototypes stay with the wizard until the next load or its
// end.
HRESULT CFunctionWizardDlg::LoadFunctionsFromFile(const wchar_t* path, const wchar_t* module) {
  m_functions.ResetContent();
  char* names[kWizardCapacity] = {};
  // The old prototypes go before the file is opened, so a failed open leaves neither functions nor
  // prototypes behind.
  FreePrototypes();
  FmlTextFile* file = nullptr;
  // Reported by the caller, once.
  if (FAILED(FmlOpenTextFile(path, L"r", &file)) || !file) return E_FAIL;
  LONG count = 0;
  HRESULT hr = FmlReadBasicFunctions(nullptr, file, path, &count, names, m_prototypes, kWizardCapacity);
  if (hr == S_OK) {
    const std::wstring prefix = module ? std::wstring(module) + L"." : FilePrefix(path);
    // Inserting at position i keeps a list line equal to its index in m_prototypes, which
    // OpenArgumentPage relies on; AddString could sort the names. The count is also held to the
    // capacity of the arrays.
    for (LONG i = 0; i < count && i < kWizardCapacity; ++i)
      if (names[i]) m_functions.InsertString(i, (prefix + resfile::Utf8ToWideLossy(names[i])).c_str());
  }
  for (char* name : names) CoTaskMemFree(name);
  FmlCloseTextFile(file);
  return hr;
}

// The page is given its texts and fields while the wizard's own selection is still there to read,
// and only then do the two windows change places. Once created, the page deletes itself when its
// window ends.
HRESULT CFunctionWizardDlg::OpenArgumentPage() {
  auto* page = new CFunctionArgumentsDlg(this);
  m_arguments = page;
  RECT placement{};
  GetWindowRect(&placement);
  CmdResourceScope current;
  if (!page->Create(IDD_FUNCTION_ARGUMENTS, this)) {
    // Cleared so that PassTextToArgumentPage cannot reach a page that was never opened.
    m_arguments = nullptr;
    delete page;
    return E_OUTOFMEMORY;
  }
  // Opens the page with its top left corner on the wizard's; the zero sizes are ignored because of
  // SWP_NOSIZE.
  page->SetWindowPos(nullptr, placement.left, placement.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int function = m_functions.GetCurSel();
  const std::wstring name = function >= 0 ? SelectedFunction() : VtblText(kNoFunctionText);
  page->SetDlgItemText(IDC_FA_FUNCTION, name.c_str());
  CString description;
  GetDlgItemText(IDC_FW_DESCRIPTION, description);
  page->SetDlgItemText(IDC_FA_DESCRIPTION, description);
  if (function >= 0 && m_categories.GetCurSel() < kFileCategory) {
    page->SetDlgItemText(IDC_FA_EXPLANATION, (VtblText(kBuiltInExplanation) + name).c_str());
  } else {
    // The selection can be -1 and the array has a fixed size, so both bounds are tested before the
    // lookup.
    if (function >= 0 && function < kWizardCapacity && m_prototypes[function])
      page->SetUpArguments(resfile::Utf8ToWideLossy(m_prototypes[function]));
    page->SetDlgItemText(IDC_FA_EXPLANATION, VtblText(kPrototypeExplanation).c_str());
  }
  page->ShowWindow(SW_SHOW);
  // Hidden rather than destroyed, since the page keeps a pointer to the wizard for Back, Finish
  // and Cancel.
  ShowWindow(SW_HIDE);
  return S_OK;
}

// Text is dropped when no argument page is open.
void CFunctionWizardDlg::PassTextToArgumentPage(int, const wchar_t* text) {
  if (m_arguments) m_arguments->PutTextInFocusedArgument(text);
}

// Close, Cancel and the end of the argument page: the table forgets the wizard, which ends.
void CFunctionWizardDlg::Close() {
  // The comparison keeps the table from forgetting a different wizard that it holds by now.
  if (m_owned && m_table && m_table->Wizard() == this) m_table->ForgetWizard();
  EndDialog(IDCANCEL);
  // Must stay last: for an owned wizard this leads to PostNcDestroy and the deletion of the
  // object. One that is not owned needs only EndDialog, which lets its DoModal return.
  if (m_owned) DestroyWindow();
}

void CFunctionWizardDlg::OnCancel() { Close(); }

void CFunctionWizardDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // Covers a window destroyed without Close, so the table is not left with a pointer to a deleted
  // wizard. After Close it finds nothing more to do.
  if (m_owned && m_table && m_table->Wizard() == this) m_table->ForgetWizard();
  FreePrototypes();
  if (m_owned) delete this;
}
