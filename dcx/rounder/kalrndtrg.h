// The pick machinery of the fillet and chamfer commands: two picked elements with their
// curves, taken by clicks (one click where two elements cross takes both), the pick list
// after a pause over more candidates than picks still needed, the select set at the start,
// or a stroke across both; the hover candidate and the locate filter; the cursors of the
// tolerance zones; the prompts of nothing picked, one pick and both picks. The command
// decides which elements it takes (ReadPick), follows the pointer once both are picked
// (FollowPointer) and makes its change from a stroke (FromStroke).
#pragma once

#include "com/ref.h"

#include "cmdframe/kalcommand.h"
#include "kalfilcrv.h"
#include "rounderids.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

class KalRoundTarget : public KalTrimMsgTarget {
  DECLARE_DYNAMIC(KalRoundTarget)

 public:
  HRESULT SetView(IUnknown* view) override;
  HRESULT ElementCleanup() override;
  HRESULT InitializeLocatedObject() override;
  HRESULT UpdatePrompt() override;
  int ReadyForDynamics() override { return m_picks[0].Held() && m_picks[1].Held() ? 1 : 0; }

  // The locate filter and what it asks of the command.
  static int RoundLocateFilter(void* command, IUnknown* candidate);
  HRESULT SetHoverCandidate(IUnknown* element, KalFilletCurve& curve);
  int GetPickCount() const;
  const KalFilletCurve* GetFirstPick(IUnknown** element) const;
  void ClearHoverCandidate();

 protected:
  KalRoundTarget();
  ~KalRoundTarget() override;

  // One pick: the located element and its curve.
  struct Pick {
    tagLocatedObject located;
    KalFilletCurve curve;
    bool Held() const { return located.element != nullptr; }
  };

  // The element's curve when the command takes the element; a refusal otherwise.
  virtual HRESULT ReadPick(IUnknown* element, KalFilletCurve* curve) = 0;
  // Both picks held: the pointer moved to m_steer. A failure skips the transition.
  virtual HRESULT FollowPointer() = 0;
  virtual HRESULT FromStroke() = 0;
  // A click or the pick list completed the picks.
  virtual void PicksCompleted() {}

  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  DECLARE_MESSAGE_MAP()

  // Which of the zone's cursors the command set last: none yet, the pick-list one, the normal one.
  enum class CursorState { kNone, kPickList, kNormal };
  // The cursors of the tolerance zone on the view's background; none set yet.
  void ReadCursorIndex();
  void SetCursorState(CursorState state);
  HRESULT SetupLocator();
  HRESULT AddPickedElement(IUnknown* element, const tagGPosition2d& at);
  HRESULT TakePreselectedPair();
  bool PickStrokedPair(REFIID iid, tagGPosition2d crossings[2]);
  HWND ViewWindow() const;
  // The free element is to join the view's container when it is placed.
  HRESULT JoinViewContainer(IUnknown* element) const;

  Pick m_picks[2];
  GUserText m_prompts[3];
  tagGPosition2d m_steer{};
  bool m_bCommitRequested = false;
  bool m_bPickListClick = false;
  bool m_bIdleRefresh = false;
  POINT m_lastClick{};
  tagGPosition2d m_lastClickModel{};
  CursorState m_cursorState = CursorState::kNone;
  // The pause over the candidates: the longer wait, the zone's pick-list cursor.
  VexPauseLocate m_pause{*this, VexPauseLocate::kLongDelay};
  int m_nZone = 3;
  COLORREF m_highlightColour = 0;
  VexDisplayGType2d m_dynamics;
  VexHoverLocate2d m_locator;
  VexSelectedElement m_highlighter;

 private:
  HRESULT StorePick(Pick& pick, IUnknown* element, KalFilletCurve& curve, const tagGPosition2d& at);
  HRESULT PickAtClick(POINT point);

  com::Ref<IUnknown> m_pHover;  // the hover candidate
  KalFilletCurve m_hoverCurve;
  UINT m_lastMoveFlags = 0;
};
