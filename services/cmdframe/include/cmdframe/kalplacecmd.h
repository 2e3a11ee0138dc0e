// The placement protocol that every placement command answers alike, written once. A
// command derives from KalPlaceCommand<itself>; the template overrides KalPlace's
// operations below and calls the command's own steps statically, so it adds no virtual
// operation and leaves the command's slots where KalPlace puts them.
//
// What the template answers for every command:
//   GetResourceHandle  the module's resource library
//   WakeUp             KalPlace's, then the undo step named Cmd::kUndoText opens
//   Sleep              the sensed glyphs and the dynamics go, KalPlace's, the open undo step
//                      closes as nothing done
//   DoFeedBack         nothing while a free-hand stroke is drawn, else DrawFeedBack: the
//                      dynamics (Cmd::ShowDynamics) with the sensed glyphs
// What it answers as the command asks through Cmd::kAnswers (KalPlace's answer otherwise):
//   kClientPrompts  SetInputPrompts: up to Cmd::kClientPromptCount prompts into m_prompts
//   kClientRibbon   SetJRibbonBarIds: up to Cmd::kClientFieldCount fields (ValueFields)
//   kClientPoint    SetPoint: a point for the input InputIndex() goes to TakeClientPoint
//                   (by default a button release there)
//   kClientReset    ResetCommand: KalPlace's, ResetInput, InitState, SetState
//   kMovingPoint    GetKeyPoint/SetKeyPoint of key point MovingKeyIndex(): MovingPoint(),
//                   then FollowMovingPoint
// Cmd names its failures' source path kSource and befriends the template for its steps.
//
//   class KalThingCmd : public KalPlaceCommand<KalThingCmd> {
//     friend class KalPlaceCommand<KalThingCmd>;
//     static constexpr char kSource[] = "dcx\\shapepen\\KALTHINGCMD";
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//     static constexpr unsigned kAnswers = kClientPrompts | kClientReset;
//     ...
//   };
#pragma once

#include <source_location>

#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kallastpointer.h"
#include "cmdframe/kallockedvalue.h"
#include "cmdframe/kalribbonfield.h"
#include "numerics/numerics.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/kalsmhelper.h"

template <class Cmd>
class KalPlaceCommand : public KalPlace {
 public:
  // A live command keeps its module loaded.
  KalPlaceCommand() { CmdFrameLockModule(); }
  explicit KalPlaceCommand(IUnknown* outer) : KalPlace(outer) { CmdFrameLockModule(); }
  ~KalPlaceCommand() override { CmdFrameUnlockModule(); }

