// Paste special: the user chooses in the paste special dialog how the clipboard's content
// enters the drawing (the engine's own elements first, an embedded object, a link to the
// source, or a static picture); the routine has the creation library or the document's data
// transfer make the elements, and the command selects the new ones of the view's active
// container in one undo step.
#pragma once

#include "copyids.h"
#include "pasteselect.h"
#include "verbframe/vexmsgtarget.h"

// S_OK with the new elements in *added (null when nothing was made); S_FALSE when the dialog
// was cancelled or the clipboard's data was not usable. reserved is not read.
HRESULT PasteSpecialRoutine(IUnknown* document, IUnknown* reserved, IVexView* view, IEnumUnknown** added);

class PasteSpecialCmd : public PasteSelectCommand<PasteSpecialCmd> {
  DECLARE_KAL_COMMAND_CLASS(PasteSpecialCmd, VexMsgTarget, "dcx\\copy\\pastespc")
  friend class PasteSelectCommand<PasteSpecialCmd>;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_PASTE_SPECIAL;
  static constexpr bool kSelectSetRequired = true;
  static constexpr bool kContainerMarked = false;
  static constexpr bool kViewRedrawn = false;

  // The user's choice in the paste special dialog makes the elements.
  HRESULT MakePasted(IEnumUnknown** added);
};
