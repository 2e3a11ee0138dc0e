// The node view of one B-spline curve element that the curve commands share: which poles are
// nodes and how each node is shaped, stepping from node to node, opening a closed curve at a node,
// closing an open one by a refit, and a piecewise-Bezier working copy of the geometry.
//
// Poles are indexed from 0 here; the element's interface counts from 1. A pole whose index is a
// multiple of order − 1 is a node, the poles between nodes are tangent poles.
#pragma once

#include <vector>

#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

// Shape of a node's tangent poles (also the node type chosen on the curve ribbon).
enum KalNodeType : int {
  KalNodeSymmetric = 0,  // collinear with the node at equal distances
  KalNodeSmooth = 1,     // collinear with the node, own distances
  KalNodeCorner = 2,     // independent
};

// One handle on a pole of the curve as the curve commands show it.
struct KalCurveHandle {
  tagGPosition position;
  int style;       // 2 a node or a related key point, 1 the current node and its tangent poles, 0 other poles
  int shown;       // always 1
  int owningNode;  // the current node for its own free tangent poles, else −1
  int reserved;    // −1 when owningNode is set, else 0
};

class KalBspCurveHelper {
 public:
  KalBspCurveHelper();
  // The element is not attached (SetCurve does that).
  explicit KalBspCurveHelper(IUnknown* element);
  virtual ~KalBspCurveHelper();
  KalBspCurveHelper(const KalBspCurveHelper&) = delete;
  KalBspCurveHelper& operator=(const KalBspCurveHelper&) = delete;

  // Forgets the current node, the copy, the node classes and the edit arming; the active pole stays.
  void Reset();
  // Attaches the element's curve interface (the previous one released); a null element does nothing.
  HRESULT SetCurve(IUnknown* element);
  // Lets the curve and graphic go and frees the geometry copy: S_OK, or the freeing's failure
  // (reported).
  HRESULT Release();
  void FreeNodeClasses();

  // ---- working copy in piecewise-Bezier form ----
  // A held copy is written back first; the node classes are brought up to date when a curve is held.
  HRESULT SetGeometryCopy(const G2dBspline& record);
  // Hands the copy to the curve (mode 1: back from Bezier form first) and frees it.
  HRESULT WriteBack(int mode);
  // S_OK (also with nothing to free); E_FAIL when freeing the arrays reports a status.
  HRESULT FreeGeometryCopy();
  // A fresh copy of the curve's geometry with freshly computed node classes.
  HRESULT ReloadGeometry();
  // The held record (its arrays stay the helper's); nothing without a copy.
  void GetGeometry(G2dBspline* record) const;
  void GetGeometryPtr(G2dBspline** record);
  bool HasGeometryCopy() const { return m_copyHeld; }

  int IsClosed();
  void UpdateClosedState();
  // E_INVALIDARG for null; without a curve S_OK and no output.
  HRESULT GetPoleCount(int* count);

  // ---- node queries (order 4 and no poles without a curve) ----
  int IsNode(int pole);
  int IsEndNode(int pole);
  // The pole itself when a node, else the node beside it (the next one first), else −1.
  int NearestNode(int pole);
  // The next node; past the last pole the first interior node of a closed curve, else the same node.
  int NextNode(int node);
  // The previous node; before pole 0 the node before the seam of a closed curve, else the same node.
  int PreviousNode(int node);
  // The node's shape from the turn between its tangents (more than angle degrees by the cosine
  // measure: corner) and their lengths. End nodes are read across the seam.
  HRESULT ClassifyNode(int pole, int* nodeClass, double angleDegrees);
  // One class per pole: every pole carries the class of the node it belongs to.
  HRESULT UpdateNodeClasses();
  // The class of a pole (smooth when unknown).
  int NodeClass(int pole) const;
  void SetNodeClass(int pole, int nodeClass);
  // The class goes to the poles shaped with pole a of n: a node with its tangent poles,
  // or a tangent pole with its node and that node's other tangent pole, across the seam of a
  // closed curve. farAfter (farBefore) tells whether the other tangent pole a + 2 (a − 2) is
  // the one to take; if not, a closed curve's pole across the seam is. Nothing without classes.
  void SetNodeClassAround(int a, int nodeClass, int n, bool farAfter, bool farBefore);
  int NodeClassCount() const { return static_cast<int>(m_classes.size()); }

  // ---- current node (shared with the module's curve edit state) ----
  int LoadCurrentNode();
  void SetCurrentNode(int pole);
  int CurrentNode() const { return m_currentNode; }
  int ActivePole() const { return m_activePole; }
  int Closed() const { return m_closed; }
  void SetClosed(int closed) { m_closed = closed; }
  KalNodeType NodeType() const { return m_nodeType; }
  void SetNodeType(KalNodeType type) { m_nodeType = type; }

  // ---- edits ----
  // The next MoveNode of a node opens the curve there.
  void ArmNodeEdit() { m_nodeEditArmed = true; }
  void DisarmNodeEdit() { m_nodeEditArmed = false; }
  bool NodeEditArmed() const { return m_nodeEditArmed; }
  // A point on the node's own place is moved off it by twice the tolerance. When armed, refits the
  // curve from the node's old place once around through the other nodes to the point.
  HRESULT MoveNode(int node, tagGPosition2d* point);
  // Closes an open curve: refits it through its nodes from its last pole round to its last node.
  HRESULT RefitThroughNodes();

  // ---- handles ----
  // Records the command's handle array (not owned).
  void SetHandleArray(KalCurveHandle* handles, int count);
  // One handle per key point of the element (none of kind 0), at most capacity, styled by the
  // current node of the edit state; written receives the number filled in.
  HRESULT GetHandles(IUnknown* element, KalCurveHandle* handles, int capacity, int* written);
  KalCurveHandle* HandleArray() const { return m_handles; }
  int HandleCount() const { return m_handleCount; }

  // The node near (x, y): 1 the first node, 0 none (also without a curve).
  HRESULT FindNode(IVexBsplineCurveGeometry* curve, double x, double y, LONG* node);
  IVexBsplineCurveGeometry* Curve() const { return m_curve; }

 protected:
  int m_activePole = 0;
  int m_closed = 0;
  KalNodeType m_nodeType = KalNodeSmooth;
  int m_currentNode = -1;
  G2dBspline m_copy{};
  bool m_copyHeld = false;
  IVexBsplineCurveGeometry* m_curve = nullptr;
  IUnknown* m_classifiedCurve = nullptr;  // compared only, never held
  IVexGraphic* m_graphic = nullptr;
  std::vector<int> m_classes;  // one class per pole
  bool m_nodeEditArmed = false;
  KalCurveHandle* m_handles = nullptr;  // the command's
  int m_handleCount = 0;

 private:
  // Order (4 when the curve gives none) and pole count (0) of the held curve.
  HRESULT ReadShape(int* order, int* poles);
  HRESULT ReadPole(int pole, tagGPosition2d* position);
  // Fits the curve through the points with the order rule of the curve commands and gives it to
  // the curve.
  HRESULT FitAndSet(const tagGPosition2d* points, int count, int order);
  // The curve's point at the middle of its parameter domain.
  HRESULT MiddlePoint(tagGPosition2d* middle);
};
