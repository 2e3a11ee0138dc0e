// The leader command ("Add_Leader_Command"): the first click makes a leader at the clicked
// point and, on an element, attaches one end to it (the start end to 2D geometry and
// containers, the connect end to an object); the second click places the other end, free or
// attached to what is under the pointer, and commits the leader. While the pointer moves the
// open end follows it and attaches to the accepted element under it; a pause over several
// elements shows the pick-list cursor and a click there opens the pick list. The ribbon
// carries the break line, the auto shape connection, the direction lock and the two
// attachment locks (applied at the commit). Each leader is one undo step.
//
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "drawcore/leader_interfaces.h"
#include "numerics/numerics.h"
#include "annotbase.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

// The end of the leader a point takes: the start end (2D geometry and containers), the
// connect end (objects), or either (only for the first point).
enum class LeaderEnd { kStart, kConnect, kEither };

// The state step: the leader is made by the first point, shown while the second is awaited,
// and committed once both are placed.
class AddLeaderCmd : public AnnotateBase {
  DECLARE_ANNOTATE_COMMAND(AddLeaderCmd, "dcx\\callout\\ADDLDRCMD")

  // Whether element may take the end, or the end of the current point.
  int AcceptElement(IUnknown* element, LeaderEnd end) const;
  int AcceptElement(IUnknown* element) const { return AcceptElement(element, m_endMode[m_index]); }
  // The pick-list cursor of a tolerance zone (clamped to the table's 3 to 12).
  static UINT PickListCursor(int toleranceZone);
  static UINT LocateCursor(int toleranceZone);

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  void OnBreakLine();
  void OnAutoShape();
  void OnDirectionLock();
  void OnConnectLock();
  void OnStartLock();
  void OnStylePicked();
  void OnStyleNameTyped();
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT CreateLeader(IUnknown* element, const tagGPosition2d& point);
  HRESULT TrackElement(IUnknown* element, const tagGPosition2d& point);
  HRESULT PlacePoint(IUnknown* element, const tagGPosition2d& point);
  HRESULT AttachEnd(IUnknown* element, LeaderEnd end);
  HRESULT Commit();
  void ShowChecks();
  LONG ConnectFlags(LONG current) const;

  bool m_ribbonReady = false;

  // Input.
  LeaderEnd m_endMode[2] = {LeaderEnd::kEither, LeaderEnd::kConnect};
  UINT m_lastFlags = static_cast<UINT>(-1);

  // The leader being placed and what its ends hold.
  com::Ref<IUnknown> m_startElement;

  GUserText m_prompts[2];
  VexHoverLocate2d m_hoverLocate;
  VexPauseLocate m_pause{*this};
};
