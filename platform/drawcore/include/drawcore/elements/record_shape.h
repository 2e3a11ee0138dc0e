// The part of a geometric element kind whose geometry is one fixed-size record, kept as
// written (planar's line, arc, ellipse or rectangle record, or a point's position): the
// record copied with the element, saved and restored by undo, written as the kind's content
// block, and given and taken whole through the kind's curve interfaces (slot 7 out, slot 8
// in).
//
// Kind, the element class deriving from RecordShape<Kind, ...>, provides
//   static bool IsValid(const Geometry&)                             the records it takes;
//   static bool KeyPointOf(const Geometry&, LONG index, KeyPoint&)   the key points of one;
//   static const ShapeFacts kFacts                                   what it states of itself.
// kindCode is the planar curve kind the element goes by (Element::KindCode; 0: the kind has
// no planar curve and answers no IVexGeometry2d), curveKind the kind its curve interfaces
// report (a circle's is the ellipse's), Curves those interfaces.
#pragma once

#include <any>
#include <cstring>
#include <string>
#include <vector>

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

// What an element kind states rather than computes: its name in the dump, its class, the
// labels of its key points (their number is its key point count), the names of its
// parameters, and whether the trim and extend commands take it.
struct ShapeFacts {
  const char* name;
  const CLSID& classId;
  std::vector<const char*> keyPoints;
  std::vector<std::string> parameters;
  bool trimmable = false;
  bool extendable = false;
};

template <class Kind, class Geometry, LONG kindCode, LONG curveKind, class... Curves>
class RecordShape : public Shape, public Curves... {
 public:
  // A free element with one reference for the caller; null when the kind refuses the record.
  static Kind* Create(const Geometry& record) { return Kind::IsValid(record) ? new Kind(record) : nullptr; }
  const Geometry& Record() const { return record_; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return Kind::kFacts.name; }
  const CLSID& ClassId() const override { return Kind::kFacts.classId; }
  bool Trimmable() const override { return Kind::kFacts.trimmable; }
  bool Extendable() const override { return Kind::kFacts.extendable; }
  LONG KeyPointCount() const override { return static_cast<LONG>(Kind::kFacts.keyPoints.size()); }
  LONG KindCode() const override { return kindCode; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override {
    return kindCode != 0 && CopyCurveRecord(record_, kindCode, record, kind);
  }
  HRESULT AssignCurve(const tagGCurve2d& record) override { return kindCode != 0 ? SetCurve(&record) : E_NOTIMPL; }
  bool WriteContent(ContentWriter& out) const override {
    out.Record(record_);
    return true;
  }
  std::any SaveGeometry() const override { return record_; }
  void SaveGeometryInto(std::any& state) const override {
    if (Geometry* kept = std::any_cast<Geometry>(&state)) *kept = record_;
    else state = record_;
  }
  void RestoreGeometry(const std::any& state) override { record_ = std::any_cast<Geometry>(state); }
  Element* Clone() const override { return new Kind(static_cast<const Kind*>(this)); }
  bool KeyPointAt(LONG index, KeyPoint& point) const override { return Kind::KeyPointOf(record_, index, point); }

  // ---- The curve interfaces ---------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override {
    if (!kind) return E_POINTER;
    *kind = curveKind;
    return S_OK;
  }
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override {
    return Element::GetRange2d(x0, y0, x1, y1);
  }
  HRESULT GetCurve(void* record) override {
    if (!record) return E_POINTER;
    std::memcpy(record, &record_, sizeof record_);
    return S_OK;
  }
  HRESULT SetCurve(const void* record) override {
    if (!record) return E_POINTER;
    Geometry taken;
    std::memcpy(&taken, record, sizeof taken);
    return Assign(taken);
  }

 protected:
  explicit RecordShape(const Geometry& record) : record_(record) {}
  std::vector<std::string> ParameterNames() const override { return Kind::kFacts.parameters; }
  const char* KeyPointLabel(LONG index) const override { return Kind::kFacts.keyPoints[static_cast<size_t>(index)]; }
  explicit RecordShape(const Kind* source) : Shape(source), record_(source->record_) {}

  // A new record for the element, recorded for undo and announced: E_INVALIDARG (nothing
  // changes) unless the kind takes it.
  HRESULT Assign(const Geometry& record) {
    if (!Kind::IsValid(record)) return E_INVALIDARG;
    return Modify([&] {
      record_ = record;
      return S_OK;
    });
  }

 private:
  Geometry record_;
};

}  // namespace drawcore
