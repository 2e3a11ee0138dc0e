// The placement protocol that every placement command answers alike, written once. A
// command derives from KalPlaceCommand<itself>, which stands on KalCommand<itself, KalPlace>
// (kalcommand.h: the module lock, the resource handle, the undo steps, Report); the template
// overrides KalPlace's operations below and calls the command's own steps statically, so it
// adds no virtual operation and leaves the command's slots where KalPlace puts them.
//
// What the template answers for every command:
//   GetResourceHandle  the module's resource library (KalCommand's)
//   WakeUp             KalPlace's, then the undo group named Cmd::kUndoText opens
//                      (WakeUpInUndoGroup)
//   Sleep              the sensed glyphs and the dynamics go, KalPlace's, the open undo group
//                      closes as nothing done (SleepClosingUndoGroup)
//   DoFeedBack         nothing while a free-hand stroke is drawn, else DrawFeedBack: the
//                      dynamics (Cmd::ShowDynamics) with the sensed glyphs
// What it answers as the command asks through Cmd::kAnswers (KalPlace's answer otherwise):
//   kClientPrompts  SetInputPrompts: up to Cmd::kClientPromptCount prompts into m_prompts
//   kClientRibbon   SetJRibbonBarIds: up to Cmd::kClientFieldCount fields (ValueFields)
//   kClientPoint    SetPoint: a point for the input InputIndex() goes to TakeClientPoint
//                   (by default a button release there, ReleaseButton)
//   kClientRestart  with kClientPoint, the client's point starts the input anew there:
//                   ResetCommand, Cmd::SetInputPoint, Transition
//   kClientReset    ResetCommand: KalPlace's, ResetInput, InitState, SetState
//   kMovingPoint    GetKeyPoint/SetKeyPoint of key point MovingKeyIndex(): MovingPoint(),
//                   then FollowMovingPoint
//   kRightRestart   OnRButtonUp: Cmd::ForgetBeforeRestart, KalPlace's right click,
//                   Cmd::ResetAfterRightClick and the undo group started anew as nothing
//                   done (RestartOnRightClick); without it a mapped right click is KalPlace's
// The protected helpers below are steps of the commands' own operations, each said where it
// stands; the command calls them, and they call the command's steps statically.
// Cmd names its failures' source path kSource and befriends the template and KalCommand for
// their steps (DECLARE_KAL_PLACE_COMMAND does that). The commit of the placed element is
// CommitPlacement, one undo step; the command gives only its own steps of it (its
// relationships, its driving dimensions). Another step of the command's work that must be
// an undo step of its own closes the open group as done with RecordUndoStep.
//
//   class KalThingCmd : public KalPlaceCommand<KalThingCmd> {
//     DECLARE_KAL_PLACE_COMMAND(KalThingCmd)
//     ...
//    private:
//     static constexpr char kSource[] = "dcx\\shapepen\\KALTHINGCMD";
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//     static constexpr unsigned kAnswers = kClientPrompts | kClientReset;
//     ...
//   };
#pragma once

#include <cstddef>
#include <cwchar>
#include <initializer_list>
#include <source_location>
#include <utility>

#include "afx/point.h"
#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "cmdframe/kallastpointer.h"
#include "cmdframe/kallockedvalue.h"
#include "cmdframe/kalribbonfield.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "numerics/numerics.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexribbon.h"

template <class Cmd>
class KalPlaceCommand : public KalCommand<Cmd, KalPlace> {
  using Command = KalCommand<Cmd, KalPlace>;

 public:
  KalPlaceCommand() = default;
  explicit KalPlaceCommand(IUnknown* outer) : Command(outer) {}

  HRESULT WakeUp(LONG flags) override { return this->WakeUpInUndoGroup(flags); }

  HRESULT Sleep(LONG flags) override {
    this->RestoreBitmap();
    Self().ShowDynamics(true);
    return this->SleepClosingUndoGroup(flags);
  }

