// The undo and redo commands: one-shot commands that step the document's history one step,
// or, started with an argument, as many steps as the user marks in the drop-down list of
// step names under the toolbar button pressed last. They clear the select sets first, step
// in one engine call and bring every view up to date themselves; they record no step.
#pragma once

#include <string>

#include "cmdframe/kaloneshotcmd.h"
#include "control/undolist.h"
#include "verbframe/vexmsgtarget.h"

class StepCmd : public KalOneShotCommand<StepCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(StepCmd, "dcx\\copy\\undocmd")

  // The engine's functions of one direction of the history.
  struct Direction {
    HRESULT (*count)(IVexPersistManager*, LONG*);
    HRESULT (*names)(IVexPersistManager*, LONG, LPWSTR**, LONG*);
    HRESULT (*step)(IVexPersistManager*, LONG, tagGBox*, tagVexFUZZDEFN*);
    int listMode;  // CUndoList's mode
  };

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  static constexpr bool kPropertiesFailureReported = false;

 protected:
  explicit StepCmd(const Direction& direction) : m_direction(direction) {}

 private:
  // How many steps to take: 1, or what the user marks in the list; S_FALSE when the user
  // dismissed the list, 0 steps when the engine named none.
  HRESULT StepsWanted(LONG count, LONG* steps);
  HRESULT StepsFromList(LPWSTR* names, LONG count, LONG* steps);
  HRESULT StepAndUpdate(LONG steps);
  void RestoreCursor();

  Direction m_direction;
  HCURSOR m_hSavedCursor = nullptr;
  CUndoList m_stepList;
  std::wstring m_arguments;
};

class Undo : public StepCmd {
  DECLARE_VEX_COMMAND(Undo)

 public:
  Undo();
  ~Undo() override;
};

class Redo : public StepCmd {
  DECLARE_VEX_COMMAND(Redo)

 public:
  Redo();
  ~Redo() override;
};
