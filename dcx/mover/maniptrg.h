// The common base of the move, rotate, scale and mirror commands. It gathers the elements
// to manipulate (the select set the command starts on, or elements the user clicks, with
// Shift or Ctrl to add and remove), shows them transformed through the shared
// selected-element list while the pointer moves (render's timer keeps redrawing them), and
// commits: copies in copy mode (the copy box, or Ctrl held), the transform, the solve, one
// undo step named 12531 + the manipulation kind. A command supplies its input states, its
// prompts and its transform through the virtual operations below.
//
// A commit that fails part-way is taken back as a whole (the document is as before the
// click) and reported.
#pragma once

#include "com/ref.h"

#include <initializer_list>

#include "cmdframe/kalcommand.h"
#include "daxutil/gcopymap.h"
#include "maniprel.h"
#include "numerics/numerics.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexlocate2d.h"
#include "verbframe/vexpauselocate.h"
#include "locator.h"
#include "verbframe/vexdisplay2d.h"
#include "verbframe/vexdisplaygtype2d.h"

class IVexLineGeometry;
class VexNWSelectedElement;

class ManipulateTarget : public KalCommand<ManipulateTarget, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(ManipulateTarget, "dcx/mover/maniptrg")

  // The message the command posts to its view to end itself.
  static constexpr UINT ManipEndCommand = 0x6EE;
  // The copy check box of every manipulation ribbon.
  static constexpr UINT kCopyBox = 1208;
  // Manipulation kinds.
  enum Kind : int { kMove = 0, kRotate = 1, kMirror = 2, kScale = 3 };
  // The six cursors, each a table by tolerance zone (3 to 12) and background.
  enum Cursor : int { kGather, kGatherCopy, kSeveral, kSeveralCopy, kInput, kInputCopy };
  // The cursor's resource id for a zone; a grey (0x808080) background takes the second set.
  // 0 for a zone outside 3 to 12.
  static UINT CursorId(Cursor cursor, int zone, bool greyBackground);

  ManipulateTarget();
  ~ManipulateTarget() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  // The command's undo group (12531 + the kind) opened, the input resumed, the drafting
  // machine shown again when a step had offered it, and the step's prompt.
  HRESULT WakeUp(LONG flags) override;
  // The drafting machine hidden (its offer kept for the next wake-up), the feedback erased,
  // the input suspended, sensing forgotten, the open undo group taken back.
  HRESULT Sleep(LONG flags) override;

  // ---- What a command supplies ---------------------------------------------------------------
  virtual int IsReadyToTransform();
  virtual HRESULT GetTransform(Transform3d* out);
  virtual HRESULT NextState();
  virtual HRESULT UpdatePrompt();
  virtual int HasFeedback();
  virtual HRESULT DrawFeedback();
  virtual HRESULT Commit();
  virtual HRESULT TransformElements(Transform3d transform, int copyMode);
  // The line a mirror command mirrors about when the user picked one (no reference): its
  // mirrored copies are tied to their sources about it. None for the other commands.
  virtual IUnknown* MirrorAxisElement();

 protected:
  // A value typed into a field of the value ribbon (read by OnValueEntered, which the
  // commands map; nothing without a ribbon): the command takes it or passes it over.
  virtual void ValueTyped(UINT fieldId, double value) = 0;
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  // After a typed value the command took: the dynamics again (answered), the focus back in
  // the ribbon.
  HRESULT FollowTypedValue();
  // The step after every input: the cursor, feedback, the transformed display, the commit.
  HRESULT UpdateDynamics();
  // Sets the ribbon's copy box up as a check box.
  void InitCopyButton();
  // The command's value ribbon from the dialog, with its value fields (id, unit type) and the
  // copy box.
  struct RibbonField {
    UINT id;
    int unitType;
  };
  HRESULT BuildRibbon(UINT dialogId, std::initializer_list<RibbonField> fields);
  HRESULT EndDynamics();
  LONG SelectSetCount() const;
  // The drafting machine is offered (its hide count lowered) while a command takes the
  // points it is offered for, and hidden again otherwise; every offer is matched by one hiding.
  void OfferDraftingMachine();
  void HideDraftingMachine();
  // A free line element (made at the first call) takes the line a command's feedback draws:
  // it is the target of sensing, so what is sensed can refer to it. It never joins the document.
  HRESULT SetFeedbackLine(const G2dLine& line);
  // Deletes the free feedback element and lets go of it.
  void ReleaseFeedbackElement();
  // The selected-element list shows the elements where the commits so far left them.
  HRESULT ShowUntransformed();
  // Senses what lies under the device point and snaps the model point in place; holder 0
  // or 1 keeps what was sensed.
  HRESULT SnapPoint(POINT devicePoint, tagGPosition2d* point, int holder);
  // Forgets what was sensed: the sensing helper cleared, both holders released.
  void ClearSensing();
  // The command's input from its first step (after a right click, a commit): its values
  // and fields as a new input finds them.
  virtual void ResetInput();
  // The start of a command's Init: its kind, sensing for its points when it takes them (the
  // drafting machine hidden until a step offers it), the base's Init, the value ribbon.
  HRESULT InitManipulation(Kind kind, bool sensesPoints, IUnknown* document, IUnknown* view, LPCOLESTR arguments,
                           UINT dialogId, std::initializer_list<RibbonField> fields);
  // The feedback erased and the commit; then, with copies, the dynamics stopped for the next
  // copy, or else the input from its first step.
  HRESULT CommitThenGoOn();
  // After a click of the command's input: the dynamics (and a pending commit), then the
  // next state and its prompt.
  void AfterClick();
  // A typed value given up: it becomes 0 and unlocked, and the field shows so.
  void UnlockValue(UINT field, double* value, bool* locked);
  // A value the user locks by typing it: its field, the value and its lock.
  struct TypedValue {
    UINT field;
    double* value;
    bool* locked;
  };
  // The field's value given up when it is one of values (UnlockValue), or the step: the step
  // becomes 0, its field keeping the lock box as the step's use says. False for another field.
  bool UnlockTyped(WPARAM fieldId, std::initializer_list<TypedValue> values, TypedValue step);

  // The input step. The first one, the base's own, gathers the elements; a command's own
  // steps follow it, named by the command in an enum class whose kGather is 0 (its prompts
  // are in the same order).
  template <class Step>
  Step StepAs() const {
    return static_cast<Step>(m_step);
  }
  template <class Step>
  void SetStep(Step step) {
    m_step = static_cast<int>(step);
  }
  bool Gathering() const { return m_step == kGathering; }
  // The input from its start: the command's first step when there are elements, else
  // gathering.
  template <class Step>
  void RestartSteps(Step first) {
    m_bSelectSetNotEmpty = SelectSetCount() != 0;
    SetStep(m_bSelectSetNotEmpty ? first : Step::kGather);
  }
  // Whether the drafting machine is offered for the first step after gathering.
  enum class FirstStepMachine { kHidden, kOffered };
  // Gathering ends once there are elements: the command's first step follows. False while
  // there are none.
  template <class Step>
  bool LeaveGathering(Step first, FirstStepMachine machine) {
    if (!m_bSelectSetNotEmpty) return false;
    if (machine == FirstStepMachine::kOffered) OfferDraftingMachine();
    SetStep(first);
    return true;
  }
  // A move of the command's input: false when the pointer has not left where it was, else
  // the position is kept.
  bool TakePointer(CPoint point);
  // The device point in the model, when the command takes input.
  bool InputPoint(CPoint point, tagGPosition2d* model);
  // The device point in the model; while gathering it also places the pivot the transform
  // is about (a centre, an origin). False when the command takes no input.
  bool TrackPivot(CPoint point, tagGPosition2d* model, tagGPosition2d* pivot, bool* pivotDefined);

  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  void OnCopyBox();
  LRESULT OnEndCommand(WPARAM, LPARAM);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM keyFlags);
  DECLARE_MESSAGE_MAP()

  bool m_bInputAccepted = false;
  bool m_bSelectSetNotEmpty = false;
  bool m_bDynamicsRunning = false;
  bool m_bCopyMode = false;
  bool m_bStartedOnSelection = false;
  bool m_bAsleep = false;
  bool m_bCommitPending = false;
  bool m_bPointerMoved = false;
  double m_dTurnAngle = 0.0;
  // The pause over the elements being gathered: the timer, the last pointer position, the
  // open pick list.
  VexPauseLocate m_pause{*this};
  int m_nKind = kMove;
  Transform3d m_accumulated;
  bool m_bCopySetting = false;
  // Sensing on the command's points; the drafting machine's hide count lives in it.
  KalSMHelper m_sensing;
  bool m_bKeyspotShown = false;
  // The free feedback element and its line geometry, or null.
  com::Ref<IUnknown> m_pFeedbackElement;
  com::Ref<IVexLineGeometry> m_pFeedbackLine;
  // What sensing found at the command's first and second input point.
  KalConstraintHelper m_holder[2];
  // The curves a command draws as its feedback.
  VexDisplayGType2d m_feedback;

 private:
  // The undo step of every commit: 12531 + the manipulation kind.
  UINT UndoText() const;
  // The input given up: the select set gathered anew, or the command ended when it started
  // on a selection.
  void DropInput();
  // The selected-element list taken up again, the copy box as the setting says.
  HRESULT ResumeInput(LONG flags);
  // The gathering, the pick list and the dynamics put away; on the final sleep the select
  // set (unless the command started on it) and the list let go.
  HRESULT SuspendInput(LONG flags);
  static int DragRedrawTimerCallback(int* answer, int displayId, unsigned elapsed, void* context);

  // An element answering the boundary-fill id is never highlighted while hovering.
  static int HoverLocateFilter(void* context, IUnknown* element);
  static constexpr int kGathering = 0;
  int m_step = kGathering;

  // ---- Gathering (the first step) ----
  void HoverAt(UINT flags, CPoint point);
  void GatherAt(CPoint point);
  // The fenced elements, or the clicked one, leave the select set when they are in it and
  // join it otherwise.
  HRESULT ToggleLocated(CPoint point);
  HRESULT ToggleElement(IUnknown* element);
  void AfterToggling();
  // The fence from its start to corner; S_FALSE (nothing drawn) when narrower than the zero
  // tolerance either way.
  HRESULT DrawFence(CPoint corner);
  void EraseFence();
  void ReleaseClickedElement();
  HRESULT TakeSharedList();
  bool CopyRequested() const;
  HRESULT CommitCopiesOrElements(const Transform3d& transform);
  // What the commit does to the relationships before the transform; then the solve and
  // what waited for it.
  HRESULT PrepareRelationships(IUnknown* container);
  HRESULT SolveAndRestoreRelationships(IUnknown* container);
  // After a failure part-way the open undo group is taken back and a fresh one opened.
  HRESULT TakeBackFailedCommit(HRESULT failure);
  HRESULT EndCommandLater();
  void ReadCopySetting();
  // The tolerance zone and background decide the six cursors (zone 3 when unreadable).
  void LoadCursors();
  // The state's cursor, in its copy variant when the copy setting is on.
  HRESULT ShowStateCursor();
  bool CopyBoxPressed() const;
  void PressCopyBox(bool pressed);

  bool m_bHoverLocate = false;
  bool m_bFenceDragging = false;
  bool m_bFenceShown = false;
  CPoint m_fenceStart{0, 0};
  CPoint m_fenceCorner{0, 0};
  com::Ref<IVexGraphic> m_pClickedElement;  // until the click is released
  VexDisplay2d m_fenceList;
  ManipLocator2d m_locator;
  int m_nZone = 3;
  VexNWSelectedElement* m_pList = nullptr;
  GraphicCopyMap m_copyMap;
  ManipRelationships m_relationships;
  UINT m_cursors[6] = {};
  bool m_bCtrlHeld = false;
  bool m_bPressedBeforeCtrl = false;
};

// The head of a manipulation command's class: its run-time class, constructor and
// destructor, the life-cycle operations, the base's questions every command answers, and
// its pointer and value handlers (mapped in its message map). What follows it is public.
#define DECLARE_MANIPULATE_COMMAND(Cmd)                                            \
  DECLARE_VEX_COMMAND(Cmd)                                                         \
                                                                                   \
 public:                                                                           \
  Cmd();                                                                           \
  ~Cmd() override;                                                                 \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override; \
  int IsReadyToTransform() override;                                               \
  HRESULT GetTransform(Transform3d* out) override;                                 \
  HRESULT NextState() override;                                                    \
  HRESULT UpdatePrompt() override;                                                 \
  HRESULT Commit() override;                                                       \
                                                                                   \
 protected:                                                                        \
  void OnMouseMove(UINT flags, CPoint point);                                      \
  void OnLButtonUp(UINT flags, CPoint point);                                      \
  void ValueTyped(UINT fieldId, double value) override;                           \
  DECLARE_MESSAGE_MAP()                                                            \
                                                                                   \
 public:
