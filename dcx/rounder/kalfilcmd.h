// The fillet command ("Fillet_Command"): rounds the corner of two picked curves with a
// tangent arc. The user picks two elements (clicks, one click at their crossing, the pick
// list, a stroke across both, or two of them selected before the start), the arc follows the
// pointer into the wanted corner with its radius following the pointer or typed in the
// ribbon, and a click places it. The trim bar decides whether the curves are trimmed to the
// arc. Each fillet is one undo step; a typed radius is kept for the next fillet.
#pragma once

#include "cmdframe/cmdframe.h"
#include "kalfilcrv.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"

class VexRibbon;
class IVexArcGeometry;

class KalFilletCmd : public KalTrimMsgTarget {
  DECLARE_VEX_COMMAND(KalFilletCmd)

 public:
  KalFilletCmd();
  ~KalFilletCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  int GetResourceHandle(HINSTANCE* out) override;
  HRESULT SetView(IUnknown* view) override;
  HRESULT CmdInit() override;
  HRESULT InitState() override;
  int ReadyForCommit(int stage) override;
  int ReadyForDynamics() override;
  HRESULT CommitToDataBase() override;
  HRESULT DoFeedBack() override;
  HRESULT CreateElement() override;
  HRESULT ElementCleanup() override;
  HRESULT ConstraintCleanup() override;
  HRESULT InitializeLocatedObject() override;
  HRESULT UpdateGraphics() override;
  HRESULT UpdatePrompt() override;

  // The locate filter and what it asks of the command.
  static int FilletLocateFilter(void* command, IUnknown* candidate);
  HRESULT SetHoverCandidate(IUnknown* element, KalFilletCurve& curve);
  int GetPickCount() const;
  const KalFilletCurve* GetFirstPick(IUnknown** element) const;
  void ClearHoverCandidate();

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);
  void OnTrim();
  void OnNoTrim();
  DECLARE_MESSAGE_MAP()

 private:
  // One pick: the located element and its curve.
  struct Pick {
    tagLocatedObject located;
    KalFilletCurve curve;
    bool Held() const { return located.element != nullptr; }
  };

  HRESULT BuildRibbons();
  HRESULT AddPickedElement(IUnknown* element, const tagGPosition2d& at);
  HRESULT StorePick(Pick& pick, IUnknown* element, KalFilletCurve& curve, const tagGPosition2d& at);
  HRESULT TakePreselectedPair();
  HRESULT PickAtClick(POINT point);
  HRESULT FilletFromStroke();
  double RadiusFromCursor(const tagGPosition2d& point) const;
  HRESULT CheckFilletArc();
  HRESULT ShowFilletArc(int show);
  void ShowTrimOption();
  void SetCursorState(int state);
  HRESULT SetupLocator();
  HRESULT UpdateFillet(IUnknown* container, const tagGPosition2d& steer, LONG mode);
  double RadiusArgument() const { return m_bRadiusLocked ? m_dRadius : -1.0; }
  int PositionCount(tagGPosition2d* only);
  HRESULT FinishCommit();
  HRESULT DropFilletElement();
  HWND ViewWindow() const;
  void KillPauseTimer();

  Pick m_picks[2];
  IUnknown* m_pHover = nullptr;  // counted: the hover candidate
  KalFilletCurve m_hoverCurve;
  GUserText m_prompts[3];
  double m_dRadius = 0.0;
  BOOL m_bRadiusLocked = FALSE;
  BOOL m_bRadiusTyped = FALSE;
  tagGPosition2d m_steer{};
  tagGPosition2d m_lastGood{};
  BOOL m_bCommitRequested = FALSE;
  BOOL m_bOnePosition = FALSE;
  BOOL m_bMakeAnew = FALSE;
  BOOL m_bPickListClick = FALSE;
  BOOL m_bArcChanged = FALSE;
  BOOL m_bArcValid = FALSE;
  BOOL m_bIdleRefresh = FALSE;
  int m_nTrimOption = 1;
  IVexArcGeometry* m_pArc = nullptr;  // counted: the fillet element's arc interface
  G2dArc m_previousArc{};
  UINT m_lastMoveFlags = 0;
  POINT m_lastMove{-500, -500};
  POINT m_lastClick{};
  tagGPosition2d m_lastClickModel{};
  int m_nCursorIndex = 0;
  int m_nCursorState = 0;  // 0 none set, 1 pick-list cursor, 2 normal cursor
  int m_nZone = 3;
  COLORREF m_highlightColour = 0;
  VexRibbon* m_pTrimBar = nullptr;  // counted
  BOOL m_bTrimBarAwake = FALSE;
  VexDisplayGType2d m_dynamics;
  VexHoverLocate2d m_locator;
  VexSelectedElement m_highlighter;
};
