// The modify commands that reshape an element only by dragging its key-point handles: no
// value ribbon, and handles only while exactly one element of the command's class is
// selected. A command derives from KalModKeyPointCommand<itself> and gives, beside what
// KalModifyCommand asks:
//
//   kElementInterface        the interface the one selected element must answer
//   kUndoText                the undo text of its own change of geometry
//   kHandlesActiveAfterDrag  whether the handles are active again after a drag
// and may give its own (hiding the template's)
//   HRESULT HoldForDrag(const tagElementHandle& handle)   a key-point handle's drag starts:
//                            the dragged element is held
//   HRESULT MoveHeldKeyPoint(POINT device, const tagGPosition2d& position, LONG phase)
//                            the held element's key point to the pointer (MoveKeyPoint); a
//                            failure ends the drag step (phase 3) or the drag before its
//                            release (phase 5)
#pragma once

#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "numerics/numerics.h"
#include "reshapeids.h"

template <class Cmd>
class KalModKeyPointCommand : public KalModifyCommand<Cmd> {
  using Base = KalModifyCommand<Cmd>;

 public:
  using Base::Base;

  // The drafting machine is never shown by these commands.
  static constexpr bool kHidesKeyspotUntilDrag = false;
  static constexpr BOOL kHandlesActiveAfterDrag = TRUE;

  HRESULT OnIdle(LONG count) override {
    HRESULT hr = KalModify::OnIdle(count);
    return FAILED(hr) ? Base::Report(hr) : S_FALSE;
  }

  HRESULT InitState() override {
    this->Initialize();
    return S_OK;
  }

  UINT GetUndoResourceID(LONG changeType) override { return ModifyUndoTextId(changeType, Cmd::kUndoText); }

  HRESULT ReleaseDragObjects() override {
    this->m_pHeld.reset();
    return 0;
  }

