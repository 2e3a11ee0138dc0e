// The base of the node commands: a modify command of one selected B-spline curve that draws
// the curve highlighted with its node handles while the pointer moves, and carries the curve
// ribbon, which shows the curve's open/closed state and the node type.
#pragma once

#include <vector>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "geomspt/kalbspcrv.h"
#include "kalcrvbase.h"
#include "kalcrvrib.h"
#include "verbframe/kalkeypointpart.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalCurveSupport : public KalCommand<KalCurveSupport, KalModify>, public KalBspCurveHelper {
  DECLARE_KAL_CURVE_SUPPORT(KalCurveSupport)
  HRESULT InitState() override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

  // ---- Virtual operations of the node commands, in slot order ------------------------------
  // 1: the attached curve drawn in the highlight colour; 0: taken away.
  virtual HRESULT ShowCurve(int show);
  virtual HRESULT ReservedCurveOperation1();
  virtual HRESULT ReservedCurveOperation2();
  virtual HRESULT ReservedCurveOperation3();

  // The node commands are interactive commands of no other property: kind 3, flags 0.
  virtual HRESULT GetProperties(LONG* kind, LONG* flags);

  // The command's current point stands for the active key point while the command's key
  // point interface is given to an element (type kVexKeyPointCommand); every other index,
  // and any index while there is no active key point, is E_FAIL.
  virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type);
  virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position);

 protected:
  // The class the commands' constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalCurveSupport;

  // The last selected curve: its element, graphic, curve and key point interfaces.
  HRESULT AttachSelectedCurve();
  // 1: a handle on every key point of the curve, node and tangent poles told apart; 0: none.
  HRESULT ShowNodeHandles(int show);
  // The closed flag of the selected curve, shown on the open/close pair.
  HRESULT RefreshClosedState();
  // The node type at the pole goes into the node classes.
  void ApplyNodeType(int pole, int type);
  void ReleaseCurveInterfaces();

  // ---- The one-click protocol of the node commands --------------------------------------------
  // Every ribbon button disabled and the command's prompt loaded.
  HRESULT InitForClick(UINT promptId);
  HRESULT ShowPrompt();
  // Opens the command's step, attaches the selected curve and shows its state.
  HRESULT WakeForClick(UINT undoId);
  // Closes the step with what the click did and ends the command through the command manager.
  void FinishClick();
  // After an edit the node found at the click becomes current and takes the node type.
  HRESULT TakeNodeAt(const tagGPosition2d& at);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

  // ---- The curve ribbon (disabled in the node commands, which only show it) ---------------------
  void OnOpenCurve();
  void OnCloseCurve();
  void OnNodeSymmetric();
  void OnNodeSmooth();
  void OnNodeCorner();
  void OnPreviousNode();
  void OnNextNode();
  void OnUpdateOpenCurve(CCmdUI* ui);
  void OnUpdateCloseCurve(CCmdUI* ui);
  void OnUpdateNodeSymmetric(CCmdUI* ui);
  void OnUpdateNodeSmooth(CCmdUI* ui);
  void OnUpdateNodeCorner(CCmdUI* ui);
  // A type other than the current one is checked and applied at the active key point.
  void ChooseNodeType(int type);
  // The object's current node steps one node on; an open curve stays at its ends.
  void StepNode(bool next);
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()
  DECLARE_KEYPOINT_PART()

  KalCurveRibbon m_ribbon;
  VexDisplayGType2d m_dynamics;
  com::Ref<IUnknown> m_pElement;  // the selected curve
  com::Ref<IVexKeypoints> m_pKeyPoints;
  COLORREF m_curveColour = 0;
  std::vector<KalCurveHandle> m_nodeHandles;
  GUserText m_promptText;
  POINT m_lastDevice{-500, -500};
  tagGPosition2d m_at{};  // the command's current point
  bool m_clicked = false;
  bool m_keyDownSeen = false;  // a key released without its press in this command is not passed on
  int m_activeKeyPoint = -1;  // where the node-type buttons apply a type; none in the node commands

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALCRVSPT";
};