  HRESULT DoFeedBack() override {
    if (this->m_bStrokeActive) {
      this->RestoreBitmap();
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
      return this->LoadPrompts(count, ids, Self().m_prompts);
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
      this->InitState();
      return this->SetState();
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

  void OnRButtonUp(UINT flags, CPoint point) {
    if constexpr (Answers(kRightRestart)) {
      Self().ForgetBeforeRestart();
      this->RestartOnRightClick(flags, point, [this] { Self().ResetAfterRightClick(); });
    } else {
      KalPlace::OnRButtonUp(flags, point);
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
    kClientRestart = 32,
    kRightRestart = 64,
  };

  // What a right click's restart forgets before KalPlace's restart, and resets after it.
  void ForgetBeforeRestart() {}
  void ResetAfterRightClick() {}

  // What a client's reset clears besides the state (InitState clears the rest).
  void ResetInput() {}
  // A client's point: the input starts anew there (kClientRestart), or else it is taken as
  // a button release there.
  HRESULT TakeClientPoint(const tagGPosition2d& point) {
    if constexpr (Answers(kClientRestart)) {
      ResetCommand();
      Self().SetInputPoint(point);
      return this->Transition();
    } else {
      if (!this->m_pGraphicView) return Report(E_POINTER);
      POINT device{};
      this->ModelToDC(point, &device);
      return ReleaseButton(0, device);
    }
  }
  // A button release: the value ribbon takes the focus, the sensed glyphs go and
  // Cmd::HandleButtonUp takes the click.
  HRESULT ReleaseButton(UINT flags, POINT device) {
    if (this->m_pValueRibbon) this->m_pValueRibbon->SetCurrentFocus();
    this->RestoreBitmap();
    return Self().HandleButtonUp(flags, device);
  }

  // The construction Init's argument names among the choices ({text, what it chooses}),
  // into *chosen; E_FAIL, reported, when it names none.
  template <class Choice>
  static HRESULT ChooseByArgument(LPCOLESTR arguments, std::initializer_list<std::pair<const wchar_t*, Choice>> choices,
                                  Choice* chosen) {
    for (const auto& [text, choice] : choices) {
      if (arguments && std::wcscmp(arguments, text) == 0) {
        *chosen = choice;
        return S_OK;
      }
    }
    return Report(E_FAIL);
  }

  // A press that may begin a free-hand stroke: what lies under the pointer is sensed into
  // *point through the holder (as key point keyPoint), and the stroke starts at the sensed
  // point (its device point in *snapped when asked). The free-form helper's answer.
  HRESULT StartStroke(UINT flags, POINT device, tagGPosition2d* point, KalConstraintHelper* holder, LONG keyPoint,
                      POINT* snapped = nullptr) {
    this->DCToModel(device, point);
    this->SensingHelper()->Evaluate(this->m_pView, this->m_pDocument, point, holder, keyPoint);
    POINT start{};
    this->ModelToDC(*point, &start);
    if (snapped) *snapped = start;
    return this->FreeFormHelper()->OnStart(flags, start, this->m_pView, this->m_pDocument);
  }

  // The dynamics drawn with the glyphs of what was sensed.
  HRESULT DrawFeedBack() {
    if (!this->m_pView || !this->m_pDocument) return Report(E_POINTER);
    this->RestoreBitmap();
    HRESULT hr = Self().ShowDynamics(false);
    if (FAILED(hr)) return hr;
    this->ShowSensedFeedBack();
    this->m_bDynamicsDrawn = TRUE;
    return S_OK;
  }

  // The value ribbon a client gives: ignored unless it names 1 to most fields.
  HRESULT TakeClientRibbon(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count, const LONG* kinds,
                           const UINT* ids, LONG most) {
    if (count < 1 || count > most) return S_OK;
    if (!kinds || !ids) return Report(E_POINTER);
    KalPlace::SetJRibbonBarIds(document, resources, dialogId, count, kinds, ids);
    this->TakeClientFields(document, count, kinds, ids, Self().ValueFields());
    return S_OK;
  }

  // How a helper answers a failure of the step it runs: as it is, or reported first.
  enum class Failure { kAnswered, kReported };

  // Init's first steps: KalPlace's, then the document the command needs.
  HRESULT InitPlacement(IUnknown* document, IUnknown* view, LPCOLESTR arguments, Failure failure) {
    HRESULT hr = KalPlace::Init(document, view, arguments);
    if (FAILED(hr)) return failure == Failure::kReported ? Report(hr) : hr;
    return this->m_pDocument ? S_OK : Report(E_POINTER);
  }
  // The command's own prompts into Cmd::m_prompts, unless prompts are not shown or a client
  // gives its own.
  template <size_t N>
  void LoadOwnPrompts(const UINT (&ids)[N]) {
    if (this->m_bShowPrompts && !this->m_bClientPrompts) this->LoadPrompts(static_cast<int>(N), ids, Self().m_prompts);
  }

  // OnIdle's course where the ribbon shows live values: KalPlace's, then the feedback of a
  // stroke being drawn (Cmd::DrawFeedBack), else ShowLiveValuesOnce.
  HRESULT IdleShowingLiveValues(LONG count) { return IdleShowingLiveValues(count, this->m_bDynamicsDrawn); }
  template <class Flag>
  HRESULT IdleShowingLiveValues(LONG count, Flag& drawn) {
    HRESULT hr = KalPlace::OnIdle(count);
    if (FAILED(hr)) return hr;
    if (this->m_bStrokeActive) return FAILED(hr = Self().DrawFeedBack()) ? hr : 1;
    return ShowLiveValuesOnce(drawn);
  }
  // Once the dynamics were drawn (drawn, then cleared): Cmd::ShowLiveValues fills the
  // ribbon's unlocked fields and the ribbon takes the focus again. Answers 1, OnIdle's
  // "more idle turns".
  template <class Flag>
  int ShowLiveValuesOnce(Flag& drawn) {
    if (!drawn) return 1;
    Self().ShowLiveValues();
    if (this->m_pValueRibbon) this->m_pValueRibbon->SetCurrentFocus();
    drawn = Flag{};
    return 1;
  }

  // The command's own ribbons, whatever the show flags say: the standard ribbon and the
  // value ribbon with an edit field for each (id, unit type), in order.
  HRESULT BuildOwnRibbons(UINT standardDialog, UINT valueDialog, std::initializer_list<std::pair<UINT, int>> fields) {
    this->MakeStandardRibbon(standardDialog);
    VexRibbon* ribbon = this->MakeValueRibbon(valueDialog);
    if (!ribbon->IsBuilt()) return Report(E_FAIL);
    for (auto [id, unitType] : fields) {
      HRESULT hr = ribbon->AddEditField(id, unitType);
      if (FAILED(hr)) return Report(hr);
    }
    return S_OK;
  }

  // A pointer move's first steps: the point being input (Cmd::Current) follows the pointer,
  // sensing locates there and a stroke being drawn takes the point. Answers it in the model.
  tagGPosition2d FollowPointer(UINT flags, POINT device) {
    tagGPosition2d model{};
    this->DCToModel(device, &model);
    Self().Current() = model;
    this->SensingHelper()->Locate(this->m_pView, device, 1);
    if (this->m_bStrokeActive) this->FreeFormHelper()->OnPoint(flags, device);
    return model;
  }

  // While the command's callback is hooked on the key points of the temporary element (held
  // in keyPoints), the solver reads and moves the command's moving point through it.
  // Without a temporary element, or one without key points, keyPoints stays empty.
  void HookKeyPoints(com::Ref<IVexKeypoints>& keyPoints) {
    keyPoints = COM_QUERY_AS(IVexKeypoints, this->m_pTempElement);
    if (keyPoints) keyPoints->SetKeyPointCallback(this->GetKeyPointInterface());
  }
  static void UnhookKeyPoints(com::Ref<IVexKeypoints>& keyPoints) {
    if (!keyPoints) return;
    keyPoints->SetKeyPointCallback(nullptr);
    keyPoints.reset();
  }

  // A pointer handler's guard: whether the command has its view, its document and its
  // graphic view (or what the handler names as present); without them a failure is reported.
  bool ViewsReady() { return ViewsReady(this->m_pView && this->m_pDocument && this->m_pGraphicView); }
  bool ViewsReady(bool present) {
    if (!present) Report(E_POINTER);
    return present;
  }

  // The input points forgotten: none placed or followed, each at the origin.
  template <size_t N>
  static void ForgetInput(bool (&placed)[N], bool (&tracked)[N], tagGPosition2d (&points)[N]) {
    for (size_t i = 0; i < N; ++i) {
      placed[i] = tracked[i] = false;
      points[i] = {0.0, 0.0};
    }
  }

  // A button release that ends a free-hand stroke (*handled stays 0 without one): the
  // recognised curve of the kinds asked for is made and committed at once, from the
  // stroke's last point, with state set to during meanwhile (KalPlace::ProcessLButtonUp).
  template <class State>
  HRESULT EndStroke(UINT flags, const tagGPosition2d& last, LONG kinds, State& state, State during, int* handled,
                    LONG reserved = 0) {
    *handled = 0;
    if (!this->m_bStrokeActive) return S_OK;
    const State before = std::exchange(state, during);
    POINT end{};
    this->ModelToDC(last, &end);
    HRESULT hr = KalPlace::ProcessLButtonUp(flags, end, kinds, reserved, 1, handled);
    state = before;
    this->m_bStrokeActive = FALSE;
    return hr;
  }

  // CreateElement's first steps: with a view and a document, sensing lets go of the
  // temporary relationships, the element of the last input goes (Cmd::DropElementForNew,
  // by default ElementCleanup) and BuildGeometry builds the next. False when CreateElement
  // ends there, answering *hr: S_OK when the input admits no element yet (E_INVALIDARG),
  // else the failure, reported first when the command asks so.
  bool PrepareElement(HRESULT* hr, Failure failure = Failure::kAnswered) {
    if (!this->m_pView || !this->m_pDocument) {
      *hr = Report(E_POINTER);
      return false;
    }
    this->SensingHelper()->Clear();
    Self().DropElementForNew();
    *hr = Self().BuildGeometry();
    if (*hr == E_INVALIDARG) {
      *hr = S_OK;
      return false;
    }
    if (SUCCEEDED(*hr)) return true;
    if (failure == Failure::kReported) *hr = Report(*hr);
    return false;
  }
  void DropElementForNew() { Self().ElementCleanup(); }

  // The element made for the input becomes the temporary element, with the command's
  // geometry interface on it (iid) in geometry: E_POINTER, reported, when it has none.
  template <class Geometry>
  HRESULT TakeTempElement(IUnknown* element, REFIID iid, com::Ref<Geometry>& geometry) {
    this->m_pTempElement = element;
    geometry = com::QueryAs<Geometry>(element, iid);
    return geometry ? S_OK : Report(E_POINTER);
  }
  // The temporary element made free from the record by a picturex creation (PixCreateLine
  // and the others); a failure to make it is reported.
  using ElementCreation = HRESULT (*)(IUnknown* container, const void* record, LONG reserved, IUnknown** element,
                                      LONG free);
  template <class Geometry>
  HRESULT CreateTempElement(ElementCreation create, const void* record, REFIID iid,
                            com::Ref<Geometry>& geometry) {
    IUnknown* element = nullptr;
    HRESULT hr = create(nullptr, record, 0, &element, 1);
    if (FAILED(hr)) return Report(hr);
    if (!element) return Report(E_POINTER);
    return TakeTempElement(element, iid, geometry);
  }

  // ElementCleanup's course: the dynamics are erased; a temporary element, if any, goes
  // with the command's geometry interface on it, once forget() has let go of what else
  // refers to it, and the document recalculates (its failure answered).
  template <class Geometry, class Forget>
  HRESULT DropTempElement(com::Ref<Geometry>& geometry, Forget forget) {
    Self().ShowDynamics(true);
    if (!this->m_pTempElement) return S_OK;
    forget();
    geometry.reset();
    DeleteAndClear(this->m_pTempElement);
    HRESULT hr = this->Calculate();
    return FAILED(hr) ? hr : S_OK;
  }
  template <class Geometry>
  HRESULT DropTempElement(com::Ref<Geometry>& geometry) {
    return DropTempElement(geometry, [] {});
  }

  // CommitToDataBase's commit, in the order every placement keeps: the temporary element
  // joins the document (MakePermanent of joining, the element or an interface on it) with
  // what the command sensed (Cmd::CommitRelationships) and, when the ribbon asks for them,
  // the dimensions that drive its locked values (Cmd::PlaceDrivingDimensions); the dynamics
  // go, the placement completes (Cmd::CompleteCommit: KalPlace's CompletePlacement, told to
  // the element as Cmd::AnnouncesPlacement says) and the open group becomes one undo step.
  // A null joining (the client asked for no permanent element) leaves out the joining
  // steps. A failure closes the open group as nothing done, what it recorded taken back,
  // opens the next one and is answered.
  HRESULT CommitPlacement(IUnknown* joining) {
    HRESULT hr = joining ? JoinDocument(joining) : S_OK;
    if (SUCCEEDED(hr)) {
      Self().ShowDynamics(true);
      hr = Self().CompleteCommit(this->m_pTempElement);
    }
    if (FAILED(hr)) {
      this->RestartUndoGroup();
      return hr;
    }
    hr = this->RecordUndoStep();
    return FAILED(hr) ? hr : S_OK;
  }
  // The steps of the commit a command gives when it has them of its own.
  HRESULT CommitRelationships() { return S_OK; }
  HRESULT PlaceDrivingDimensions() { return S_OK; }
  bool AnnouncesPlacement() const { return true; }
  HRESULT CompleteCommit(IUnknown* element) {
    return FAILED(this->CompletePlacement(element, Self().AnnouncesPlacement())) ? Report(E_POINTER) : S_OK;
  }

  // After a commit the placed element is the document's: the command lets go of it and of
  // its geometry interface on it.
  template <class Geometry>
  void LetGoOfPlaced(com::Ref<Geometry>& geometry) {
    geometry.reset();
    this->ReleaseAndClear(this->m_pTempElement);
  }
  // The end of CommitToDataBase that starts the input afresh: the placed element let go
  // of, what was sensed forgotten (ConstraintCleanup), the state initialised; answers hr,
  // the commit's result.
  template <class Geometry>
  HRESULT StartAfresh(com::Ref<Geometry>& geometry, HRESULT hr) {
    LetGoOfPlaced(geometry);
    this->ConstraintCleanup();
    this->InitState();
    return hr;
  }

  using Command::Report;
  using Command::Self;

 private:
  static constexpr bool Answers(unsigned what) { return (Cmd::kAnswers & what) != 0; }

  HRESULT JoinDocument(IUnknown* joining) {
    HRESULT hr = this->MakePermanent(joining);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = Self().CommitRelationships())) return hr;
    return this->m_bDrivingDimensions ? Self().PlaceDrivingDimensions() : S_OK;
  }
};

// The head of a placement command's class: its run-time class, the template befriended for
// its steps, its constructors (plain and aggregated), its destructor, and the construction
// steps of KalPlace that every placement command gives. What follows it is public.
// IMPLEMENT_KAL_PLACE_COMMAND defines the run-time class and both constructors, which run
// the command's CmdInit.
#define DECLARE_KAL_PLACE_COMMAND(Cmd)                                             \
  DECLARE_VEX_COMMAND(Cmd)                                                         \
  friend class KalPlaceCommand<Cmd>;                                               \
  friend class KalCommand<Cmd, KalPlace>;                                          \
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
// The message map of a placement command that restarts its input on a right click (as its
// kAnswers say, or KalPlace's): the right button, the pointer, the value fields, then any
// entries of the command's own.
#define IMPLEMENT_KAL_PLACE_MESSAGE_MAP(Cmd, ...) \
  BEGIN_MESSAGE_MAP(Cmd, KalPlace)                \
  ON_WM_RBUTTONUP()                               \
  ON_KAL_PLACE_POINTER()                          \
  ON_KAL_PLACE_VALUES()                           \
  __VA_ARGS__                                     \
  END_MESSAGE_MAP()

// A button release goes to the command's HandleButtonUp (ReleaseButton) once it has a view, a
// document and a graphic view; without them it is a failure reported at the command's source.
#define IMPLEMENT_KAL_PLACE_BUTTON_UP(Cmd)          \
  void Cmd::OnLButtonUp(UINT flags, CPoint point) { \
    if (ViewsReady()) ReleaseButton(flags, point);  \
  }

#define IMPLEMENT_KAL_PLACE_COMMAND(Cmd, clsid, progId)                \
  IMPLEMENT_VEX_COMMAND(Cmd, KalPlace, clsid, progId)                  \
  Cmd::Cmd() { CmdInit(); }                                            \
  Cmd::Cmd(IUnknown* outer) : KalPlaceCommand(outer) { CmdInit(); }
