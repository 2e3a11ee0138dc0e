// Interfaces around a document's 2D views: the viewport of a view's display, the views of a
// document, the select-set host of a view with its clipboard operations, and the view side
// of a document (one object per document, shared by all its views). Slots 0-2 are
// IUnknown's; slot numbers stand beside each method.
//
// Use: walk the views of a document and redraw them:
//   com::Ref<IVexViewCollection> views;  document->QueryInterface(IID_IVexViewCollection, ...);
//   com::Ref<IEnumUnknown> each;  views->EnumViews(each.put());
//   ... each view: QueryInterface(IID_IVexViewDisplay, ...), display->Redraw(nullptr, 0);
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/records.h"
#include "win/types.h"

// The mapping of a view from model to device (IVexViewDisplay slot 3, context kind 1).
// GUID private to this engine.
VEX_IID(IID_IVexViewport, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D90);
inline constexpr LONG kVexContextViewport = 1;
inline constexpr LONG kVexModelToDevice = 3;
class IVexViewport : public IUnknown {
 public:
  // 3: kind kVexModelToDevice (flags 0): the 4x4 matrix, row vectors as
  // NumPositionTransform4 reads it, that takes model points to device pixels (x right, y
  // down). Any other kind gives E_INVALIDARG.
  virtual HRESULT GetMatrix(LONG kind, LONG flags, double matrix[16]) = 0;
  // 4: the pixels of one unit of each tolerance: f1 (second distance tolerance, model
  // units), f2 (first distance tolerance, model units) and f3 (whole-number, pixels).
  virtual HRESULT GetToleranceFactors(double* f1, double* f2, double* f3) = 0;
};

// The views of a document (asked of the document). Engine-defined id.
VEX_IID(IID_IVexViewCollection, D4E88108-1702-11D0-9DC7-080036D82702);
class IVexViewCollection : public IUnknown {
 public:
  virtual HRESULT GetCount(LONG* count) = 0;             // 3
  virtual HRESULT EnumViews(IEnumUnknown** out) = 0;     // 4: in the order they opened
};

// The select-set side of a view. GUID private to this engine.
VEX_IID(IID_IVexSelectSetHost, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D91);
class IVexSelectSetHost : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13)
  virtual HRESULT GetHostWindow(HWND* window) = 0;                // 14
  VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17)
  // 18: the view's select set (the document's one select set) asked for iid; asked for
  // IID_IVexHighlightSet, the highlighted set of the view's set.
  virtual HRESULT GetSelectSet(REFIID iid, void** out) = 0;
};

// The highlighted set of a view set: the elements every view of the set draws in the
// highlight colour, such as the element a command points at through a view whose own lines
// stand for elements. The operations of IVexSelectSet; a set answers this id or
// IID_IVexSelectSet, never both, so that an observer tells the two apart. GUID private to
// this engine.
VEX_IID(IID_IVexHighlightSet, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D94);

// Clipboard operations on the selection of a view (asked of its IVexSelectSetHost).
// GUID private to this engine.
VEX_IID(IID_IVexSelectSetClipboard, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D92);
class IVexSelectSetClipboard : public IUnknown {
 public:
  // 3: puts exact copies of the selected elements on the clipboard; S_FALSE (clipboard
  // untouched) when nothing is selected.
  virtual HRESULT CopySelection() = 0;
  // 4: copies the selection, then removes the selected elements from the document (each
  // removal undoable; the caller brackets the cut in one undo group); S_FALSE when empty.
  virtual HRESULT CutSelection() = 0;
};

// The view side of a document: what its views share. GUID private to this engine.
VEX_IID(IID_IVexViewDocument, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D93);
class IVexViewDocument : public IUnknown {
 public:
  // 3: every view of the document redraws whole (hint 0). Counted.
  virtual HRESULT Update(LONG hint) = 0;
  // 4: the views are brought up to date with the document (four zeros); redraws them
  // whole. Counted.
  virtual HRESULT Refresh(LONG a, LONG b, LONG c, LONG d) = 0;
  // 5: the object active in place (flags 0): S_FALSE and null, as nothing is here.
  virtual HRESULT GetInPlaceObject(LONG flags, IUnknown** out) = 0;
  VEX_RESERVED(6)
  // 7: the views' select set asked for iid; asked for IID_IVexHighlightSet, their
  // highlighted set.
  virtual HRESULT GetSelectSet(REFIID iid, void** out) = 0;
  VEX_RESERVED(8)
  // 9: the views that share this side (flags 0), in the order they opened.
  virtual HRESULT EnumViews(LONG flags, IEnumUnknown** out) = 0;
  // 10: view (an object posing as a view: an IVexSetObserver) joins the set: it hears each
  // change of the select set and of the highlighted set until it leaves (11). Joined twice
  // counts once.
  virtual HRESULT JoinViewSet(IUnknown* view) { return E_NOTIMPL; }
  virtual HRESULT LeaveViewSet(IUnknown* view) { return E_NOTIMPL; }  // 11: S_FALSE when not joined
};
