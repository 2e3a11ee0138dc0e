// The dynamics of a drag that changes the document as the pointer moves (a solved drag, a
// handle drag): while started, render's timer hears of it as a dynamics display under its own
// id, so that the drag's redraw callback can ask for that display to be redrawn.
//
//   VexRubberBand band;
//   band.StartDynamics(view, 1);   // slot 40
//   ...                            // band.DisplayId() names it to the timer
//   band.EndDynamics();            // slot 41
#pragma once

#include "com/unknown.h"
#include "win/no_copy.h"

class VexRubberBand : private win::NoCopy {
 public:
  VexRubberBand();
  virtual ~VexRubberBand();

  // Slot 40: the dynamics are shown in view (not counted; flag 1: drawn as the pointer moves).
  // E_POINTER for a null view. Started again, it moves to the new view.
  virtual HRESULT StartDynamics(IUnknown* view, LONG flag);
  // Slot 41: the dynamics end; S_FALSE when none ran.
  virtual HRESULT EndDynamics();

  int DisplayId() const { return m_displayId; }
  bool Running() const { return m_pView != nullptr; }
  IUnknown* View() const { return m_pView; }

 private:
  IUnknown* m_pView = nullptr;  // not counted: the band lives no longer than its drag
  int m_displayId;
};
