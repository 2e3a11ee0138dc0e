// The base of the modify curve command: a modify command of B-spline curves that is also the
// node view of the selected curve. It moves poles by the node rules (a node takes its tangent
// poles along; a tangent pole moves its opposite one by the node's type: symmetric mirrors it
// through the node, smooth keeps it on the line through the node at its own distance, corner
// leaves it), and answers the curve ribbon: node type, open/close and the steps from node to
// node. The current node, node type and closed flag live in the module's curve edit state, so
// a new curve command starts where the last one stopped.
//
// Every ribbon action is one undo step; an action that fails after opening its step closes it
// as nothing done, which takes back what it changed.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "geomspt/kalbspcrv.h"
#include "kalcrvbase.h"
#include "kalcrvrib.h"
#include "verbframe/kalmodify.h"

class KalMCurveSupport : public KalCommand<KalMCurveSupport, KalModify>, public KalBspCurveHelper {
  DECLARE_KAL_CURVE_SUPPORT(KalMCurveSupport)
  UINT GetUndoResourceID(LONG changeType) override;

  // ---- Virtual operations of the curve commands, in slot order ------------------------------
  // The active pole, an interior node, goes to the current point with its tangent poles.
  virtual HRESULT MoveNodePole();
  // The active pole, a tangent pole, goes to the current point; its opposite obeys the node type.
  virtual HRESULT MoveTangentPole();
  // The active pole, an end node, goes to the current point with its tangent pole(s) and, on a
  // closed curve, its seam twin.
  virtual HRESULT MoveEndNode();

 protected:
  // The class the commands' constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalMCurveSupport;

  // The current node, node type and closed flag of the module's edit state.
  void LoadEditState();
  // The current node of the module's edit state.
  void LoadCurrent();
  // The node at (or beside) the pole becomes current and takes the node type.
  void SetCurrentPole(int pole);
  // The node classes of the node or tangent pole take the type.
  void ApplyNodeType(int pole, int type);
  void ApplyNodeTypeToAll(int type);
  // During a drag: the active pole goes to the point by the node rules.
  HRESULT MovePoleTo(int pole, const tagGPosition2d& point);
  // After a ribbon change: as MovePoleTo with the pole active for the call.
  HRESULT MovePole(int pole, const tagGPosition2d& point);
  // Re-applies the node type through the node's in-tangent pole (the out-tangent of node 0).
  HRESULT ReapplyNodeType(int node);
  HRESULT PoleAt(int pole, tagGPosition2d* position);
  HRESULT SetPoleAt(int pole, const tagGPosition2d& position);
  HRESULT OffsetPole(int pole, const tagGPosition2d& offset);
  int PoleCount();
  // A refitted curve is kept in piecewise-Bezier form, so that its poles are its key points.
  HRESULT StoreInBezierForm();
  // Attaches the located curve: its interfaces, closed state and node classes.
  HRESULT AttachCurve(IUnknown* element);
  // Enables the steps from node to node as the edit state allows.
  void EnableSteps();

  HRESULT ChooseNodeType(int type, UINT undoId);
  HRESULT OpenCurve();
  HRESULT CloseCurve();
  HRESULT StepNode(bool next);

  void OnNodeSymmetric();
  void OnNodeSmooth();
  void OnNodeCorner();
  void OnOpenCurve();
  void OnCloseCurve();
  void OnPreviousNode();
  void OnNextNode();
  DECLARE_MESSAGE_MAP()

  KalCurveRibbon m_ribbon;
  bool m_cornerDrag = false;     // set by the corner button: a drag start keeps the node type
  tagGPosition2d m_current{};    // where the active pole goes

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALMCRVSP";
};
