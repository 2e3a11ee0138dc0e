// The sheet setup command ("SheetSetup_Command"): a one-shot command that edits the setup of
// the active drawing's active sheet: paper units and precision, paper size, drawing scale,
// margins, the background sheet behind it and whether it shows, and its name. Init does it
// all: the sheet's values are read into one record, the modal sheet of three pages edits
// the record, and OK writes it back, inside one undo group. An OK that wrote anything keeps
// the group as one undo step; Cancel, or a sheet that could not be reached, closes it as
// nothing done. WakeUp then ends the command.
#pragma once

#include <memory>

#include "cmdframe/kaloneshotininit.h"
#include "com/ref.h"
#include "drawcore/sheet_setup.h"
#include "pagesetupids.h"
#include "setuprec.h"
#include "verbframe/vexmsgtarget.h"

class ShSetupCmd : public KalOneShotInInit<ShSetupCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(ShSetupCmd, VexMsgTarget, "dcx\\pagesetup\\SHSETUP")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_SHEET_SETUP;

  // Reads the sheet, runs the modal sheet and writes on OK; whether anything was written.
  HRESULT EditSheet(bool* written);
  int RunSheet();  // the button that closed the sheet
  // The record onto the sheet, then the background sheet (when another was chosen) and its
  // visibility.
  HRESULT WriteBack(const GUserText& initialBackground);

  com::Ref<IVexSheetSetup> m_setup;
  com::Ref<IVexSheetCollection> m_sheets;
  std::unique_ptr<SheetSetupRecord> m_record;
};
