// The run every command that places one frame answers alike (an inserted object's frame, a
// picture's), written once. A command derives from KalFramePlaceCommand<itself>, which
// stands on KalPlaceCommand<itself> and its KalCommand: the whole run is the command's one
// undo group, kept when a frame stays and closed as nothing done (what it recorded undone)
// when nothing does. The command's own handlers place the frame; the placement protocol's
// steps are KalPlace's.
//
//   Init     KalPlace's and the document; the run waits for its frame (FrameWaits)
//   WakeUp   without a view a failure, reported. KalPlace's and the group opens; the command's
//            surroundings are kept (Cmd::KeepSurroundings); a run waiting for its frame asks
//            for it (Cmd::InsertFrame), else the placing prompt shows (Cmd::PlacingPrompt);
//            Cmd::SettleWake(ending). A run that ended during the wake-up closes its group
//            here: kept unless the frame still waits.
//   Sleep    the dynamics go, KalPlace's, Cmd::LetGoOfSurroundings, then the group closes,
//            kept unless the frame still waits; a final sleep during the wake-up leaves that
//            to the wake-up.
//   ElementCleanup  the dynamics go, and a temporary element with them
// and gives the command its frame (m_frame) with its range and size (TakeRange), the
// window of its view (ViewWindow), a box drawn as the dynamics (ShowBox, ClearDynamics), the
// step recorded as done (KeepPlacement) and the end of the run (EndCommand, the command
// manager stops it). A frame made and kept marks the run so (KeepFrame); a failure marks it
// as keeping nothing (KeepNothing), and a frame abandoned goes with it (DropFrame): the group
// then closes as nothing done.
//
//   class KalThingCmd : public KalFramePlaceCommand<KalThingCmd> {
//     DECLARE_KAL_FRAME_PLACE_COMMAND(KalThingCmd)
//     ...
//    private:
//     static constexpr char kSource[] = "dcx\\thing\\KALTHINGCMD";
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//     HRESULT InsertFrame();
//     const GUserText& PlacingPrompt() const;
//     HRESULT ShowDynamics(bool erase);
//   };
#pragma once

#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "planar/records.h"
#include "planar/rects.h"
#include "verbframe/kalplace.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "win/types.h"

template <class Cmd>
class KalFramePlaceCommand : public KalPlaceCommand<Cmd> {
  using Place = KalPlaceCommand<Cmd>;

