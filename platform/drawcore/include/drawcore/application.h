// The application object: its open documents, the active one, and the interfaces that
// EngGetApplication gives (IVexApplicationService, IVexAuxiliaryService,
// IVexAppFrameHost, IDispatch; IVexCommandManager when a command manager is installed).
//
// Use from the shell and tests:
//   drawcore::Application& app = drawcore::Application::Get();
//   drawcore::Document* doc = app.NewDocument(L"Draft1");   // becomes active; app holds it
//   ...; drawcore::Application::Reset();                       // closes everything
#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/counted.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/named_dispatch.h"

namespace drawcore {

class Document;

class Application final : public com::Counted<IVexApplicationService, IVexAuxiliaryService, IVexAppFrameHost,
                                              IVexApplicationInfo, IVexCommandState, NamedDispatch> {
 public:
  static Application& Get();
  // Closes and releases every document and the command manager and lets go of the
  // application (a module still holding it keeps an empty one); Get makes a fresh one.
  static void Reset();
  ULONG RefCount() const { return References(); }  // one held as the current application until Reset

  // A new document, active, held by the application (no reference for the caller).
  Document* NewDocument(const std::wstring& title);
  void CloseDocument(Document* document);
  Document* ActiveDocument() const { return active_; }
  void Activate(Document* document);
  const std::vector<Document*>& Documents() const { return documents_; }
  // Another object answering for EngGetApplication (the command manager); counted.
  void SetCommandManager(IUnknown* manager);
  void SetMainWindow(HWND window) { mainWindow_ = window; }
  void SetName(const std::wstring& name) { name_ = name; }
  // The folder the application runs from; empty: the session's modules folder.
  void SetFolder(const std::wstring& folder) { folder_ = folder; }
  LONG CopyDrag() const { return copyDrag_; }
  const std::string& StatusPrompt() const { return statusPrompt_; }
  // The class whose state a module is asked for (GUID_NULL between questions), and the
  // last state a module gave for each class through IVexCommandState, by braced class id.
  void SetCommandAsked(REFCLSID clsid) { commandAsked_ = clsid; }
  const std::map<std::wstring, LONG>& CommandStates() const { return commandStates_; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  // IVexApplicationService
  HRESULT GetDocumentCount(LONG* count) override;
  HRESULT GetActiveDocument(REFIID iid, void** out) override;
  HRESULT GetEnvironmentName(LPOLESTR buffer, LONG* length) override;
  HRESULT GetSelectSet(REFIID iid, void** out) override;
  HRESULT GetActiveView(REFIID iid, void** out) override;
  HRESULT GetCaption(LPOLESTR buffer, LONG size) override;
  HRESULT GetDocument(LONG index, REFIID iid, void** out) override;
  HRESULT SetActiveDocument(IUnknown* document) override;
  HRESULT StartProgram(LPCOLESTR path) override;
  HRESULT GetMainWindow(HWND* window) override;
  HRESULT GetApplicationName(LPOLESTR buffer, LONG size) override;
  HRESULT SetStatusPrompt(LPCSTR text) override;
  HRESULT SetRendering(LONG rendering, IUnknown* document) override;
  // The document whose rendering is open (no reference); null when none is.
  IUnknown* RenderingDocument() const { return rendering_.get(); }
  HRESULT GetDocumentClosingNotice(LONG* notice) override;
  HRESULT GetLinkRefusalMessage(LONG* shown) override;
  void SetLinkRefusalMessage(bool shown) { linkRefusalMessage_ = shown; }
  void SetDocumentClosingNotice(LONG notice) { documentClosingNotice_ = notice; }
  // IVexApplicationInfo
  HRESULT GetClassId(CLSID* out) override;
  HRESULT GetApplicationFolder(LPOLESTR buffer, LONG size) override;
  HRESULT GetResourceInstance(HINSTANCE* resources) override;
  HRESULT GetKeyName(LPOLESTR buffer, LONG size) override;
  LPCSTR GetName() override;
  // IVexAuxiliaryService
  HRESULT FilterLocate(LONG purpose, IUnknown* element, LONG* excluded) override;
  HRESULT SetCopyDrag(LONG copying) override;
  // IVexCommandState: recorded in the event log ("commandState": the value as text id, the
  // state as answer, the class asked as text) and kept per class
  HRESULT UpdateState(LONG value, LONG state) override;
  // Recorded in the session's event log ("draftingMachine", the call and its numbers as
  // text: "SetOrigin 1 2", "SetParameters 0.5 0.01 0 0").
  HRESULT SetOrigin(double x, double y) override;
  HRESULT SetParameters(double rotation, double step, double xLock, double yLock) override;
  // Recorded in the session's event log ("macroRan", the macro's text).
  HRESULT MacroRan(LPCWSTR text) override;
  HRESULT StyleResourcesChanged(IUnknown* document) override;
  // IVexAppFrameHost
  HRESULT GetMainFrame(HWND* frame) override;
  // IDispatch: "ActiveDocument", "Name", "Documents"
  std::initializer_list<const wchar_t*> MemberNames() const override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

 private:
  com::Ref<IUnknown> rendering_;
  Application() = default;
  ~Application();
  void CloseAll();

  CLSID commandAsked_{};
  std::map<std::wstring, LONG> commandStates_;
  std::vector<Document*> documents_;  // counted
  Document* active_ = nullptr;
  IUnknown* commandManager_ = nullptr;  // counted
  HWND mainWindow_ = nullptr;
  std::wstring name_ = L"Draft2D";
  std::wstring folder_;
  std::string nameUtf8_;  // what GetName last answered
  LONG copyDrag_ = 0;
  std::string statusPrompt_;
  LONG documentClosingNotice_ = 1;
  bool linkRefusalMessage_ = false;
};

}  // namespace drawcore
