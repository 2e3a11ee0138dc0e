/*
 * Lets the user stretch or crop a selected frame by dragging its handles. SetupModify accepts a
 * selection of one element with a related transform, and TakeInterfaces fetches the interfaces the
 * other methods work through. A drag goes through StartDrag, then ApplyPointer for the moves, then
 * EndDrag. StartDrag picks the mode, and PrepareGeometry records the fixed handle, the diagonal
 * and the matrices that the later steps read. Cropping writes an edge through the frame and reads
 * it back, because the value the frame really took decides where the handle ends up.
 */
#include "kalenccmd.h"

#include <cmath>
#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/relation_interfaces.h"
#include "planar/lines.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalEnclosureCmd, KalModify, CLSID_KalEnclosureCmd, kEnclosureProgId)

namespace {

constexpr LONG kConstrainKey = 1;  // bit 0 of the drag flags: Shift
// Indexed by handle: corner 0 faces corner 2, and the bottom edge's handle 4 faces the top edge's
// handle 6.
constexpr LONG kOppositeHandle[8] = {2, 3, 0, 1, 6, 7, 4, 5};
constexpr double kTolerance = 1e-9;

// The tolerance is absolute up to a size of 1 and grows with b beyond it: 1e-9 for b = 0.5, but
// 1e-6 for b = 1000.
bool Near(double a, double b) { return std::abs(a - b) <= kTolerance * std::max(1.0, std::abs(b)); }

}  // namespace

KalEnclosureCmd::~KalEnclosureCmd() = default;

// Drops the four references together, so that interfaces of two different frames are never mixed
// when TakeInterfaces starts on another element.
void KalEnclosureCmd::LetGoOfInterfaces() {
  m_element.reset();
  m_frame.reset();
  m_transform.reset();
  m_keypoints.reset();
}

// A change of geometry names the undo step; any other kind of change answers 0.
UINT KalEnclosureCmd::GetUndoResourceID(LONG changeType) {
  return changeType == kVexModifyChangeGeometry ? IDS_UNDO_FRAME : 0;
}

HRESULT KalEnclosureCmd::OnIdle(LONG count) { return KalModify::OnIdle(count); }

HRESULT KalEnclosureCmd::InitState() {
  Initialize();
  return S_OK;
}

HRESULT KalEnclosureCmd::ReleaseDragObjects() {
  LetGoOfInterfaces();
  return 0;
}

// ---- The selection ------------------------------------------------------------------------

HRESULT KalEnclosureCmd::SetupModify() {
  const VexSelection selected = SelectedElements();
  HRESULT hr = S_OK;
  // An empty or multiple selection, or an element without a related transform, is no error: the
  // handles go away and the result stays S_OK. A failure of ServiceElement is passed on.
  if (selected.size() != 1) {
    CleanAndHideHandles();
  } else if (com::Ref<IVexRelatedTransform> transform = COM_QUERY_AS(IVexRelatedTransform, selected[0].get())) {
    hr = ServiceElement(selected[0].get());
    if (FAILED(hr)) CleanAndHideHandles();
  } else {
    CleanAndHideHandles();
  }
  return hr;
}

HRESULT KalEnclosureCmd::ServiceElement(IUnknown* element) {
  CleanupServiceObject();
  HRESULT hr = GetServiceObjectInformation(element, nullptr);
  if (FAILED(hr)) return Report(hr);
  m_bHandlesActive = TRUE;
  // TakeInterfaces has reported its own failure, so it is returned here without a second report.
  // The handles are already marked active by then, and SetupModify hides them on failure.
  if (FAILED(hr = TakeInterfaces(element))) return hr;
  ShowLinkStatus(element);
  if (FAILED(hr = Update())) return Report(hr);
  return S_OK;
}

// Runs when a frame is selected and again when a drag starts, since EndDrag lets go of the
// element. It also refreshes the two capability flags, which Cursor and StartDrag use to choose
// between stretching and cropping.
HRESULT KalEnclosureCmd::TakeInterfaces(IUnknown* element) {
  LetGoOfInterfaces();
  m_element = com::Ref<IUnknown>(element);
  m_frame = COM_QUERY_AS(IVexFrame, element);
  m_transform = COM_QUERY_AS(IVexRelatedTransform, element);
  m_keypoints = COM_QUERY_AS(IVexKeypoints, element);
  if (!m_frame || !m_transform || !m_keypoints) return Report(E_NOINTERFACE);
  ReadSideSigns();
  DWORD capabilities = 0;
  HRESULT hr = m_transform->GetCapabilities(&capabilities);
  if (FAILED(hr)) return Report(hr);
  m_canStretch = (capabilities & kVexCanStretch) != 0;
  m_canCrop = (capabilities & kVexCanCrop) != 0;
  return S_OK;
}

