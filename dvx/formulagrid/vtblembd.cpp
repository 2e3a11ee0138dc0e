// The document's embedded BASIC modules: the module editor (a name and its code) and the
// wizard's operations that read, write and list a module, one stream of the document's
// embedded-functions storage each.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>

#include "basekit/errors.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "storage/storage.h"
#include "vtbldlg.h"
#include "vtblfwiz.h"
#include "vtblmod.h"
#include "win/api.h"

// Creates, edits and stores modules and reloads their functions. EditModule fills the dialog from
// ReadModule, runs it modally and, on OK, passes the name and code to WriteModule, which calls
// LoadModuleFunctions when that module is the selected category. The dialog and its caller share
// the name and code members: they are set before DoModal and read back after it. Code is UTF-8 in
// those members and in the stream, and wide text only in the dialog's controls.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblembd"

namespace {

constexpr UINT kEmptyNameText = 1194;
constexpr UINT kModuleNameTakenText = 1195;
constexpr UINT kBlankInNameText = 1196;

// The zeroed buffer makes the title an empty string when the application service can't be had.
std::wstring ApplicationTitle() {
  com::Ref<IVexApplicationService> application;
  wchar_t title[100] = {};
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())))
    application->GetCaption(title, 100);
  return title;
}

}  // namespace

// ---- The module editor ----------------------------------------------------------------------------

CEmbeddedFunctionDlg::CEmbeddedFunctionDlg(CWnd* parent) : CDialog(IDD_EMBEDDED_FUNCTION, parent) {
  if (HINSTANCE resources = VtblResources()) m_hResources = resources;
}

// A name set beforehand means an existing module: its name is locked and only the code can change.
// FALSE tells the dialog manager that the focus was already set here; TRUE, for a new module,
// leaves the focus to it.
BOOL CEmbeddedFunctionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_name.empty()) return TRUE;
  SetDlgItemText(IDC_EF_NAME, m_name.c_str());
  GetDlgItem(IDC_EF_NAME)->EnableWindow(FALSE);
  GetDlgItem(IDC_EF_CODE)->SetFocus();
  if (!m_code.empty()) SetDlgItemText(IDC_EF_CODE, resfile::Utf8ToWideLossy(m_code).c_str());
  return FALSE;
}

