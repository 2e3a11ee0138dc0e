// The end of a move by drag and drop: the engine starts the command once the drop created
// the moved copies, with the drop's document, view and dragged elements in its argument
// block. One message later (so that the drop has finished) it removes the dragged elements
// still in the document and clears a select set that still holds any of them, as one step.
#pragma once

#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "copyids.h"
#include "verbframe/vexmsgtarget.h"

class VexEndDropCmd : public KalCommand<VexEndDropCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(VexEndDropCmd, VexMsgTarget, "dcx\\copy\\enddrop")
  // arguments: a VexEndDropBlock the engine hands over (drawcore/command_interfaces.h);
  // E_INVALIDARG when it is missing, is not such a block (a text) or lacks one of its
  // pointers (nothing is kept then).
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  // Message kEndDropMessage runs the end of the drop; any other is not handled (S_FALSE).
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_END_DROP;

  HRESULT EndDrop();
  HRESULT ClearAfterRemoval(IVexSelectSet* selection);
  HRESULT RemoveDragged();
  // Whether the select set holds a dragged element (asked before the removal, which takes
  // removed elements out of the select set as it goes).
  HRESULT HoldsDragged(IVexSelectSet* selection, bool* holds);

  ULONG m_flags = 0;
  com::Ref<IUnknown> m_pDropDocument;
  com::Ref<IUnknown> m_pDropView;
  com::Ref<IUnknown> m_pDragged;  // an IEnumUnknown of the dragged elements
};
