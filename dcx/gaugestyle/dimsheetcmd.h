// The base of the two one-shot commands that run the dimension parameter sheet: the whole
// interaction runs in Init, the command ends as soon as it is woken, and it tells the engine
// 1 and 0. It keeps the record the sheet edits and the record read before it, in one undo
// step named by the command.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotininit.h"
#include "drawcore/dimension_style_data.h"
#include "verbframe/vexmsgtarget.h"

class DimSheetCommand : public KalOneShotInInit<DimSheetCommand, VexMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(DimSheetCommand, "dcx\\gaugestyle\\dimsheetcmd")

 public:
  ~DimSheetCommand() override;

  static constexpr bool kPropertiesFailureReported = false;

 protected:
  explicit DimSheetCommand(UINT undoText);

  // The name of the command's undo step.
  UINT UndoText() const { return m_undoText; }

  DimensionStyleData m_record{};
  DimensionStyleData m_readRecord{};

 private:
  UINT m_undoText;
};
