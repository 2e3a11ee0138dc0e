// Interfaces of the preview object, a view in a child window of a property sheet that shows
// a list of elements of its own. Slots 0-2 are IUnknown's; slot numbers stand beside each
// method. Slots the callers of today do not use keep their place under a reserved name.
// IVexViewDisplay is also the display of drawcore's 2D view (drawcore/views/view.h), whose
// context of kind 1 (slot 3) is its IVexViewport (drawcore/view_side_interfaces.h).
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/records.h"
#include "drawcore/related_interfaces.h"
#include "win/types.h"

VEX_IID(CLSID_PreView, FCA365FE-EC75-11CE-BA70-080036B62202);

VEX_IID(IID_IVexViewWindow, 291F97C4-79AD-11CE-A91F-080036B62202);
class IVexViewWindow : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* window) = 0;               // 3: (HWND)-1 before Create
  virtual HRESULT GetDocument(REFIID iid, void** out) = 0;   // 4
  virtual HRESULT GetContainer(IUnknown** out) = 0;          // 5: the active container
  virtual HRESULT SetContainer(IUnknown* container) = 0;     // 6
  virtual HRESULT ReservedView7(LONG a, LONG b) = 0;         // 7
  virtual HRESULT ReservedView8(LONG a, LONG b) = 0;         // 8
  virtual HRESULT GetHostFrame(LONG* kind, IUnknown** frame) = 0;  // 9
  virtual HRESULT SetFlag(LONG flag, LONG value) = 0;        // 10
  // 11: the child window at rect (parent's client coordinates) inside *parent; E_INVALIDARG
  // for a null parent or rect, E_FAIL when made already. handler may be null.
  virtual HRESULT Create(HWND* parent, const RECT* rect, IUnknown* handler, LONG flags) = 0;
  virtual HRESULT SetHandler(IUnknown* handler) = 0;         // 12
};

VEX_IID(IID_IVexViewManip, 9980C490-9F88-11CE-A402-0800367E0502);
class IVexViewManip : public IUnknown {
 public:
  virtual HRESULT GetPlacementScale(double* a, double* b) = 0;  // 3
  virtual HRESULT SetPlacementScale(double a, double b) = 0;    // 4
  virtual HRESULT Pan(LONG dx, LONG dy) = 0;                    // 5
  virtual HRESULT ZoomAbout(double factor, LONG x, LONG y) = 0; // 6
  virtual HRESULT ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) = 0;  // 7
  // 8: the shown elements' range with 1.25 % of its width and height added on each side;
  // a range of one device point is only centred.
  virtual HRESULT Fit() = 0;
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  virtual HRESULT Refresh() { return S_OK; }  // 12: nothing to do
  VEX_RESERVED(13)
  // 14: the matrix from window units back to model points (numerics' 64-byte 2D matrix).
  virtual HRESULT GetBackMatrix(void* matrix2d) { return E_NOTIMPL; }
};

VEX_IID(IID_IVexViewDisplay, 85261840-54AB-11CE-B02F-08003601BE3A);
class IVexViewDisplay : public IUnknown {
 public:
  virtual HRESULT GetContext(LONG kind, IUnknown** out) = 0;               // 3
  virtual HRESULT Draw(void* target, void* context, LONG flags) = 0;       // 4
  // 5: redraws the device rectangle rect of the view (null: the whole view); flags 0.
  virtual HRESULT Redraw(const RECT* rect, LONG flags) = 0;
  // 6: count device points to model points (z 0); E_POINTER for null arrays.
  virtual HRESULT DeviceToModel(LONG count, const POINT* device, tagGPosition* model) { return E_NOTIMPL; }
  // 7: converts count points: mode 0 device to model as slot 6, mode 1 model to device
  // (rounded to whole pixels).
  virtual HRESULT ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) { return E_NOTIMPL; }
  // 8: for an object posing as a view whose own lines stand for elements (the variable
  // table): the element of the line under its pointer, handed to the command the pointer's
  // messages are routed to. S_OK with the element (a reference); S_FALSE and null when none.
  virtual HRESULT GetCurrentElement(IUnknown** element) { return E_NOTIMPL; }
  VEX_RESERVED(9)
};

VEX_IID(IID_IVexViewElements, AE83E760-B761-11CD-9852-080036EFFC01);
class IVexViewElements : public IUnknown {
 public:
  virtual HRESULT ReservedElements3(LONG value) = 0;      // 3
  virtual HRESULT GetValue(LONG* value) = 0;              // 4
  virtual HRESULT SetBackground(COLORREF colour) = 0;     // 5
  virtual HRESULT SetValue(LONG value) = 0;               // 6
  virtual HRESULT Rebuild(LONG value) = 0;                // 7
  // 8: adds the element unless it is shown already (by IUnknown identity); E_INVALIDARG
  // for null.
  virtual HRESULT AddElement(IUnknown* element) = 0;
  // 9: removes the element (by IUnknown identity); one not shown is ignored; E_INVALIDARG
  // for null.
  virtual HRESULT RemoveElement(IUnknown* element) { return E_NOTIMPL; }
  virtual HRESULT EnumElements(IEnumUnknown** out) { return E_NOTIMPL; }      // 10
  virtual HRESULT EnumElementsAgain(IEnumUnknown** out) { return E_NOTIMPL; } // 11: as 10
  virtual HRESULT ElementsOption(LONG value) { return E_NOTIMPL; }            // 12
};

// The preview's mapping from model to window: window x = px * (zoom * x + origin x), window
// y = py * (origin y - zoom * y), so y grows upwards on the screen.
VEX_IID(IID_IVexViewTransform, 615C7832-4F26-11CE-84A7-08003601C5F3);
class IVexViewTransform : public IUnknown {
 public:
  virtual HRESULT GetPixelScale(double* px, double* py) = 0;        // 3: null pointers skipped
  virtual HRESULT GetStoredValue(double* value) = 0;                // 4
  virtual HRESULT SetStoredValue(double value) = 0;                 // 5
  virtual HRESULT GetOrigin(double* x, double* y, double* z) = 0;   // 6: z is 0
  virtual HRESULT SetOrigin(double x, double y, double z) = 0;      // 7: z ignored
  virtual HRESULT GetZoom(double* zoom) = 0;                        // 8
  virtual HRESULT SetZoom(double zoom) = 0;                         // 9
};

// The preview's placement: model points are scaled by s and then offset by (a, b) before the
// view's mapping.
VEX_IID(IID_IVexViewPlacement, 615C7833-4F26-11CE-84A7-08003601C5F3);
class IVexViewPlacement : public IUnknown {
 public:
  virtual HRESULT GetOffset(double* a, double* b) = 0;  // 3: null pointers skipped
  virtual HRESULT SetOffset(double a, double b) = 0;    // 4
  virtual HRESULT GetScale(double* s) = 0;              // 5
  virtual HRESULT SetScale(double s) = 0;               // 6
};

