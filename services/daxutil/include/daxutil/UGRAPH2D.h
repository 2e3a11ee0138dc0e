// Whole-graphic helpers: move, scale, rotate, mirror and transform graphics; show or hide
// them; duplicate them in place (one, many, or one many times with a transform per copy);
// put one on the clipboard; change its place in its container's drawing order; add an
// element to the active select set. Angles are radians, coordinates model units. Each
// failing call is reported (HRerr) and its result returned; every reference taken is
// released and no copy pointer is handed out on failure.
//
//   MoveGraphic(line, 0, 0, 5, 0);                 // by (5, 0), what it relates to follows
//   GraphicCopyMap copies;
//   DuplicateGraphics(selection, dx, dy, &copies);  // moved, selected copies
//   FreeCopyMap(&copies);
#pragma once

#include <vector>

#include "com/variant.h"
#include "daxutil/gcopymap.h"
#include "numerics/numerics.h"

// Puts the graphic on the clipboard; mode 1 deletes it afterwards (cut).
HRESULT CopyGraphicToClipboard(IUnknown* graphic, LONG mode);
// Shows or hides the graphic.
HRESULT ShowGraphic(IUnknown* graphic, VARIANT_BOOL show);
// Moves the graphic by (x2 - x1, y2 - y1), what its relationships require following.
HRESULT MoveGraphic(IUnknown* graphic, double x1, double y1, double x2, double y2);
// Scales the graphic about the centre of its range.
HRESULT ScaleGraphic(IUnknown* graphic, double factor);
// Rotates the graphic by angle about (x, y).
HRESULT RotateGraphic(IUnknown* graphic, double angle, double x, double y);
// Applies the engine transform record.
HRESULT TransformGraphic(IUnknown* graphic, const tagGTransform3d* transform);
// Applies it to each graphic as TransformGraphic does, and recomputes once after the last:
// graphics that move together are never solved half-moved, so what relates them to each
// other holds as it did.
HRESULT TransformGraphics(const std::vector<IUnknown*>& graphics, const tagGTransform3d* transform);
// Applies the transform that the holder (IVexTransformHolder) holds.
HRESULT TransformGraphicByHolder(IUnknown* graphic, IUnknown* holder);
// The graphic's 2D range.
HRESULT GetGraphicRange(IUnknown* graphic, double* xmin, double* ymin, double* xmax, double* ymax);

// One copy in the graphic's document and container, moved by (dx, dy); an offset left out
// (VT_ERROR) counts as 0. S_OK with a null copy when the engine made none.
HRESULT DuplicateGraphic(IUnknown* graphic, const VARIANT& dx, const VARIANT& dy, IDispatch** copy);
// Copies every graphic (with the relationships among them), moves the copies together by
// (dx, dy) before the solver runs, makes them the select set and records copy -> source in
// map (may be null). S_OK when the engine copied nothing; S_FALSE when none of its copies is
// the copy of a listed graphic. E_OUTOFMEMORY, with nothing copied, when the array for the
// copies cannot be had.
HRESULT DuplicateGraphics(IEnumUnknown* graphics, const VARIANT& dx, const VARIANT& dy, GraphicCopyMap* map);
// Empties the map (see GraphicCopyMap::RemoveAll); S_OK.
HRESULT FreeCopyMap(GraphicCopyMap* map);

// Mirrors the graphic, or with copy true an unmoved copy of it, about the line through
// (x1, y1) and (x2, y2); the copy flag left out (VT_ERROR) mirrors the graphic. *result is
// the mirrored graphic.
HRESULT MirrorGraphic(IUnknown* graphic, double x1, double y1, double x2, double y2, const VARIANT& copy,
                      IDispatch** result);

// Drawing order within the graphic's container (backmost first). Forward and backward
// move past the nearest graphic whose range overlaps the graphic's; none: nothing changes.
HRESULT BringGraphicToFront(IUnknown* graphic);
HRESULT BringGraphicForward(IUnknown* graphic);
HRESULT SendGraphicToBack(IUnknown* graphic);
HRESULT SendGraphicBackward(IUnknown* graphic);

// Adds the element to the application's select set.
HRESULT AddToActiveSelectSet(IUnknown* element);

// count copies of the graphic: copy i rotated by angle[i] about its own range centre and
// moved by (dx[i], dy[i]); each array may be null (0 throughout).
HRESULT CopyGraphicRepeatedly(IUnknown* graphic, LONG count, const double* dx, const double* dy,
                              const double* angle);

// Callbacks of the one-graphic ArrayEnumerator<IEnumUnknown, IUnknown*> the duplicate
// helpers build: fetch gives element [cursor] with a reference and advances (1 at the end);
// copy copies one pointer with a reference; release releases one and clears it.
int GraphicArrayEnumFetch(IUnknown** out, IUnknown** array, ULONG count, ULONG* cursor);
HRESULT GraphicArrayEnumCopy(IUnknown** destination, IUnknown** source);
void GraphicArrayEnumRelease(IUnknown** item);
