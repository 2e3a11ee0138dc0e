// The clipboard commands: one-shot commands that copy or cut the selection to the clipboard
// through the view's select-set host, or paste what the clipboard holds into the view's
// active container and select the new elements; each does its work in one undo group.
#pragma once

#include "copyids.h"
#include "copyoneshot.h"
#include "pasteselect.h"
#include "verbframe/vexmsgtarget.h"

struct IVexSelectSetClipboard;

// Copy and cut: the same steps, only the undo text and the clipboard operation differ.
template <class Cmd>
class ClipCmd : public CopyOneShotCommand<Cmd> {
 public:
  HRESULT WakeUp(LONG flags) override;
  // A view whose active container differs from the command's view's is refused.
  BOOL ValidViewType(IUnknown* view) override;
};

class CopyCmd : public ClipCmd<CopyCmd> {
  DECLARE_KAL_COMMAND_CLASS(CopyCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  static constexpr UINT kUndoText = IDS_UNDO_COPY;
  static HRESULT Transfer(IVexSelectSetClipboard* clipboard);
};

class CutCmd : public ClipCmd<CutCmd> {
  DECLARE_KAL_COMMAND_CLASS(CutCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  static constexpr UINT kUndoText = IDS_UNDO_CUT;
  static HRESULT Transfer(IVexSelectSetClipboard* clipboard);
};

class PasteCmd : public PasteSelectCommand<PasteCmd> {
  DECLARE_KAL_COMMAND_CLASS(PasteCmd, VexMsgTarget, "dcx\\copy\\copycmd")
  friend class PasteSelectCommand<PasteCmd>;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_PASTE;
  static constexpr bool kSelectSetRequired = false;
  static constexpr bool kContainerMarked = true;
  static constexpr bool kViewRedrawn = true;

  // The document's data transfer pastes what the clipboard holds; nothing there is nothing
  // pasted.
  HRESULT MakePasted(IEnumUnknown** added);
};