 public:
  KalFramePlaceCommand() = default;
  explicit KalFramePlaceCommand(IUnknown* outer) : Place(outer) {}

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = this->InitPlacement(document, view, arguments, Place::Failure::kReported);
    if (FAILED(hr)) return hr;
    this->InitState();
    m_pending = true;
    return S_OK;
  }

  HRESULT WakeUp(LONG flags) override {
    if (!this->m_pView) return this->Report(E_POINTER);
    m_wake = Wake::kWaking;
    HRESULT hr = this->WakeUpInUndoGroup(flags);
    Self().KeepSurroundings();
    if (SUCCEEDED(hr)) {
      if (m_pending)
        hr = Self().InsertFrame();
      else
        this->SetPrompt(Self().PlacingPrompt());
    }
    const bool ending = m_wake == Wake::kEndedWhileWaking;
    Self().SettleWake(ending);
    if (ending) this->CloseUndoGroup(m_pending ? 1 : 0);
    m_wake = Wake::kAwake;
    return hr;
  }

  HRESULT Sleep(LONG flags) override {
    if (!this->m_pView) return this->Report(E_POINTER);
    Self().ShowDynamics(true);
    HRESULT hr = KalPlace::Sleep(flags);
    Self().LetGoOfSurroundings();
    if (m_wake != Wake::kAwake) {
      if (flags & kFinalSleep) m_wake = Wake::kEndedWhileWaking;
      return hr;
    }
    this->CloseUndoGroup(m_pending ? 1 : 0);
    return hr;
  }

  HRESULT ElementCleanup() override {
    Self().ShowDynamics(true);
    if (!this->m_pTempElement) return S_OK;
    EngDeleteObject(this->m_pTempElement);
    this->ReleaseAndClear(this->m_pTempElement);
    return this->Calculate();
  }

  HRESULT ConstraintCleanup() override { return S_OK; }

 protected:
  // The class a command's constructors hand the outer object to (IMPLEMENT_KAL_COMMAND_CMDINIT).
  using CommandBase = KalFramePlaceCommand;

  // What the command keeps of its surroundings while it is awake (nothing by default), and
  // lets go of as it sleeps.
  void KeepSurroundings() {}
  void LetGoOfSurroundings() {}
  // The wake-up's last step before a run that ended closes its group (nothing by default).
  void SettleWake(bool ending) {}

  // Whether the run still waits for its frame (nothing of it to keep).
  bool FrameWaits() const { return m_pending; }
  // The frame is made and stays: the run keeps it.
  void KeepFrame() { m_pending = false; }
  // Nothing of the run stays: its group closes as nothing done.
  void KeepNothing() { m_pending = true; }

  // The frame's range, its width and height.
  HRESULT TakeRange() {
    HRESULT hr = m_frame->GetRange(&m_range, nullptr);
    if (FAILED(hr)) return this->Report(hr);
    m_width = m_range.high.x - m_range.low.x;
    m_height = m_range.high.y - m_range.low.y;
    return S_OK;
  }

  // The window of the command's view, the owner of the dialog that asks for the frame.
  HWND ViewWindow() {
    HWND window = nullptr;
    com::Ref<IVexView> view = COM_QUERY_AS(IVexView, this->m_pView);
    if (view) view->GetWindow(&window);
    return window;
  }

  // The box between low and high drawn as the command's dynamics, in the element colour.
  HRESULT ShowBox(const tagGPosition2d& low, const tagGPosition2d& high) {
    tagGCurve2d curve{};
    int status = 0;
    G2dRectFromCorners(&curve.rect, &low, &high, &status);
    if (status) return this->Report(E_FAIL);
    const unsigned char kind = G2D_KIND_RECT;
    int style = 0, weight = 0;
    COLORREF colour = this->m_crElement;
    return m_dynamics.DisplayElements(this->m_pView, 1, &curve, &kind, 1, &style, &weight, &colour);
  }
  HRESULT ClearDynamics() { return this->m_pView ? m_dynamics.ClearElements(this->m_pView, 1) : S_OK; }

  // The frame goes from the document (a failure reported) and the run keeps nothing: the
  // command ends.
  void DropFrame() {
    if (HRESULT hr = DeleteGraphic(m_frame.get()); FAILED(hr)) this->Report(hr);
    m_frame.reset();
    KeepNothing();
    EndCommand();
  }

  // The placement done so far becomes the run's undo step; a failure to record it is reported.
  HRESULT KeepPlacement() {
    HRESULT hr = this->RecordUndoStep();
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

  void EndCommand() {
    if (this->m_pCmdMgr) this->m_pCmdMgr->StopCommand();
  }

  using Place::Self;

  com::Ref<IVexGraphic> m_frame;
  tagGBox m_range{};
  double m_width = 0.0;
  double m_height = 0.0;

 private:
  static constexpr LONG kFinalSleep = 1;
  // Where the run is in its wake-up: a final sleep during it leaves the group to the wake-up.
  enum class Wake { kAwake, kWaking, kEndedWhileWaking };

  VexDisplayGType2d m_dynamics;
  bool m_pending = false;
  Wake m_wake = Wake::kAwake;
};

// The head of a frame placement command's class: its run-time class, the templates
// befriended for their steps, its constructors (plain and aggregated) and its destructor.
// What follows it is public. IMPLEMENT_KAL_COMMAND_CMDINIT(Cmd, KalPlace, clsid, progId)
// defines the run-time class and the constructors.
#define DECLARE_KAL_FRAME_PLACE_COMMAND(Cmd) \
  DECLARE_VEX_COMMAND(Cmd)                   \
  friend class KalFramePlaceCommand<Cmd>;    \
  friend class KalPlaceCommand<Cmd>;         \
  friend class KalCommand<Cmd, KalPlace>;    \
                                             \
 public:                                     \
  Cmd();                                     \
  explicit Cmd(IUnknown* outer);             \
  ~Cmd() override;
