// IVexChamfer of a chamfer line: its angle and setbacks, read from the chamfer relationship
// and set through it.
//
// With A and B the relationship's two neighbour lines, C the crossing of their carriers, P
// the chamfer's start (on A) and Q its end (on B): the first setback is |CP|, the second |CQ|,
// the angle the one at P between the chamfer and A (between PC and PQ). Setting the angle
// keeps P, setting a setback keeps the other end. A setter moves the chamfer's ends and, with
// them, the end of each neighbour nearer the corner, so the neighbours meet the chamfer
// again; each change is announced, so recorded for undo. Moved by two points (the element
// update's MoveByPoints), a chamfer line moves parallel to itself: its carrier shifted by the
// difference, its ends where that carrier cuts the neighbours'. A chamfer that no longer exists
// (no relationship, neighbours that are no lines or do not cross once) answers E_FAIL, and
// so does a value that allows no chamfer; nothing changes then.
#include <algorithm>
#include <cmath>

#include "chamfer_values.h"

#include "com/counted.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

namespace solvekit {
namespace {

IVexLineGeometry* ChamferLineOf(IUnknown* element) {
  IVexLineGeometry* line = nullptr;
  if (!element || FAILED(element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&line)))) return nullptr;
  return line;
}

tagGPosition2d ChamferUnit(const tagGPosition2d& from, const tagGPosition2d& to) {
  const double length = NumDistance2d(from, to);
  return NumVector2dMake((to.x - from.x) / length, (to.y - from.y) / length);
}

// The chamfer, its neighbours and the corner as they stand.
class ChamferCorner {
 public:
  ~ChamferCorner() {
    for (IVexLineGeometry* line : {chamfer_, a_, b_})
      if (line) line->Release();
  }

  bool Read(IUnknown* element) {
    LONG isChamfer = 0;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    if (FAILED(RelGetChamferInfo(element, &isChamfer, nullptr, &a, &b)) || !isChamfer) return false;
    chamfer_ = ChamferLineOf(element);
    a_ = ChamferLineOf(a);
    b_ = ChamferLineOf(b);
    if (a) a->Release();
    if (b) b->Release();
    if (!chamfer_ || !a_ || !b_) return false;
    G2dLine lineA{}, lineB{};
    int count = 0, coincident = 0, status = 0;
    double ta = 0.0, tb = 0.0;
    if (FAILED(a_->GetLine(&lineA)) || FAILED(b_->GetLine(&lineB))) return false;
    G2dLineLineIntersect(&lineA, &lineB, 1, &count, &corner_, &ta, &tb, &coincident, &status);
    if (status != G2D_OK || count != 1 || coincident) return false;
    chamfer_->GetStartPoint(&p_.x, &p_.y);
    chamfer_->GetEndPoint(&q_.x, &q_.y);
    return NumDistance2d(p_, corner_) >= NumZeroTolerance() && NumDistance2d(q_, corner_) >= NumZeroTolerance();
  }

  double Setback1() const { return NumDistance2d(corner_, p_); }
  double Setback2() const { return NumDistance2d(corner_, q_); }
  double Angle() const {
    const tagGPosition2d toCorner = ChamferUnit(p_, corner_), along = ChamferUnit(p_, q_);
    return std::acos(std::clamp(NumVector2dDot(toCorner, along), -1.0, 1.0));
  }

