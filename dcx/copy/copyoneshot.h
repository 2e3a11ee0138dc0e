// The clipboard commands' one-shot base: copy, cut, paste and paste special. Their properties
// tell no failure, and each does its work in the command's undo group, kept whatever came of
// it, with the wait cursor showing (RunInKeptUndoGroup).
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

// The wait cursor while a command works; the previous one comes back at the end.
class CopyWaitCursor {
 public:
  CopyWaitCursor() : previous_(::SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~CopyWaitCursor() { ::SetCursor(previous_); }
  CopyWaitCursor(const CopyWaitCursor&) = delete;
  CopyWaitCursor& operator=(const CopyWaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

template <class Cmd>
class CopyOneShotCommand : public KalOneShotCommand<Cmd, VexMsgTarget> {
 public:
  static constexpr bool kPropertiesFailureReported = false;

 protected:
  // The group opens (a failure reported: work does not run), work runs with the wait cursor
  // showing, and the group closes as kept. Answers the close's result, a failure reported.
  template <class Work>
  HRESULT RunInKeptUndoGroup(Work&& work) {
    HRESULT hr = this->OpenUndoGroup();
    if (FAILED(hr)) {
      this->Report(hr);
    } else {
      CopyWaitCursor waiting;
      work();
    }
    const HRESULT closed = this->CloseUndoGroup(0);
    return FAILED(closed) ? this->Report(closed) : closed;
  }
};
