/*
 * Edits a B-spline curve object by its nodes, the poles that the curve passes through in Bezier
 * form, with tangent poles between them. SetCurve attaches the curve; ReloadGeometry then takes a
 * Bezier-form working copy and classifies the nodes, and WriteBack hands the copy back and drops
 * it. MoveNode and RefitThroughNodes bypass the copy: they read poles from the curve, discard the
 * copy and fit a new curve. The current node lives in KalCurveEditState, shared between helpers,
 * while the closed flag is cached here and must be refreshed through UpdateClosedState. Pole
 * indexes count from 0.
 */
#include "geomspt/kalbspcrv.h"

#include <cmath>
#include <cstdlib>

#include "basekit/errors.h"
#include "geomspt/kalcrvstate.h"
#include "numerics/numerics.h"
#include "planar/bsplines.h"
#include "solvekit/solvekit.h"

#define VEX_SOURCE_PATH "dcx\\geomspt\\KALBSPCRV"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

HRESULT Report(HRESULT hr, int line) { return HRerr(hr, nullptr, VEX_SOURCE_PATH, line); }
#define KAL_REPORT(hr) Report((hr), __LINE__)

HRESULT PlanarResult(int status, int line) { return status == G2D_OK ? S_OK : Report(E_FAIL, line); }
#define KAL_PLANAR(status) PlanarResult((status), __LINE__)

// Order 4 puts nodes at poles 0, 3, 6 and so on; at order 2 each pole is a node.
int NodeSpacing(int order) { return order > 2 ? order - 1 : 1; }

bool IsNodeOf(int pole, int order) { return pole >= 0 && pole % NodeSpacing(order) == 0; }

// Looks only one pole to either side, forward first: at order 4 poles 2 and 4 both give 3, and at
// order 3 pole 1 gives 2, not 0. At order 6 pole 2 touches no node and gives -1. The pole count is
// not checked.
int NearestNodeOf(int pole, int order) {
  if (IsNodeOf(pole, order)) return pole;
  if (IsNodeOf(pole + 1, order)) return pole + 1;
  if (IsNodeOf(pole - 1, order)) return pole - 1;
  return -1;
}

// The order of a curve rebuilt from a point list: the curve's own when the points carry it,
// else a polyline.
int FitOrder(int points, int order) { return points >= order || (order > 3 && points + 2 > order) ? order : 2; }

}  // namespace

KalBspCurveHelper::KalBspCurveHelper() { Reset(); }

KalBspCurveHelper::KalBspCurveHelper(IUnknown*) { Reset(); }

KalBspCurveHelper::~KalBspCurveHelper() { Release(); }

// Forgets the editing state but keeps the attached curve. Unwritten edits in the working copy are
// lost, and the shared edit state is left alone.
void KalBspCurveHelper::Reset() {
  m_currentNode = -1;
  SetHandleArray(nullptr, 0);
  FreeNodeClasses();
  FreeGeometryCopy();
  m_nodeEditArmed = false;
  m_nodeType = KalNodeSmooth;
  m_closed = 0;
}

// A null element keeps the present curve. The reference gained here is held until Release or the
// next SetCurve; if the element is no B-spline curve, none stays attached. Only the pointer
// changes, so ReloadGeometry must follow to bring the copy and the node classes into line.
HRESULT KalBspCurveHelper::SetCurve(IUnknown* element) {
  if (!element) return S_OK;
  if (m_curve) m_curve->Release();
  m_curve = nullptr;
  HRESULT hr = element->QueryInterface(IID_IVexBsplineCurveGeometry, reinterpret_cast<void**>(&m_curve));
  if (FAILED(hr)) {
    m_curve = nullptr;
    return KAL_REPORT(hr);
  }
  return S_OK;
}

// Drops the working copy without writing it, so WriteBack has to come first if its edits matter.
// The pointers are nulled, so the destructor's call after an explicit one releases nothing twice.
HRESULT KalBspCurveHelper::Release() {
  if (m_curve) m_curve->Release();
  m_curve = nullptr;
  if (m_graphic) m_graphic->Release();
  m_graphic = nullptr;
  const HRESULT freed = FreeGeometryCopy();
  SetHandleArray(nullptr, 0);
  return FAILED(freed) ? KAL_REPORT(freed) : S_OK;
}

