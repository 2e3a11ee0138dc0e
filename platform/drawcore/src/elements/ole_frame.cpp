/*
 * Places a picture or embedded object in the drawing through an origin, an angle, one scale and a
 * crop window. The crop edges are stored as shares of the picture's sides, so they stay valid when
 * the scale or the picture size changes. Reads derive window corners and range from this state,
 * while edits check their input and then change the state inside Modify. Linked content adds a
 * path, which can be reread from disk or dropped to leave a static picture. Snapshots cover state,
 * object and size together, because updating or breaking a link touches more than the placement.
 */
#include "drawcore/elements/ole_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <numbers>

#include "com/interface_among.h"
#include "com/moniker.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/shape.h"
#include "drawcore/embedding.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/picture.h"
#include "drawcore/style_interfaces.h"
#include "geometry_json.h"
#include "out_values.h"
#include "resfile/utf8.h"
#include "storage/storage.h"
#include "win/host.h"

namespace drawcore {

namespace {

bool FrameFinite(double value) { return std::isfinite(value); }

// Empty text is answered with a null string and S_FALSE, so a caller can tell it from a failure.
HRESULT AnswerText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = text.empty() ? nullptr : SysAllocString(text.c_str());
  return text.empty() ? S_FALSE : S_OK;
}

constexpr double kFrameInch = 0.0254;  // model units are metres

// The smallest crop window, as a share of the picture's side: left < right, bottom < top.
constexpr double kMinWindowShare = 1e-6;

}  // namespace

