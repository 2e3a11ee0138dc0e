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
#include "com/ref.h"
#include "drawcore/leader_interfaces.h"
#include "numerics/numerics.h"
#include "annotbase.h"
#include "blnshape.h"

inline constexpr POINT kBalloonNoPointer{-131, -87};

// The state step: a balloon is made by the first point and committed at once when it is
// chained or free without a leader line, else by the second point. The balloon is made on
// the located element, if any.
class BalloonCmd : public AnnotateBase {
  DECLARE_ANNOTATE_COMMAND(BalloonCmd, "dcx\\callout\\BALLONCMD")

  // The balloon being placed, built anew at the first point with the target found there:
  // after a wake-up and when a value it was built with changes. Nothing before the first point.
  HRESULT RecreateBalloon();

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  void OnTextChange();
  void OnLeaderLine();
  void OnBreakLine();
  void OnChain();
  void OnShapeButton();
  void OnShapePicked();
  void OnStylePicked();
  void OnStyleNameTyped();
  DECLARE_MESSAGE_MAP()

 private:
  // The balloon targets under a device point: with keep, the first one (counted, into *out)
  // and the search stops; without, every one is highlighted. Answers whether the last
  // element tested was accepted.
  int LocateAt(POINT device, IUnknown** out, bool keep);
  // Whether a balloon may point at the element; an accepted one is highlighted.
  int AcceptBalloonTarget(IUnknown* element);
  void FocusText();
  HRESULT CreateBalloon(IUnknown* element, const tagGPosition2d& point);
  HRESULT ApplyValues();
  HRESULT Commit();
  void ShowRibbon();
  // The sides ribbon, awake for a polygon; the balloon being placed takes the sides shown.
  void ShowSidesRibbon();

  // How the balloon being placed stands: attached to an element, on a leader line, chained
  // to a balloon, or free.
  enum class Kind { kAttached, kLeaderLine, kChained, kFree };
  Kind m_kind = Kind::kAttached;
  bool m_attached = true;  // whether the balloon being placed was made on an element
  CPoint m_lastPointer{kBalloonNoPointer};  // a move to the same place is no move
  com::Ref<IUnknown> m_chainedTo;    // the balloon the next one chains to
  GUserText m_prompts[3];
  BalloonShapes m_shapes;
};