void KalBspCurveHelper::FreeNodeClasses() {
  m_classes.clear();
  m_classes.shrink_to_fit();
}

// Without a curve this succeeds with order 4 and no poles, so the node queries still answer by the
// spacing of 3.
HRESULT KalBspCurveHelper::ReadShape(int* order, int* poles) {
  *order = 4;
  *poles = 0;
  if (!m_curve) return S_OK;
  LONG k = 4;
  HRESULT hr = m_curve->GetOrder(&k);
  if (FAILED(hr)) return KAL_REPORT(hr);
  LONG n = 0;
  hr = m_curve->GetPoleCount(&n);
  if (FAILED(hr)) return KAL_REPORT(hr);
  *order = static_cast<int>(k);
  *poles = static_cast<int>(n);
  return S_OK;
}

HRESULT KalBspCurveHelper::ReadPole(int pole, tagGPosition2d* position) {
  // The curve object counts poles from 1. Callers must have checked that a curve is attached.
  HRESULT hr = m_curve->GetPole(pole + 1, &position->x, &position->y);
  return FAILED(hr) ? KAL_REPORT(hr) : S_OK;
}

// ---- working copy ----

HRESULT KalBspCurveHelper::SetGeometryCopy(const G2dBspline& record) {
  // A copy still held is written to the curve first, so its edits survive; if that fails, the old
  // copy stays and the new record is not taken.
  if (m_copyHeld) {
    HRESULT hr = WriteBack(0);
    if (FAILED(hr)) return hr;
  }
  FreeGeometryCopy();
  const int k = record.order;
  // A curve of n poles and order k has at most n − k + 1 spans, each adding k − 1 poles to a
  // shared first one: 6 poles at order 4 make 3 spans and 10 Bezier poles.
  const int bezierPoles = (record.poleCount - k + 1) * (k - 1) + 1;
  int status = G2D_OK;
  G2dBsplineAlloc(bezierPoles, k, record.rational, &m_copy, &status);
  if (status != G2D_OK) return KAL_PLANAR(status);
  G2dBsplineToBezierForm(&record, &m_copy, &status);
  if (status != G2D_OK) {
    FreeGeometryCopy();
    return KAL_PLANAR(status);
  }
  // The classes are computed from the curve object's poles, not from the copy just made.
  if (m_curve) {
    HRESULT hr = UpdateNodeClasses();
    if (FAILED(hr)) {
      FreeGeometryCopy();
      return hr;
    }
  }
  // Set only after each step has succeeded, so a failed load never counts as a held copy that
  // WriteBack would send.
  m_copyHeld = true;
  return S_OK;
}

// Mode 1 converts the copy out of Bezier form before sending it; other modes send it as it is. If
// the curve refuses the geometry, the copy stays held. With no curve attached it is simply
// dropped.
HRESULT KalBspCurveHelper::WriteBack(int mode) {
  if (!m_copyHeld) return S_OK;
  if (mode == 1) {
    int status = G2D_OK;
    G2dBsplineFromBezierForm(&m_copy, &status);
    if (status != G2D_OK) return KAL_PLANAR(status);
  }
  if (m_curve && m_copy.poleCount > 0) {
    HRESULT hr = m_curve->SetGeometry(&m_copy);
    if (FAILED(hr)) return KAL_REPORT(hr);
  }
  FreeGeometryCopy();
  return S_OK;
}

HRESULT KalBspCurveHelper::FreeGeometryCopy() {
  int status = G2D_OK;
  G2dBsplineFreeArrays(&m_copy, &status);
  // Emptying the record keeps the freed arrays from being freed again; Reset and Release also come
  // here when nothing is held.
  m_copy = G2dBspline{};
  m_copyHeld = false;
  return status == G2D_OK ? S_OK : E_FAIL;
}

