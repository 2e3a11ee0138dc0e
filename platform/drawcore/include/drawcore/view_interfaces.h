// Interfaces of views: a window showing a container of a document through a device/model
// transform. Slots 0-2 are IUnknown's; slot numbers stand beside each method.
// Slots added after the first views were written answer E_NOTIMPL unless a view overrides
// them (drawcore's View does).
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/records.h"

VEX_IID(IID_IVexView, 3BB4E210-C6BB-11CE-A434-0800367E0502);
class IVexView : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* window) = 0;                    // 3
  virtual HRESULT GetDocument(REFIID iid, void** out) = 0;       // 4
  virtual HRESULT GetContainer(REFIID iid, void** out) = 0;      // 5: the container shown
  virtual HRESULT SetContainer(IUnknown* container) = 0;         // 6
  // 7: the view's document side (one per document, shared by its views), to be asked for
  // IVexViewDocument; E_FAIL once the view left its document.
  virtual HRESULT GetDocumentSide(IUnknown** out) { return E_NOTIMPL; }
  VEX_RESERVED(8)
  // 9: what hosts the view: kind 2 (a plain document window, *frame null) or kind 4 (an
  // in-place frame, *frame the frame's view). Either pointer may be null.
  virtual HRESULT GetHostFrame(LONG* kind, IUnknown** frame) { return E_NOTIMPL; }
};

inline constexpr LONG kVexHostedInWindow = 2;
inline constexpr LONG kVexHostedInFrame = 4;

// A 2D view's transform and redraw requests. GUID private to this engine.
VEX_IID(IID_IVexGraphicView, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C20);
class IVexGraphicView : public IUnknown {
 public:
  virtual HRESULT DCToModel(const POINT* device, tagGPosition* model) = 0;  // 3
  virtual HRESULT ModelToDC(const tagGPosition* model, POINT* device) = 0;  // 4
  // 5: redraw; a null range (and 0 flags) redraws the whole view.
  virtual HRESULT Redraw(const tagGBox* range, LONG flags) = 0;
  virtual HRESULT GetScale(double* modelPerPixel) = 0;                       // 6
};

// The view of a sheet (slot 7 of the application service, asked for this interface).
VEX_IID(IID_IVexSheetView, 380AB2FA-5381-11D0-9E07-080036D82702);
// Its display settings A to D are on/off values kept per view (16-bit: nonzero on, set
// values answered back as set; A starts on, B to D off) whose meaning is the view's, and
// the pixel-dust pair: the slope, a second number kept alongside, and the largest width in
// pixels (2000, 0 and 0 until set).
class IVexSheetView : public IUnknown {
 public:
  virtual HRESULT GetView(REFIID iid, void** out) = 0;    // 3
  virtual HRESULT GetSheet(REFIID iid, void** out) = 0;   // 4: the sheet shown
  virtual HRESULT GetSettingA(SHORT* on) = 0;             // 5
  virtual HRESULT SetSettingA(SHORT on) = 0;              // 6
  virtual HRESULT GetSettingB(SHORT* on) = 0;             // 7
  virtual HRESULT SetSettingB(SHORT on) = 0;              // 8
  virtual HRESULT GetSettingC(SHORT* on) = 0;             // 9
  virtual HRESULT SetSettingC(SHORT on) = 0;              // 10
  virtual HRESULT GetSettingD(SHORT* on) = 0;             // 11
  virtual HRESULT SetSettingD(SHORT on) = 0;              // 12
  virtual HRESULT GetPixelDust(double* slope, double* second, ULONG* maxWidth) = 0;  // 13
  // 14: E_INVALIDARG (nothing kept) unless both numbers are finite.
  virtual HRESULT SetPixelDust(double slope, double second, ULONG maxWidth) = 0;
  // 15: the id of the sheet shown, which the document's sheet collection knows it by.
  virtual HRESULT GetShownSheetId(LONG* id) = 0;
};

// The drawing scale a view shows its sheet at: paper length per model length, 1.0 when the
// sheet is shown at its own scale (a view starts so). Paper sizes (text sizes) divided by it
// give model lengths. GUID private to this engine.
VEX_IID(IID_IVexViewScale, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C33);
class IVexViewScale : public IUnknown {
 public:
  virtual HRESULT SetDrawingScale(double paperPerModel) = 0;   // 3: E_INVALIDARG unless finite and > 0
  virtual HRESULT ResetDrawingScale() = 0;                     // 4: back to the sheet's own scale (1.0)
  virtual HRESULT GetDrawingScale(double* paperPerModel) = 0;  // 5
};