  int GetResourceHandle(HINSTANCE* out) override { return CmdFrameGetResourceHandle(out); }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalPlace::WakeUp(flags);
    if (FAILED(hr)) return hr;
    return BeginUndoRecording(Cmd::kUndoText, 0);
  }

  HRESULT Sleep(LONG flags) override {
    RestoreBitmap();
    Self().ShowDynamics(true);
    HRESULT hr = KalPlace::Sleep(flags);
    EndUndoRecording(1);
    return hr;
  }

  HRESULT DoFeedBack() override {
    if (m_bStrokeActive) {
      RestoreBitmap();
      return S_OK;
    }
    return DrawFeedBack();
  }

  HRESULT SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count, const LONG* kinds,
                           const UINT* ids) override {
    if constexpr (Answers(kClientRibbon)) {
      return TakeClientRibbon(document, resources, dialogId, count, kinds, ids, Cmd::kClientFieldCount);
    } else {
      return KalPlace::SetJRibbonBarIds(document, resources, dialogId, count, kinds, ids);
    }
  }

  HRESULT SetInputPrompts(LONG count, const UINT* ids) override {
    if constexpr (Answers(kClientPrompts)) {
      if (count < 0 || count > Cmd::kClientPromptCount) return S_OK;
      if (count > 0 && !ids) return Report(E_POINTER);
      KalPlace::SetInputPrompts(count, ids);
      return LoadPrompts(count, ids, Self().m_prompts);
    } else {
      return KalPlace::SetInputPrompts(count, ids);
    }
  }

  HRESULT SetPoint(LONG index, const tagGPosition2d& point) override {
    if constexpr (Answers(kClientPoint)) {
      if (index != Self().InputIndex()) return S_OK;
      KalPlace::SetPoint(index, point);
      return Self().TakeClientPoint(point);
    } else {
      return KalPlace::SetPoint(index, point);
    }
  }

  HRESULT ResetCommand() override {
    KalPlace::ResetCommand();
    if constexpr (Answers(kClientReset)) {
      Self().ResetInput();
      InitState();
      return SetState();
    } else {
      return S_OK;
    }
  }

  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type) override {
    if constexpr (Answers(kMovingPoint)) {
      if (index != Self().MovingKeyIndex()) return E_FAIL;
      if (!position || !type) return E_POINTER;
      *position = NumPositionFrom2d(Self().MovingPoint());
      *type = kVexKeyPointCommand;
      return S_OK;
    } else {
      return KalPlace::GetKeyPoint(index, position, type);
    }
  }

  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override {
    if constexpr (Answers(kMovingPoint)) {
      if (index != Self().MovingKeyIndex()) return E_FAIL;
      if (!position) return E_POINTER;
      Self().MovingPoint() = NumPositionTo2d(*position);
      return Self().FollowMovingPoint();
    } else {
      return KalPlace::SetKeyPoint(index, position);
    }
  }

 protected:
  enum ClientAnswers : unsigned {
    kClientPrompts = 1,
    kClientRibbon = 2,
    kClientPoint = 4,
    kClientReset = 8,
    kMovingPoint = 16,
  };

  // What a client's reset clears besides the state (InitState clears the rest).
  void ResetInput() {}
  // A client's point, by default handled as a button release there (Cmd::HandleButtonUp).
  HRESULT TakeClientPoint(const tagGPosition2d& point) {
    if (!m_pGraphicView) return Report(E_POINTER);
    POINT device{};
    ModelToDC(point, &device);
    return Self().HandleButtonUp(0, device);
  }

  // A press that may begin a free-hand stroke: what lies under the pointer is sensed into
  // *point through the holder (as key point keyPoint), and the stroke starts at the sensed
  // point (its device point in *snapped when asked). The free-form helper's answer.
  HRESULT StartStroke(UINT flags, POINT device, tagGPosition2d* point, KalConstraintHelper* holder, LONG keyPoint,
                      POINT* snapped = nullptr) {
    DCToModel(device, point);
    SensingHelper()->Evaluate(m_pView, m_pDocument, point, holder, keyPoint);
    POINT start{};
    ModelToDC(*point, &start);
    if (snapped) *snapped = start;
    return FreeFormHelper()->OnStart(flags, start, m_pView, m_pDocument);
  }

  // The dynamics drawn with the glyphs of what was sensed.
  HRESULT DrawFeedBack() {
    if (!m_pView || !m_pDocument) return Report(E_POINTER);
    RestoreBitmap();
    HRESULT hr = Self().ShowDynamics(false);
    if (FAILED(hr)) return hr;
    ShowSensedFeedBack();
    m_bDynamicsDrawn = TRUE;
    return S_OK;
  }

  // The value ribbon a client gives: ignored unless it names 1 to most fields.
  HRESULT TakeClientRibbon(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count, const LONG* kinds,
                           const UINT* ids, LONG most) {
    if (count < 1 || count > most) return S_OK;
    if (!kinds || !ids) return Report(E_POINTER);
    KalPlace::SetJRibbonBarIds(document, resources, dialogId, count, kinds, ids);
    TakeClientFields(document, count, kinds, ids, Self().ValueFields());
    return S_OK;
  }

  static HRESULT Report(HRESULT hr, std::source_location at = std::source_location::current()) {
    return HRerr(hr, nullptr, Cmd::kSource, static_cast<int>(at.line()));
  }

 private:
  Cmd& Self() { return static_cast<Cmd&>(*this); }
  static constexpr bool Answers(unsigned what) { return (Cmd::kAnswers & what) != 0; }
};