HRESULT KalBspCurveHelper::ReloadGeometry() {
  // Dropping the copy first stops SetGeometryCopy from writing old edits over the geometry about
  // to be read.
  FreeGeometryCopy();
  if (!m_curve) return S_OK;
  void* engineRecord = nullptr;
  HRESULT hr = m_curve->GetGeometry(&engineRecord);
  if (FAILED(hr) || !engineRecord) return KAL_REPORT(FAILED(hr) ? hr : E_FAIL);
  // The same curve object may now have other poles, so its identity alone must not keep the old
  // classes.
  m_classifiedCurve = nullptr;
  auto* record = static_cast<G2dBspline*>(engineRecord);
  hr = SetGeometryCopy(*record);
  int status = G2D_OK;
  // The record fetched from the curve is ours to delete, whether or not the copy succeeded; its
  // status is kept apart from the result.
  G2dBsplineDelete(record, &status);
  return hr;
}

// Copies the record but not the arrays behind it: they still belong to the working copy and end
// with it. Without a held copy the caller's record is left untouched.
void KalBspCurveHelper::GetGeometry(G2dBspline* record) const {
  if (m_copyHeld && record) *record = m_copy;
}

// Changes made through this pointer land in the working copy and reach the curve at the next
// WriteBack, which also ends the pointer's use.
void KalBspCurveHelper::GetGeometryPtr(G2dBspline** record) {
  if (m_copyHeld && record) *record = &m_copy;
}

// ---- closed state and counts ----

int KalBspCurveHelper::IsClosed() {
  // Asks the curve object, not the working copy, so unwritten edits do not count. A failure is
  // reported and answered as open.
  if (!m_curve) return 0;
  void* engineRecord = nullptr;
  HRESULT hr = m_curve->GetGeometry(&engineRecord);
  if (FAILED(hr) || !engineRecord) {
    KAL_REPORT(FAILED(hr) ? hr : E_FAIL);
    return 0;
  }
  auto* record = static_cast<G2dBspline*>(engineRecord);
  int closed = 0;
  int status = G2D_OK;
  G2dBsplineIsClosed(record, &closed, &status);
  if (status != G2D_OK) KAL_PLANAR(status);
  G2dBsplineDelete(record, &status);
  return closed ? 1 : 0;
}

// Node stepping, class spreading and the previous/next flags read the cached value, so call this
// after anything that opens or closes the curve.
void KalBspCurveHelper::UpdateClosedState() {
  m_closed = IsClosed();
  KalCurveEditState::SetClosed(m_closed);
}

HRESULT KalBspCurveHelper::GetPoleCount(int* count) {
  if (!count) return KAL_REPORT(E_INVALIDARG);
  // Without a curve the count is left as it was, although the call succeeds; callers should set it
  // beforehand.
  if (!m_curve) return S_OK;
  LONG n = 0;
  HRESULT hr = m_curve->GetPoleCount(&n);
  if (FAILED(hr)) return KAL_REPORT(hr);
  *count = static_cast<int>(n);
  return S_OK;
}

// ---- node queries ----

int KalBspCurveHelper::IsNode(int pole) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return 0;
  return IsNodeOf(pole, k) ? 1 : 0;
}

// The last pole counts only if it falls on the node spacing, as pole 6 of 7 does at order 4.
int KalBspCurveHelper::IsEndNode(int pole) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return 0;
  return IsNodeOf(pole, k) && (pole == 0 || pole == n - 1) ? 1 : 0;
}

int KalBspCurveHelper::NearestNode(int pole) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return pole;
  return NearestNodeOf(pole, k);
}

// From a tangent pole this goes to the adjoining node, which may lie behind it. At the end an open
// curve stays put, while a closed one skips node 0, the same point as the last node: with 10 poles
// at order 4, node 9 leads to 3.
int KalBspCurveHelper::NextNode(int node) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return -1;
  if (!IsNodeOf(node, k)) return NearestNodeOf(node, k);
  const int next = node + NodeSpacing(k);
  if (next > n - 1) return m_closed ? NodeSpacing(k) : node;
  return next;
}

