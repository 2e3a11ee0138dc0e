// The delete command: deletes every element of the select set as one undo step, once,
// right after it wakes up (it posts itself the deletion request through the view), then
// asks the command manager to end it. With nothing selected it only says so.
//
// A deletion that fails part-way keeps what it deleted as the step (the user saw it go),
// reports the failure, and leaves the elements not reached in the document, deselected.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/kalcommand.h"
#include "moverids.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexselectsetwalk.h"

class KalDeleteCmd : public KalCommand<KalDeleteCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(KalDeleteCmd, VexMsgTarget, "dcx/mover/kaldelete")
  // The deletion request the command posts to its view's window.
  static constexpr UINT kDeleteRequest = 0x52C;

  KalDeleteCmd();
  ~KalDeleteCmd() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DELETE;

  HRESULT DeleteSelection();
  HRESULT ShowNothingSelected();
  // Deletes what the enumeration yields, one element at a time; stops at the first failure.
  HRESULT DeleteEach(const VexSelection& elements);
  HRESULT DeleteOne(IUnknown* element);

  GUserText m_texts[4];
};
