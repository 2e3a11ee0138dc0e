// The drop commands: one-shot commands that, at each wake-up, drop every selected element of
// their kind into its pieces, one undo step for all. A drop that fails on the way is
// reported and the whole step taken back. A command derives from KalDropCommand<itself> and
// gives (DECLARE_KAL_DROP_COMMAND declares them and befriends the template)
//
//   kSource    the source path its failures are reported from
//   kUndoText  the name of the step
//   HRESULT DropOne(IUnknown* element, bool* dropped)
//              drops one selected element when it is of the command's kind, setting dropped
//              when it was; a failure ends the walk over the select set
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "com/ref.h"
#include "verbframe/kalmsgtarget.h"

template <class Cmd>
class KalDropCommand : public KalOneShotCommand<Cmd, KalMsgTarget> {
 public:
  using KalOneShotCommand<Cmd, KalMsgTarget>::KalOneShotCommand;

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalMsgTarget::WakeUp(flags);
    if (FAILED(hr)) return this->Report(hr);
    if (!this->m_pSelectSet) return S_OK;
    LONG count = 0;
    com::Ref<IEnumUnknown> selected;
    if (FAILED(hr = this->m_pSelectSet->GetCount(&count))) return this->Report(hr);
    if (count == 0 || FAILED(this->m_pSelectSet->Enumerate(selected.put())) || !selected) return S_OK;
    if (FAILED(hr = this->OpenUndoGroup())) return this->Report(hr);
    bool dropped = false;
    if (FAILED(hr = DropSelected(selected.get(), count, &dropped))) {
      this->CloseUndoGroup();  // nothing half-dropped stays
      return hr;
    }
    if (dropped && FAILED(hr = this->Calculate())) this->Report(hr);
    HRESULT ended = this->CloseUndoGroup(dropped ? 0 : 1);
    return FAILED(ended) ? this->Report(ended) : hr;
  }

  // A null pointer to GetProperties is answered unreported.
  static constexpr bool kPropertiesFailureReported = false;

 protected:
  using CommandBase = KalDropCommand;

 private:
  // Drops each of count selected elements in turn; answers the first failure.
  HRESULT DropSelected(IEnumUnknown* selected, LONG count, bool* dropped) {
    for (LONG i = 0; i < count; ++i) {
      com::Ref<IUnknown> element;
      HRESULT hr = selected->Next(1, element.put(), nullptr);
      if (FAILED(hr)) return this->Report(hr);
      if (hr != S_OK || !element) break;
      if (FAILED(hr = this->Self().DropOne(element.get(), dropped))) return hr;
    }
    return S_OK;
  }
};

// The head of a drop command's class: DECLARE_KAL_COMMAND on the template, its message map
// and what the template reads of it (kUndoText, DropOne). What follows it is private.
#define DECLARE_KAL_DROP_COMMAND(Cmd, source, undoText) \
  DECLARE_KAL_COMMAND(Cmd, KalDropCommand, source)      \
  DECLARE_MESSAGE_MAP()                                 \
                                                        \
 private:                                               \
  static constexpr UINT kUndoText = undoText;           \
  HRESULT DropOne(IUnknown* element, bool* dropped);
// The run-time class, constructors, destructor and (empty) message map of a drop command.
#define IMPLEMENT_KAL_DROP_COMMAND(Cmd, clsid, progId)    \
  IMPLEMENT_KAL_COMMAND(Cmd, KalMsgTarget, clsid, progId) \
  BEGIN_MESSAGE_MAP(Cmd, KalMsgTarget)                    \
  END_MESSAGE_MAP()                                       \
  Cmd::~Cmd() = default;
