// The frame placement command ("Place_Holdframe_Command"): as it wakes it asks the user for
// an OLE object (RunInsertObjectDialog) and has the frame made. The frame then stays where
// it was made (a frame not made from a file, with the coincident-location preference on),
// or follows the pointer as a rectangle of its size until a click centres it there, one
// undo step. A right click deletes the frame. One frame per run: the command then ends.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "enclosureids.h"
#include "verbframe/vexdisplaygtype2d.h"

class HfPlcCmd : public KalPlaceCommand<HfPlcCmd> {
  DECLARE_KAL_PLACE_COMMAND(HfPlcCmd)
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\enclosure\\HFPLCCMD";
  static constexpr UINT kUndoText = IDS_UNDO_INSERT_OBJECT;
  static constexpr unsigned kAnswers = 0;

  // The dialog, then where the frame goes; answers whether it follows the pointer.
  HRESULT InsertFrame();
  bool StaysWhereMade();
  HRESULT TakeRange();
  HRESULT Place(const tagGPosition2d& click);
  HRESULT TransformToClick(const tagGPosition2d& click);
  HRESULT ShowDynamics(bool erase);
  void EndCommand();

  VexDisplayGType2d m_dynamics;
  GUserText m_prompt;
  IVexGraphic* m_pFrame = nullptr;  // counted
  tagGBox m_range{};
  tagGPosition m_centre{1e30, 1e30, 1e30};
  double m_width = 0.0;
  double m_height = 0.0;
  tagGPosition2d m_pointer{};
  bool m_pending = false;
  bool m_endRequested = false;
  bool m_inWakeUp = false;
  bool m_following = false;
};