  HRESULT SetSetback1(double setback) {
    if (!(setback >= NumDistanceTolerance())) return E_FAIL;
    const tagGPosition2d away = ChamferUnit(corner_, p_);
    return MoveEnds({corner_.x + setback * away.x, corner_.y + setback * away.y}, q_);
  }
  HRESULT SetSetback2(double setback) {
    if (!(setback >= NumDistanceTolerance())) return E_FAIL;
    const tagGPosition2d away = ChamferUnit(corner_, q_);
    return MoveEnds(p_, {corner_.x + setback * away.x, corner_.y + setback * away.y});
  }
  // The end on B moves along B until the chamfer makes the angle with A at its start.
  HRESULT SetAngle(double angle) {
    if (!(angle > NumZeroTolerance() && angle < 3.141592653589793 - NumZeroTolerance())) return E_FAIL;
    const tagGPosition2d toCorner = ChamferUnit(p_, corner_), along = ChamferUnit(p_, q_);
    const double side = toCorner.x * along.y - toCorner.y * along.x < 0.0 ? -1.0 : 1.0;
    const tagGPosition2d direction = NumVector2dTransformed(toCorner, NumMatrix2dRotation(side * angle));
    G2dLine probe{}, lineB{};
    int count = 0, coincident = 0, status = 0;
    double t = 0.0, tb = 0.0;
    tagGPosition2d q{};
    if (FAILED(b_->GetLine(&lineB))) return E_FAIL;
    G2dLineFromPointDirection(&probe, &p_, &direction, 0.0, 1.0, &status);
    if (status == G2D_OK) G2dLineLineIntersect(&probe, &lineB, 1, &count, &q, &t, &tb, &coincident, &status);
    if (status != G2D_OK || count != 1 || coincident || t <= 0.0) return E_FAIL;
    const tagGPosition2d wasAway = ChamferUnit(corner_, q_);
    if ((q.x - corner_.x) * wasAway.x + (q.y - corner_.y) * wasAway.y < NumDistanceTolerance()) return E_FAIL;
    return MoveEnds(p_, q);
  }

  HRESULT MoveParallel(const tagGPosition2d& from, const tagGPosition2d& to) {
    const tagGPosition2d p{p_.x + to.x - from.x, p_.y + to.y - from.y}, q{q_.x + to.x - from.x, q_.y + to.y - from.y};
    G2dLine moved{};
    tagGPosition2d onA{}, onB{};
    int status = 0;
    G2dLineFromPoints(&moved, &p, &q, &status);
    if (status != G2D_OK || !Cut(moved, a_, &onA) || !Cut(moved, b_, &onB)) return E_FAIL;
    return MoveEnds(onA, onB);
  }

 private:
  static bool Cut(const G2dLine& line, IVexLineGeometry* neighbour, tagGPosition2d* point) {
    G2dLine carrier{};
    int count = 0, coincident = 0, status = 0;
    double t = 0.0, u = 0.0;
    if (FAILED(neighbour->GetLine(&carrier))) return false;
    G2dLineLineIntersect(&line, &carrier, 1, &count, point, &t, &u, &coincident, &status);
    return status == G2D_OK && count == 1 && !coincident;
  }
  // The chamfer to p and q; the neighbour ends that met it follow.
  HRESULT MoveEnds(const tagGPosition2d& p, const tagGPosition2d& q) {
    HRESULT hr = MoveNearEnd(a_, p);
    if (SUCCEEDED(hr)) hr = MoveNearEnd(b_, q);
    if (SUCCEEDED(hr)) hr = EngNotifyModify(chamfer_, IID_IVexLineGeometry);
    if (SUCCEEDED(hr)) hr = chamfer_->SetStartPoint(p.x, p.y);
    if (SUCCEEDED(hr)) hr = chamfer_->SetEndPoint(q.x, q.y);
    return hr;
  }
  // The neighbour's end nearer the corner goes to point.
  HRESULT MoveNearEnd(IVexLineGeometry* neighbour, const tagGPosition2d& point) {
    tagGPosition2d start{}, end{};
    neighbour->GetStartPoint(&start.x, &start.y);
    neighbour->GetEndPoint(&end.x, &end.y);
    HRESULT hr = EngNotifyModify(neighbour, IID_IVexLineGeometry);
    if (FAILED(hr)) return hr;
    return NumDistance2d(start, corner_) <= NumDistance2d(end, corner_) ? neighbour->SetStartPoint(point.x, point.y)
                                                                      : neighbour->SetEndPoint(point.x, point.y);
  }

