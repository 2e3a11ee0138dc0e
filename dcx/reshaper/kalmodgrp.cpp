/*
 * Moves a key point of a group by its handle: the drag steps of KalModKeyPointCommand call
 * HoldForDrag at the start, then MoveHeldKeyPoint on moves and at the release, which edits the
 * held group through MoveGroupKeyPoint.
 */
#include "kalmodgrp.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"

IMPLEMENT_KAL_MODIFY_KEYPOINT_COMMAND(KalModGroupCmd, CLSID_KalModGroupCmd, kModifyGroupProgId)

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalModGroupCmd)

HRESULT KalModGroupCmd::HoldForDrag(const tagElementHandle& handle) {
  HRESULT hr = m_sensing.SetTarget(handle.element);
  if (FAILED(hr)) return REPORT(hr);
  return KalModKeyPointCommand::HoldForDrag(handle);
}

HRESULT KalModGroupCmd::MoveHeldKeyPoint(POINT device, const tagGPosition2d& position, LONG phase) {
  if (phase == kVexHandleDragMove) m_sensing.Locate(m_pView, device, 1);
  MoveGroupKeyPoint(position);
  // A failure returned at the release would make the template's EndDrag leave before it releases
  // the held group.
  return S_OK;
}

HRESULT KalModGroupCmd::MoveGroupKeyPoint(const tagGPosition2d& position) {
  auto keyPoints = COM_QUERY_AS(IVexKeypointEdit, m_pHeld.get());
  if (!keyPoints) return REPORT(E_NOINTERFACE);
  HRESULT hr = EngNotifyModify(m_pHeld.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) {
    tagGPosition at = NumPositionFrom2d(position);
    // The handle number is itself the key point index here, without the HandleKeyPoint mapping
    // that MoveKeyPoint uses.
    hr = keyPoints->SetKeyPoint(m_nDragHandle, &at);
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
