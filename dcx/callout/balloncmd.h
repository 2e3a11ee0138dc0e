// The balloon command ("Balloon_Command"): places balloons, a text in a shape with a leader
// to an element. With the leader line and the chain off a click on empty space commits a free
// balloon at once and a click on a target starts a balloon attached there, placed by the
// next click; with the leader line on every balloon takes two clicks; with the chain on a
// first click on a balloon commits one chained to it, and every later balloon chains to the
// one before. The ribbon carries the height (20299), the text (1006), the number of sides of
// a polygon (20285) and the leader-line, break-line and chain buttons; the shape and the
// other defaults are the annotation preferences. Each balloon is one undo step.
#pragma once

#include <string>

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "drawcore/leader_interfaces.h"
#include "numerics/numerics.h"
#include "verbframe/kalmsgtarget.h"

class BalloonCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(BalloonCmd)

 public:
  BalloonCmd();
  ~BalloonCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  void OnTextChange();
  void OnLeaderLine();
  void OnBreakLine();
  void OnChain();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\callout\\BALLONCMD";

  HRESULT ExchangePreferences(int save);
  void InitState();
  HRESULT SetState();
  IUnknown* TargetAt(POINT device);
  HRESULT CreateBalloon(IUnknown* element, const tagGPosition2d& point);
  HRESULT ApplyValues();
  HRESULT Commit();
  HRESULT ElementCleanup();
  void ShowRibbon();
  void SetCheck(UINT id, int on);
  void EnableControl(UINT id, bool enabled);

  double m_height = 2.0;
  std::string m_text;
  int m_leaderLine = 1;
  int m_breakLine = 0;
  int m_chain = 0;
  int m_sides = 3;
  int m_lengthRatio = 2;
  int m_shape = 1;

  int m_index = 0;
  int m_valid[2] = {};
  tagGPosition2d m_point[2] = {};
  int m_kind = 0;  // 0 attached, 1 leader line, 2 chained, 4 free

  IUnknown* m_tempElement = nullptr;  // counted
  IUnknown* m_located = nullptr;      // counted
  IUnknown* m_chainedTo = nullptr;    // counted: the balloon the next one chains to
  GUserText m_prompts[3];
};