int KalBspCurveHelper::PreviousNode(int node) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return node;
  if (!IsNodeOf(node, k)) return NearestNodeOf(node, k);
  const int previous = node - NodeSpacing(k);
  // The seam is skipped backwards too: with 10 poles at order 4, node 0 of a closed curve leads to
  // 6, not to 9.
  if (previous < 0) return m_closed ? n - 1 - NodeSpacing(k) : node;
  return previous;
}

// Compares the directions from the pole before the node and to the pole after it. A turn beyond
// the limit is a corner; otherwise equal distances to both poles make the node symmetric and
// unequal ones smooth. Cases that cannot be judged, such as fewer than three poles, stay smooth.
HRESULT KalBspCurveHelper::ClassifyNode(int pole, int* nodeClass, double angleDegrees) {
  *nodeClass = KalNodeSmooth;
  if (!m_curve) return S_OK;
  int k = 4, n = 0;
  HRESULT hr = ReadShape(&k, &n);
  if (FAILED(hr)) return hr;
  LONG endCondition = 0;
  hr = m_curve->GetEndCondition(&endCondition);
  if (FAILED(hr)) return KAL_REPORT(hr);
  if (n < 3) return S_OK;

  int before = n - 2, node = 0, after = 1;  // an end node is read across the seam
  if (1 < pole && pole < n - 2) {
    node = NearestNodeOf(pole, k);
    if (node < 1 || node > n - 2) return S_OK;
    before = node - 1;
    after = node + 1;
  } else if (endCondition == 1) {
    return S_OK;
  }
  tagGPosition2d p{}, c{}, q{};
  if (FAILED(hr = ReadPole(before, &p)) || FAILED(hr = ReadPole(node, &c)) || FAILED(hr = ReadPole(after, &q)))
    return hr;

  const tagGPosition2d in = NumVector2dBetween(p, c);
  const tagGPosition2d out = NumVector2dBetween(c, q);
  const double turn = std::fabs(NumVector2dDot(NumVector2dUnit(in), NumVector2dUnit(out)) - 1.0);
  if (turn > std::sin(angleDegrees * kRadiansPerDegree)) {
    *nodeClass = KalNodeCorner;
  } else {
    const double lengths = std::fabs(NumVector2dLength(in) - NumVector2dLength(out));
    *nodeClass = lengths > NumZeroTolerance() ? KalNodeSmooth : KalNodeSymmetric;
  }
  return S_OK;
}

// Keeps existing classes while the pole count and the curve are unchanged, so classes set by
// SetNodeClass survive repeated calls. Otherwise the nodes are classified first and the tangent
// poles then copy from them.
HRESULT KalBspCurveHelper::UpdateNodeClasses() {
  if (!m_curve) return S_OK;
  int k = 4, n = 0;
  HRESULT hr = ReadShape(&k, &n);
  if (FAILED(hr)) return hr;
  IUnknown* identity = nullptr;
  // COM guarantees one IUnknown pointer per object, so this one can be compared where other
  // interface pointers could not.
  hr = m_curve->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  if (FAILED(hr)) return KAL_REPORT(hr);
  identity->Release();  // compared only

  if (n != NodeClassCount() || identity != m_classifiedCurve) FreeNodeClasses();
  if (m_classes.empty()) {
    m_classes.assign(n, KalNodeSmooth);
    m_classifiedCurve = nullptr;
  }
  if (m_classifiedCurve == identity) return S_OK;

  const int spacing = NodeSpacing(k);
  for (int node = 0; node < n; node += spacing) {
    hr = ClassifyNode(node, &m_classes[node], 0.5);
    if (FAILED(hr)) return hr;
  }
  // A tangent pole belongs to the node it leads into (the pole before a node) or else to the node
  // it leaves.
  for (int pole = 0; pole < n; ++pole) {
    if (IsNodeOf(pole, k)) continue;
    const int nextNode = pole - pole % spacing + spacing;
    // At order 4, pole 2 takes the class of node 3 and pole 1 that of node 0.
    m_classes[pole] = pole == nextNode - 1 && nextNode < n ? m_classes[nextNode] : m_classes[pole - pole % spacing];
  }
  // Recorded last, so a pass that failed midway is repeated on the next call.
  m_classifiedCurve = identity;
  return S_OK;
}

