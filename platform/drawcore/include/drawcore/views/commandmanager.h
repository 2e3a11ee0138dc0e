// The command manager: the one running command of the application and the idle command
// that runs when no other does, the permanent commands beside them, and the routing of
// the views' window messages to them.
//
// Life of a command: created (through CoCreateInstance when only its class id is given),
// Init(document, view, arguments) in the active document and view, WakeUp(kVexFirstWake);
// it gets the view's window messages through WindowProc until another command starts or it
// is stopped: then Sleep(kVexFinalSleep) and the manager's reference is released. The idle
// command is put aside with Sleep(kVexSleepAside) while another command runs and woken
// with WakeUp(kVexWakeAgain) when it ends. Permanent commands are Init'ed and woken once,
// get the messages that the running command leaves unhandled, and sleep for good
// (Sleep(kVexFinalSleep)) when removed.
//
// Use from the shell and tests:
//   drawcore::CommandManager* manager = drawcore::CommandManager::Install();
//   manager->SetIdleCommand(CLSID_SelectTool);
//   std::wstring message;
//   if (FAILED(manager->StartByName(L"Line_Command", L"", &message))) ...;
//   manager->ActiveProgramId();   // L"Line_Command"
#pragma once

#include <string>
#include <vector>

#include "com/simple_object.h"
#include "com/bstr.h"
#include "drawcore/command_interfaces.h"

namespace drawcore {

class CommandManager final : public com::SimpleObject<IVexCommandManager> {
 public:
  // A program id that several class ids are registered under.
  static constexpr HRESULT kAmbiguousProgramId = MAKE_HRESULT(1, 4, 0x0201);

  // A new manager, made the application's (replacing one installed before). No reference
  // for the caller: the application holds it until Application::Reset or Uninstall.
  static CommandManager* Install();
  // The installed manager, or null.
  static CommandManager* Installed();
  // Stops every command (permanent ones too) and drops the application's manager.
  static void Uninstall();

  // Starts the command named by a program id or a braced class id. A program id that
  // names no class, or more than one, is refused; *message (when given) then says why,
  // naming the class ids.
  HRESULT StartByName(const std::wstring& name, const std::wstring& arguments, std::wstring* message);
  // The program id of the running command ("" when none has one or none runs; the idle
  // command counts when it runs alone).
  std::wstring ActiveProgramId() const;
  const CLSID& ActiveClassId() const;
  IVexCommand* ActiveCommand() const;  // no reference; the idle command when it runs alone
  bool IdleRunning() const { return active_ == nullptr && idle_ != nullptr && idleAwake_; }

  // The idle command of 2D views (GUID_NULL: none). It starts at once when nothing runs.
  HRESULT SetIdleCommand(REFCLSID clsid);
  // Stops the running command and the idle command (final sleeps); permanent ones stay.
  HRESULT StopAll();

  // The engine's message to the permanent commands after the display units changed: what
  // they show in those units is to be shown again.
  static constexpr UINT kUnitsChanged = 0x720;
  // Sends an engine message to every permanent command (the running command does not hear
  // it); the list may change while one handles it.
  void TellPermanentCommands(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam);

  // What the command module serving clsid answers through VexDllCommandActive: 0
  // disabled, 1 enabled, 2 checked but disabled, 3 enabled and checked. A class served
  // by a platform library, or a module without the export, is enabled; an unknown class
  // is disabled.
  LONG CommandState(REFCLSID clsid, LPCOLESTR arguments, LONG menuId = 0) const;

  // ---- IUnknown -----------------------------------------------------------------------
  // ---- IVexCommandManager --------------------------------------------------------------
  HRESULT StartCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments, LONG flags) override;
  HRESULT StopCommand() override;
  HRESULT FlushCommands() override;
  HRESULT GetActiveCommand(IVexCommand** command, CLSID* clsid, LONG flags) override;
  HRESULT InstallPermanentCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments,
                                  LONG* cookie) override;
  HRESULT RemovePermanentCommand(LONG cookie) override;
  HRESULT RouteMessage(LONG which, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result) override;
  HRESULT DeliverWaitingUpdates() override;

 private:
  struct Permanent {
    LONG cookie;
    IVexCommand* command;  // counted
    CLSID clsid;
  };

  CommandManager() : SimpleObject(IID_IVexCommandManager) {}
  ~CommandManager() override;

  HRESULT CreateCommand(IVexCommand* given, const CLSID* clsid, IVexCommand** command, CLSID* resolved) const;
  HRESULT EndActive();
  void PutIdleAside();
  HRESULT ResumeIdle();
  HRESULT Route(IVexCommand* command, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                LPARAM lParam, LRESULT* result);

  IVexCommand* active_ = nullptr;  // counted
  CLSID activeClsid_ = {};
  IVexCommand* idle_ = nullptr;    // counted
  CLSID idleClsid_ = {};
  bool idleAwake_ = false;
  bool idleInitialised_ = false;
  std::vector<Permanent> permanent_;
  LONG nextCookie_ = 1;
};

}  // namespace drawcore
