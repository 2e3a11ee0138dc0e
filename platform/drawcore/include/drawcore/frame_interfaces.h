// The interfaces of a frame element: the element that holds an embedded, linked or static
// OLE object (drawcore/elements/ole_frame.h). Slots 0-2 are IUnknown's; slot numbers stand
// beside each method. GUIDs marked private are this engine's own.
//
// Lengths are model units. A frame shows its object's picture, of the object's natural size
// times the frame's scale, through a crop window: four edges measured in the frame's own
// axes (x along the frame's angle, y across it), left and bottom from 0, right and top up to
// the scaled width and height. A setter clamps what it is given to [0, width] or [0, height]
// with left < right and bottom < top, and the getter then answers what was taken.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "drawcore/guid.h"
#include "win/types.h"

class IMoniker;
class IOleObject;

// Flags of an OLE item (IVexOleItem slot 3).
constexpr DWORD kVexOleItemLinked = 0x40;        // a link to a file: the display name is its path
constexpr DWORD kVexOleItemEditable = 0x20000;   // an embedded object that can be edited
// Status word of an OLE item (slot 18).
constexpr DWORD kVexOleStatusAbandon = 0x8000000;      // the creator gave the object up
constexpr DWORD kVexOleStatusCannotBreak = 0x18000000;  // a link that cannot be broken

VEX_IID(IID_IVexOleItem, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2E60);  // private
class IVexOleItem : public IUnknown {
 public:
  virtual HRESULT GetItemFlags(DWORD* flags) = 0;                   // 3: kVexOleItem* bits
  // 4: the link's display name (a linked item: the file path); S_FALSE and null otherwise.
  virtual HRESULT GetDisplayName(BSTR* name) = 0;
  // 5: S_OK when the text names a moniker that binds (a file that exists), else S_FALSE.
  virtual HRESULT CheckMonikerName(LPCOLESTR name) = 0;
  virtual HRESULT GetLinkState(LONG* state) = 0;                    // 6: 1 for every item here
  // 7: a new link source (flags 1, 0 as the link editors pass): the link's display name
  // becomes the moniker's (recorded for undo); a linked item only (E_FAIL otherwise);
  // E_INVALIDARG for a null moniker or one with an empty name.
  virtual HRESULT SetLinkSource(IMoniker* moniker, LONG flags, LONG reserved) = 0;
  virtual HRESULT GetOleObject(REFIID iid, void** out) = 0;         // 8: the IOleObject
  virtual HRESULT GetUserType(BSTR* name) = 0;                      // 9: the object's kind as users name it
  VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15)
  VEX_RESERVED(16) VEX_RESERVED(17)
  virtual HRESULT GetStatus(DWORD* status) = 0;                     // 18: kVexOleStatus* bits
};

// The frame as the OLE side sees it.
VEX_IID(IID_IVexOleFrame, 76F127D0-CF32-11CD-9F2A-08003601D493);
class IVexOleFrame : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetOleItem(IVexOleItem** item) = 0;                // 6: with a reference
  // 7: runs OLE verb number verb (0 the primary one) with flags 0; recorded as an event
  // "oleVerb" (text the frame's id, answer the verb). E_INVALIDARG for a negative verb.
  virtual HRESULT DoVerb(LONG verb, LONG flags) = 0;
  virtual HRESULT TransformFrame(const void* matrix3d) = 0;          // 8: numerics' 3D matrix record
};

// The frame's crop window and placement.
VEX_IID(IID_IVexFrame, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2E61);  // private
class IVexFrame : public IUnknown {
 public:
  virtual HRESULT GetCropLeft(double* value) = 0;       // 3
  virtual HRESULT SetCropLeft(double value) = 0;        // 4
  virtual HRESULT GetCropRight(double* value) = 0;      // 5
  virtual HRESULT SetCropRight(double value) = 0;       // 6
  virtual HRESULT GetCropBottom(double* value) = 0;     // 7
  virtual HRESULT SetCropBottom(double value) = 0;      // 8
  virtual HRESULT GetCropTop(double* value) = 0;        // 9
  virtual HRESULT SetCropTop(double value) = 0;         // 10
  // 11: the frame's origin less the lower-left corner of its range.
  virtual HRESULT GetOriginOffset(double* x, double* y) = 0;
  virtual HRESULT SetOriginOffset(double x, double y) = 0;  // 12: moves the origin to range corner + offset
  virtual HRESULT Move(double x, double y) = 0;              // 13: the origin goes to (x, y)
  virtual HRESULT GetScale(double* scale) = 0;               // 14
  virtual HRESULT SetScale(double scale) = 0;                // 15: E_INVALIDARG unless finite and > 0
  virtual HRESULT GetProportional(LONG* on) = 0;             // 16
  virtual HRESULT SetProportional(LONG on) = 0;              // 17
  virtual HRESULT GetChoiceAvailable(LONG* available) = 0;   // 18
  virtual HRESULT GetLayerName(BSTR* name) = 0;              // 19
  virtual HRESULT SetLayerName(LPCOLESTR name) = 0;          // 20
};

