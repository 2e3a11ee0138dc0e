// The session's document saved to and opened from document files.
#include <cstdio>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "resfile/utf8.h"
#include "shell/session.h"
#include "storage/storage.h"
#include "style/style.h"
#include "win/api.h"

namespace shell {

namespace {

std::string Code(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return code;
}

// What a failed save or open answered, in words.
std::string Reason(HRESULT hr) {
  switch (hr) {
    case STG_E_MEDIUMFULL: return "the device is full";
    case STG_E_WRITEFAULT: return "the write failed";
    case STG_E_ACCESSDENIED: return "access denied";
    case STG_E_FILENOTFOUND:
    case STG_E_PATHNOTFOUND: return "no such file";
    case STG_E_FILEALREADYEXISTS: return "not a document file";
    case STG_E_DOCFILECORRUPT: return "the file is damaged";
    default: return "error";
  }
}

// What damage left out of a file, one element a line: its path and why (why alone for damage
// to the file as a whole).
std::wstring UnreadLines(const std::vector<storage::UnreadElement>& unread) {
  std::wstring lines;
  for (const storage::UnreadElement& element : unread)
    lines += L"\n  " + (element.path.empty() ? element.reason : element.path + L": " + element.reason);
  return lines;
}

// The user hears what of the file was left out; the rest of the drawing is open.
void TellWhatWasLeftOut(const std::filesystem::path& file, const std::vector<storage::UnreadElement>& unread) {
  const std::wstring text = L"\"" + file.wstring() + L"\" is damaged. What could not be read was left out:" +
                            UnreadLines(unread) + L"\nThe rest of the drawing is open.";
  MessageBox(nullptr, text.c_str(), L"Open", MB_OK | MB_ICONEXCLAMATION);
}

// Whether the user lets the drawing replace the damaged file it was opened from, which loses
// what could not be read there for good.
bool UserReplacesDamagedFile(const std::filesystem::path& file, const std::vector<storage::UnreadElement>& unread) {
  const std::wstring text = L"\"" + file.wstring() + L"\" was damaged when it was opened, and this was left out:" +
                            UnreadLines(unread) + L"\nSaving replaces the file and loses it for good. Replace it?";
  return MessageBox(nullptr, text.c_str(), L"Save", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

// The file the document was opened from or last saved as; empty when none.
std::filesystem::path FileOf(drawcore::Document* document) {
  LPOLESTR name = nullptr;
  std::filesystem::path file;
  if (document->GetCurFile(&name) == S_OK && name) file = name;
  CoTaskMemFree(name);
  return file;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The file's name in quotes, for a message.
std::string QuotedFile(const std::filesystem::path& file) {
  std::string text = "'";
  text += file.string();
  text += '\'';
  return text;
}

bool RefusedTarget(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(file, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return false;
  *error = QuotedFile(file) + " exists and is no regular file (a link, folder, pipe or device): nothing written";
  return true;
}

}  // namespace

bool Session::SaveDocumentFile(const std::filesystem::path& file, std::string* error) {
  if (RefusedTarget(file, error)) return false;
  const std::vector<storage::UnreadElement>& unread = document_->UnreadFromFile();
  if (!unread.empty() && SameFile(file, FileOf(document_)) && !UserReplacesDamagedFile(file, unread)) {
    *error = QuotedFile(file) + " was damaged when opened and is kept as it is: nothing written";
    return false;
  }
  CallTableHook("VexDLLPreSave", static_cast<IVexPersistManager*>(document_));
  HRESULT hr = static_cast<IPersistFile*>(document_)->Save(file.wstring().c_str(), TRUE);
  CallTableHook("VexDLLPostSave", static_cast<IVexPersistManager*>(document_));
  if (SUCCEEDED(hr)) return true;
  *error = "cannot write '" + file.string() + "': " + Reason(hr) + " (" + Code(hr) + ")";
  return false;
}

bool Session::OpenDocumentFile(const std::filesystem::path& file, std::string* error) {
  drawcore::Application& application = drawcore::Application::Get();
  drawcore::Document* opened = application.NewDocument(file.stem().wstring());
  style::AttachLibrarian(opened);
  HRESULT hr = static_cast<IPersistFile*>(opened)->Load(file.wstring().c_str(), STGM_READ);
  if (FAILED(hr)) {
    const std::wstring unread = UnreadLines(opened->UnreadFromFile());
    application.CloseDocument(opened);
    application.Activate(document_);
    *error = "cannot open '" + file.string() + "': " + Reason(hr) + " (" + Code(hr) + ")";
    if (!unread.empty()) *error += "; it could not read:" + resfile::WideToUtf8Lossy(unread);
    return false;
  }
  if (hr == STG_S_PARTLYREAD) TellWhatWasLeftOut(file, opened->UnreadFromFile());
  commands_->SetIdleCommand(GUID_NULL);
  StopActiveCommand();
  CallTableHook("VexDLLPreClose", static_cast<IVexPersistManager*>(document_));
  documentView_->Close();
  documentView_->Release();
  application.CloseDocument(document_);
  document_ = opened;
  application.Activate(opened);
  MakeView();
  // The permanent commands go on in the opened document's view.
  IUnknown* view = documentView_->Identity();
  commands_->TellPermanentCommands(document_->Identity(), view, RegisterWindowMessage(L"VexDocumentTransition"), 0,
                                   reinterpret_cast<LPARAM>(view));
  Pump();
  return true;
}

}  // namespace shell