// When the placement can't be read, the signs keep their former values. The all-positive flag
// overrides the four single bits, each of which gives 1 when set and -1 when clear.
void KalEnclosureCmd::ReadSideSigns() {
  tagVexFramePlacement placement{};
  if (!m_transform || FAILED(m_transform->GetFramePlacement(&placement))) return;
  const DWORD flags = placement.flags;
  if (flags & kVexPlaceAllSidesPositive) {
    for (double& sign : m_sideSigns) sign = 1;
    return;
  }
  m_sideSigns[0] = flags & 0x100000 ? 1 : -1;
  m_sideSigns[1] = flags & 0x80000 ? 1 : -1;
  m_sideSigns[2] = flags & 0x200000 ? 1 : -1;
  m_sideSigns[3] = flags & 0x40000 ? 1 : -1;
}

// A linked frame located shows where its link goes in the application's status prompt.
void KalEnclosureCmd::ShowLinkStatus(IUnknown* element) {
  tagVexFramePlacement placement{};
  if (!m_transform || FAILED(m_transform->GetFramePlacement(&placement)) || !(placement.flags & kVexPlaceLinkStatus))
    return;
  std::wstring text;
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, element);
  com::Ref<IVexOleItem> item;
  if (ole && SUCCEEDED(ole->GetOleItem(item.put())) && item) {
    BSTR name = nullptr;
    HRESULT hr = item->GetDisplayName(&name);
    DWORD flags = 0;
    item->GetItemFlags(&flags);
    // A name that comes with E_ACCESSDENIED is still used. An item that isn't linked leaves the
    // text empty, and the prompt is then set to that empty text.
    if ((SUCCEEDED(hr) || hr == E_ACCESSDENIED) && name && (flags & kVexOleItemLinked)) {
      text = name;
      // Cuts the name at the first exclamation mark if the part before it passes as a moniker name
      // by itself: "book.xls!Sheet1" then shows as "book.xls". Otherwise the full name stays.
      const size_t bang = text.find(L'!');
      if (bang != std::wstring::npos && item->CheckMonikerName(text.substr(0, bang).c_str()) == S_OK)
        text.resize(bang);
    }
    SysFreeString(name);
  }
  com::Ref<IVexApplicationService> application;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, application.put_void())) || !application) return;
  const std::string narrow(text.begin(), text.end());
  application->SetStatusPrompt(narrow.c_str());
}

// Remembers Shift at the time of locating, so that Cursor can announce a crop before any drag has
// begun.
HRESULT KalEnclosureCmd::Locate(POINT device, tagElementHandle* hit) {
  m_shiftAtLocate = VexKeyHeldAtMessage(VK_SHIFT);
  return KalModify::Locate(device, hit);
}

// Falls back to the located element because m_element is empty after a drag. An element without a
// style, or whose style kind can't be read, counts as not fixed.
bool KalEnclosureCmd::IsFixed() const {
  com::Ref<IVexLinearStyleRef> style = COM_QUERY_AS(IVexLinearStyleRef, m_element ? m_element.get() : m_pLocated);
  LONG kind = 0;
  return style && SUCCEEDED(style->GetStyleKind(&kind)) && kind == kVexStyleKindFixed;
}

// Answers 0 after setting a cursor itself and 1 where it sets none. The crop test comes first
// because Shift or a running crop also turns a corner into a crop handle.
int KalEnclosureCmd::Cursor(const tagElementHandle& handle) {
  if (!handle.element) return 1;
  const bool fixed = IsFixed();
  const bool corner = IsCorner(handle.handle);
  if (!fixed && ((m_canCrop && m_shiftAtLocate) || m_dragMode == DragMode::kCrop ||
                 (corner && m_canCrop && !m_canStretch))) {
    SetCustomCursor(IDC_CROP_CURSOR);
    return 0;
  }
  if (corner) {
    if (!m_canStretch) return 1;
    ::SetCursor(LoadCursor(nullptr, handle.handle == 0 || handle.handle == 2 ? IDC_SIZENESW : IDC_SIZENWSE));
    return 0;
  }
  if (handle.handle >= 4 && handle.handle <= 7 && m_canCrop && !fixed) {
    SetCustomCursor(IDC_CROP_CURSOR);
    return 0;
  }
  return 1;
}

