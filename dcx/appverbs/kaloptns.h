// The options command: one undo group around the modal options sheet, which opens on the
// page shown last; the page active when the sheet closes is remembered and the engine
// recalculates (unless the sheet ended with result 3).
#pragma once

#include "cmdframe/kaloneshotininit.h"
#include "verbframe/kalmsgtarget.h"

class KalOptions : public KalOneShotInInit<KalOptions, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalOptions, KalMsgTarget, "dcx\\appverbs\\KALOPTNS")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

 private:
  // The result that leaves the remembered page alone.
  static constexpr int kSheetLeftAlone = 3;
  static constexpr const wchar_t* kUndoText = L"";
};
