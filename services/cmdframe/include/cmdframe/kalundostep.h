// A piece of a command's work recorded as one undo step of its own, under a name the work
// chooses: for the commands whose steps have more names than the one of their KalCommand
// group (a text edit, a paste, a vertex removed, a style made), and for the one-shot
// commands whose sheet decides whether the step stays.
//
//   RecordAsUndoStep(command, text, work)  the group named text opens (flags as
//       BeginUndoRecording takes them), work runs, and the group closes as done when work
//       succeeded, as nothing done (what it recorded taken back) when it failed. A group that
//       does not open is answered as it is, and work does not run.
#pragma once

#include "basekit/errors.h"

template <class Command, class Work>
HRESULT RecordAsUndoStep(Command& command, UINT text, Work&& work, LONG flags = 0) {
  HRESULT hr = command.BeginUndoRecording(text, flags);
  if (FAILED(hr)) return hr;
  hr = work();
  command.EndUndoRecording(FAILED(hr) ? 1 : 0);
  return hr;
}