// ---- Dragging ---------------------------------------------------------------------------------

HRESULT KalEnclosureCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                              const tagGPosition2d& position) {
  switch (phase) {
    case kVexHandleDragStart:
      return StartDrag(handle, keys, device);
    case kVexHandleDragMove:
      // A move to the same device point is skipped, which avoids marking the frame modified again
      // for nothing. EndDrag applies its point without this test.
      if (m_dragMode == DragMode::kNone || (device.x == m_previousDevice.x && device.y == m_previousDevice.y)) return S_OK;
      {
        HRESULT hr = ApplyPointer(device);
        m_previousDevice = device;
        m_sensing.RestoreBitmap();
        return hr;
      }
    case kVexHandleDragEnd:
      return EndDrag(device);
    default:
      return KalModify::Drag(phase, handle, keys, reserved, device, position);
  }
}

HRESULT KalEnclosureCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  if (!handle.element || !SameObject(handle.element, m_pLocated)) return S_OK;
  const bool constrain = (keys & kConstrainKey) != 0;
  // Shift on a corner of a fixed frame is turned down with 1 before any drag state changes.
  if (constrain && IsCorner(handle.handle) && IsFixed()) return 1;
  HRESULT hr = TakeInterfaces(handle.element);
  if (FAILED(hr)) return hr;
  m_previousDevice = device;
  m_handle = handle.handle;
  m_dragMode = DragMode::kNone;
  if (m_handle < 0 || m_handle > 7) return S_OK;
  // Shift is tested first, so it wins over stretching: corner 2 of a frame that can do both
  // stretches proportionally without Shift and crops with it. An edge handle never stretches, so
  // on a frame that can't crop it leaves the mode at kNone and the drag does nothing.
  const bool corner = IsCorner(m_handle);
  if (constrain && m_canCrop)
    m_dragMode = DragMode::kCrop;
  else if (corner && !m_canStretch && m_canCrop)
    m_dragMode = DragMode::kCrop;
  else if (corner && m_canStretch)
    m_dragMode = DragMode::kProportional;
  else if (!corner && m_canCrop)
    m_dragMode = DragMode::kCrop;
  if (m_dragMode == DragMode::kNone) return S_OK;
  com::Ref<IVexLinearStyleRef> style = COM_QUERY_AS(IVexLinearStyleRef, m_element.get());
  VARIANT_BOOL dragging = VARIANT_FALSE;
  // The property is switched on only if it was off, and m_restoreDrag records that, so EndDrag
  // undoes nothing but this command's own change.
  if (style && SUCCEEDED(style->GetDragProperty(&dragging)) && dragging == VARIANT_FALSE) {
    style->SetDragProperty(VARIANT_TRUE);
    m_restoreDrag = true;
  }
  return PrepareGeometry();
}

// Takes its measurements once, before the frame changes, so that the fixed point, the diagonal and
// the limits stay the same for the whole drag.
HRESULT KalEnclosureCmd::PrepareGeometry() {
  double z = 0;
  LONG type = 0;
  HRESULT hr = m_keypoints->GetKeyPoint(m_handle, &m_dragged.x, &m_dragged.y, &z, &type, nullptr);
  if (SUCCEEDED(hr)) hr = m_keypoints->GetKeyPoint(kOppositeHandle[m_handle], &m_fixed.x, &m_fixed.y, &z, &type, nullptr);
  if (FAILED(hr)) return Report(hr);
  // Crop movements are measured from m_previous, which starts at the handle itself and not at the
  // point where the pointer went down.
  m_previous = m_dragged;
  if (m_dragMode == DragMode::kProportional) {
    int status = 0;
    G2dLineFromPoints(&m_diagonal, &m_fixed, &m_dragged, &status);
    if (status) return Report(E_FAIL);
  }
  hr = m_transform->GetOwnRange(&m_localRange[0], &m_localRange[1], &m_localRange[2], &m_localRange[3]);
  tagVexFramePlacement placement{};
  if (SUCCEEDED(hr)) hr = m_transform->GetFramePlacement(&placement);
  if (FAILED(hr)) return Report(hr);
  // The two matrices undo each other. In the local system the turned frame lies straight, so a
  // side moves along x or y alone.
  const tagGPosition2d origin{placement.originX, placement.originY};
  m_toLocal = NumMatrix2dRotationAbout(-placement.angle, origin);
  m_toModel = NumMatrix2dRotationAbout(placement.angle, origin);
  // The sizes at the current scale serve as the right and top limits in NearLimit: an own width of
  // 0.1 at scale 0.5 gives 0.05.
  m_width = (m_localRange[2] - m_localRange[0]) * placement.scale;
  m_height = (m_localRange[3] - m_localRange[1]) * placement.scale;
  m_edgeAllowance = placement.edgeAllowance;
  for (int i = 0; i < 4; ++i) m_references[i] = placement.references[i];
  return S_OK;
}

