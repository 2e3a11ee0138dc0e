// The clipboard commands: one-shot commands that copy or cut the selection to the clipboard
// through the view's select-set host, or paste what the clipboard holds into the view's
// active container and select the new elements; each does its work in one undo group.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "copyids.h"
#include "verbframe/vexmsgtarget.h"

struct IVexSelectSetClipboard;

// Copy and cut: the same steps, only the undo text and the clipboard operation differ.
template <class Cmd>
class ClipCmd : public KalOneShotCommand<Cmd, VexMsgTarget> {
 public:
  HRESULT WakeUp(LONG flags) override;
  static constexpr bool kPropertiesFailureReported = false;
  // A view whose active container differs from the command's view's is refused.
  BOOL ValidViewType(IUnknown* view) override;
};

class CopyCmd : public ClipCmd<CopyCmd> {
  DECLARE_KAL_COMMAND_CLASS(CopyCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  CopyCmd();
  ~CopyCmd() override;
  static constexpr UINT kUndoText = IDS_UNDO_COPY;
  static HRESULT Transfer(IVexSelectSetClipboard* clipboard);
};

class CutCmd : public ClipCmd<CutCmd> {
  DECLARE_KAL_COMMAND_CLASS(CutCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  CutCmd();
  ~CutCmd() override;
  static constexpr UINT kUndoText = IDS_UNDO_CUT;
  static HRESULT Transfer(IVexSelectSetClipboard* clipboard);
};

class PasteCmd : public KalOneShotCommand<PasteCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(PasteCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  PasteCmd();
  ~PasteCmd() override;

  HRESULT WakeUp(LONG flags) override;
  static constexpr bool kPropertiesFailureReported = false;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_PASTE;

  HRESULT PasteAndSelect();
  HRESULT SelectInContainer(IEnumUnknown* added, LONG count);
};