// The OK button is handled here and never reaches CDialog, so a refused name leaves the dialog
// open.
LRESULT CEmbeddedFunctionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_EF_OK && HIWORD(wParam) == BN_CLICKED) {
    OnOkPressed();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Focus on the name with the offending characters selected, and the message.
void CEmbeddedFunctionDlg::Refuse(UINT message, int first, int last) {
  CWnd* name = GetDlgItem(IDC_EF_NAME);
  name->SetFocus();
  // A negative first leaves the selection alone; 0 with a last of -1 selects the whole name.
  if (first >= 0) {
    name->SendMessage(EM_SETSEL, static_cast<WPARAM>(first), last);
    name->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  const std::wstring caption = ApplicationTitle();
  MessageBox(VtblText(message).c_str(), caption.c_str(), MB_OK);
}

void CEmbeddedFunctionDlg::OnOkPressed() {
  CString typed;
  GetDlgItemText(IDC_EF_NAME, typed);
  const std::wstring name(static_cast<LPCWSTR>(typed));
  if (name.empty()) return Refuse(kEmptyNameText, -1, -1);
  // Only a new module's name is checked. An existing one is already in the category list and would
  // be refused as taken by itself.
  if (GetDlgItem(IDC_EF_NAME)->IsWindowEnabled()) {
    // A module is a stream of the storage: a name the storage takes for a module's is taken.
    for (int line = kFirstModuleCategory; m_categories && line < m_categories->GetCount(); ++line) {
      // One extra character holds the terminator GetText writes; the resize below drops it again,
      // so the comparison sees the bare name.
      std::wstring taken(static_cast<size_t>(m_categories->GetTextLen(line)) + 1, L'\0');
      m_categories->GetText(line, taken.data());
      taken.resize(std::wcslen(taken.c_str()));
      if (storage::SameElementName(taken, name)) return Refuse(kModuleNameTakenText, 0, -1);
    }
    // For "My Mod" the blank is at 2, so characters 2 to 3 are selected: just the blank.
    if (const size_t blank = name.find(L' '); blank != std::wstring::npos)
      return Refuse(kBlankInNameText, static_cast<int>(blank), static_cast<int>(blank) + 1);
  }
  CString code;
  GetDlgItemText(IDC_EF_CODE, code);
  m_name = name;
  m_code = resfile::WideToUtf8Lossy(static_cast<LPCWSTR>(code));
  EndDialog(IDOK);
}

// ---- The wizard's module operations ----------------------------------------------------------------

HRESULT CFunctionWizardDlg::EditModule(const wchar_t* module) {
  CEmbeddedFunctionDlg editor(this);
  HRESULT result = S_OK;
  if (module && *module) {
    editor.m_name = module;
    result = ReadModule(module, &editor.m_code);
  }
  editor.m_categories = &m_categories;
  if (editor.DoModal() != IDOK) return result;
  // An edited module is already listed, so only a new name is added.
  if (m_categories.FindStringExact(-1, editor.m_name.c_str()) < 0) m_categories.AddString(editor.m_name.c_str());
  HRESULT hr = WriteModule(editor.m_name.c_str(), editor.m_code);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return result;
}

HRESULT CFunctionWizardDlg::ReadModule(const wchar_t* module, std::string* code) {
  com::Ref<IStorage> storage;
  com::Ref<IStream> stream;
  HRESULT hr = VexVarGetEmbeddedFnsStorage(nullptr, 1, storage.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = VexVarGetEmbeddedFnsStream(storage.get(), module, 0, 1, stream.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  ULARGE_INTEGER current{}, end{};
  LARGE_INTEGER none{};
  stream->Seek(none, STREAM_SEEK_CUR, &current);
  stream->Seek(none, STREAM_SEEK_END, &end);
  stream->Seek(none, STREAM_SEEK_SET, nullptr);
  const ULONGLONG size = end.QuadPart - current.QuadPart;
  // Checked before the size is narrowed to the ULONG that Read takes.
  if (size > 0x7FFFFFFF) return HRerr(STG_E_READFAULT, nullptr, VEX_SOURCE_PATH, __LINE__);
  code->assign(static_cast<size_t>(size), '\0');
  ULONG read = 0;
  hr = stream->Read(code->data(), static_cast<ULONG>(size), &read);
  // Cuts the text at the first NUL or at the bytes really read, whichever comes first: 10 bytes
  // read with a NUL at index 6 leave 6.
  code->resize(std::min<size_t>(read, code->find('\0') == std::string::npos ? read : code->find('\0')));
  return hr;
}

HRESULT CFunctionWizardDlg::WriteModule(const wchar_t* module, const std::string& code) {
  com::Ref<IStorage> storage;
  com::Ref<IStream> stream;
  HRESULT hr = VexVarGetEmbeddedFnsStorage(nullptr, 1, storage.put());
  if (SUCCEEDED(hr)) hr = VexVarGetEmbeddedFnsStream(storage.get(), module, 1, 1, stream.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::string bytes = code;
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  ULONG written = 0;
  hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  ULARGE_INTEGER size{};
  size.QuadPart = written;
  // Without this a shorter text would keep the old tail: 120 bytes written over 500 must leave a
  // stream of 120.
  if (SUCCEEDED(hr)) hr = stream->SetSize(size);
  if (SUCCEEDED(hr)) hr = stream->Commit(0);
  // The stream is committed and released first, then the storage that contains it, whose commit
  // passes the change on.
  stream.reset();
  if (SUCCEEDED(hr)) hr = storage->Commit(0);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (LineText(m_categories, m_categories.GetCurSel()) == module) {
    // The module is already stored by now, so a failed reload is reported but doesn't change the
    // result.
    if (HRESULT listed = LoadModuleFunctions(module); FAILED(listed)) HRerr(listed, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return hr;
}

// The functions are loaded from a file, so the module is first copied out to one, whose path comes
// back in the buffer.
HRESULT CFunctionWizardDlg::LoadModuleFunctions(const wchar_t* module) {
  wchar_t path[MAX_PATH] = {};
  HRESULT hr = VexVarPutEmbeddedDataInFile(nullptr, module, path);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = LoadFunctionsFromFile(path, module);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::error_code ignored;
  // The copy is removed whether or not the load succeeded, and a failed removal leaves the load's
  // result as it is.
  if (path[0]) std::filesystem::remove(resfile::WideToUtf8Lossy(path), ignored);
  return hr;
}
