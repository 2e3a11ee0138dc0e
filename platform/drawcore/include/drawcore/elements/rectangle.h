// A rectangle element: planar's 40-byte rectangle record (origin, width, signed height,
// angle), kept as written (IVexRectangleGeometry slots 19/20, IVexRectangle2d slots 7/8).
// Corners: 0 the origin, 1 origin + width·u, 2 the far corner, 3 origin + height·v (u at
// the angle, v u turned +90°). Key points 0-3 are the corners, 4-7 the middles of the sides "l0" (corner 0 to
// 1), "l1" (1 to 2), "l2" (2 to 3), "l3" (3 to 0). A corner moves with the opposite
// corner fixed, a side's middle moves that side along its normal; the angle stays.
// The sides are line objects reached by name (IVexNamedMembers, IVexGraphicContainer);
// EngGetObjectOwner of a side gives its rectangle.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include <array>

#include "drawcore/document_interfaces.h"
#include "drawcore/elements/rectangle_geometry.h"
#include "drawcore/elements/record_shape.h"
#include "planar/records.h"

namespace drawcore {

class RectangleSide;

class Rectangle : public RecordShape<Rectangle, G2dRect, G2D_KIND_RECT, G2D_KIND_RECT, IVexRectangle2d>,
                  public RectangleGeometry,
                  public IVexNamedMembers,
                  public IVexGraphicContainer {
 public:
  static bool IsValid(const G2dRect& rectangle);
  static bool KeyPointOf(const G2dRect& rectangle, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;
  static std::array<tagGPosition2d, 4> Corners(const G2dRect& rectangle);
  // Side index (0-3) as a line from its first corner to its second.
  G2dLine SideLine(int index) const;
  // The side (0-3) as an object of its own, made on first use; no reference for the caller.
  RectangleSide* Side(int index);

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x y width height angle ---------------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexRectangleGeometry --------------------------------------------------------------
  HRESULT GetHeight(double* height) override;
  HRESULT SetHeight(double height) override;
  HRESULT SetAngle(double angle) override;  // turns about the origin
  HRESULT GetAngle(double* angle) override;
  HRESULT GetPerimeter(double* length) override;
  HRESULT GetArea(double* area) override;
  HRESULT GetOrigin(double* x, double* y) override;
  HRESULT SetOrigin(double x, double y) override;
  HRESULT GetRectangle(void* rectangle) override { return GetCurve(rectangle); }
  HRESULT SetRectangle(const void* rectangle) override { return SetCurve(rectangle); }

  // ---- IVexNamedMembers: the sides "l0".."l3" ---------------------------------------------
  HRESULT GetNamedMember(const tagVexSTRING* name, IUnknown** member) override;
  HRESULT GetNamedMemberCount(LONG* count) override;
  HRESULT GetMemberName(LONG index, BSTR* name) override;

  // ---- IVexGraphicContainer: the four sides, read-only ------------------------------------
  HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT HasMembers() override { return S_OK; }
  HRESULT RemoveMember(IUnknown* member, LONG flags) override { return E_ACCESSDENIED; }
  HRESULT Contains(IUnknown* member) override;
  HRESULT EnumMembers(IEnumUnknown** out) override;
  HRESULT SetMemberName(IUnknown* member, const tagVexSTRING* name) override { return E_ACCESSDENIED; }
  HRESULT AddMember(IUnknown* member) override { return E_ACCESSDENIED; }
  HRESULT ClearMemberName(IUnknown* member) override { return E_ACCESSDENIED; }
  HRESULT GetMember(LONG index, IUnknown** member) override;
  HRESULT IndexOf(IUnknown* member, LONG* index) override;
  HRESULT MoveInDrawingOrder(LONG front, IUnknown* member, IUnknown* reference) override { return E_ACCESSDENIED; }
  HRESULT AddMembers(LONG, IUnknown**) override { return E_ACCESSDENIED; }
  HRESULT RemoveMembers(LONG, IUnknown**) override { return E_ACCESSDENIED; }
  HRESULT RemoveAllMembers() override { return E_ACCESSDENIED; }
  HRESULT IsMemberContainer() override { return S_FALSE; }  // its sides are parts, not members

 protected:
  HRESULT GetRectangleWidth(double* width) override;
  HRESULT SetRectangleWidth(double width) override;
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override;

 private:
  using RecordShape::RecordShape;
  ~Rectangle() override;
  int SideIndexOf(IUnknown* member);

  std::array<RectangleSide*, 4> sides_{};  // counted
};

}  // namespace drawcore