HRESULT KalEnclosureCmd::ApplyPointer(POINT device) {
  tagGPosition2d point{};
  DCToModel(device, &point);
  // Must come before the setters: if the change is refused, the method returns with the geometry
  // untouched.
  HRESULT hr = MarkGraphicModified(m_element.get(), IID_IVexGraphic);
  if (FAILED(hr)) return Report(hr);
  if (m_dragMode == DragMode::kProportional) {
    tagGPosition2d foot{};
    double t = 0;
    int status = 0;
    // Moving the handle to the pointer's foot on the diagonal keeps the proportions. With the
    // fixed corner at (0,0), the dragged one at (4,2) and the pointer at (1,3), the foot is (2,1),
    // still 2 to 1.
    G2dPointProjectOnLine(&point, &m_diagonal, 1, &t, &foot, &status);
    if (status) return Report(E_FAIL);
    if (!NumPoints2dEqual(foot, point)) point = foot;
    if (FAILED(hr = m_keypoints->SetKeyPoint(m_handle, point.x, point.y, 0))) return Report(hr);
    return S_OK;
  }
  if (m_dragMode == DragMode::kCrop && m_canCrop) return ApplyCrop(point);
  return S_OK;
}

HRESULT KalEnclosureCmd::ApplyCrop(tagGPosition2d point) {
  // One row for each handle: corner 0 solves left, then bottom. The edge rows repeat their side
  // only to fill the table, as count is 1 for them.
  static constexpr Side kSolvers[8][2] = {{kLeft, kBottom}, {kRight, kBottom}, {kRight, kTop}, {kLeft, kTop},
                                          {kBottom, kBottom}, {kRight, kRight}, {kTop, kTop}, {kLeft, kLeft}};
  const int count = IsCorner(m_handle) ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    // The point is passed by reference, so the second side of a corner starts from what the first
    // one corrected.
    HRESULT hr = SolveSide(kSolvers[m_handle][i], point);
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = S_OK;
  if (IsCorner(m_handle) && FAILED(hr = m_keypoints->SetKeyPoint(m_handle + 8, point.x, point.y, 0)))
    return Report(hr);
  double z = 0;
  LONG type = 0;
  // Reads back where the handle really stands, so that the next move is measured from there and
  // not from the pointer, which may have gone past a limit.
  if (FAILED(hr = m_keypoints->GetKeyPoint(m_handle, &m_previous.x, &m_previous.y, &z, &type, nullptr)))
    return Report(hr);
  return S_OK;
}

HRESULT KalEnclosureCmd::GetEdge(Side side, double* value) const {
  switch (side) {
    case kLeft: return m_frame->GetCropLeft(value);
    case kRight: return m_frame->GetCropRight(value);
    case kBottom: return m_frame->GetCropBottom(value);
    default: return m_frame->GetCropTop(value);
  }
}

HRESULT KalEnclosureCmd::SetEdge(Side side, double value) {
  switch (side) {
    case kLeft: return m_frame->SetCropLeft(value);
    case kRight: return m_frame->SetCropRight(value);
    case kBottom: return m_frame->SetCropBottom(value);
    default: return m_frame->SetCropTop(value);
  }
}

// The edge value at which the window reaches the object's border: 0 for left and bottom, the
// scaled width or height for right and top.
double KalEnclosureCmd::NearLimit(Side side) const {
  switch (side) {
    case kRight: return m_width;
    case kTop: return m_height;
    default: return 0.0;
  }
}

