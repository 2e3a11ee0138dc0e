// The creator of a permanent command, written once: a one-shot command whose first wake-up
// installs the permanent command in the command manager, or, while one runs, calls the
// running one's ToggleFromCreator (its bars hidden or shown). Its Init and Sleep are those
// of Base (the command's message target); a failing Init is reported and leaves the wake-up
// idle.
//
// Permanent is the permanent command's class (a KalPermanentRunning<Permanent> with a
// HRESULT ToggleFromCreator()), kPermanentClass its class id; Cmd makes the command:
//   static HRESULT CreatePermanent(IVexCommand** command);   // a failure reported by the creator
// The cookie the command manager gives goes to Permanent::PermanentCookie() (0 when the
// install fails).
//
//   class KalThingCreator
//       : public KalPermanentCreator<KalThingCreator, KalThingBarCmd, CLSID_KalThingBarCmd, VexMsgTarget> {
//     DECLARE_KAL_COMMAND_ON(KalThingCreator, VexMsgTarget, "dcx\\thing\\THINGCREAT")
//     static HRESULT CreatePermanent(IVexCommand** command);
//   };
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/eng.h"

// What a permanent command keeps for its creator: which one runs (null when none) and the
// cookie the command manager gave at its install (0: not installed). The command derives
// from it beside its command base, becomes the running one as its wake-up completes and
// stops being it as it sleeps or goes.
template <class Permanent>
class KalPermanentRunning {
 public:
  static Permanent* Running() { return s_running; }
  static LONG& PermanentCookie() { return s_cookie; }

 protected:
  void BecomeRunning() { s_running = static_cast<Permanent*>(this); }
  void StopRunning() {
    if (s_running == static_cast<Permanent*>(this)) s_running = nullptr;
  }

 private:
  static inline Permanent* s_running = nullptr;
  static inline LONG s_cookie = 0;
};

template <class Cmd, class Permanent, const CLSID& kPermanentClass, class Base>
class KalPermanentCreator : public KalOneShotCommand<Cmd, Base> {
 public:
  using KalOneShotCommand<Cmd, Base>::KalOneShotCommand;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = Base::Init(document, view, arguments);
    if (FAILED(hr)) return this->Self().Report(hr);
    m_bReady = true;
    return S_OK;
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = Base::WakeUp(flags);
    if (FAILED(hr) || !(flags & kVexFirstWake) || !m_bReady) return hr;
    if (auto* running = Permanent::Running()) {
      hr = running->ToggleFromCreator();
      return FAILED(hr) ? this->Self().Report(hr) : hr;
    }
    return InstallPermanent();
  }

  HRESULT Sleep(LONG flags) override { return Base::Sleep(flags); }

 protected:
  // The class a command's constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalPermanentCreator;

 private:
  // The permanent command wakes up inside the command manager and becomes the running one.
  HRESULT InstallPermanent() {
    com::Ref<IVexCommand> command;
    HRESULT hr = Cmd::CreatePermanent(command.put());
    if (FAILED(hr)) return this->Self().Report(hr);
    com::Ref<IVexCommandManager> manager;
    if (FAILED(hr = EngGetApplication(IID_IVexCommandManager, manager.put_void()))) return this->Self().Report(hr);
    LONG& cookie = Permanent::PermanentCookie();
    hr = manager->InstallPermanentCommand(command.get(), &kPermanentClass, nullptr, &cookie);
    if (FAILED(hr)) {
      cookie = 0;
      return this->Self().Report(hr);
    }
    return S_OK;
  }

  bool m_bReady = false;
};
