// A frame holding an OLE object: an embedded file's bytes, a link to a file, a new object of
// a class, or a static picture. The frame shows the object's picture (a picture file's
// pixels at 96 per inch, else a labelled box) scaled by the frame's scale and seen through
// a crop window (drawcore/frame_interfaces.h). The frame's origin is the lower-left corner of
// the uncropped picture; its angle turns the picture about it.
//
// Key points: 0-3 the crop window's corners (lower left, lower right, upper right, upper
// left; type 0x11), 4-7 the middles of its edges (bottom, right, top, left; type 1). Moving a
// corner resizes the frame proportionally about the opposite corner; moving an edge crops
// that side. Points 8-15, set but never listed, crop instead: 8-11 move a corner of the window
// (its two sides), 12-15 an edge.
//
// Everything a frame holds is its geometry for undo (its object and natural size too, which a
// link update or break changes); the object's bytes are shared between copies and states,
// never copied.
//
// A linked file's frame shows the file as it is until an update reads it: from then on it
// holds the bytes read then and shows them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "drawcore/element.h"
#include "drawcore/frame_interfaces.h"
#include "numerics/numerics.h"

namespace drawcore {

class OleFrame : public Element,
                 public IVexOleFrame,
                 public IVexOleItem,
                 public IVexFrame,
                 public IVexRelatedTransform,
                 public IVexFrameDisplay,
                 public IVexLinearStyleRef,
                 public IVexPlacementObject {
 public:
  // What the frame holds.
  enum class Content { LinkedFile, EmbeddedFile, NewObject, StaticPicture };
  struct Object {
    Content content = Content::EmbeddedFile;
    std::shared_ptr<const std::string> bytes;  // the picture or file (embedded, static): Share()
    std::wstring label;                         // the file name or user type a box shows
    CLSID classId{};                            // a new object's class
    DWORD itemFlags = 0;
    DWORD status = 0;
    bool fromFile = false;
  };
  // Bytes to hold, shared by the engine itself: a library that makes frames may be unloaded
  // while they live.
  static std::shared_ptr<const std::string> Share(std::string bytes);
  // A free frame of the object with its natural size (model units at scale 1) and its
  // lower-left corner at origin; the link's path for a linked file. Null for a size that is
  // not finite and positive.
  static OleFrame* Create(Object object, double width, double height, const tagGPosition2d& origin,
                          const std::wstring& linkPath = {});

  // IUnknown as every element's, except IVexFaceManager: nothing attaches to a frame's faces.
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return Element::AddRef(); }
  ULONG Release() override { return Element::Release(); }

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "oleFrame"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  std::any SaveGeometry() const override { return Snapshot{state_, object_, width_, height_}; }
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new OleFrame(this); }
  LONG KeyPointCount() const override { return 8; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;
  // Also takes the crop points 8-15, which are not listed.
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override;
  void* KindInterface(REFIID iid) override;
  bool WriteContent(ContentWriter& out) const override;
  static OleFrame* ReadContent(ContentReader& in);

  const Object& HeldObject() const { return object_; }
  // What the frame lets a modify command do (kVexCanStretch, kVexCanCrop; both by default).
  void SetCapabilities(DWORD capabilities) { state_.capabilities = capabilities; }
  const std::wstring& LinkPath() const { return state_.linkPath; }
  bool IsLinked() const { return (object_.itemFlags & kVexOleItemLinked) != 0; }
  // The link's source read again: the frame holds the file's bytes as read now and takes the
  // picture's natural size (a file that is no picture keeps the size). Recorded for undo.
  // STG_E_FILENOTFOUND (nothing changes) when the file does not read; E_FAIL when the frame
  // is no link.
  HRESULT UpdateLink();
  // Whether the link reads its source again on its own: when its document file opens
  // (Document::Load). Manual until set; the setting is recorded for undo and saved.
  bool UpdatesAutomatically() const { return state_.automatic; }
  HRESULT SetUpdatesAutomatically(bool automatic) { return Assign(state_.automatic, automatic); }
  // The frame stops being linked and keeps its picture: the bytes it holds, else the file's
  // as read now, become a static picture (a labelled box when there are none). Recorded for
  // undo. E_FAIL when the frame is no link.
  HRESULT BreakLink();

  // ---- IVexDisplayFlags: kVexDisplayOwnDrawing for objects that draw themselves ----------
  HRESULT GetDisplayFlags(DWORD* flags) override;

  // ---- IVexOleFrame -----------------------------------------------------------------------
  HRESULT GetOleItem(IVexOleItem** item) override;
  HRESULT DoVerb(LONG verb, LONG flags) override;
  HRESULT TransformFrame(const void* matrix3d) override;
  // ---- IVexOleItem ------------------------------------------------------------------------
  HRESULT GetItemFlags(DWORD* flags) override;
  HRESULT GetDisplayName(BSTR* name) override;
  HRESULT CheckMonikerName(LPCOLESTR name) override;
  HRESULT GetLinkState(LONG* state) override;
  HRESULT SetLinkSource(IMoniker* moniker, LONG flags, LONG reserved) override;
  HRESULT GetOleObject(REFIID iid, void** out) override;
  HRESULT GetUserType(BSTR* name) override;
  HRESULT GetStatus(DWORD* status) override;
  // ---- IVexFrame --------------------------------------------------------------------------
  HRESULT GetCropLeft(double* value) override { return GetEdge(kLeft, value); }
  HRESULT SetCropLeft(double value) override { return SetEdge(kLeft, value); }
  HRESULT GetCropRight(double* value) override { return GetEdge(kRight, value); }
  HRESULT SetCropRight(double value) override { return SetEdge(kRight, value); }
  HRESULT GetCropBottom(double* value) override { return GetEdge(kBottom, value); }
  HRESULT SetCropBottom(double value) override { return SetEdge(kBottom, value); }
  HRESULT GetCropTop(double* value) override { return GetEdge(kTop, value); }
  HRESULT SetCropTop(double value) override { return SetEdge(kTop, value); }
  HRESULT GetOriginOffset(double* x, double* y) override;
  HRESULT SetOriginOffset(double x, double y) override;
  HRESULT Move(double x, double y) override;
  HRESULT GetScale(double* scale) override;
  HRESULT SetScale(double scale) override;
  HRESULT GetProportional(LONG* on) override;
  HRESULT SetProportional(LONG on) override;
  HRESULT GetChoiceAvailable(LONG* available) override;
  HRESULT GetLayerName(BSTR* name) override { return KindGetLayer(name); }
  HRESULT SetLayerName(LPCOLESTR name) override { return KindSetLayer(name); }
  // ---- IVexRelatedTransform ---------------------------------------------------------------
  HRESULT GetTransformFlags(DWORD* flags) override;
  HRESULT BracketTransform(LONG before) override { return S_OK; }
  HRESULT TransformSelf(const void* matrix3d) override { return TransformGeometry(matrix3d); }
  HRESULT GetFramePlacement(void* placement) override;
  HRESULT SetFramePlacement(const void* placement) override;
  HRESULT GetCapabilities(DWORD* flags) override;
  HRESULT GetMirrorSign(double* sign) override;
  HRESULT GetOwnRange(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetPlacementObject(REFIID iid, void** out) override;
  HRESULT ComputeScale(LONG mode, double* scale) override;
  HRESULT KeepComputedScale(LONG flag) override;
  HRESULT SetExtent(const void* rectangle) override;
  HRESULT ScaleAbout(double scale, double x, double y) override;
  HRESULT StoreScale(double scale) override;
  HRESULT UpdateFrame() override;
  HRESULT GetPictureTransform(void* matrix3d) override;
  HRESULT SetPictureTransform(const void* matrix3d) override;
  // ---- IVexFrameDisplay -------------------------------------------------------------------
  HRESULT GetMode(LONG* mode) override;
  HRESULT SetMode(LONG mode) override;
  HRESULT GetBorderShown(VARIANT_BOOL* shown) override;
  HRESULT SetBorderShown(VARIANT_BOOL shown) override;
  HRESULT GetBorderWidth(double* width) override;
  HRESULT SetBorderWidth(double width) override;
  HRESULT GetBorderColor(LONG* color) override;
  HRESULT SetBorderColor(LONG color) override;
  HRESULT GetBorderStyle(BSTR* name) override;
  HRESULT SetBorderStyle(LPCOLESTR name) override;
  // ---- IVexLinearStyleRef -----------------------------------------------------------------
  HRESULT GetStyleKind(LONG* kind) override;
  HRESULT SetLinearStyle(IUnknown* style) override;
  HRESULT GetDragProperty(VARIANT_BOOL* on) override;
  HRESULT SetDragProperty(VARIANT_BOOL on) override;
  // ---- IVexPlacementObject ----------------------------------------------------------------
  HRESULT GetKind(LONG* kind) override;
  HRESULT GetSizeMode(LONG* mode) override;
  HRESULT SetSizeMode(LONG mode) override;
  HRESULT GetPlacementCapabilities(DWORD* flags) override;

 private:
  enum Side { kLeft, kBottom, kRight, kTop };
  struct State {
    tagGPosition2d origin{};
    double angle = 0.0;
    double scale = 1.0;
    double crop[4] = {0, 0, 1, 1};  // left, bottom, right, top: fractions of the natural size
    DWORD placementFlags = kVexPlaceAllSidesPositive;
    double values[2] = {0, 0};
    LONG sizeMode = 1;
    LONG proportional = 1;
    double computedScale = 0.0;  // 0: none computed
    LONG displayMode = 1;
    bool borderShown = true;
    double borderWidth = 0.0;
    LONG borderColor = 0;
    std::wstring borderStyle;
    bool drag = false;
    std::wstring linkPath;
    DWORD capabilities = kVexCanStretch | kVexCanCrop;
    bool automatic = false;  // the link updates when its document opens
    // The picture's own linear transform in the frame's axes (row vectors: x' = x m[0] +
    // y m[2], y' = x m[1] + y m[3]); the identity draws the picture upright in the frame.
    double pictureTransform[4] = {1, 0, 0, 1};
  };

  struct Snapshot {
    State state;
    Object object;
    double width;
    double height;
  };

  OleFrame(Object object, double width, double height) : object_(std::move(object)), width_(width), height_(height) {}
  explicit OleFrame(const OleFrame* source);

  // One value of the state changed as one recorded change.
  template <class T>
  HRESULT Assign(T& field, T value) {
    return Modify([&] {
      field = std::move(value);
      return S_OK;
    });
  }
  double ScaledWidth() const { return width_ * state_.scale; }
  double ScaledHeight() const { return height_ * state_.scale; }
  double SideLimit(Side side) const { return side == kLeft || side == kRight ? ScaledWidth() : ScaledHeight(); }
  HRESULT GetEdge(Side side, double* value) const;
  HRESULT SetEdge(Side side, double value);
  void ClampEdge(Side side, double value);
  // A point of the frame's own axes (scaled lengths from the origin) in the model, and back.
  tagGPosition2d ToModel(double x, double y) const;
  tagGPosition2d ToLocal(const tagGPosition2d& model) const;
  tagGPosition2d WindowCorner(LONG corner) const;
  HRESULT ResizeAboutOpposite(LONG corner, const tagGPosition2d& to);
  HRESULT CropCorner(LONG corner, const tagGPosition2d& to);
  HRESULT CropEdge(LONG edge, const tagGPosition2d& to);
  void ScaleAboutPoint(double scale, const tagGPosition2d& fixed);
  std::string PictureUri() const;
  bool PictureTransformed() const;
  // The SVG transform drawing the picture's rectangle of w x h through its own transform,
  // the lower-left corner of what it covers on the frame's origin (empty: untransformed).
  std::string PictureTransformSvg(double w, double h) const;
  // A file's bytes; none when the path names no regular file that reads.
  static std::optional<std::string> ReadSource(const std::wstring& path);

  Object object_;
  double width_;   // natural size, model units
  double height_;
  State state_;
};

}  // namespace drawcore