// Moves one side's edge by the pointer's movement along that side's axis. An edge that
// stops at its limit stops the handle there; one stopped elsewhere puts the handle where
// the window's new size reaches from the fixed handle.
HRESULT KalEnclosureCmd::SolveSide(Side side, tagGPosition2d& point) {
  const bool alongX = side == kLeft || side == kRight;
  tagGPosition2d q = NumPoint2dTransformed(point, m_toLocal);
  tagGPosition2d s = NumPoint2dTransformed(m_previous, m_toLocal);
  double c0 = 0;
  HRESULT hr = GetEdge(side, &c0);
  if (FAILED(hr)) return Report(hr);
  const double limit = NearLimit(side);
  const bool atLimit = Near(c0, limit);
  if (atLimit) {
    // Both points shift by the same allowance, so the movement d is unaffected; what changes is
    // the handle position written back below.
    const double shift = limit == 0.0 ? m_edgeAllowance : -m_edgeAllowance;
    (alongX ? q.x : q.y) += shift;
    (alongX ? s.x : s.y) += shift;
  }
  double d = alongX ? q.x - s.x : q.y - s.y;
  double mirror = 1;
  // In a mirrored frame a vertical movement counts the other way. If the sign can't be read, the
  // movement is taken as it is.
  if (!alongX && SUCCEEDED(m_transform->GetMirrorSign(&mirror)) && mirror < 0) d = -d;
  if (FAILED(hr = SetEdge(side, c0 + d))) return Report(hr);
  double c1 = 0;
  // The frame may keep another value than the one asked for. If it took the request, the point is
  // already right; otherwise the handle has to be placed by c1.
  if (FAILED(hr = GetEdge(side, &c1))) return Report(hr);
  if (atLimit) {
    point = NumPoint2dTransformed(q, m_toModel);
    m_previous = NumPoint2dTransformed(s, m_toModel);
  }
  if (Near(c1, c0 + d)) return S_OK;
  G2dLine line{};
  int status = 0;
  if (Near(c1, limit)) {
    if (atLimit) {
      point = m_previous;
      return S_OK;
    }
    // The handle travels only as far as the edge could. With a left edge at 0.002, a pointer
    // movement of -0.005 asks for -0.003; if the frame stops at 0, the handle moves 0.002 from its
    // previous place toward the pointer.
    const double room = std::abs(c0 - limit);
    if (room <= NumZeroTolerance()) {
      point = m_previous;
      return S_OK;
    }
    G2dLineFromPointToward(&line, &m_previous, &point, room, &status);
    if (!status) G2dLineEndPoint(&line, 1, &point, &status);
    return status ? E_FAIL : S_OK;
  }
  static constexpr int kReference[4] = {1, 0, 2, 3};  // references run right, left, bottom, top
  static constexpr Side kFar[4] = {kRight, kLeft, kTop, kBottom};
  // The distance from this side's reference to the edge the frame accepted; the handle is set that
  // far from the fixed point, in the direction of its previous place.
  const double r = std::abs(m_references[kReference[side]] - c1);
  double far = 0;
  if (FAILED(hr = GetEdge(kFar[side], &far))) return Report(hr);
  tagGPosition2d from = m_fixed;
  if (Near(far, NearLimit(kFar[side]))) {
    tagGPosition2d f = NumPoint2dTransformed(from, m_toLocal);
    f.x += side == kLeft ? -m_edgeAllowance : m_edgeAllowance;
    from = NumPoint2dTransformed(f, m_toModel);
  }
  if (r <= NumZeroTolerance()) {
    point = from;
    return S_OK;
  }
  G2dLineFromPointToward(&line, &from, &m_previous, r, &status);
  if (!status) G2dLineEndPoint(&line, 1, &point, &status);
  return status ? E_FAIL : S_OK;
}

HRESULT KalEnclosureCmd::EndDrag(POINT device) {
  // A failure here doesn't stop the cleanup below; it is returned at the end.
  HRESULT hr = m_dragMode == DragMode::kNone ? S_OK : ApplyPointer(device);
  m_dragMode = DragMode::kNone;
  ReadSideSigns();
  // Has to happen before m_element is released, since the style is queried from it.
  if (m_restoreDrag) {
    com::Ref<IVexLinearStyleRef> style = COM_QUERY_AS(IVexLinearStyleRef, m_element.get());
    if (style) style->SetDragProperty(VARIANT_FALSE);
    m_restoreDrag = false;
  }
  m_element.reset();
  return hr;
}
