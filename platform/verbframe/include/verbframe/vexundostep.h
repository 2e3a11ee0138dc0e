// A piece of a command's work as one undo step: the step every command layer makes the same
// way. KalCommand's RunAsUndoStep and RunJoiningUndoStep (services/cmdframe) forward to it;
// KalModify's typed values and the helpers a module's commands share use it directly.
//
//   VexRunAsUndoStep(command, text, flags, work[, report])  the group named text (an id of
//       the command's library or a text; flags: kVexUndoTransparent) opens and work runs,
//       answering whether what it did is kept: S_OK keeps it as one undo step; S_FALSE
//       (nothing to keep: the user cancelled) or a failure closes the group as nothing done,
//       what it recorded taken back. A group that does not open answers its failure and work
//       does not run. Answers work's failure, else the close's result. The group's own
//       failures (opening, closing) go through report, when given (a command reporting them
//       at its own source); they are reported where they happen in any case.
//   VexKeptUnlessFailed(hr)  the answer of a work whose S_FALSE still means done (a value
//       applied with nothing more to say): kept unless it failed.
#pragma once

#include "basekit/errors.h"
#include "verbframe/vexmsgtarget.h"

inline HRESULT VexKeptUnlessFailed(HRESULT hr) { return FAILED(hr) ? hr : S_OK; }

template <class Text, class Work, class Report>
HRESULT VexRunAsUndoStep(VexMsgTarget& command, Text text, LONG flags, Work&& work, Report&& report) {
  HRESULT hr = command.BeginUndoRecording(text, flags);
  if (FAILED(hr)) return report(hr);
  hr = work();
  const HRESULT closed = command.EndUndoRecording(hr == S_OK ? 0 : 1);
  if (FAILED(hr)) return hr;
  return FAILED(closed) ? report(closed) : closed;
}

template <class Text, class Work>
HRESULT VexRunAsUndoStep(VexMsgTarget& command, Text text, LONG flags, Work&& work) {
  return VexRunAsUndoStep(command, text, flags, work, [](HRESULT hr) { return hr; });
}
