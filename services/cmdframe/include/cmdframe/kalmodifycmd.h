// The life cycle that every modify command answers alike, written once. A command derives
// from KalModifyCommand<itself>, which stands on KalCommand<itself, KalModify> (kalcommand.h:
// the module lock, the resource handle, the undo steps, Report); the template overrides
// KalModify's operations below and calls the command's own steps statically, so it adds no
// virtual operation and leaves the command's slots where KalModify puts them.
//
//   GetResourceHandle  the module's resource library (KalCommand's)
//   GetObjectClsid     Cmd::kElementClass, the element class the command modifies
//   Init               KalModify's; the drafting marker hidden until a drag shows it (unless
//                      Cmd::kHidesKeyspotUntilDrag is false: the command never shows it); the
//                      style ribbon Cmd::kStyleRibbon (0: none); then Cmd::BuildRibbons (its
//                      value ribbon, when it has one)
//   WakeUp             KalModify's, Cmd::Wake (what a wake-up adds), then InitState
//   Sleep              KalModify's
// and gives the command steps it may use: DragByPhase (a Drag by the command's StartDrag,
// MoveDrag and EndDrag) and ForgetSelection (no values, no handles).
// A live command keeps its module loaded (KalCommand). Failures are reported from
// Cmd::kSource; the command befriends the templates for their steps
// (DECLARE_KAL_MODIFY_COMMAND does both).
//
//   class KalModThingCmd : public KalModifyCommand<KalModThingCmd> {
//     DECLARE_KAL_MODIFY_COMMAND(KalModThingCmd, "dcx\\reshaper\\KALMODTHING", CLSID_Thing2d,
//                                IDD_STANDARD_OPEN)
//     ...
//   };
#pragma once

#include <initializer_list>
#include <source_location>
#include <utility>
#include <vector>

#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "cmdframe/kalcommandimpl.h"
#include "verbframe/kalmodify.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

template <class Cmd>
class KalModifyCommand : public KalCommand<Cmd, KalModify> {
  using Command = KalCommand<Cmd, KalModify>;

 public:
  KalModifyCommand() = default;
  explicit KalModifyCommand(IUnknown* outer) : Command(outer) {}

