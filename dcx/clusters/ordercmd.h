// The drawing order commands: one worker moves the selected elements of one common owner to
// the front or back, or just past the nearest overlapping member, keeping their relative
// stacking; four one-shot commands run it with their move type.
#pragma once

#include "clustercmd.h"
#include "drawcore/document_interfaces.h"

enum class OrderMove { Forward = 0, ToFront = 1, Backward = 2, ToBack = 3 };

// Moves the selection's elements in their common owner's drawing order. A selection over
// several owners changes nothing; a failing call is reported and answered (moves done stay).
HRESULT ReorderSelection(OrderMove move, IVexSelectSet* selectSet);

// The four commands: their work is the worker with their move type.
template <class Cmd>
class OrderCommand : public ClusterCommand<Cmd> {
 private:
  friend class ClusterCommand<Cmd>;
  HRESULT DoWork() { return ReorderSelection(Cmd::kMove, this->m_pSelectSet); }
};

#define DECLARE_ORDER_COMMAND(Cmd, source, undoText, move) \
  DECLARE_KAL_COMMAND_CLASS(Cmd, VexMsgTarget, source)     \
                                                           \
 private:                                                  \
  friend class ClusterCommand<Cmd>;                        \
  friend class OrderCommand<Cmd>;                          \
  static constexpr UINT kUndoText = undoText;              \
  static constexpr OrderMove kMove = move;
