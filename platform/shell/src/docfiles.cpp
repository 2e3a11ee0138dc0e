// The session's document saved to and opened from document files.
#include <cstdio>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "shell/session.h"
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

bool RefusedTarget(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(file, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return false;
  *error = "'" + file.string() + "' exists and is no regular file (a link, folder, pipe or device): nothing written";
  return true;
}

}  // namespace

bool Session::SaveDocumentFile(const std::filesystem::path& file, std::string* error) {
  if (RefusedTarget(file, error)) return false;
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
    application.CloseDocument(opened);
    application.Activate(document_);
    *error = "cannot open '" + file.string() + "': " + Reason(hr) + " (" + Code(hr) + ")";
    return false;
  }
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