  HRESULT GetObjectClsid(CLSID* clsid) override {
    if (clsid) *clsid = Cmd::kElementClass;
    return 0;
  }

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = KalModify::Init(document, view, arguments);
    if (FAILED(hr)) return Report(hr);
    if (Cmd::kHidesKeyspotUntilDrag) this->m_sensing.IncrementHideKeyspotCount();
    if (!this->m_pDocument) return Report(E_POINTER);
    if (Cmd::kStyleRibbon != 0 && FAILED(hr = this->CreateStyleRibbon(Cmd::kStyleRibbon))) Report(hr);
    return Self().BuildRibbons();
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalModify::WakeUp(flags);
    if (FAILED(hr)) return Report(hr);
    if (FAILED(hr = Self().Wake(flags))) return hr;
    if (FAILED(hr = this->InitState())) return Report(hr);
    return hr;
  }

  HRESULT Sleep(LONG flags) override {
    HRESULT hr = KalModify::Sleep(flags);
    return FAILED(hr) ? Report(hr) : hr;
  }

  static constexpr bool kHidesKeyspotUntilDrag = true;

 protected:
  // The class a command's constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalModifyCommand;

  // The command's value ribbon (none by default).
  HRESULT BuildRibbons() { return S_OK; }
  // What a wake-up does before InitState (nothing by default).
  HRESULT Wake(LONG flags) { return S_OK; }

  // A handle drag's start, move and end go to the command's StartDrag(handle, keys, device),
  // MoveDrag(device, position) and EndDrag(device, position); the other phases to KalModify.
  HRESULT DragByPhase(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                      const tagGPosition2d& position) {
    switch (phase) {
      case kVexHandleDragStart:
        return Self().StartDrag(handle, keys, device);
      case kVexHandleDragMove:
        return Self().MoveDrag(device, position);
      case kVexHandleDragEnd:
        return Self().EndDrag(device, position);
      default:
        return KalModify::Drag(phase, handle, keys, reserved, device, position);
    }
  }

  // Reads the values the ribbon shows from the selection of count elements: each selected
  // element that answers Geometry (iid) is read in turn with read(geometry, first), and the
  // first one read is located (alone, it gets the handles); an element of another kind hides
  // the handles when it is alone. A failed read ends the walk. *found: whether one was read.
  template <class Geometry, class Read>
  HRESULT ReadSelectedValues(LONG count, REFIID iid, Read read, bool* found = nullptr) {
    bool first = true;
    HRESULT hr = S_OK;
    for (const com::Ref<IUnknown>& element : this->SelectedElements()) {
      Geometry* geometry = ElementAs<Geometry>(element.get(), iid);
      if (!geometry) {
        if (count == 1) this->CleanAndHideHandles();
        continue;
      }
      hr = read(geometry, first);
      geometry->Release();
      if (FAILED(hr)) break;
      if (first) this->LocateFirstSelected(element.get(), count);
      first = false;
    }
    if (found) *found = !first;
    return hr;
  }
  // The first selected element's value is shown; a later element's keeps it only while equal.
  static void TakeOrKeep(bool first, double value, double* shown) {
    if (first)
      *shown = value;
    else
      KalModify::KeepIfEqual(value, shown);
  }

  // A new state's ribbon: each field shows its value unlocked, the first one with the focus.
  void ShowValuesUnlocked(std::initializer_list<std::pair<UINT, double>> fields) {
    if (!this->m_pValueRibbon) return;
    BOOL focus = TRUE;
    for (const auto& [id, value] : fields) {
      this->m_pValueRibbon->SetDoubleLockValue(id, value, FALSE, focus);
      focus = FALSE;
    }
  }

  // An idle turn of a command that shows live values: KalModify's, then, when the value
  // ribbon shows and something may have changed (m_bDirty, cleared), the single selected
  // element into *element (counted; null when the selection is not one element). Answers S_OK
  // with it, S_FALSE when there is nothing to show, or a failure, reported.
  HRESULT IdleWithLiveElement(LONG count, IUnknown** element,
                              std::source_location at = std::source_location::current()) {
    *element = nullptr;
    HRESULT hr = KalModify::OnIdle(count);
    if (FAILED(hr)) return Report(hr, at);
    if (!this->m_pValueRibbon || !this->m_bDirty) return S_FALSE;
    this->m_bDirty = FALSE;
    if (FAILED(hr = this->SingleSelectedElement(element))) return Report(hr, at);
    return S_OK;
  }

  // A value typed into fieldId: refused (RefuseTypedValue: the field shows the value and lock
  // it had) it answers false; else it becomes the value, locked, and answers true.
  bool TakeTypedValue(UINT fieldId, double typed, bool refused, double& value, bool& locked) {
    if (refused) {
      this->RefuseTypedValue(fieldId, value, locked);
      return false;
    }
    value = typed;
    locked = true;
    return true;
  }

  // A SetLock's last step: the field's typed value goes to the selection
  // (Cmd::ApplyTypedValue). Answers S_FALSE, or the failure, reported.
  HRESULT ApplyTyped(UINT fieldId, std::source_location at = std::source_location::current()) {
    HRESULT hr = Self().ApplyTypedValue(fieldId);
    return FAILED(hr) ? Report(hr, at) : S_FALSE;
  }

  // No values and no handles: the selection is empty or could not be read (Cmd::ClearValues
  // forgets the values). Answers hr, reported when it failed.
  HRESULT ForgetSelection(HRESULT hr = S_OK, std::source_location at = std::source_location::current()) {
    Self().ClearValues();
    this->CleanAndHideHandles();
    return FAILED(hr) ? Report(hr, at) : hr;
  }

  using Command::Report;
  using Command::Self;
};