  HRESULT SetupModify() override {
    if (!this->m_pSelectSet) return Base::Report(E_POINTER);
    LONG count = 0;
    HRESULT hr = this->m_pSelectSet->GetCount(&count);
    if (SUCCEEDED(hr)) this->ShowSelectSetInStyleRibbon();
    if (SUCCEEDED(hr) && count != 1) {
      this->CleanAndHideHandles();
      return S_OK;
    }
    if (SUCCEEDED(hr)) hr = LocateSingle();
    if (FAILED(hr)) {
      this->CleanAndHideHandles();
      return Base::Report(hr);
    }
    return S_OK;
  }

  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
               const tagGPosition2d& position) override {
    HRESULT hr = S_OK;
    switch (phase) {
      case kVexHandleDragStart:
        hr = StartDrag(handle, keys, device);
        break;
      case kVexHandleDragMove:
        hr = MoveDrag(device, position);
        break;
      case kVexHandleDragEnd:
        hr = EndDrag(device, position);
        break;
      default:
        hr = KalModify::Drag(phase, handle, keys, reserved, device, position);
        break;
    }
    return FAILED(hr) ? Base::Report(hr) : hr;
  }

 protected:
  using CommandBase = KalModKeyPointCommand;

  // The one selected element of the command's class becomes the located element with
  // active handles; an element of another class hides them.
  HRESULT LocateSingle() {
    const VexSelection elements = this->SelectedElements();
    HRESULT hr = S_OK;
    if (elements.empty() || !elements.front().template As<IUnknown>(Cmd::kElementInterface)) {
      this->CleanAndHideHandles();
    } else {
      this->CleanupServiceObject();
      hr = this->GetServiceObjectInformation(elements.front().get(), nullptr);
      this->m_bHandlesActive = TRUE;
      if (SUCCEEDED(hr)) hr = this->Update();
    }
    return hr;
  }

  HRESULT HoldForDrag(const tagElementHandle& handle) {
    this->m_pHeld = com::Ref<IUnknown>(handle.element);
    return S_OK;
  }

  HRESULT MoveHeldKeyPoint(POINT /*device*/, const tagGPosition2d& position, LONG /*phase*/) {
    return MoveKeyPoint(position);
  }

  // The held element's key point the dragged handle maps to goes to position, announced
  // to the solver first. A key point the element lacks (E_INVALIDARG) is not reported.
  HRESULT MoveKeyPoint(const tagGPosition2d& position) {
    auto keyPoints = COM_QUERY_AS(IVexKeypoints, this->m_pHeld.get());
    if (!keyPoints) return Base::Report(E_NOINTERFACE);
    HRESULT hr = EngNotifyModify(this->m_pHeld.get(), IID_IVexKeypoints);
    if (SUCCEEDED(hr)) {
      tagGPosition at = NumPositionFrom2d(position);
      hr = keyPoints->SetKeyPoint(this->HandleKeyPoint(this->m_nDragHandle), at.x, at.y, at.z);
    }
    if (FAILED(hr) && hr != E_INVALIDARG) Base::Report(hr);
    return hr;
  }

 private:
  using Base::Self;

  HRESULT StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
    this->m_lastDragPoint = device;
    this->m_bHandlesActive = FALSE;
    HRESULT hr = S_OK;
    if ((keys & kVexDragAlt) && !(keys & kVexDragShift) && FAILED(hr = this->RemoveConstraints())) Base::Report(hr);
    this->m_nDragHandle = handle.handle;
    if (this->IsHandle(handle.handle) && FAILED(hr = Self().HoldForDrag(handle))) return hr;
    return S_OK;
  }

  HRESULT MoveDrag(POINT device, const tagGPosition2d& position) {
    if (this->AtLastDragPoint(device)) return S_OK;
    HRESULT hr = S_OK;
    if (this->IsHandle(this->m_nDragHandle)) {
      if (FAILED(hr = Self().MoveHeldKeyPoint(device, position, kVexHandleDragMove))) return hr;
      this->m_sensing.SetupFeedBack(this->m_pView);
    }
    this->m_lastDragPoint = device;
    if (this->m_nDragHandle != -1 && FAILED(hr = this->m_sensing.RestoreBitmap())) return hr;
    return S_OK;
  }

  HRESULT EndDrag(POINT device, const tagGPosition2d& position) {
    HRESULT hr = S_OK;
    if (this->IsHandle(this->m_nDragHandle) &&
        FAILED(hr = Self().MoveHeldKeyPoint(device, position, kVexHandleDragEnd)))
      return hr;
    this->ReleaseDragObjects();
    this->m_bHandlesActive = Cmd::kHandlesActiveAfterDrag;
    return S_OK;
  }
};

// The head of a key-point modify command's class: DECLARE_KAL_COMMAND on KalModifyCommand,
// this template befriended too, its message map and what the templates read of it
// (kElementClass, kElementInterface, kStyleRibbon, kUndoText). What follows it is public.
#define DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(Cmd, source, elementClass, elementInterface, styleRibbon, undoText) \
  DECLARE_KAL_COMMAND(Cmd, KalModifyCommand, source)                                                          \
  friend class KalModKeyPointCommand<Cmd>;                                                                    \
  DECLARE_MESSAGE_MAP()                                                                                       \
                                                                                                              \
 private:                                                                                                     \
  static constexpr const CLSID& kElementClass = elementClass;                                                 \
  static constexpr const IID& kElementInterface = elementInterface;                                           \
  static constexpr UINT kStyleRibbon = styleRibbon;                                                           \
  static constexpr UINT kUndoText = undoText;                                                                 \
                                                                                                              \
 public:
// The run-time class, constructors, destructor and (empty) message map of a key-point modify
// command that adds nothing to them.
#define IMPLEMENT_KAL_MODIFY_KEYPOINT_COMMAND(Cmd, clsid, progId) \
  IMPLEMENT_KAL_COMMAND(Cmd, KalModify, clsid, progId)             \
  BEGIN_MESSAGE_MAP(Cmd, KalModify)                                \
  END_MESSAGE_MAP()                                                \
  Cmd::~Cmd() = default;
