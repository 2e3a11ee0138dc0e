// What a command that locates by hover, pause and pick list answers alike at the pause and
// over the pick list, written once for its handlers:
//
//   KalPauseShowCursor(pause, locator)    at the pause timer: what lies under the resting
//                                         pointer located again, the pick-list cursor shown
//                                         over several elements and the normal one over fewer
//                                         (KalPauseCursor::kPickListOnly: left as it is)
//   KalPickListMove(command, locator, entry)  the pointer over an entry of the pick list: the
//                                         entry's element highlighted, the dynamics drawn
//   KalPauseClickFirst(pause, locator, view, point, &first)  a click: the pause's wait
//                                         cancelled and the first element under the pointer
//                                         (its identity; null when none or when the click
//                                         opened the pick list, which S_FALSE tells)
//
// Each answers a failure to locate unreported, for the command to report as its own (or to
// pass over); the cursor shown is the pause's own look, never a failure.
#pragma once

#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexpauselocate.h"
#include "win/types.h"

// The cursor a pause shows over fewer than two elements.
enum class KalPauseCursor { kPickListOrNormal, kPickListOnly };

inline HRESULT KalPauseShowCursor(VexPauseLocate& pause, VexHoverLocate2d& locator,
                                  KalPauseCursor fewer = KalPauseCursor::kPickListOrNormal) {
  LONG count = 0;
  HRESULT hr = pause.Locate(locator, &count);
  if (FAILED(hr)) return hr;
  if (count >= 2)
    pause.ShowPickListCursor();
  else if (fewer == KalPauseCursor::kPickListOrNormal)
    pause.ShowNormalCursor();
  return S_OK;
}

inline HRESULT KalPauseClickFirst(VexPauseLocate& pause, VexHoverLocate2d& locator, IVexView* view, POINT point,
                                  com::Ref<IUnknown>* first) {
  first->reset();
  pause.Cancel();
  IUnknown** found = nullptr;
  LONG count = 0;
  HRESULT hr = locator.ClickLocate(view, point, pause.PutPickListOpen(), &found, &count);
  if (FAILED(hr)) return hr;
  if (!pause.PickListOpen() && found && count > 0 && found[0]) *first = com::IdentityOf(found[0]);
  VexHoverLocate2d::FreeElements(found, count);
  return pause.PickListOpen() ? S_FALSE : S_OK;
}

inline HRESULT KalPickListMove(VexMsgTarget& command, VexHoverLocate2d& locator, WPARAM entry) {
  HRESULT hr = locator.MoveOverSelectionControl(static_cast<LONG>(entry));
  command.DrawDynamicLists();
  return hr;
}