  IVexLineGeometry* chamfer_ = nullptr;
  IVexLineGeometry* a_ = nullptr;
  IVexLineGeometry* b_ = nullptr;
  tagGPosition2d corner_{}, p_{}, q_{};
};

// An interface that a chamfer line answers through its relationship: a separate object
// whose identity, and every other interface, is the line's.
template <class Interface, const GUID& kIid>
class ChamferLinePart : public com::Counted<Interface> {
 public:
  explicit ChamferLinePart(IUnknown* line) : line_(line) { line_->AddRef(); }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid != kIid) return line_->QueryInterface(iid, out);
    *out = static_cast<Interface*>(this);
    this->AddRef();
    return S_OK;
  }

 protected:
  ~ChamferLinePart() override { line_->Release(); }
  IUnknown* line_;
};

// The chamfer interface of one chamfer line.
class ChamferValues : public ChamferLinePart<IVexChamfer, IID_IVexChamfer> {
 public:
  using ChamferLinePart::ChamferLinePart;

  HRESULT GetAngle(double* angle) override { return Get(angle, &ChamferCorner::Angle); }
  HRESULT SetAngle(double angle) override { return Set([angle](ChamferCorner& c) { return c.SetAngle(angle); }); }
  HRESULT GetSetback1(double* d) override { return Get(d, &ChamferCorner::Setback1); }
  HRESULT SetSetback1(double d) override { return Set([d](ChamferCorner& c) { return c.SetSetback1(d); }); }
  HRESULT GetSetback2(double* d) override { return Get(d, &ChamferCorner::Setback2); }
  HRESULT SetSetback2(double d) override { return Set([d](ChamferCorner& c) { return c.SetSetback2(d); }); }

 private:
  HRESULT Get(double* value, double (ChamferCorner::*read)() const) {
    if (!value) return E_POINTER;
    ChamferCorner corner;
    if (!corner.Read(line_)) return E_FAIL;
    *value = (corner.*read)();
    return S_OK;
  }
  template <class Setter>
  HRESULT Set(Setter set) {
    ChamferCorner corner;
    return corner.Read(line_) ? set(corner) : E_FAIL;
  }
};

// The element update of a chamfer line: moved by points it moves between its neighbours;
// the other updates are the line's own.
class ChamferUpdate : public ChamferLinePart<IVexElementUpdate, IID_IVexElementUpdate> {
 public:
  explicit ChamferUpdate(IUnknown* line) : ChamferLinePart(line), own_(drawcore::Element::From(line)) {}

  HRESULT RemoveSelf() override { return Own()->RemoveSelf(); }
  HRESULT GetDescription(VARIANT options, BSTR* text) override { return Own()->GetDescription(options, text); }
  HRESULT MoveByPoints(const tagGPosition2d* from, const tagGPosition2d* to) override {
    if (!from || !to) return E_POINTER;
    ChamferCorner corner;
    return corner.Read(line_) ? corner.MoveParallel(*from, *to) : Own()->MoveByPoints(from, to);
  }
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override {
    return Own()->GetRange2d(x0, y0, x1, y1);
  }

 private:
  drawcore::Element* Own() const { return own_; }

  drawcore::Element* own_;
};

}  // namespace

IUnknown* ChamferInterfaceOf(IUnknown* element, REFIID iid) {
  LONG isChamfer = 0;
  if ((iid != IID_IVexChamfer && iid != IID_IVexElementUpdate) ||
      FAILED(RelGetChamferInfo(element, &isChamfer, nullptr, nullptr, nullptr)) || !isChamfer)
    return nullptr;
  if (iid == IID_IVexElementUpdate) return static_cast<IVexElementUpdate*>(new ChamferUpdate(element));
  return static_cast<IVexChamfer*>(new ChamferValues(element));
}

}  // namespace solvekit
