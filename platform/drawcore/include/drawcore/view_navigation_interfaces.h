// Interfaces of a 2D view's navigation and settings: zoom, pan, fit and the remembered
// views (IVexViewManip2), and the view's settings with its grid object (IVexViewSettings,
// IVexGridSettings). The view answers IVexViewTransform (drawcore/preview_interfaces.h) too,
// with zoom 1, px = py = pixels per model unit, origin x = -(model x at the window's left
// edge) and origin y = model y at its top edge. Slots 0-2 are IUnknown's.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

// Scales (model units per pixel) a view accepts; a request beyond them is refused with
// E_INVALIDARG and changes nothing.
inline constexpr double kVexViewScaleMin = 1e-6;
inline constexpr double kVexViewScaleMax = 1e6;
// How many views a view remembers for returning to them (the oldest is forgotten first).
inline constexpr int kVexRememberedViews = 10;

// GUID private to this engine (the preview's IVexViewManip is another interface).
VEX_IID(IID_IVexViewManip2, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C41);
class IVexViewManip2 : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT GetScale(double* modelPerPixel) = 0;  // 4
  // 5: the drawing moves by the pixel vector (a drag to the right moves it right).
  virtual HRESULT Pan(LONG dx, LONG dy) = 0;
  // 6: the scale, keeping the model point under pixel (x, y) in place.
  virtual HRESULT SetScaleAbout(double modelPerPixel, LONG x, LONG y) = 0;
  // 7: the pixel rectangle's centre goes to the window's centre and the smaller of the two
  // ratios window/rectangle fits it whole; a rectangle of zero width or height uses the
  // other ratio alone; both zero: nothing (S_FALSE).
  virtual HRESULT ZoomToRect(LONG x1, LONG y1, LONG x2, LONG y2) = 0;
  // 8: the shown container's range whole, with 1.25 % of its width and height added on each
  // side; an empty container: nothing (S_FALSE).
  virtual HRESULT Fit() = 0;
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT RememberView() = 0;  // 11: the scale and origin, on top of the remembered ones
  virtual HRESULT PreviousView() = 0;  // 12: back to the last remembered one; S_FALSE when none
  virtual LONG RememberedViews() = 0;  // 13: how many are remembered
};

// The grid object of a view. On/off values are VARIANT_BOOLs: -1 on, 0 off; a value set
// through the object (any nonzero counts as on for the drawing) is answered back as set.
// Display is the "GridDisplay" preference, snap "GridOn" (the select tool snaps to it) and
// the spacing "GridSpacing": one value each, however it is reached. GUID private to this engine.
VEX_IID(IID_IVexGridSettings, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C42);
class IVexGridSettings : public IUnknown {
 public:
  virtual HRESULT GetMode(LONG* mode) = 0;                  // 3: 0 until set
  virtual HRESULT SetMode(LONG mode) = 0;                   // 4
  virtual HRESULT GetSecondChoice(LONG* choice) = 0;        // 5: 0 until set
  virtual HRESULT SetSecondChoice(LONG choice) = 0;         // 6
  virtual HRESULT GetSpacing(double* spacing) = 0;          // 7: model units
  virtual HRESULT SetSpacing(double spacing) = 0;           // 8: E_INVALIDARG unless finite and > 0
  virtual HRESULT GetCount(LONG* count) = 0;                // 9: 10 until set
  virtual HRESULT SetCount(LONG count) = 0;                 // 10
  virtual HRESULT GetSettingE(SHORT* on) = 0;               // 11: -1 until set
  virtual HRESULT SetSettingE(SHORT on) = 0;                // 12
  virtual HRESULT GetSettingF(SHORT* on) = 0;               // 13: -1 until set
  virtual HRESULT SetSettingF(SHORT on) = 0;                // 14
  virtual HRESULT GetDisplay(SHORT* on) = 0;                // 15
  virtual HRESULT SetDisplay(SHORT on) = 0;                 // 16
  VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21)
  virtual HRESULT GetSnap(SHORT* on) = 0;                   // 22
  virtual HRESULT SetSnap(SHORT on) = 0;                    // 23
};

// The settings of a view (asked of the view or of the active window's IVexSheetView).
// GUID private to this engine.
VEX_IID(IID_IVexViewSettings, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C43);
class IVexViewSettings : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  // 12: the grid object, asked for iid (IVexGridSettings).
  virtual HRESULT GetGridSettings(REFIID iid, void** out) = 0;
};