// The placement record a frame gives and takes (IVexRelatedTransform slots 5 and 6).
// references: what each side's crop is measured against when a drag starts (right, left,
// bottom, top: the far edge of each side). values: two lengths kept with the placement (a
// frame keeps them and returns them, nothing else reads them). Writing it takes flags bits 30
// and 31, the two values and nothing else.
struct tagVexFramePlacement {
  DWORD flags;
  double originX, originY;
  double angle;
  double scale;
  double edgeAllowance;
  double references[4];
  double values[2];
};
// Placement flags.
constexpr DWORD kVexPlaceAllSidesPositive = 4;
constexpr DWORD kVexPlaceLinkStatus = 0x8000;    // a status text names the link when located
constexpr DWORD kVexPlaceFromFile = 0x400000;    // made from a file: placed by the user
constexpr DWORD kVexPlaceBit30 = 0x40000000;
constexpr DWORD kVexPlaceFixed = 0x80000000;
// Capabilities (IVexRelatedTransform slot 7) and of the placement object.
constexpr DWORD kVexCanStretch = 0x80000;
constexpr DWORD kVexCanCrop = 0x10000000;
constexpr DWORD kVexPlacementScales = 0x40000;
constexpr DWORD kVexPlacementValues = 0x1000000;

// The sub-object of a frame's placement: how its size follows its scale. Size mode 1 keeps
// the picture's proportions when an extent is set; 2 lets the extent set width and height
// alike by the smaller ratio (the frame has one scale). Kind 1: scale set directly.
VEX_IID(IID_IVexPlacementObject, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2E62);  // private
class IVexPlacementObject : public IUnknown {
 public:
  virtual HRESULT GetKind(LONG* kind) = 0;              // 3: 2 for frames
  virtual HRESULT GetSizeMode(LONG* mode) = 0;          // 4
  virtual HRESULT SetSizeMode(LONG mode) = 0;           // 5: E_INVALIDARG unless 1 or 2
  virtual HRESULT GetPlacementCapabilities(DWORD* flags) = 0;  // 6: kVexPlacement* bits
};

// The border and display mode of a frame. Mode 1 content, 2 icon, 3 the object's own
// drawing (offered when display flag kVexDisplayOwnDrawing is set).
constexpr DWORD kVexDisplayOwnDrawing = 2048;
VEX_IID(IID_IVexFrameDisplay, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2E63);  // private
class IVexFrameDisplay : public IUnknown {
 public:
  virtual HRESULT GetMode(LONG* mode) = 0;                     // 3
  virtual HRESULT SetMode(LONG mode) = 0;                      // 4: E_INVALIDARG outside 1-3
  virtual HRESULT GetBorderShown(VARIANT_BOOL* shown) = 0;     // 5
  virtual HRESULT SetBorderShown(VARIANT_BOOL shown) = 0;      // 6
  virtual HRESULT GetBorderWidth(double* width) = 0;           // 7
  virtual HRESULT SetBorderWidth(double width) = 0;            // 8: E_INVALIDARG when negative
  virtual HRESULT GetBorderColor(LONG* color) = 0;             // 9: COLORREF, -1 none
  virtual HRESULT SetBorderColor(LONG color) = 0;              // 10
  virtual HRESULT GetBorderStyle(BSTR* name) = 0;              // 11: null for none
  virtual HRESULT SetBorderStyle(LPCOLESTR name) = 0;          // 12: null or empty: none
};

// The linear style a frame's border (or a frame style) takes, its kind (3: the frame is
// fixed) and the drag property, a VARIANT_BOOL that a modify command switches on while it
// drags. Slot 17 is slot 4 as the style library's callers reach it.
VEX_IID(IID_IVexLinearStyleRef, F1119E80-394B-11CE-BB8E-08003601BB4E);
class IVexLinearStyleRef : public IUnknown {
 public:
  virtual HRESULT GetStyleKind(LONG* kind) = 0;                // 3
  virtual HRESULT SetLinearStyle(IUnknown* style) = 0;         // 4: the border takes the style's name
  virtual HRESULT GetDragProperty(VARIANT_BOOL* on) = 0;       // 5
  virtual HRESULT SetDragProperty(VARIANT_BOOL on) = 0;        // 6
  VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16)
  virtual HRESULT TakeLinearStyle(IUnknown* style) { return SetLinearStyle(style); }  // 17
};
constexpr LONG kVexStyleKindFixed = 3;