// The head of a modify command's class: DECLARE_KAL_COMMAND on the template, what the
// template reads of it (kElementClass the element class it modifies, kStyleRibbon its style
// ribbon) and the operations of KalModify that every modify command gives. What follows it
// is public.
#define DECLARE_KAL_MODIFY_COMMAND(Cmd, source, elementClass, styleRibbon)                     \
  DECLARE_KAL_COMMAND(Cmd, KalModifyCommand, source)                                            \
                                                                                                \
 private:                                                                                       \
  static constexpr const CLSID& kElementClass = elementClass;                                   \
  static constexpr UINT kStyleRibbon = styleRibbon;                                             \
                                                                                                \
 public:                                                                                        \
  HRESULT OnIdle(LONG count) override;                                                          \
  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device, \
               const tagGPosition2d& position) override;                                       \
  HRESULT SetupModify() override;                                                               \
  HRESULT InitState() override;                                                                 \
  HRESULT ReleaseDragObjects() override;                                                        \
  UINT GetUndoResourceID(LONG changeType) override;

// The head of a modify command with a value ribbon: DECLARE_KAL_MODIFY_COMMAND and the lock
// of a typed value. What follows it is public.
#define DECLARE_KAL_MODIFY_VALUE_COMMAND(Cmd, source, elementClass, styleRibbon) \
  DECLARE_KAL_MODIFY_COMMAND(Cmd, source, elementClass, styleRibbon)             \
  HRESULT SetLock(UINT fieldId, LONG reserved) override;
// The protected message handlers of a modify command with a value ribbon (the pointer's moves,
// a field unlocked) and its message map, whose entries are ON_KAL_MODIFY_VALUES. What follows
// it is protected.
#define DECLARE_KAL_MODIFY_VALUE_MESSAGES()         \
 protected:                                        \
  void OnMouseMove(UINT flags, CPoint point);      \
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM); \
  DECLARE_MESSAGE_MAP()
#define ON_KAL_MODIFY_VALUES() \
  ON_WM_MOUSEMOVE()            \
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
// The run-time class, constructors and message map of a modify command with a value ribbon.
#define IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(Cmd, clsid, progId) \
  IMPLEMENT_KAL_COMMAND(Cmd, KalModify, clsid, progId)          \
  BEGIN_MESSAGE_MAP(Cmd, KalModify)                             \
  ON_KAL_MODIFY_VALUES()                                        \
  END_MESSAGE_MAP()
// The Draw of a modify command whose drags sense: the view drawn anew, the sensing glyphs of a
// drag are gone with it. Failures are reported at the command's source (REPORT).
#define IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(Cmd)        \
  HRESULT Cmd::Draw(IUnknown* view, HDC dc, LONG flags) {      \
    HRESULT hr = VexMsgTarget::Draw(view, dc, flags);          \
    if (FAILED(hr)) return REPORT(hr);                         \
    if (FAILED(hr = m_sensing.ClearBitmap())) return REPORT(hr); \
    return S_OK;                                               \
  }
// A command's Drag that is DragByPhase alone.
#define IMPLEMENT_KAL_MODIFY_DRAG_BY_PHASE(Cmd)                                                          \
  HRESULT Cmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device, \
                    const tagGPosition2d& position) {                                                  \
    return DragByPhase(phase, handle, keys, reserved, device, position);                               \
  }
// The steps of a handle drag that DragByPhase calls, declared in the command's class.
#define DECLARE_KAL_MODIFY_DRAG_STEPS()                                      \
  HRESULT StartDrag(const tagElementHandle& handle, LONG keys, POINT device); \
  HRESULT MoveDrag(POINT device, const tagGPosition2d& position);             \
  HRESULT EndDrag(POINT device, const tagGPosition2d& position);
