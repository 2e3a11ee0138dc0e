// The text placement command ("Text_Command"): a click places a text box that fits its
// text, a drag a box of the dragged size (at least one line high and one character wide),
// and the user types into it at once. A right click, a click off the text or leaving the
// command finishes the box; each finished box is one undo step. A box made by a click and
// left empty is removed again and leaves no step. The box ribbon's height, width and
// angle, once typed, hold for every box until they are unlocked or the box is finished
// with a right click.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommandhead.h"
#include "com/ref.h"
#include "numerics/numerics.h"
#include "texttrg.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class VexDialogBar;

// The box corner the next point places; once both are placed the box is typed into.
enum class BoxCorner { kFirst, kSecond, kPlaced };

class KalScribe : public TextTarget {
  DECLARE_KAL_FAMILY_COMMAND(KalScribe, "dcx\\scribe\\sktxtcmd")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT OnIdle(LONG count) override;

  void CmdInit() override;
  void ResetTyping() override;
  HRESULT EndTyping() override;
  HRESULT ApplyToActiveStyle(int write, UINT controlId) override;
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM lParam) override;
  HRESULT SyncCaretFormat(int write) override;
  HRESULT UpdateRibbon() override;
  void BoxRibbonClosed() override;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The smallest height of a box: one line of the ribbon's size.
  double MinimumHeight() const;
  void ReadViewScale();
  void TakeCorner(CPoint point);
  HRESULT SenseCorner();
  HRESULT ClearSensing();
  HRESULT Transition();
  void StateStep();
  void SetBoxFieldsEnabled(bool enabled);
  // The box the corners give, right of and below the first corner.
  void ComputeOutline();
  // Draws the outline from the first corner in the dynamics (clears them with show FALSE).
  HRESULT ShowOutline(BOOL show);
  HRESULT CreateBox();
  HRESULT SetUpBox(IUnknown* box);
  void ShowBoxValues();
  void ReadTextBoxPreferences();
  void WriteTextBoxPreferences();
  HRESULT ApplyTextBoxPreferences(IVexTextBox* box);
  HRESULT CharacterPartOf(IUnknown* textStyle, com::Ref<IUnknown>& characters);
  HRESULT ReadActiveStyle(IUnknown* active, IVexTextParaPart* paragraph, IUnknown* characters);
  HRESULT WriteActiveStyle(UINT controlId, IUnknown* active, IVexTextParaPart* paragraph, IUnknown* characters);
  HRESULT CreateBoxBar(HINSTANCE resources);
  void DestroyBoxBar();

  tagGPosition2d m_corners[2]{};
  BoxCorner m_corner = BoxCorner::kFirst;
  bool m_firstCornerSet = false;
  bool m_secondCornerSet = false;
  bool m_finishPending = false;
  bool m_placedByClick = false;
  bool m_undoOpen = false;
  double m_viewScale = 1.0;
  double m_boxHeight = 0.0;
  bool m_boxHeightLocked = false;
  double m_boxWidth = 0.0;
  bool m_boxWidthLocked = false;
  double m_boxAngle = 0.0;
  bool m_boxAngleLocked = false;
  bool m_idleRefresh = false;
  // The outline while dragging: its size from the corners.
  double m_outlineHeight = 0.0;
  double m_outlineWidth = 0.0;
  bool m_outlineShown = false;
  VexDisplayGType2d m_dynamics;  // the outline
  GUserText m_prompts[2];  // placing, typing
  // Sensing of the corner being input: it snaps the corner and shows glyphs only.
  KalSMHelper m_sensing;
  KalConstraintHelper m_sensedRelations;
  tagGPosition2d m_sensedPoint{};
  com::Ref<IUnknown> m_sensePoint;  // a free point at the sensed corner
};
