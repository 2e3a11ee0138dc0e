// The base of the leader and balloon placement commands. It keeps what both share: the
// annotation preferences (loaded at Init, saved at the final Sleep), the terminator of the
// active dimension style, relationship sensing of the points placed free (snapped, with the
// glyphs of what was sensed shown at idle time), the highlight of the element under the
// pointer, the undo step each placed element is, and the ribbon reactions of both commands.
//
// A command exchanges its own annotation preferences: the balloon's keys or the leader's.
#pragma once

#include <string>

#include "afx/targetref.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/vexdisplayelement.h"
#include "verbframe/vexhiliteelement.h"

class AnnotateRibbon;

// The annotation preferences a command exchanges, and which way.
enum class AnnotateKeys { kBalloon, kLeader };
enum class AnnotateExchange { kLoad, kSave };

class AnnotateBase : public KalCommand<AnnotateBase, KalPlace> {
  DECLARE_KAL_COMMAND_FAMILY(AnnotateBase, "dcx\\callout\\ANNOTBASE")

 public:
  ~AnnotateBase() override;

  // KalPlace's Init, InitState, then the active dimension style's terminator (a style that
  // cannot be read is reported and keeps terminator 1).
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  // The final sleep saves the command's preferences; every sleep drops the element being
  // placed and what was sensed, and takes back what the open undo step recorded.
  HRESULT Sleep(LONG flags) override;
  // Opens the command's undo step, reads the tolerance zone, binds the highlight.
  HRESULT WakeUp(LONG flags) override;
  void CmdInit() override;
  HRESULT InitState() override;
  HRESULT ConstraintCleanup() override;

  // A load keeps the default of each key it cannot read; a save stops at the first failing key.
  virtual HRESULT ExchangePreferences(AnnotateKeys which, AnnotateExchange direction);
  // The style combo box (1642, else 1641): the chosen name becomes the active dimension
  // style; a typed name becomes a new style (1: it was listed, nothing made).
  virtual HRESULT SelectStyle();
  virtual HRESULT CreateStyleFromName();
  virtual HRESULT ApplyHeight();
  virtual HRESULT ApplyText();
  virtual HRESULT ToggleLeaderLine();
  virtual HRESULT ToggleBreakLine();
  virtual HRESULT ToggleChain();

  int TerminatorType() const { return m_terminatorType; }

 protected:
  AnnotateBase(AnnotateKeys preferences, UINT undoText);

  // Senses at a device point for the point of the current index (the element being placed
  // is never sensed) and snaps that point. move: 1 for a pointer move, 0 for a click. The
  // input handlers sense before they apply the point (an end attached to the element under
  // the pointer is not snapped), so the state step's Evaluate has nothing left to do.
  HRESULT SensePoint(POINT device, LONG move);
  // The value ribbon as the annotation ribbon made at Init (null before).
  AnnotateRibbon* Ribbon() const;
  HRESULT MakeRibbon(UINT dialogId, afx::TargetRef<AnnotateRibbon>& ribbon);
  void SetCheck(UINT id, int on);
  void EnableControl(UINT id, bool enabled);
  // The combo box the style reactions use (1642, else 1641); null without one.
  CWnd* StyleCombo() const;
  // The faces of the element being placed: the balloon, its leader (or the leader), its
  // dimension format; each null when the element has none.
  void TakeFaces(IUnknown* element);
  void ReleaseFaces();
  // The element being placed, erased from the dynamics display and drawn there anew.
  void ShowTemporaryElement();
  // The element just committed: drawn by the document now, not by the dynamics, and handed
  // to sensing, which lines later points up with it.
  void HandOverCommitted(IUnknown* element);

  // Preferences and ribbon values.
  double m_height = 2.0;
  std::string m_text;
  bool m_leaderLine = true;
  bool m_breakLine = false;
  bool m_chain = false;
  int m_sides = 3;
  int m_lengthRatio = 2;
  int m_terminatorType = 1;
  int m_shape = 1;
  bool m_autoShape = false;
  bool m_directionLock = false;
  bool m_connectLock = false;
  bool m_startLock = false;

  // Input: the point index, the points and whether each is placed, and what was sensed at
  // each (the first relationship type, -1 for none).
  int m_index = 0;
  tagGPosition2d m_point[2] = {};
  bool m_valid[2] = {};
  KalConstraintHelper m_sensedAt[2];
  LONG m_sensedType[2] = {-1, -1};
  int m_toleranceZone = kVexDefaultToleranceZone;

  // Faces of the temporary element (counted; null when none).
  com::Ref<IVexBalloon> m_balloon;
  com::Ref<IVexLeader> m_leader;
  com::Ref<IVexDimensionFormat> m_format;
  com::Ref<IUnknown> m_located;  // what the current point is attached to

  VexHiliteElement m_highlight;
  VexDisplayElement m_dynamics;  // the element being placed, while it is built

 private:
  HRESULT ReadStyleTerminator();
  HRESULT SenseCurrentPoint();

  // The name of the command's undo steps.
  UINT UndoText() const { return m_undoText; }

  AnnotateKeys m_preferences;
  UINT m_undoText;
};

// The head of an annotation placement command: DECLARE_KAL_FAMILY_COMMAND and the steps of
// KalPlace and AnnotateBase that each command gives (ReadyForCommit is its state step,
// CreateElement makes its element at the point of the current index unless it exists,
// DoFeedBack moves the open end to that point). What follows it is public.
#define DECLARE_ANNOTATE_COMMAND(Cmd, source)                                      \
  DECLARE_KAL_FAMILY_COMMAND(Cmd, source)                                          \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override; \
  HRESULT Sleep(LONG flags) override;                                              \
  HRESULT WakeUp(LONG flags) override;                                             \
  void CmdInit() override;                                                         \
  HRESULT InitState() override;                                                    \
  HRESULT SetState() override;                                                     \
  int ReadyForCommit() override;                                                   \
  int ReadyForDynamics() override;                                                 \
  HRESULT CommitToDataBase() override;                                             \
  HRESULT CreateElement() override;                                                \
  HRESULT DoFeedBack() override;                                                   \
  HRESULT ElementCleanup() override;