int KalBspCurveHelper::NodeClass(int pole) const {
  return pole >= 0 && pole < NodeClassCount() ? m_classes[pole] : KalNodeSmooth;
}

void KalBspCurveHelper::SetNodeClass(int pole, int nodeClass) {
  if (pole >= 0 && pole < NodeClassCount()) m_classes[pole] = nodeClass;
}

// Gives a node and the tangent poles beside it one class, whichever of them was picked. The far
// flags tell whether the pole on the node's other side exists; if not, a closed curve continues
// across the seam. With 7 poles at order 4, closed, pole 5 also sets 6 and 1. Indexes out of range
// are dropped by SetNodeClass.
void KalBspCurveHelper::SetNodeClassAround(int a, int nodeClass, int n, bool farAfter, bool farBefore) {
  if (NodeClassCount() == 0 || a == -1) return;
  std::vector<int> shaped;
  if (IsNode(a) && a == 0) {
    shaped = {0, 1};
    if (m_closed) shaped.push_back(n - 2);
  } else if (IsNode(a) && a == n - 1) {
    shaped = {a - 1, a};
    if (m_closed) shaped.push_back(1);
  } else if (IsNode(a)) {
    shaped = {a - 1, a, a + 1};
  } else if (IsNode(a + 1)) {
    shaped = {a, a + 1};
    if (farAfter) shaped.push_back(a + 2);
    else if (m_closed) shaped.push_back(1);
  } else if (IsNode(a - 1)) {
    shaped = {a, a - 1};
    if (farBefore) shaped.push_back(a - 2);
    else if (m_closed) shaped.push_back(n - 2);
  } else {
    shaped = {a};
  }
  for (int pole : shaped) SetNodeClass(pole, nodeClass);
}

// ---- current node ----

int KalBspCurveHelper::LoadCurrentNode() {
  m_currentNode = KalCurveEditState::GetCurrentNode();
  return m_currentNode;
}

// The adjoining node becomes current, while the active pole remembers the exact pole picked. On an
// open curve node 0 blocks the previous step and the last node the next one, so the closed flag
// must be up to date.
void KalBspCurveHelper::SetCurrentNode(int pole) {
  int k = 4, n = 0;
  if (FAILED(ReadShape(&k, &n))) return;
  const int node = NearestNodeOf(pole, k);
  m_currentNode = node;
  const bool open = !m_closed;
  KalCurveEditState::SetCanGoPrevious(open && node == 0 ? 0 : 1);
  KalCurveEditState::SetCanGoNext(open && node == n - 1 && node != 0 ? 0 : 1);
  KalCurveEditState::SetCurrentNode(node);
  m_activePole = pole;
}

// ---- edits ----

HRESULT KalBspCurveHelper::FitAndSet(const tagGPosition2d* points, int count, int order) {
  G2dBspline fitted{};
  int status = G2D_OK;
  // At order 4 three points keep the order, since 3 + 2 > 4, but two points give a polyline.
  G2dBsplineFromPoints(points, count, FitOrder(count, order), &fitted, &status);
  if (status != G2D_OK) return KAL_PLANAR(status);
  HRESULT hr = m_curve->SetGeometry(&fitted);
  G2dBsplineFreeArrays(&fitted, &status);
  return FAILED(hr) ? KAL_REPORT(hr) : S_OK;
}

