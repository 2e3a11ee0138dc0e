/*
 * Provides the trimming, extending and key-point editing interfaces of a shape through a separate
 * object that is created when one of them is asked for. Each call is passed unchanged to the shape
 * in owner_, which does the work and the argument checks. MakeShapeTearOff creates the object and
 * selects the interface, after Shape::KindTearOff has decided whether the shape offers it.
 */
#include "shape_tear_off.h"

#include "../core/tear_off.h"
#include "com/interface_among.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

namespace {

class ShapeTearOff final : public TearOff<Shape, IVexTrimmable, IVexExtendable, IVexKeypointEdit> {
 public:
  explicit ShapeTearOff(Shape* shape) : TearOff(shape) {}

  void* Interface(REFIID iid) {
    // The IIDs stand in the same order as the template interfaces, and an added interface has to
    // go into both lists at the same position.
    return com::InterfaceAmong<IVexTrimmable, IVexExtendable, IVexKeypointEdit>(
        this, iid, {IID_IVexTrimmable, IID_IVexExtendable, IID_IVexKeypointEdit});
  }

  // ---- IVexTrimmable ------------------------------------------------------------------------
  HRESULT FindPiece(ULONG count, IVexGraphic** cutters, const tagGPosition2d* pick, void** piece) override {
    // The piece found here stays an opaque pointer: it is handed back to the shape's other piece
    // methods and given up through FreePiece.
    return owner_->FindPiece(count, cutters, pick, piece);
  }
  HRESULT HitPiece(const tagGPosition2d* point, double tolerance, void* piece, int* hit) override {
    return owner_->HitPiece(point, tolerance, piece, hit);
  }
  HRESULT GetPieceCurve(void* piece, tagGCurve2d* record, unsigned char* kind) override {
    return owner_->GetPieceCurve(piece, record, kind);
  }
  HRESULT Trim(void* piece) override { return owner_->Trim(piece); }
  HRESULT FreePiece(void** piece) override { return owner_->FreePiece(piece); }

  // ---- IVexExtendable -----------------------------------------------------------------------
  HRESULT FindExtension(ULONG count, IVexGraphic** boundaries, const tagGPosition2d* pick, void** change) override {
    // The change belongs to the caller, not to the tear-off, and must go back through FreeChange.
    return owner_->FindExtension(count, boundaries, pick, change);
  }
  HRESULT FindCorner(IUnknown* first, const tagGPosition2d* firstPick, const tagGPosition2d* secondPick,
                     void** change) override {
    return owner_->FindCorner(first, firstPick, secondPick, change);
  }
  HRESULT HitChange(const tagGPosition2d* point, double tolerance, void* change, int* hit) override {
    return owner_->HitChange(point, tolerance, change, hit);
  }
  HRESULT GetChangeCurves(void* change, LONG* count, tagGCurve2d records[2], unsigned char kinds[2]) override {
    return owner_->GetChangeCurves(change, count, records, kinds);
  }
  HRESULT Extend(void* change) override { return owner_->Extend(change); }
  HRESULT MakeCorner(void* change) override { return owner_->MakeCorner(change); }
  HRESULT FreeChange(void** change) override { return owner_->FreeChange(change); }

  // ---- IVexKeypointEdit ---------------------------------------------------------------------
  HRESULT GetKeyPointCount(LONG* count) override { return owner_->GetKeyPointCount(count); }
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override {
    // The four-argument overload also asks the running command first, so a caller of this
    // interface sees the same points as one using the shape directly.
    return owner_->GetKeyPoint(index, position, type, flags);
  }
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override {
    return owner_->SetKeyPoint(index, position);
  }
  HRESULT GetKeyPointName(LONG index, BSTR* name) override { return owner_->GetKeyPointName(index, name); }
};

}  // namespace

HRESULT MakeShapeTearOff(Shape* shape, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  auto* tearOff = new ShapeTearOff(shape);
  *out = tearOff->Interface(iid);
  if (*out) return S_OK;
  static_cast<IVexTrimmable*>(tearOff)->Release();
  return E_NOINTERFACE;
}

}  // namespace drawcore
