// A minimal element kind for the engine's own tests: a straight segment between two
// points, with its two ends as key points.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>

#include "drawcore/element.h"
#include "numerics/numerics.h"

namespace drawcore::testing {

VEX_IID(CLSID_TestSegment, 0B9A33F0-1D2E-4C8B-9F10-6A7B8C9D0E1F);

// The whole state is the four coordinates in ends_, so saving, restoring, cloning and transforming
// come down to copying or replacing that one value.
class Segment : public Element {
 public:
  struct Ends {
    double x0, y0, x1, y1;
    bool operator==(const Ends&) const = default;
  };

  static Segment* Make(double x0, double y0, double x1, double y1) { return new Segment({x0, y0, x1, y1}); }
  const Ends& Geometry() const { return ends_; }
  // Makes the change inside Modify, unlike TransformGeometry, RestoreGeometry and MoveKeyPoint,
  // which write ends_ directly.
  HRESULT SetEnds(const Ends& ends) {
    return Modify([&] {
      ends_ = ends;
      return S_OK;
    });
  }

  const char* KindName() const override { return "segment"; }
  const CLSID& ClassId() const override { return CLSID_TestSegment; }
  LONG KindCode() const override { return 'g'; }
  Extent2d ComputeRange() const override {
    Extent2d range;
    range.Add(ends_.x0, ends_.y0);
    range.Add(ends_.x1, ends_.y1);
    return range;
  }
  // The pointer must refer to a tagGTransform3d, as the cast is unchecked. The ends are placed at
  // z = 0 and the resulting z is dropped; both are computed before ends_ is replaced.
  HRESULT TransformGeometry(const void* matrix3d) override {
    const auto& m = *static_cast<const tagGTransform3d*>(matrix3d);
    tagGPosition a, b;
    NumPosition3dTransformed(&a, m, {ends_.x0, ends_.y0, 0.0});
    NumPosition3dTransformed(&b, m, {ends_.x1, ends_.y1, 0.0});
    ends_ = {a.x, a.y, b.x, b.y};
    return S_OK;
  }
  std::any SaveGeometry() const override { return ends_; }
  // Takes only what SaveGeometry returned: std::any_cast throws std::bad_any_cast for a state of
  // another type.
  void RestoreGeometry(const std::any& state) override { ends_ = std::any_cast<Ends>(state); }
  void WriteGeometry(JsonWriter& json) const override {
    json.Key("end").BeginArray().Value(ends_.x1).Value(ends_.y1).EndArray();
    json.Key("start").BeginArray().Value(ends_.x0).Value(ends_.y0).EndArray();
  }
  std::string SvgShape(const std::string& stroke) const override {
    // Four %g numbers take at most 13 characters each, as in -1.23457e-308, and the fixed text 30,
    // so 82 characters fit well within 160.
    char text[160];
    std::snprintf(text, sizeof text, "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" ", ends_.x0, ends_.y0, ends_.x1,
                  ends_.y1);
    // The stroke must hold finished attributes, since it is put inside the tag just before it is
    // closed.
    return text + stroke + "/>";
  }
  Element* Clone() const override { return new Segment(this); }
  LONG KeyPointCount() const override { return 2; }
  // Index 0 is the start and 1 the end; for another index it returns false and leaves the point as
  // it was.
  bool KeyPointAt(LONG index, KeyPoint& point) const override {
    if (index < 0 || index > 1) return false;
    point = index == 0 ? KeyPoint{ends_.x0, ends_.y0, 0.0, kKeyPointEnd} : KeyPoint{ends_.x1, ends_.y1, 0.0, kKeyPointEnd};
    return true;
  }
  // Expects an index that KeyPointAt accepts: 0 moves the start, and the other end is moved
  // otherwise.
  HRESULT MoveKeyPoint(LONG index, double x, double y) override {
    (index == 0 ? ends_.x0 : ends_.x1) = x;
    (index == 0 ? ends_.y0 : ends_.y1) = y;
    return S_OK;
  }

 private:
  explicit Segment(Ends ends) : ends_(ends) {}
  // Takes a pointer so that Clone can hand the source to Element as well, which copies the base
  // part its own way; the geometry is copied here.
  explicit Segment(const Segment* source) : Element(source), ends_(source->ends_) {}
  Ends ends_;
};

}  // namespace drawcore::testing
