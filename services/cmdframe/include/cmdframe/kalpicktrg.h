// The base of a command that picks whole elements in a view, one click at a time: a moving
// pointer highlights the element a click would take (at idle time instead, when the
// preference "show relationship on pause" asks so), a pause over several overlapping
// elements shows the command's pick-list cursor, a click over them opens the pick list, and
// a click or a choice from the list leaves what it found in m_pPickedGraphic (null: nothing)
// for the command's ElementPicked. A right click restarts the picks (RestartPicks).
//
// The command sets the cursors of its pause (m_pause.SetCursors) and its locate filter
// (SetupLocate) at wake-up, after WakeUpPicking.
#pragma once

#include "com/ref.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

// What a click that opens the pick list tells the command: nothing (it waits for the choice
// from the list), or an empty pick (ElementPicked with no element).
enum class KalListOpeningClick { kWaitsForChoice, kPicksNothing };

class KalPickTarget : public KalMsgTarget {
  DECLARE_DYNAMIC(KalPickTarget)

 public:
  ~KalPickTarget() override;

  // The hover a pointer move left for idle time.
  HRESULT OnIdle(LONG count) override;
  // The view, then the command's highlights and displays.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

  // After every click locate and pick-list choice, with the result in m_pPickedGraphic.
  virtual HRESULT ElementPicked() = 0;

 protected:
  KalPickTarget() = default;
  explicit KalPickTarget(IUnknown* outer) : KalMsgTarget(outer) {}  // aggregation
  explicit KalPickTarget(KalListOpeningClick listOpening) : m_listOpening(listOpening) {}

  // A right click outside the pick list, the pause's wait restarted.
  virtual void RestartPicks() = 0;
  // After a pointer move that the hover followed (or left for idle time).
  virtual void PointerMoved() {}

  // The wake-up every picking command makes: the highlight and the selected display on the
  // view, the tolerance zone and whether the hover waits for idle time read from the
  // preferences.
  HRESULT WakeUpPicking();
  // The hover locate set-up with the command's filter, which decides what a click and a
  // pause find too: a held element is never picked again.
  HRESULT SetupLocate(VexHoverLocate2d::LocateCallback filter);
  // Whether a sensing command passes over this pointer move (the pick list is open, or the
  // pointer has not left where it was), and over this idle call (the pick list is open, or
  // the pointer has not moved since the last idle call).
  bool PassesOverMove(CPoint point) const;
  bool PassesOverIdle() const;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  DECLARE_MESSAGE_MAP()

  VexPauseLocate m_pause{*this};
  VexHoverLocate2d m_locator;
  // The element, or the relationship (which answers no IVexGraphic), that the last click or
  // pick-list choice found.
  com::Ref<IUnknown> m_pPickedGraphic;
  KalPrefsTessel m_sensingPrefs;
  int m_nToleranceZone = 3;
  VexHiliteElement m_hoverHighlight;
  VexSelectedElement m_selectedDisplay;
  bool m_bRedrawOnHover = true;

 private:
  void HoverAt(CPoint point);

  KalListOpeningClick m_listOpening = KalListOpeningClick::kWaitsForChoice;
  CPoint m_lastIdle{VexPauseLocate::kNoPointer};
};