// The head of a placement command's class: its run-time class, the template befriended for
// its steps, its constructors (plain and aggregated), its destructor, and the construction
// steps of KalPlace that every placement command gives. What follows it is public.
// IMPLEMENT_KAL_PLACE_COMMAND defines the run-time class and both constructors, which run
// the command's CmdInit.
#define DECLARE_KAL_PLACE_COMMAND(Cmd)                                             \
  DECLARE_VEX_COMMAND(Cmd)                                                         \
  friend class KalPlaceCommand<Cmd>;                                               \
                                                                                   \
 public:                                                                           \
  Cmd();                                                                           \
  explicit Cmd(IUnknown* outer);                                                   \
  ~Cmd() override;                                                                 \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override; \
  HRESULT OnIdle(LONG count) override;                                             \
  void CmdInit() override;                                                         \
  HRESULT InitState() override;                                                    \
  int ReadyForCommit() override;                                                   \
  int ReadyForDynamics() override;                                                 \
  HRESULT CommitToDataBase() override;                                             \
  HRESULT SetState() override;                                                     \
  HRESULT CreateElement() override;                                                \
  HRESULT BuildGeometry() override;                                                \
  HRESULT ElementCleanup() override;                                               \
  HRESULT ConstraintCleanup() override;                                            \
  HRESULT Evaluate() override;

// The pointer and value-field handlers of a placement command, declared in its class and
// mapped in its message map. A command that ends or restarts on a right click maps
// ON_WM_RBUTTONUP itself.
#define DECLARE_KAL_PLACE_POINTER_HANDLERS()   \
  void OnLButtonDown(UINT flags, CPoint point); \
  void OnMouseMove(UINT flags, CPoint point);   \
  void OnLButtonUp(UINT flags, CPoint point);
#define DECLARE_KAL_PLACE_VALUE_HANDLERS()           \
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM); \
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);
// The protected message handlers of a placement command: its pointer and value-field
// handlers and its message map. What follows it is protected.
#define DECLARE_KAL_PLACE_MESSAGES()    \
 protected:                            \
  DECLARE_KAL_PLACE_POINTER_HANDLERS() \
  DECLARE_KAL_PLACE_VALUE_HANDLERS()   \
  DECLARE_MESSAGE_MAP()
#define ON_KAL_PLACE_POINTER() \
  ON_WM_LBUTTONUP()            \
  ON_WM_LBUTTONDOWN()          \
  ON_WM_MOUSEMOVE()
#define ON_KAL_PLACE_VALUES()                    \
  ON_MESSAGE(VexValueEntered, OnValueEntered) \
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
// The message map of a placement command that restarts its input on a right click (its own
// OnRButtonUp, or KalPlace's): the right button, the pointer, the value fields, then any
// entries of the command's own.
#define IMPLEMENT_KAL_PLACE_MESSAGE_MAP(Cmd, ...) \
  BEGIN_MESSAGE_MAP(Cmd, KalPlace)                \
  ON_WM_RBUTTONUP()                               \
  ON_KAL_PLACE_POINTER()                          \
  ON_KAL_PLACE_VALUES()                           \
  __VA_ARGS__                                     \
  END_MESSAGE_MAP()

// A button release goes to the command's HandleButtonUp once it has a view, a document and
// a graphic view; without them it is a failure reported at the command's source.
#define IMPLEMENT_KAL_PLACE_BUTTON_UP(Cmd)            \
  void Cmd::OnLButtonUp(UINT flags, CPoint point) {   \
    if (!m_pView || !m_pDocument || !m_pGraphicView) { \
      REPORT(E_POINTER);                              \
      return;                                         \
    }                                                 \
    HandleButtonUp(flags, point);                     \
  }

#define IMPLEMENT_KAL_PLACE_COMMAND(Cmd, clsid, progId)                \
  IMPLEMENT_VEX_COMMAND(Cmd, KalPlace, clsid, progId)                  \
  Cmd::Cmd() { CmdInit(); }                                            \
  Cmd::Cmd(IUnknown* outer) : KalPlaceCommand(outer) { CmdInit(); }