// When armed, rebuilds the curve as a fit that starts at the node, runs through the others round
// the seam and ends at the given point. With 10 poles at order 4 and node 3, the points are poles
// 3, 6 and 9, then the new point. The caller's point may be shifted even if no edit is armed.
HRESULT KalBspCurveHelper::MoveNode(int node, tagGPosition2d* point) {
  if (!m_curve || !point) return S_OK;
  int k = 4, n = 0;
  HRESULT hr = ReadShape(&k, &n);
  if (FAILED(hr)) return hr;
  if (node < 0 || node >= n) return S_OK;

  const double tolerance = NumZeroTolerance();
  tagGPosition2d old{};
  if (FAILED(hr = ReadPole(node, &old))) return hr;
  if (NumDistance2d(*point, old) <= tolerance) {  // never fit a curve through a doubled point
    point->x += 2.0 * tolerance;
    point->y += 2.0 * tolerance;
  }
  if (!m_nodeEditArmed || !IsNodeOf(node, k)) return S_OK;

  // The last node lies on pole 0 (the seam): opening there is opening at node 0.
  const int start = node == n - 1 ? 0 : node;
  std::vector<tagGPosition2d> points;
  points.reserve(n + 1);
  int pole = start;
  for (int step = 0; step < n; ++step) {
    if (IsNodeOf(pole, k)) {
      tagGPosition2d position{};
      if (FAILED(hr = ReadPole(pole, &position))) return hr;
      points.push_back(position);
    }
    int next = pole + 1;
    if (next >= n && start != 0) next = 1;  // past the seam, whose pole 0 equals pole n − 1
    if ((start == 0 && next >= n - 1) || next == start) break;
    pole = next;
  }
  points.push_back(*point);

  // The copy describes the shape being replaced; kept, it could later be written over the new fit.
  FreeGeometryCopy();
  hr = FitAndSet(points.data(), static_cast<int>(points.size()), k);
  // A failed fit leaves the edit armed, so the move can be tried again.
  if (SUCCEEDED(hr)) m_nodeEditArmed = false;
  return hr;
}

// The point list begins and ends at the last node, so the fitted curve returns to where it began:
// 7 poles at order 4 give poles 6, 0, 3, 6. With 4 poles the list is 3, 0, the curve's middle, 3,
// which is enough points for order 4.
HRESULT KalBspCurveHelper::RefitThroughNodes() {
  if (!m_curve) return S_OK;
  int k = 4, n = 0;
  HRESULT hr = ReadShape(&k, &n);
  if (FAILED(hr)) return hr;
  if (n < 2) return S_OK;
  const int spacing = NodeSpacing(k);
  const int nodes = (n - 1) / spacing + 1;

  std::vector<tagGPosition2d> points;
  points.reserve(nodes + 2);
  tagGPosition2d position{};
  if (FAILED(hr = ReadPole(n - 1, &position))) return hr;
  points.push_back(position);
  for (int i = 0; i < nodes; ++i) {
    if (FAILED(hr = ReadPole(i * spacing, &position))) return hr;
    points.push_back(position);
    if (i == 0 && nodes < k - 1) {  // too few nodes to carry the order: add the curve's middle
      if (FAILED(hr = MiddlePoint(&position))) return hr;
      points.push_back(position);
    }
  }
  FreeGeometryCopy();
  return FitAndSet(points.data(), static_cast<int>(points.size()), k);
}

HRESULT KalBspCurveHelper::MiddlePoint(tagGPosition2d* middle) {
  void* engineRecord = nullptr;
  HRESULT hr = m_curve->GetGeometry(&engineRecord);
  if (FAILED(hr) || !engineRecord) return KAL_REPORT(FAILED(hr) ? hr : E_FAIL);
  auto* record = static_cast<G2dBspline*>(engineRecord);
  // The middle of the knot domain (curves made here run over [0, 1], an engine's may not).
  const double param = 0.5 * (record->knots[record->order - 1] + record->knots[record->poleCount]);
  int status = G2D_OK;
  G2dBsplinePointAtParam(record, param, middle, &status);
  // A status of its own keeps the deletion from hiding a failed evaluation.
  int freed = G2D_OK;
  G2dBsplineDelete(record, &freed);
  return KAL_PLANAR(status);
}

// ---- handles ----