// The bytes are constant once shared, so a copied frame or a snapshot can point at the same buffer
// without duplicating the picture.
std::shared_ptr<const std::string> OleFrame::Share(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

// Returns null for a size that is not positive or a number that is not finite. Later code divides
// by the width and height, so zero must not get in.
OleFrame* OleFrame::Create(Object object, double width, double height, const tagGPosition2d& origin,
                           const std::wstring& linkPath) {
  if (!FrameFinite(width) || !FrameFinite(height) || width <= 0 || height <= 0) return nullptr;
  if (!FrameFinite(origin.x) || !FrameFinite(origin.y)) return nullptr;
  auto* frame = new OleFrame(std::move(object), width, height);
  frame->state_.origin = origin;
  frame->state_.linkPath = linkPath;
  // These two placement flags are derived from the object at creation. BreakLink must clear the
  // link flag again when the object stops being linked.
  if (frame->object_.fromFile) frame->state_.placementFlags |= kVexPlaceFromFile;
  if (frame->object_.itemFlags & kVexOleItemLinked) frame->state_.placementFlags |= kVexPlaceLinkStatus;
  return frame;
}

// The copy takes over object, size and placement, and shares the picture bytes with its source.
OleFrame::OleFrame(const OleFrame* source)
    : Element(source), object_(source->object_), width_(source->width_), height_(source->height_),
      state_(source->state_) {}

const CLSID& OleFrame::ClassId() const { return CLSID_OleFrame; }

HRESULT OleFrame::QueryInterface(REFIID iid, void** out) {
  // Refused here, before the base class gets a chance to answer for this interface.
  if (iid == IID_IVexFaceManager) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Answered here because KindInterface does not list this interface.
  if (iid == IID_IVexRelatedTransform) {
    if (!out) return E_POINTER;
    *out = static_cast<IVexRelatedTransform*>(this);
    AddRef();
    return S_OK;
  }
  return Element::QueryInterface(iid, out);
}

void* OleFrame::KindInterface(REFIID iid) {
  return com::InterfaceAmong<IVexOleFrame, IVexOleItem, IVexFrame, IVexFrameDisplay, IVexLinearStyleRef,
                             IVexPlacementObject>(
      this, iid,
      {IID_IVexOleFrame, IID_IVexOleItem, IID_IVexFrame, IID_IVexFrameDisplay, IID_IVexLinearStyleRef,
       IID_IVexPlacementObject});
}

// ---- Geometry -----------------------------------------------------------------------------

tagGPosition2d OleFrame::ToModel(double x, double y) const {
  // Local coordinates already include the scale, so only the turn and the shift remain. With
  // origin (5, 0) and a quarter turn, local (2, 0) becomes (5, 2).
  const double c = std::cos(state_.angle), s = std::sin(state_.angle);
  return {state_.origin.x + x * c - y * s, state_.origin.y + x * s + y * c};
}

// The inverse of ToModel: it removes the origin first and then turns back by the angle, so (5, 2)
// in that example returns to (2, 0).
tagGPosition2d OleFrame::ToLocal(const tagGPosition2d& model) const {
  const double c = std::cos(state_.angle), s = std::sin(state_.angle);
  const double dx = model.x - state_.origin.x, dy = model.y - state_.origin.y;
  return {dx * c + dy * s, -dx * s + dy * c};
}

// Corners run lower left, lower right, upper right, upper left in the picture's own axes. Masking
// with 3 wraps the number, so callers can pass corner + 2 for the opposite corner or 4 for corner
// 0.
tagGPosition2d OleFrame::WindowCorner(LONG corner) const {
  const double left = state_.crop[kLeft] * ScaledWidth(), right = state_.crop[kRight] * ScaledWidth();
  const double bottom = state_.crop[kBottom] * ScaledHeight(), top = state_.crop[kTop] * ScaledHeight();
  switch (corner & 3) {
    case 0: return ToModel(left, bottom);
    case 1: return ToModel(right, bottom);
    case 2: return ToModel(right, top);
    default: return ToModel(left, top);
  }
}

// The box is parallel to the model axes, so for a turned frame it is larger than the window
// itself.
Extent2d OleFrame::ComputeRange() const {
  Extent2d range;
  for (LONG corner = 0; corner < 4; ++corner) range.Add(WindowCorner(corner).x, WindowCorner(corner).y);
  return range;
}

HRESULT OleFrame::TransformGeometry(const void* matrix3d) {
  if (!matrix3d) return E_POINTER;
  const tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  // The state has one angle and one scale, so both are read from the transformed x axis. A matrix
  // that doubles sizes and makes a quarter turn takes (1, 0) to (0, 2), which gives factor 2 and
  // an added angle of 90 degrees.
  const tagGPosition2d axis = NumVector2dTransformed({std::cos(state_.angle), std::sin(state_.angle)}, m);
  const double factor = std::hypot(axis.x, axis.y);
  const tagGPosition2d origin = NumPoint2dTransformed(state_.origin, m);
  if (!FrameFinite(factor) || factor <= 0 || !FrameFinite(origin.x) || !FrameFinite(origin.y)) return E_INVALIDARG;
  return Modify([&] {
    state_.origin = origin;
    state_.angle = std::atan2(axis.y, axis.x);
    state_.scale *= factor;
    return S_OK;
  });
}

// Points 0 to 3 are the window's corners and 4 to 7 the middles of its edges.
bool OleFrame::KeyPointAt(LONG index, KeyPoint& point) const {
  if (index < 0 || index >= 8) return false;
  tagGPosition2d at = WindowCorner(index);
  // Edge 7 uses corners 3 and 4, and WindowCorner wraps 4 back to 0.
  if (index >= 4) {
    // Edge middles: bottom (corners 0-1), right (1-2), top (2-3), left (3-0).
    const tagGPosition2d a = WindowCorner(index - 4), b = WindowCorner(index - 3);
    at = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
  point = {at.x, at.y, 0.0, index < 4 ? 0x11 : kKeyPointEnd};
  return true;
}

HRESULT OleFrame::MoveKeyPoint(LONG index, double x, double y) {
  if (!FrameFinite(x) || !FrameFinite(y)) return E_INVALIDARG;
  // Corners 0 to 3 resize the picture and edges 4 to 7 crop it. Indexes 8 to 11 crop two sides at
  // a corner, and 12 to 15 repeat the edge crops, so 12 becomes edge 4, the bottom.
  if (index >= 0 && index < 4) return ResizeAboutOpposite(index, {x, y});
  if (index >= 4 && index < 8) return CropEdge(index, {x, y});
  if (index >= 8 && index < 12) return CropCorner(index - 8, {x, y});
  if (index >= 12 && index < 16) return CropEdge(index - 8, {x, y});
  return E_INVALIDARG;
}

HRESULT OleFrame::SetKeyPoint(LONG index, double x, double y, double z) {
  // KeyPointAt reports no points for 8 to 15, so these bypass the base class and go straight to
  // MoveKeyPoint. The z value is not used for them.
  if (index < 8 || index >= 16) return Element::SetKeyPoint(index, x, y, z);
  return Modify([&] { return MoveKeyPoint(index, x, y); });
}

HRESULT OleFrame::ResizeAboutOpposite(LONG corner, const tagGPosition2d& to) {
  const tagGPosition2d fixed = WindowCorner(corner + 2), moved = WindowCorner(corner);
  const double dx = moved.x - fixed.x, dy = moved.y - fixed.y;
  const double length2 = dx * dx + dy * dy;
  // The target is projected onto the diagonal from the fixed corner, which keeps the proportions.
  // With the fixed corner at (0, 0), the moved one at (4, 3) and a target of (8, 6), the ratio is
  // (32 + 18) / 25 = 2.
  const double ratio = ((to.x - fixed.x) * dx + (to.y - fixed.y) * dy) / length2;
  // A ratio near or below zero means the target has reached or passed the fixed corner, which
  // would collapse or flip the picture.
  if (!FrameFinite(ratio) || ratio <= kMinWindowShare) return E_INVALIDARG;
  return Modify([&] {
    ScaleAboutPoint(state_.scale * ratio, fixed);
    return S_OK;
  });
}

void OleFrame::ScaleAboutPoint(double scale, const tagGPosition2d& fixed) {
  // The ratio must be taken before the scale is overwritten. Going from 1 to 2 about (1, 1) moves
  // an origin at (0, 0) to (-1, -1), and the fixed point keeps showing the same spot of the
  // picture.
  const double ratio = scale / state_.scale;
  state_.origin = {fixed.x + (state_.origin.x - fixed.x) * ratio, fixed.y + (state_.origin.y - fixed.y) * ratio};
  state_.scale = scale;
}

HRESULT OleFrame::CropEdge(LONG edge, const tagGPosition2d& to) {
  // Cropping is measured along the picture's own axes, so the target is turned back first and a
  // rotated frame crops correctly by its own sides.
  const tagGPosition2d local = ToLocal(to);
  return Modify([&] {
    switch (edge) {
      case 4: ClampEdge(kBottom, local.y); break;
      case 5: ClampEdge(kRight, local.x); break;
      case 6: ClampEdge(kTop, local.y); break;
      default: ClampEdge(kLeft, local.x); break;
    }
    return S_OK;
  });
}

HRESULT OleFrame::CropCorner(LONG corner, const tagGPosition2d& to) {
  const tagGPosition2d local = ToLocal(to);
  return Modify([&] {
    // Corners 0 and 3 lie on the left and corners 0 and 1 at the bottom. The two sides are clamped
    // separately, so one may stop at its limit while the other still moves.
    ClampEdge(corner == 0 || corner == 3 ? kLeft : kRight, local.x);
    ClampEdge(corner < 2 ? kBottom : kTop, local.y);
    return S_OK;
  });
}

// A value out of range is pulled to the nearest allowed share instead of being refused. The
// indexing relies on opposite sides being two apart in Side, with left and bottom first. If the
// right edge is at 0.5, a left edge asked for at 0.8 stops at 0.5 - kMinWindowShare, so the window
// never closes.
void OleFrame::ClampEdge(Side side, double value) {
  const double limit = SideLimit(side);
  double share = value / limit;
  switch (side) {
    case kLeft:
    case kBottom:
      share = std::clamp(share, 0.0, state_.crop[side + 2] - kMinWindowShare);
      break;
    default:
      share = std::clamp(share, state_.crop[side - 2] + kMinWindowShare, 1.0);
      break;
  }
  state_.crop[side] = share;
}

HRESULT OleFrame::GetEdge(Side side, double* value) const {
  // Turns the stored share back into the distance that ClampEdge divided by the same limit.
  return GiveValue(state_.crop[side] * SideLimit(side), value);
}

HRESULT OleFrame::SetEdge(Side side, double value) {
  if (!FrameFinite(value)) return E_INVALIDARG;
  return Modify([&] {
    ClampEdge(side, value);
    return S_OK;
  });
}

// ---- IVexFrame ----------------------------------------------------------------------------

HRESULT OleFrame::GetOriginOffset(double* x, double* y) {
  if (!x || !y) return E_POINTER;
  // The offset is measured from the lower-left corner of the range. For an unturned picture 4 wide
  // with its left crop at 0.25, x is -1, because the origin lies outside the window.
  const Extent2d range = ComputeRange();
  *x = state_.origin.x - range.minX;
  *y = state_.origin.y - range.minY;
  return S_OK;
}

HRESULT OleFrame::SetOriginOffset(double x, double y) {
  if (!FrameFinite(x) || !FrameFinite(y)) return E_INVALIDARG;
  // The window keeps its size and place; the picture slides under it so that the origin
  // lies (x, y) from the window's lower-left corner.
  const tagGPosition2d corner = WindowCorner(0);
  const tagGPosition2d newOrigin{corner.x + x, corner.y + y};
  // Window sizes are held as shares, and the unchanged scale then keeps the window's real size
  // too.
  const double windowW = (state_.crop[kRight] - state_.crop[kLeft]), windowH = (state_.crop[kTop] - state_.crop[kBottom]);
  const double c = std::cos(state_.angle), s = std::sin(state_.angle);
  const double dx = corner.x - newOrigin.x, dy = corner.y - newOrigin.y;
  // Solves for the crop that leaves corner 0 where it is under the new origin. Unturned, 4 wide
  // and with x = -1, dx is 1 and left becomes 0.25.
  const double left = (dx * c + dy * s) / ScaledWidth(), bottom = (-dx * s + dy * c) / ScaledHeight();
  // The slid window must still lie wholly on the picture; otherwise the request is refused instead
  // of clamped.
  if (left < 0 || bottom < 0 || left + windowW > 1 || bottom + windowH > 1) return E_INVALIDARG;
  return Modify([&] {
    state_.origin = newOrigin;
    state_.crop[kLeft] = left;
    state_.crop[kRight] = left + windowW;
    state_.crop[kBottom] = bottom;
    state_.crop[kTop] = bottom + windowH;
    return S_OK;
  });
}

HRESULT OleFrame::Move(double x, double y) {
  if (!FrameFinite(x) || !FrameFinite(y)) return E_INVALIDARG;
  // The point becomes the new origin itself; it is not an offset to add.
  return Assign(state_.origin, tagGPosition2d{x, y});
}

HRESULT OleFrame::GetScale(double* scale) { return GiveValue(state_.scale, scale); }

HRESULT OleFrame::SetScale(double scale) {
  if (!FrameFinite(scale) || scale <= 0) return E_INVALIDARG;
  // The origin stays put, so the picture grows or shrinks about it. ScaleAbout lets the caller
  // choose another fixed point.
  return Assign(state_.scale, scale);
}

HRESULT OleFrame::GetProportional(LONG* on) { return GiveValue(state_.proportional, on); }

HRESULT OleFrame::SetProportional(LONG on) {
  return Assign(state_.proportional, on ? LONG{1} : LONG{0});
}

HRESULT OleFrame::GetChoiceAvailable(LONG* available) {
  // Only content that is a linked file offers the choice.
  return GiveValue(object_.content == Content::LinkedFile ? 1 : 0, available);
}

// ---- IVexRelatedTransform -----------------------------------------------------------------

HRESULT OleFrame::GetTransformFlags(DWORD* flags) { return GiveValue(0, flags); }

HRESULT OleFrame::GetFramePlacement(void* placement) {
  if (!placement) return E_POINTER;
  auto* out = static_cast<tagVexFramePlacement*>(placement);
  double left = 0, right = 0, bottom = 0, top = 0;
  GetCropLeft(&left), GetCropRight(&right), GetCropBottom(&bottom), GetCropTop(&top);
  *out = tagVexFramePlacement{};
  out->flags = state_.placementFlags;
  out->originX = state_.origin.x;
  out->originY = state_.origin.y;
  out->angle = state_.angle;
  out->scale = state_.scale;
  out->edgeAllowance = 0.0;  // the edges stop at the picture's own border
  // The record lists the edges as left, right, top, bottom, which differs from the order of Side,
  // so they are placed by name.
  const double references[4] = {left, right, top, bottom};
  std::copy(references, references + 4, out->references);
  out->values[0] = state_.values[0];
  out->values[1] = state_.values[1];
  return S_OK;
}

HRESULT OleFrame::SetFramePlacement(const void* placement) {
  if (!placement) return E_POINTER;
  const auto* in = static_cast<const tagVexFramePlacement*>(placement);
  if (!FrameFinite(in->values[0]) || !FrameFinite(in->values[1])) return E_INVALIDARG;
  // Only these two flags and the two values are writable here. Origin, angle, scale and edges in
  // the caller's record are ignored, and the other flags keep their present setting.
  constexpr DWORD kWritable = kVexPlaceFixed | kVexPlaceBit30;
  return Modify([&] {
    state_.placementFlags = (state_.placementFlags & ~kWritable) | (in->flags & kWritable);
    state_.values[0] = in->values[0];
    state_.values[1] = in->values[1];
    return S_OK;
  });
}

HRESULT OleFrame::GetCapabilities(DWORD* flags) { return GiveValue(state_.capabilities, flags); }

HRESULT OleFrame::GetMirrorSign(double* sign) { return GiveValue(1.0, sign); }

HRESULT OleFrame::GetOwnRange(double* x0, double* y0, double* x1, double* y1) {
  // This is the whole picture at its natural size, before scale, crop, angle and origin are
  // applied.
  if (!x0 || !y0 || !x1 || !y1) return E_POINTER;
  *x0 = 0;
  *y0 = 0;
  *x1 = width_;
  *y1 = height_;
  return S_OK;
}

HRESULT OleFrame::GetPlacementObject(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  return QueryInterface(iid, out);
}

HRESULT OleFrame::ComputeScale(LONG mode, double* scale) {
  if (!scale) return E_POINTER;
  // The scale at which the whole picture spans the window's present width (mode 0) or
  // height (mode 1).
  const Extent2d range = ComputeRange();
  // Any mode other than 0 uses the height. A window 0.1 wide over a picture with a natural width
  // of 0.2 gives a scale of 0.5.
  const double computed = mode == 0 ? (range.maxX - range.minX) / width_ : (range.maxY - range.minY) / height_;
  if (!FrameFinite(computed) || computed <= 0) return E_FAIL;
  *scale = computed;
  state_.computedScale = computed;  // kept until asked to keep it; no change of the drawing yet
  return S_OK;
}

HRESULT OleFrame::KeepComputedScale(LONG flag) {
  // Zero means that no scale is waiting. It is reset below, so each computed scale can be kept
  // only once.
  if (state_.computedScale <= 0) return E_UNEXPECTED;
  const double scale = state_.computedScale;
  return Modify([&] {
    // A non-zero flag first opens the window to the whole picture. This has to come before the
    // scaling, because the fixed corner is taken from the window as it then stands.
    if (flag) {
      state_.crop[kLeft] = state_.crop[kBottom] = 0;
      state_.crop[kRight] = state_.crop[kTop] = 1;
    }
    ScaleAboutPoint(scale, WindowCorner(0));
    state_.computedScale = 0;
    return S_OK;
  });
}

HRESULT OleFrame::SetExtent(const void* rectangle) {
  if (!rectangle) return E_POINTER;
  const auto* rect = static_cast<const G2dRect*>(rectangle);
  const Extent2d range = ComputeRange();
  const double ratioX = std::abs(rect->width) / (range.maxX - range.minX);
  const double ratioY = std::abs(rect->height) / (range.maxY - range.minY);
  // In size mode 1 the width alone decides; otherwise the smaller ratio makes the picture fit both
  // ways. A range of 4 by 2 set to 8 by 3 gives ratios 2 and 1.5, so mode 1 uses 2 and mode 2 uses
  // 1.5.
  const double ratio = state_.sizeMode == 1 ? ratioX : std::min(ratioX, ratioY);
  if (!FrameFinite(ratio) || ratio <= 0) return E_INVALIDARG;
  return Modify([&] {
    const tagGPosition2d corner{range.minX, range.minY};
    ScaleAboutPoint(state_.scale * ratio, corner);
    // The range is measured again after scaling, and the origin is shifted by what is still
    // missing to bring its lower-left corner onto the rectangle's origin.
    const Extent2d moved = ComputeRange();
    state_.origin.x += rect->origin.x - moved.minX;
    state_.origin.y += rect->origin.y - moved.minY;
    return S_OK;
  });
}

HRESULT OleFrame::ScaleAbout(double scale, double x, double y) {
  if (!FrameFinite(scale) || scale <= 0 || !FrameFinite(x) || !FrameFinite(y)) return E_INVALIDARG;
  return Modify([&] {
    ScaleAboutPoint(scale, {x, y});
    return S_OK;
  });
}

HRESULT OleFrame::StoreScale(double scale) { return SetScale(scale); }

HRESULT OleFrame::UpdateFrame() {
  // The edit is empty, so it runs whatever Modify does around a change without altering the
  // placement. Its result is not passed on.
  Modify([] { return S_OK; });
  return S_OK;
}

HRESULT OleFrame::GetPictureTransform(void* matrix3d) {
  if (!matrix3d) return E_POINTER;
  tagGTransform3d m{};
  const double c = std::cos(state_.angle), s = std::sin(state_.angle);
  // The first two rows hold the picture's full sides in the model and the last row its origin, so
  // the matrix takes the unit square onto the uncropped picture. The point (1, 1) lands on its
  // upper-right corner.
  m.m[0][0] = c * ScaledWidth(), m.m[0][1] = s * ScaledWidth();
  m.m[1][0] = -s * ScaledHeight(), m.m[1][1] = c * ScaledHeight();
  m.m[2][2] = 1;
  m.m[3][0] = state_.origin.x, m.m[3][1] = state_.origin.y;
  std::memcpy(matrix3d, &m, sizeof m);
  return S_OK;
}

HRESULT OleFrame::SetPictureTransform(const void* matrix3d) {
  if (!matrix3d) return E_POINTER;
  tagGTransform3d m{};
  std::memcpy(&m, matrix3d, sizeof m);
  // Only the two-by-two part is kept; any shift in the matrix is not read. It is stored apart from
  // origin, angle and scale, which stay unchanged.
  const double linear[4] = {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1]};
  for (double entry : linear)
    if (!FrameFinite(entry)) return E_INVALIDARG;
  // A transform that flattens the picture to a line or a point leaves nothing to show.
  const double determinant = linear[0] * linear[3] - linear[1] * linear[2];
  // Written as a negated comparison so that a NaN determinant is refused as well. Taking the
  // absolute value lets mirroring matrices through.
  if (!(std::fabs(determinant) > 1e-12)) return E_INVALIDARG;
  return Modify([&] {
    std::copy(std::begin(linear), std::end(linear), state_.pictureTransform);
    return S_OK;
  });
}

// ---- IVexPlacementObject ------------------------------------------------------------------

HRESULT OleFrame::GetKind(LONG* kind) { return GiveValue(2, kind); }
HRESULT OleFrame::GetSizeMode(LONG* mode) { return GiveValue(state_.sizeMode, mode); }
HRESULT OleFrame::SetSizeMode(LONG mode) {
  // SetExtent reads this mode to decide whether the width alone or both sides limit the size.
  if (mode != 1 && mode != 2) return E_INVALIDARG;
  return Assign(state_.sizeMode, mode);
}
HRESULT OleFrame::GetPlacementCapabilities(DWORD* flags) {
  return GiveValue(kVexPlacementScales | kVexPlacementValues, flags);
}

// ---- IVexFrameDisplay, IVexLinearStyleRef, IVexDisplayFlags ---------------------------------

HRESULT OleFrame::GetDisplayFlags(DWORD* flags) {
  HRESULT hr = Element::GetDisplayFlags(flags);
  // The flag is added to what the base class reports, and only when that call succeeded.
  if (SUCCEEDED(hr) && object_.content == Content::NewObject) *flags |= kVexDisplayOwnDrawing;
  return hr;
}

HRESULT OleFrame::GetMode(LONG* mode) { return GiveValue(state_.displayMode, mode); }
HRESULT OleFrame::SetMode(LONG mode) {
  if (mode < 1 || mode > 3) return E_INVALIDARG;
  return Assign(state_.displayMode, mode);
}
HRESULT OleFrame::GetBorderShown(VARIANT_BOOL* shown) {
  return GiveValue(state_.borderShown ? VARIANT_TRUE : VARIANT_FALSE, shown);
}
HRESULT OleFrame::SetBorderShown(VARIANT_BOOL shown) {
  return Assign(state_.borderShown, shown != VARIANT_FALSE);
}
HRESULT OleFrame::GetBorderWidth(double* width) { return GiveValue(state_.borderWidth, width); }
HRESULT OleFrame::SetBorderWidth(double width) {
  if (!FrameFinite(width) || width < 0) return E_INVALIDARG;
  return Assign(state_.borderWidth, width);
}
HRESULT OleFrame::GetBorderColor(LONG* color) { return GiveValue(state_.borderColor, color); }
HRESULT OleFrame::SetBorderColor(LONG color) {
  return Assign(state_.borderColor, color);
}
HRESULT OleFrame::GetBorderStyle(BSTR* name) {
  HRESULT hr = AnswerText(state_.borderStyle, name);
  // Having no border style is a normal state here, so the S_FALSE for empty text becomes S_OK with
  // a null string.
  return hr == S_FALSE ? S_OK : hr;
}
HRESULT OleFrame::SetBorderStyle(LPCOLESTR name) {
  // A null name clears the style.
  return Assign(state_.borderStyle, std::wstring(name ? name : L""));
}

HRESULT OleFrame::GetStyleKind(LONG* kind) {
  // The fixed flag, which SetFramePlacement can change, decides the answer.
  return GiveValue(state_.placementFlags & kVexPlaceFixed ? kVexStyleKindFixed : 1, kind);
}

// The frame keeps only the style's name and no reference to the style object.
HRESULT OleFrame::SetLinearStyle(IUnknown* style) {
  com::Ref<IVexStyle> named = COM_QUERY_AS(IVexStyle, style);
  if (!named) return E_INVALIDARG;
  BSTR name = nullptr;
  HRESULT hr = named->GetName(&name);
  if (FAILED(hr)) return hr;
  hr = SetBorderStyle(name);
  // SetBorderStyle has copied the text into a string of its own, so the name can be freed whether
  // or not that call succeeded.
  SysFreeString(name);
  return hr;
}

HRESULT OleFrame::GetDragProperty(VARIANT_BOOL* on) {
  return GiveValue(state_.drag ? VARIANT_TRUE : VARIANT_FALSE, on);
}
HRESULT OleFrame::SetDragProperty(VARIANT_BOOL on) {
  return Assign(state_.drag, on != VARIANT_FALSE);
}

// ---- IVexOleFrame, IVexOleItem --------------------------------------------------------------

HRESULT OleFrame::GetOleItem(IVexOleItem** item) {
  if (!item) return E_POINTER;
  *item = static_cast<IVexOleItem*>(this);
  // The frame is its own item, so the caller receives a counted reference to this same object.
  AddRef();
  return S_OK;
}

HRESULT OleFrame::DoVerb(LONG verb, LONG flags) {
  if (verb < 0) return E_INVALIDARG;
  // The verb is not carried out here. It is queued as an event with the frame's id as text and the
  // verb number in answer, and S_OK means only that it was queued.
  win::Event event;
  event.type = "oleVerb";
  event.text = std::to_wstring(Id());
  event.answer = verb;
  event.flags = static_cast<UINT>(flags);
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT OleFrame::TransformFrame(const void* matrix3d) { return Transform(matrix3d, 0); }

HRESULT OleFrame::GetItemFlags(DWORD* flags) { return GiveValue(object_.itemFlags, flags); }

HRESULT OleFrame::GetDisplayName(BSTR* name) {
  // The path is reported only while the item counts as linked; otherwise the answer is a null
  // string and S_FALSE.
  if (!(object_.itemFlags & kVexOleItemLinked)) return AnswerText(std::wstring(), name);
  return AnswerText(state_.linkPath, name);
}

HRESULT OleFrame::CheckMonikerName(LPCOLESTR name) {
  if (!name || !*name) return S_FALSE;
  // With an error code the file check does not throw on a file system error; such a path simply
  // counts as not found.
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(resfile::WideToUtf8Lossy(name)), error) ? S_OK
                                                                                                        : S_FALSE;
}

HRESULT OleFrame::GetLinkState(LONG* state) { return GiveValue(1, state); }

HRESULT OleFrame::SetLinkSource(IMoniker* moniker, LONG, LONG) {
  if (!IsLinked()) return E_FAIL;
  if (!moniker) return E_INVALIDARG;
  LPOLESTR name = nullptr;
  HRESULT hr = moniker->GetDisplayName(nullptr, nullptr, &name);
  if (FAILED(hr)) return hr;
  std::wstring path = name ? name : L"";
  // The moniker allocated the name for the caller, so it is freed once it has been copied into
  // path.
  CoTaskMemFree(name);
  if (path.empty()) return E_INVALIDARG;
  // Only the path changes here. The picture keeps its present bytes until UpdateLink reads the new
  // source.
  return Assign(state_.linkPath, std::move(path));
}

void OleFrame::RestoreGeometry(const std::any& state) {
  // The state must hold exactly a Snapshot, otherwise any_cast throws. Size and object are
  // restored with the placement because UpdateLink and BreakLink change them too.
  const auto& snapshot = std::any_cast<const Snapshot&>(state);
  state_ = snapshot.state;
  object_ = snapshot.object;
  width_ = snapshot.width;
  height_ = snapshot.height;
}

HRESULT OleFrame::UpdateLink() {
  if (!IsLinked()) return E_FAIL;
  // The file is read before the edit starts, so a missing source leaves the frame untouched.
  std::optional<std::string> bytes = ReadSource(state_.linkPath);
  if (!bytes) return STG_E_FILENOTFOUND;
  const std::optional<PictureInfo> picture = ReadPictureInfo(*bytes);
  return Modify([&] {
    // Bytes that are not recognised as a picture still replace the old ones, but the present size
    // is kept.
    if (picture) {
      // Pixels become inches and then metres, so a picture kPicturePixelsPerInch pixels wide is
      // 0.0254 wide. Scale and crop shares still apply to the new size.
      width_ = picture->width / kPicturePixelsPerInch * kFrameInch;
      height_ = picture->height / kPicturePixelsPerInch * kFrameInch;
    }
    object_.bytes = Share(std::move(*bytes));
    return S_OK;
  });
}

HRESULT OleFrame::BreakLink() {
  if (!IsLinked()) return E_FAIL;
  std::shared_ptr<const std::string> bytes = object_.bytes;
  // Bytes already in memory are preferred, and the source is read only when there are none. If
  // that fails too, the link is still broken and the frame is left without bytes.
  if (!bytes) {
    if (std::optional<std::string> read = ReadSource(state_.linkPath)) bytes = Share(std::move(*read));
  }
  return Modify([&] {
    // Content, both link flags and the path change in one edit, so that none of them still
    // describes the frame as linked.
    object_.content = Content::StaticPicture;
    object_.bytes = std::move(bytes);
    object_.itemFlags &= ~kVexOleItemLinked;
    state_.placementFlags &= ~kVexPlaceLinkStatus;
    state_.linkPath.clear();
    return S_OK;
  });
}

HRESULT OleFrame::GetOleObject(REFIID iid, void** out) { return MakeEmbeddedObject(Id(), iid, out); }

// An object without a label gives a null string and S_FALSE.
HRESULT OleFrame::GetUserType(BSTR* name) { return AnswerText(object_.label, name); }

HRESULT OleFrame::GetStatus(DWORD* status) { return GiveValue(object_.status, status); }

}  // namespace drawcore
