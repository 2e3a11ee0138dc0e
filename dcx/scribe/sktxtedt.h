// The in-place text edit command ("Text_Edit_Command"): the first selected text box is
// opened for typing in the view, the ribbons show its formatting and box values, and what
// is typed or picked goes to that box (never to the active text style). A release off the
// text or a right click asks the engine to end the command. An application that hosts the
// engine may name a callback server in the registry, which is told when an edit ends and
// may have the edit kept as one undo step.
#pragma once

#include <string>

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommandhead.h"
#include "texttrg.h"
#include "verbframe/kalsmhelper.h"

class VexDialogBar;

class KalTextEdt : public TextTarget {
  DECLARE_KAL_FAMILY_COMMAND(KalTextEdt, "dcx\\scribe\\sktxtedt")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  // The typing target's window procedure without its input-method composition tracking:
  // composition messages go straight to the message map, and no press is held back.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  void CmdInit() override;
  HRESULT SyncCaretFormat(int write) override;
  HRESULT UpdateRibbon() override;
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM lParam) override;
  void BoxRibbonClosed() override;
  void OnStyleNameTyped() override;
  HRESULT ApplyPickedStyle(const std::wstring& name, IUnknown* style) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnChar(UINT character, UINT repeat, UINT flags);
  LRESULT OnImeChar(WPARAM character, LPARAM flags);
  DECLARE_MESSAGE_MAP()

 private:
  // The callback server's program id and its undo setting, from the registry.
  void ReadRegistrySettings();
  HRESULT BindFirstSelected();
  HRESULT ReadBoxValues(IVexTextBox* box);
  HRESULT BuildRibbons();
  void UnitStep();
  void ResetStep();
  void ShowBoxValues();
  // Editing of the box ends: the text is let go of and the document recalculated.
  HRESULT EndEditing();
  // Tells the callback server that the edit ended, closing the edit's undo step first.
  HRESULT NotifyCallbackServer();
  void CloseEditStep();
  void TearDownBoxRibbon();
  // After the box changed shape: editing starts again with the selection it had.
  HRESULT RestartEditing();
  void EndCommand();
  HRESULT MakeStyleFromCaretParagraph(const std::wstring& name);

  GUserText m_prompts[2];  // placing (unused), typing
  double m_viewScale = 1.0;
  double m_boxHeight = 0.0;
  double m_boxWidth = 0.0;
  double m_boxAngle = 0.0;
  std::wstring m_styleName;
  LONG m_unitKind = 0;
  std::wstring m_callbackServer;
  std::wstring m_undoMode;
  bool m_editStepOpen = false;
  bool m_wokenBefore = false;
  KalSMHelper m_sensing;
};