void KalBspCurveHelper::SetHandleArray(KalCurveHandle* handles, int count) {
  // Only the pointer is kept; Reset and Release forget the array without freeing it.
  m_handles = handles;
  m_handleCount = count;
}

namespace {

constexpr LONG kEndKeyPoint = 1;   // an end of an open curve
constexpr LONG kPoleKeyPoint = 2;  // an interior node or a tangent pole

// Display style of a key point's handle by its kind and its node's relation to the current node.
int HandleStyle(LONG kind, bool related, int pole, int node, int current) {
  // The order of the tests decides: a related key point or an open end wins over all else. Among
  // the rest, nodes other than the current one get 2 and their adjoining tangent poles 0, while
  // the current node and its tangent poles get 1.
  if (related || kind == kEndKeyPoint) return 2;
  if (kind == kPoleKeyPoint) {
    if (std::abs(node - pole) == 1 && node != current) return 0;
    if (node == pole && node != current) return 2;
    return 1;
  }
  return 0;  // kind 4 and any other kind: a plain pole
}

}  // namespace

HRESULT KalBspCurveHelper::GetHandles(IUnknown* element, KalCurveHandle* handles, int capacity, int* written) {
  if (!written) return KAL_REPORT(E_INVALIDARG);
  *written = 0;
  if (!m_curve || !element || !handles || capacity <= 0) return S_OK;
  int k = 4, n = 0;
  HRESULT hr = ReadShape(&k, &n);
  if (FAILED(hr)) return hr;

  IVexKeypoints* keyPoints = nullptr;
  hr = element->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&keyPoints));
  if (FAILED(hr)) return KAL_REPORT(hr);
  LONG count = 0;
  hr = keyPoints->GetKeyPointCount(&count);
  if (FAILED(hr)) {
    keyPoints->Release();
    return KAL_REPORT(hr);
  }
  // The engine lists the seam of a closed curve once; its last pole is the extra key point.
  const LONG listed = count;
  if (IsClosed()) ++count;
  const int current = LoadCurrentNode();
  // Neither the caller's array nor the pole count may be exceeded, whatever number of key points
  // is listed.
  const int limit = capacity < n ? capacity : n;

  for (LONG j = 0; j < count && *written < limit; ++j) {
    double x = 0.0, y = 0.0, z = 0.0;
    LONG kind = 0;
    if (j >= listed) {  // the seam's last pole lies on pole 0
      hr = keyPoints->GetKeyPoint(0, &x, &y, &z, &kind, nullptr);
    } else {
      hr = keyPoints->GetKeyPoint(j, &x, &y, &z, &kind, nullptr);
    }
    if (FAILED(hr)) break;
    // Skipped key points take no slot, so a handle's index can fall behind its pole's index.
    if (kind == 0) continue;
    const int pole = static_cast<int>(j);
    const int node = NearestNodeOf(pole, k);
    LONG related = 0;
    unsigned keyPoint = static_cast<unsigned>(j);
    hr = RelHasKeypointRelation(element, 1, &keyPoint, &related);
    if (FAILED(hr)) break;
    // Only tangent poles of the current node carry that node in their handle; other handles store
    // -1 there.
    const bool ownedTangent = !IsNodeOf(pole, k) && node == current;
    handles[(*written)++] = {{x, y, z}, HandleStyle(kind, related != 0, pole, node, current), 1,
                             ownedTangent ? node : -1, ownedTangent ? -1 : 0};
  }
  keyPoints->Release();
  // After a failure the handles already filled remain, and the written count covers just those.
  return FAILED(hr) ? KAL_REPORT(hr) : S_OK;
}

// Searches the curve passed in, not the attached one; a null curve gives 0 and success.
HRESULT KalBspCurveHelper::FindNode(IVexBsplineCurveGeometry* curve, double x, double y, LONG* node) {
  if (!node) return KAL_REPORT(E_INVALIDARG);
  *node = 0;
  if (!curve) return S_OK;
  HRESULT hr = curve->FindNode(x, y, node);
  return FAILED(hr) ? KAL_REPORT(hr) : S_OK;
}
