// The common part of the module's three property page extensions: one object with its
// interfaces side by side (the engine's IVexPageExtensionInit, the shell's IShellExtInit for
// those that answer it, IShellPropSheetExt), the outer unknown owning the count (the object's
// own, or the one it is aggregated into), the module's object count kept while it lives, and
// its one Win32 page: AddPages makes it from the object's template and title, the page holds
// the object until it is destroyed, and the page's dialog procedure hands the object what is
// particular to it. Served by the class-factory template (core/uclsfact.h).
#pragma once

#include "afx/shellext.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/page_extension_interfaces.h"

class SymbolPageExt : public IVexPageExtensionInit, public IShellPropSheetExt, public IShellExtInit {
 public:
  struct Page {
    UINT templateId;
    UINT titleId;
    UINT helpId;
  };
  SymbolPageExt(IUnknown* outer, const Page& page);
  virtual ~SymbolPageExt();
  SymbolPageExt(const SymbolPageExt&) = delete;
  SymbolPageExt& operator=(const SymbolPageExt&) = delete;

  // What ClassFactory asks: the second phase of construction, the own unknown.
  HRESULT Init() { return S_OK; }
  IUnknown* NonDelegatingUnknown() { return &inner_; }

  // Delegating IUnknown, shared by the three interfaces.
  HRESULT QueryInterface(REFIID iid, void** out) override { return outer_->QueryInterface(iid, out); }
  ULONG AddRef() override { return outer_->AddRef(); }
  ULONG Release() override { return outer_->Release(); }
  // IVexPageExtensionInit: keeps the target's persist manager, then InitializedByEngine. An
  // object is initialised once (E_UNEXPECTED after that).
  HRESULT Initialize(LONG unused, IUnknown* target) override;
  // IShellPropSheetExt.
  HRESULT AddPages(LPFNADDPROPSHEETPAGE addPage, LPARAM lParam) override;
  HRESULT ReplacePage(UINT pageId, LPFNADDPROPSHEETPAGE replaceWith, LPARAM lParam) override;
  // IShellExtInit: answered only by objects that take files from the shell.
  HRESULT Initialize(LPCITEMIDLIST folder, IDataObject* data, HKEY programKey) override;

 protected:
  enum class State { New, ByEngine, ByShell };
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbpgext";

  virtual HRESULT InitializedByEngine() { return S_OK; }
  virtual bool TakesShellFiles() const { return false; }
  virtual HRESULT InitializeFromShell(IDataObject*) { return E_NOTIMPL; }
  // Whether AddPages asks for an initialised object.
  virtual bool NeedsTarget() const { return true; }
  // The page's own messages (after WM_INITDIALOG stored its description); TRUE when handled.
  virtual INT_PTR OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // PSN_APPLY: the page's apply (it sets DWLP_MSGRESULT); TRUE when handled.
  virtual INT_PTR OnApply(HWND page) = 0;

  IVexPersistManager* Document() const { return document_.get(); }
  HINSTANCE Resources() const { return resources_; }
  State state_ = State::New;
  com::Ref<IVexPersistManager> document_;

 private:
  // The non-delegating unknown: the object's identity and count.
  class Inner : public IUnknown {
   public:
    explicit Inner(SymbolPageExt& object) : object_(object) {}
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

   private:
    SymbolPageExt& object_;
    ULONG refs_ = 0;
  };
  static INT_PTR DialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  static UINT PageCallback(HWND, UINT message, PROPSHEETPAGE* page);
  static SymbolPageExt* OfPage(HWND page);

  Inner inner_{*this};
  IUnknown* outer_;
  HINSTANCE resources_;
  Page page_;
  PROPSHEETPAGE description_{};
  std::wstring title_;
};
