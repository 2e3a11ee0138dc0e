// The view routines every navigation command calls: the working view a command starts and
// ends in (and the in-place hook told about it), the host view, the window's centre, the
// origin shift that brings a clicked point to the centre, and the zoom about a pixel.
// Every failing step is reported and returned.
//
// The navigation commands zoom by magnification: pixels per model unit, so that zooming in
// makes it larger. The view keeps its scale the other way round (model units per pixel);
// these routines turn one into the other.
#pragma once

#include "drawcore/view_interfaces.h"

// The view a command works in for view (its host frame's view, else itself), with a
// reference; the in-place hook hears that a view command starts and the view's document is
// marked.
HRESULT EnterViewCommand(IUnknown* view, IVexView** workingView);
// The in-place hook hears that the view command ends.
HRESULT LeaveViewCommand(IUnknown* workingView);
// The view hosting view (an in-place frame's view), else view itself; with a reference.
HRESULT GetHostView(IUnknown* view, IVexView** host);
// The centre of the view's client rectangle, in integer arithmetic.
HRESULT GetViewCentre(IUnknown* view, POINT* centre);
// Moves the view's origin so that the clicked pixel comes to the centre pixel.
HRESULT ShiftViewOrigin(IUnknown* view, LONG clickX, LONG clickY, LONG centreX, LONG centreY);
// The view's magnification (pixels per model unit).
HRESULT GetViewMagnification(IUnknown* view, double* magnification);
// The magnification (pixels per model unit) with pixel (x, y) kept in place, then the view
// redrawn.
HRESULT ZoomViewAbout(IUnknown* view, IVexGraphicView* graphicView, double magnification, LONG x, LONG y);
