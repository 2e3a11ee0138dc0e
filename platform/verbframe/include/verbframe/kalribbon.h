// The standard ribbon of the drafting commands: a dialog bar of the command module's
// resource library (6083 for open elements, 6084 for closed ones) that shows the
// symbology new elements take, and the select set's when a modify command hands it one
// (KalStyleRibbonSelectSet, lParam = IVexSelectSet*). A colour the user chooses in its
// colour list (1302) goes to the command (KalStyleRibbonColorChosen). Counted like VexRibbon.
#pragma once

#include "afx/dialogbar.h"
#include "com/ref.h"
#include "control/vexcolorcombobox.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"

class KalRibbon : public CDialogBar {
  DECLARE_DYNAMIC(KalRibbon)

 public:
  KalRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources);
  ~KalRibbon() override;

  BOOL IsBuilt() const { return m_hWnd != nullptr; }
  UINT DialogId() const { return m_nDialogId; }
  // The flags are the command's (kVexWakeAgain, ...).
  HRESULT WakeUp(LONG flags);
  HRESULT Sleep(LONG flags);
  BOOL IsAwake() const { return m_bAwake; }
  // The select set last handed over (null: none); no reference.
  IVexSelectSet* SelectSet() const { return m_pSelectSet.get(); }

  // Every button of the bar shows whether its command can run now: the command's update
  // handler decides; a button the command has no handler for is disabled. Lists and fields
  // are left as they are.
  void UpdateButtons();

  // The awake standard ribbon holding control id (the user's side: the shell's script
  // actions and the tests); null when none does.
  static KalRibbon* AwakeWith(UINT id);
  // A button of the bar (a command) goes on to the command when the bar has no handler.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 protected:
  LRESULT OnSelectSet(WPARAM wParam, LPARAM lParam);
  void OnColourChosen();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd m_frame;  // the window the bar lives in
  IUnknown* m_pDocument;  // not counted
  CCmdTarget* m_pCommand;
  UINT m_nDialogId;
  com::Ref<IVexSelectSet> m_pSelectSet;
  VexColorComboBox m_colours;
  bool m_bAwake = false;
};
