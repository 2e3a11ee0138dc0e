// The frame placement command ("Place_Holdframe_Command"): as it wakes it asks the user for
// an OLE object (RunInsertObjectDialog) and has the frame made. The frame then stays where
// it was made (a frame not made from a file, with the coincident-location preference on),
// or follows the pointer as a rectangle of its size until a click centres it there, one
// undo step. A right click deletes the frame. One frame per run: the command then ends.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalframeplacecmd.h"
#include "cmdframe/kalplaceclicks.h"
#include "cmdframe/kalplacecmd.h"
#include "enclosureids.h"

class HfPlcCmd : public KalFramePlaceCommand<HfPlcCmd> {
  DECLARE_KAL_FRAME_PLACE_COMMAND(HfPlcCmd)
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

  DECLARE_KAL_PLACE_CLICK_MESSAGES()

 private:
  static constexpr char kSource[] = "dcx\\enclosure\\HFPLCCMD";
  static constexpr UINT kUndoText = IDS_UNDO_INSERT_OBJECT;
  static constexpr unsigned kAnswers = 0;

  // The dialog, then where the frame goes.
  HRESULT InsertFrame();
  const GUserText& PlacingPrompt() const { return m_prompt; }
  void SettleWake(bool ending);
  bool StaysWhereMade();
  HRESULT Place(const tagGPosition2d& click);
  HRESULT TransformToClick(const tagGPosition2d& click);
  HRESULT ShowDynamics(bool erase);

  GUserText m_prompt;
  tagGPosition2d m_pointer{};
  bool m_following = false;
};
