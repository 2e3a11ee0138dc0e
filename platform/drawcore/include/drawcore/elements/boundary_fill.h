// A boundary fill: a region of the drawing filled in a colour. It keeps the region as it was
// found (chains of lines, arcs, ellipses and rectangles: the enclosing loop first, then its
// islands), the seed point it was found from (key point 0) and its boundary's members (element
// ids, curve interface ids, flags). It does not follow later changes of its members: whoever
// searches the region again gives it its new boundary (SetBoundary). Drawn as one path with
// the even-odd rule, so that islands are holes; a pattern type other than 0 adds hatch lines
// clipped to the region in the pattern colour. Its look (IVexAreaSymbology) is undone with
// its geometry.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "drawcore/area_look.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

struct FillCurve {
  tagGCurve2d record{};
  unsigned char kind = 0;
};

struct FillMember {
  LONG element = 0;
  GUID curveIid{};
  unsigned short flags = 0;
};

struct FillBoundary {
  tagGPosition2d seed{};
  std::vector<std::vector<FillCurve>> chains;
  std::vector<FillMember> members;
};

class BoundaryFill : public Element, public IVexBoundaryFill, public AreaSymbologyOver<BoundaryFill> {
 public:
  // A free fill with one reference for the caller; null when a chain is empty or holds a
  // curve kind the fill does not keep.
  static BoundaryFill* Create(const FillBoundary& boundary, const FillLook& look);
  // Whether the chains are of kinds the fill keeps.
  static bool Keeps(const FillBoundary& boundary);

  const FillBoundary& Boundary() const { return boundary_; }
  // A new boundary, as one recorded change; E_INVALIDARG (nothing changed) for one it does not keep.
  HRESULT SetBoundary(const FillBoundary& boundary);
  const FillLook& Look() const { return look_; }
  // Changes the look as one recorded change (the area symbology's setters).
  template <class Edit>
  HRESULT ChangeLook(Edit&& edit) {
    return Modify([&] {
      edit(look_);
      return S_OK;
    });
  }

  DRAWCORE_ELEMENT_IUNKNOWN

  // The fill of a document file's content block; null when the block is damaged.
  static BoundaryFill* ReadContent(ContentReader& in);
  bool WriteContent(ContentWriter& out) const override;

  const char* KindName() const override { return "boundaryFill"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  std::any SaveGeometry() const override { return std::pair(boundary_, look_); }
  void RestoreGeometry(const std::any& state) override {
    std::tie(boundary_, look_) = std::any_cast<std::pair<FillBoundary, FillLook>>(state);
  }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new BoundaryFill(this); }
  LONG KeyPointCount() const override { return 1; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;
  void* KindInterface(REFIID iid) override;

 private:
  BoundaryFill(const FillBoundary& boundary, const FillLook& look) : boundary_(boundary), look_(look) {}
  explicit BoundaryFill(const BoundaryFill* source)
      : Element(source), boundary_(source->boundary_), look_(source->look_) {}

  std::string HatchPath() const;

  FillBoundary boundary_;
  FillLook look_;
};

}  // namespace drawcore
