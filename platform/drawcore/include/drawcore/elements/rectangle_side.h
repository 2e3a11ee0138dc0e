// One side of a rectangle ("l0".."l3") as a line object: it reads the rectangle's side
// through IVexLine2d, IVexLineGeometry and IVexGeometry2d (what dimensions and relationships
// measure) and
// gives its key points (0 its first corner, 1 its second, 2 its middle: the rectangle's key
// points Index(), Index() + 1 and 4 + Index()); writing is refused, the rectangle changes
// through its own interfaces. A side is made
// and owned by its rectangle; one that outlives it answers E_UNEXPECTED.
#pragma once

#include <atomic>
#include <string>

#include "com/counted.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Rectangle;

// Private to this engine: asked of any IUnknown, answers the RectangleSide itself (no reference).
VEX_IID(IID_DrawcoreRectangleSide, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D02);

class RectangleSide final : public com::Counted<IVexLine2d, IVexLineGeometry, IVexClassInfo, IVexKeypoints, IVexGeometry2d> {
 public:
  RectangleSide(Rectangle* owner, int index) : owner_(owner), index_(index) {}  // one reference
  static RectangleSide* From(IUnknown* object);
  IUnknown* Identity() { return static_cast<IVexLine2d*>(this); }
  Rectangle* Owner() const { return owner_; }  // null once the rectangle is gone
  int Index() const { return index_; }
  std::wstring Name() const { return L"l" + std::to_wstring(index_); }
  void Detach() { owner_ = nullptr; }

  HRESULT QueryInterface(REFIID iid, void** out) override;

  // ---- IVexLine2d -------------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetLine(record); }
  HRESULT SetCurve(const void* record) override { return E_ACCESSDENIED; }

  // ---- IVexClassInfo: a line; slot 4 the value of its owner record (EngGetOwnerRecord),
  // -(4 * rectangle id + side index + 1), 0 while the rectangle is in no document ---------
  HRESULT GetClassId(CLSID* out) override;
  HRESULT GetOwnerRecord(LONG* out) override;
  // The rectangle id and side index of such a value; false for a value no side gives.
  static bool DecodeOwnerValue(LONG value, LONG* rectangleId, int* index);

  // ---- IVexGeometry2d: its line ------------------------------------------------------------
  HRESULT GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) override;
  HRESULT GetGeometry(ULONG* count, void** records, LONG what, LONG flags) override;

  // ---- IVexKeypoints: read-only ------------------------------------------------------------
  static constexpr LONG kKeyPointCount = 3;
  // The rectangle's key point that side key point index is; -1 for no key point of a side.
  static LONG RectangleKeyPoint(int side, LONG index);
  HRESULT GetKeyPointCount(LONG* count) override;
  HRESULT GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) override;
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override { return E_ACCESSDENIED; }
  HRESULT SetKeyPointCallback(IVexKeypointEdit* callback) override { return E_UNEXPECTED; }

  // ---- IVexLineGeometry -------------------------------------------------------------------
  HRESULT GetLength(double* length) override;
  HRESULT SetLength(double length) override { return E_ACCESSDENIED; }
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override { return E_ACCESSDENIED; }
  HRESULT SetStartPoint(double x, double y) override { return E_ACCESSDENIED; }
  HRESULT GetStartPoint(double* x, double* y) override;
  HRESULT SetEndPoint(double x, double y) override { return E_ACCESSDENIED; }
  HRESULT GetEndPoint(double* x, double* y) override;
  HRESULT GetLine(void* line) override;
  HRESULT SetLine(const void* line) override { return E_ACCESSDENIED; }

 private:
  ~RectangleSide() = default;
  bool Ends(tagGPosition2d* start, tagGPosition2d* end) const;

  Rectangle* owner_;  // not counted: the rectangle owns its sides
  int index_;
};

}  // namespace drawcore
