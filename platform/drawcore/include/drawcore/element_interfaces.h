// Interfaces that every element of a document answers (and some that only a few kinds
// answer). Slots 0-2 are IUnknown's; the slot number of each method is given beside it,
// and numbered calls of the drafting modules map one to one onto them. Methods marked
// "reserved" answer E_NOTIMPL and only keep later slots in place.
//
// Use: ask an element (any IUnknown of it) for the interface by its IID, call, Release.
// Changes go through EngNotifyModify(element, IID_of_the_interface) first so that undo
// records them (see drawcore/eng.h).
#pragma once

#include "com/dispatch.h"
#include "com/persist.h"
#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/record_enum_interface.h"
#include "drawcore/records.h"

class IVexKeypointEdit;

// A drawable thing with a range. The GUID is private to this engine.
VEX_IID(IID_IVexGraphic, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C01);
class IVexGraphic : public IUnknown {
 public:
  virtual HRESULT GetGraphicFlags(BYTE* flags) = 0;                                   // 3: bit 0 hidden, bit 1 free
  virtual HRESULT Draw(void* context, const void* record, LONG flags) { return E_NOTIMPL; }  // 4
  virtual HRESULT SetDrawRecord(const void* record) { return E_NOTIMPL; }             // 5
  // Range box (minimum, maximum) and hit tolerance; S_OK.
  virtual HRESULT GetRange(tagGBox* range, tagVexFUZZDEFN* fuzz) = 0;                 // 6
};

// Whole-object transforms. 3: transform by numerics' 3D matrix record (row vectors,
// as NumMatrix3dFrom2d makes it); flags 0.
VEX_IID(IID_IVexTransformable, 20AF5020-CEF0-11CD-8BA4-08003624FC01);
class IVexTransformable : public IUnknown {
 public:
  virtual HRESULT Transform(const void* matrix3d, LONG flags) = 0;  // 3
};

// Transform of an element together with what its relationships require. GUID private to
// this engine. Slots 4, 28 and 34 are the numbered ones; the rest are reserved.
VEX_IID(IID_IVexRelatedTransform, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C02);
class IVexRelatedTransform : public IUnknown {
 public:
  virtual HRESULT BeginTransform() { return E_NOTIMPL; }                     // 3
  virtual HRESULT GetTransformFlags(DWORD* flags) = 0;                       // 4: bit 31 = scales itself
  // 5-17: what a frame element answers (drawcore/frame_interfaces.h); others E_NOTIMPL.
  // 5, 6: its placement record (tagVexFramePlacement); 7: capabilities (kVexCan*); 8: the
  // mirror sign (+1 or -1); 9: its range in its own axes, unscaled; 10: the placement
  // object (IVexPlacementObject); 11: computes the scale at which the object shows at its
  // natural size along x (mode 0) or y (mode 1) of the current window; 12: keeps the scale
  // computed last (flag 1: the window's size follows it); 13: sets the extent from a planar
  // rectangle record ('i'); 14: scales about a point to the new scale; 15: stores a scale
  // without changing the picture; 16: re-reads the picture (update); 17: the picture's
  // transform (numerics' 3D matrix record: unit picture square to model); 18: the picture's
  // own transform inside the frame (numerics' 3D matrix record, its linear part read: the
  // picture's natural rectangle in the frame's own axes to the shape it is drawn in, a
  // skew for example; the frame draws that shape from its own lower-left corner).
  virtual HRESULT GetFramePlacement(void* placement) { return E_NOTIMPL; }        // 5
  virtual HRESULT SetFramePlacement(const void* placement) { return E_NOTIMPL; }  // 6
  virtual HRESULT GetCapabilities(DWORD* flags) { return E_NOTIMPL; }             // 7
  virtual HRESULT GetMirrorSign(double* sign) { return E_NOTIMPL; }               // 8
  virtual HRESULT GetOwnRange(double* x0, double* y0, double* x1, double* y1) { return E_NOTIMPL; }  // 9
  virtual HRESULT GetPlacementObject(REFIID iid, void** out) { return E_NOTIMPL; }  // 10
  virtual HRESULT ComputeScale(LONG mode, double* scale) { return E_NOTIMPL; }    // 11
  virtual HRESULT KeepComputedScale(LONG flag) { return E_NOTIMPL; }              // 12
  virtual HRESULT SetExtent(const void* rectangle) { return E_NOTIMPL; }          // 13
  virtual HRESULT ScaleAbout(double scale, double x, double y) { return E_NOTIMPL; }  // 14
  virtual HRESULT StoreScale(double scale) { return E_NOTIMPL; }                  // 15
  virtual HRESULT UpdateFrame() { return E_NOTIMPL; }                             // 16
  virtual HRESULT GetPictureTransform(void* matrix3d) { return E_NOTIMPL; }       // 17
  virtual HRESULT SetPictureTransform(const void* matrix3d) { return E_NOTIMPL; }  // 18
  VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27)
  virtual HRESULT BracketTransform(LONG before) = 0;                         // 28: 1 before, 0 after
  VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33)
  virtual HRESULT TransformSelf(const void* matrix3d) = 0;                   // 34
};

// An object that holds a transform (pattern cells, symbols). GUID private to this engine.
VEX_IID(IID_IVexTransformHolder, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C03);
class IVexTransformHolder : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetTransform(void* matrix3d) = 0;  // 5: fills numerics' 3D matrix record
};

// Display flags: 4 = hidden; 0x10 = protected (trims, extensions and corners refused).
// GUID private to this engine.
constexpr DWORD kVexDisplayHidden = 4;
constexpr DWORD kVexDisplayProtected = 0x10;
VEX_IID(IID_IVexDisplayFlags, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C04);
class IVexDisplayFlags : public IUnknown {
 public:
  virtual HRESULT GetDisplayFlags(DWORD* flags) = 0;      // 3
  virtual HRESULT SetDisplayFlags(DWORD mask, DWORD value) = 0;  // 4: value 1 sets the masked bits, 0 clears them
};

// Colour, width and line style of an element's strokes.
constexpr COLORREF kVexColorByLayer = static_cast<COLORREF>(-1);
constexpr COLORREF kVexColorByStyle = static_cast<COLORREF>(-2);
constexpr COLORREF kVexColorNone = 0x80000000u;
VEX_IID(IID_IVexLinearSymbology, BE6FEAF0-19F0-11CF-9947-08003601B103);
class IVexLinearSymbology : public IUnknown {
 public:
  virtual HRESULT SetColor(COLORREF color) = 0;           // 3
  virtual HRESULT GetColor(COLORREF* color) = 0;          // 4
  virtual HRESULT GetWidth(double* width) = 0;            // 5
  virtual HRESULT SetWidth(double width) = 0;             // 6
  // 7: how the width is taken; a value the element carries, read and compared, never
  // written. Every element of this engine takes its width as a length (0).
  virtual HRESULT GetWidthKind(LONG* kind) {
    if (!kind) return E_POINTER;
    *kind = 0;
    return S_OK;
  }
  virtual HRESULT SetStyleIndex(LONG index) { return E_NOTIMPL; }   // 8
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT SetStyleName(LPCOLESTR name) = 0;       // 13
  virtual HRESULT GetStyleName(BSTR* name) = 0;           // 14
  virtual HRESULT SetDashName(LPCOLESTR name) = 0;        // 15
  virtual HRESULT GetDashName(BSTR* name) = 0;            // 16
  // 17: the element was placed by a command; flags 0. The engine gives it the active
  // symbology of its document unless the element already has its own.
  virtual HRESULT ElementPlaced(LONG flags) = 0;
};

// The aspect a change of an element's line symbology (colour, width, dash, style name) is
// announced with (EngNotifyModify). GUID private to this engine.
VEX_IID(IID_IVexSymbology, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C71);
class IVexSymbology : public IUnknown {};

// An element that carries a style of the document's style librarian. GUID private to
// this engine. Key 0 = the element has no librarian style of its own.
VEX_IID(IID_IVexStyled, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C05);
class IVexStyled : public IUnknown {
 public:
  virtual HRESULT SetStyle(IUnknown* style) = 0;  // 3
  virtual HRESULT GetStyleKey(LONG* key) = 0;     // 4
};

// An element's own (overriding) style. GUID private to this engine.
VEX_IID(IID_IVexOwnStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C06);
class IVexOwnStyle : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  virtual HRESULT GetOwnStyle(IUnknown** style) = 0;  // 12
};

// Class id and owner record number of an element.
VEX_IID(IID_IVexClassInfo, 008789C0-E6C1-11CD-AF23-080036350202);
class IVexClassInfo : public IUnknown {
 public:
  virtual HRESULT GetClassId(CLSID* out) = 0;       // 3
  virtual HRESULT GetOwnerRecord(LONG* out) = 0;    // 4: the element's id in its document (0 when free)
};

// The extension of an engine object. On an element, slot 5 names the container a free
// element joins when it is registered (EngRegisterNewObject): a sheet or a group of the
// element's document; S_FALSE and no change for an element already placed, E_INVALIDARG for
// something that holds no members. Slot 6 gives the element's class id; the element is its
// own host, so slots 3 and 4 (which attach and give an automation wrapper's host) answer
// E_NOTIMPL.
VEX_IID(IID_IVexObjectExtension, EA7797A0-E181-11CD-8152-08003601C4D7);
class IVexObjectExtension : public IUnknown {
 public:
  virtual HRESULT Attach(IUnknown* engineObject) = 0;   // 3
  virtual HRESULT GetHost(IUnknown** host) = 0;         // 4
  virtual HRESULT SetContainer(IUnknown* container) = 0;  // 5
  virtual HRESULT GetClassId(CLSID* out) = 0;           // 6
};

// Updates that an element does to itself. GUID private to this engine.
VEX_IID(IID_IVexElementUpdate, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C07);
class IVexElementUpdate : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  // 5: a short description of the element for the user (options: an empty variant).
  virtual HRESULT GetDescription(VARIANT options, BSTR* text) = 0;
  VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  VEX_RESERVED(15) VEX_RESERVED(16)
  virtual HRESULT RemoveSelf() = 0;                                               // 17
  virtual HRESULT MoveByPoints(const tagGPosition2d* from, const tagGPosition2d* to) = 0;  // 18
  VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23)
  virtual HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) = 0;  // 24
};

// Asked of each element before a command deletes it: slot 4 clears *allow (which the
// caller starts at 1) when the element refuses to be deleted.
VEX_IID(IID_IVexDeleteQuery, 12271A4A-4F2B-11D2-80DC-00A0C9990590);
class IVexDeleteQuery : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT QueryDelete(IUnknown* selectSet, LONG* allow) = 0;  // 4
};

// Key points: indexed positions of an element (kinds list theirs) with a type each.
// Types: 1, 2, 32 snappable; 17 drag point; kVexKeyPointCommand the command's moving point.
VEX_IID(IID_IVexKeypoints, D7C9DA50-B318-11CE-B3AC-08003601C4D7);
class IVexKeypoints : public IUnknown {
 public:
  virtual HRESULT GetKeyPointCount(LONG* count) = 0;  // 3
  // 4: position and type of key point index; out (may be null) receives an object that
  // stands for the key point (none here: set to null).
  virtual HRESULT GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) = 0;
  virtual HRESULT SetKeyPoint(LONG index, double x, double y, double z) = 0;  // 5
  virtual HRESULT GetKeyPointIndex(double x, double y, double z, LONG* index) { return E_NOTIMPL; }  // 6
  // 7: a command's key-point interface that stands in for the moving point (null removes
  // it). E_UNEXPECTED when the element refuses.
  virtual HRESULT SetKeyPointCallback(IVexKeypointEdit* callback) = 0;
};

// The type of the key point a command's key-point interface stands in for: the command's
// moving point.
constexpr LONG kVexKeyPointCommand = 0x8000;
// A command's key-point interface (see IVexKeypoints::SetKeyPointCallback).
VEX_IID(IID_IVexKeypointEdit, 4A230020-E60F-11CD-8AEA-08003601B44A);
class IVexKeypointEdit : public IUnknown {
 public:
  virtual HRESULT GetKeyPointCount(LONG* count) = 0;                                  // 3
  virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) = 0;  // 4
  virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position) = 0;          // 5
  virtual HRESULT GetKeyPointName(LONG index, BSTR* name) = 0;                        // 6
};

// Named sub-objects of an element (a rectangle's sides "l0".."l3"). 3: the member named
// by the string holder, with a reference (S_FALSE and null when none has the name).
VEX_IID(IID_IVexNamedMembers, 218254F6-CF67-11CE-A302-080036F73202);
class IVexNamedMembers : public IUnknown {
 public:
  virtual HRESULT GetNamedMember(const tagVexSTRING* name, IUnknown** member) = 0;  // 3
  virtual HRESULT GetNamedMemberCount(LONG* count) = 0;                       // 4
  virtual HRESULT GetMemberName(LONG index, BSTR* name) = 0;                  // 5
};

// Where an element lives for display (sheet, environment). GUID private to this engine.
VEX_IID(IID_IVexEnvironment, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C08);
class IVexEnvironment : public IUnknown {
 public:
  virtual HRESULT GetEnvironmentName(BSTR* name) = 0;  // 3
  virtual HRESULT GetContainer(REFIID iid, void** out) = 0;  // 4
};

// One participant of a relationship: an element (with a reference for the caller) and its
// key point in the relationship, -1 for the element itself.
struct tagVexRELPARTICIPANT {
  IUnknown* element;
  LONG keyPoint;
};

// The participants of a relationship, in member order. GUID private to this engine.
VEX_IID(IID_IEnumVexParticipants, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C0B);
class IEnumVexParticipants : public IVexRecordEnum<IEnumVexParticipants, tagVexRELPARTICIPANT> {};

// A relationship between elements (solver's; members come with the relationship solver).
VEX_IID(IID_IVexRelationship, DC588880-1C12-11CE-812F-080036C6FD01);
class IVexRelationship : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  virtual HRESULT EnumParticipants(IEnumVexParticipants** out) = 0;  // 8
  virtual HRESULT GetRelationshipType(LONG* type) = 0;               // 9: solvekit's type code
  VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT IsSatisfied(LONG* satisfied) = 0;                  // 13: 1 when it held at the last solve
};

// The members of a relationship as an array. GUID private to this engine.
VEX_IID(IID_IVexRelationshipMembers, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C09);
class IVexRelationshipMembers : public IUnknown {
 public:
  // Up to capacity members (each with a reference) and their key points; count = how many.
  virtual HRESULT GetMembers(LONG capacity, IUnknown** members, LONG* keyPoints, LONG* count) = 0;  // 3
};

// A dimension element (driving or driven). Its kind (slot 6) is one of this table:
//   1 distance or length    2 radius (also an ellipse's axis)   3 angle
//   4 arc diameter          5 circle diameter                   6 length along a curve
//   7 sweep                 8 coordinate (an origin measures 0)  9 symmetric diameter
// Angular kinds are 3 and 7. A jog is possible for kinds 2, 4, 5 and 8, half/full only for 9.
// Texts go in and out as automation strings (a null text is empty); 16-bit flags are
// VARIANT_BOOL values (true = -1) unless said otherwise.
VEX_IID(IID_IVexDimension, 2A2FFA50-2211-11CE-9B15-08003601CEDF);
class IVexDimension : public IUnknown {
 public:
  virtual HRESULT SetValue(double value) = 0;         // 3: the value a driving dimension keeps
  virtual HRESULT GetValue(double* value) = 0;        // 4
  VEX_RESERVED(5)
  virtual HRESULT GetDimensionType(LONG* kind) = 0;   // 6: the kind, table above
  // Driving (VARIANT_TRUE): the dimension's value drives what it measures; set again, it
  // drives at the value it measures then. Not driving: it follows the geometry. A kind the
  // solver cannot impose stays driven and answers S_FALSE.
  virtual HRESULT SetDriving(VARIANT_BOOL driving) = 0;  // 7
  virtual HRESULT GetDriving(VARIANT_BOOL* driving) = 0; // 8
  VEX_RESERVED(9)
  virtual HRESULT GetDirectWrite(short* flag) = 0;    // 10: always 0 in this engine
  VEX_RESERVED(11)
  virtual HRESULT SetJog(short jog) = 0;              // 12: ignored for kinds without a jog
  virtual HRESULT GetJog(short* jog) = 0;             // 13: a jog is shown (set by 12), placed or not yet
  virtual HRESULT GetJogPointNeeded(short* needed) = 0;  // 14: a jog is on and its point not given yet
  VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19)
  VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24)
  virtual HRESULT SetMeasureSide(LONG side) = 0;      // 25: 1 = the other side of the measured element
  VEX_RESERVED(26) VEX_RESERVED(27) VEX_RESERVED(28) VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31)
  VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34)
  virtual HRESULT SetTextPosition(double fraction) = 0;  // 35: where the text sits along the dimension line
  VEX_RESERVED(36)
  // 37/38: the length of the extension beyond the dimension line (the record's lineRatio
  // times the text height).
  virtual HRESULT SetLineLength(double length) = 0;   // 37
  virtual HRESULT GetLineLength(double* length) = 0;  // 38
  virtual HRESULT SetPrefix(BSTR text) = 0;           // 39
  virtual HRESULT GetPrefix(BSTR* text) = 0;          // 40
  virtual HRESULT SetSuffix(BSTR text) = 0;           // 41
  virtual HRESULT GetSuffix(BSTR* text) = 0;          // 42
  virtual HRESULT SetSubfix(BSTR text) = 0;           // 43
  virtual HRESULT GetSubfix(BSTR* text) = 0;          // 44
  virtual HRESULT SetSuperfix(BSTR text) = 0;         // 45
  virtual HRESULT GetSuperfix(BSTR* text) = 0;        // 46
  virtual HRESULT SetOverrideText(BSTR text) = 0;     // 47: shown in place of the value; null clears
  virtual HRESULT GetOverrideText(BSTR* text) = 0;    // 48
  virtual HRESULT SetUpperTolerance(BSTR text) = 0;   // 49
  virtual HRESULT GetUpperTolerance(BSTR* text) = 0;  // 50
  virtual HRESULT SetLowerTolerance(BSTR text) = 0;   // 51
  virtual HRESULT GetLowerTolerance(BSTR* text) = 0;  // 52
  virtual HRESULT SetToleranceClass(BSTR text) = 0;   // 53
  virtual HRESULT GetToleranceClass(BSTR* text) = 0;  // 54
  VEX_RESERVED(55) VEX_RESERVED(56) VEX_RESERVED(57) VEX_RESERVED(58) VEX_RESERVED(59) VEX_RESERVED(60)
  // 61/62: 1 nominal, 2 bilateral, 3 class fit, 4 limits, 5 basic, 6 reference (7 is the
  // inspection flag of slot 76 over type 1).
  virtual HRESULT SetDisplayType(LONG type) = 0;      // 61
  virtual HRESULT GetDisplayType(LONG* type) = 0;     // 62
  // 63/64: the display flag: the value is drawn while it is set (VARIANT_TRUE, as a
  // dimension starts); cleared, the picture leaves the value out, as while the value is being
  // edited elsewhere (the variable table). A view state: neither undone nor saved.
  virtual HRESULT SetDisplayFlag(short on) = 0;       // 63
  virtual HRESULT GetDisplayFlag(short* on) = 0;      // 64
  VEX_RESERVED(65)
  // 66: an angle is measured the other way round (the reflex angle, 2 pi less the angle).
  virtual HRESULT SetReflex(short flag) = 0;          // 66
  virtual HRESULT GetReflex(short* flag) = 0;         // 67
  VEX_RESERVED(68) VEX_RESERVED(69) VEX_RESERVED(70) VEX_RESERVED(71)
  // 72/73: half (0) or full (-1) of a symmetric diameter; other kinds ignore it.
  virtual HRESULT SetHalfFull(short full) = 0;        // 72
  virtual HRESULT GetHalfFull(short* full) = 0;       // 73
  VEX_RESERVED(74) VEX_RESERVED(75)
  virtual HRESULT SetInspection(LONG flag) = 0;       // 76: 1 draws the value in an inspection frame
  virtual HRESULT GetInspection(LONG* flag) = 0;      // 77
  VEX_RESERVED(78) VEX_RESERVED(79) VEX_RESERVED(80) VEX_RESERVED(81) VEX_RESERVED(82) VEX_RESERVED(83)
  VEX_RESERVED(84) VEX_RESERVED(85) VEX_RESERVED(86) VEX_RESERVED(87) VEX_RESERVED(88) VEX_RESERVED(89)
  // Placement moves (view may be null). flag: 0 plain, 1 Shift (keep the side), 2 Ctrl
  // (keep the offset). 90 puts the dimension line through (x, y) (for an implicit axis the
  // point also chooses horizontal or vertical); 91 the dimension line while a jog is asked
  // for; 92 the jog point.
  virtual HRESULT PlaceAt(IUnknown* view, double x, double y, LONG, LONG, LONG flag) = 0;  // 90
  virtual HRESULT PlaceBeforeJog(IUnknown* view, double x, double y) = 0;                  // 91
  virtual HRESULT PlaceJog(IUnknown* view, double x, double y, LONG, LONG, LONG flag) = 0; // 92
  // 93 drags a part found by 94 (0 none, 1 the dimension line, 2 the text, 3 the jog);
  // mode 1 and 2 as the flags of 90.
  virtual HRESULT DragPart(IUnknown* view, double x, double y, LONG, LONG, LONG part, LONG mode) = 0;  // 93
  virtual HRESULT PartAt(IUnknown* view, double x, double y, LONG, LONG, LONG* part) = 0;             // 94
  VEX_RESERVED(95)
  // 96: -1 when the dimension is drawn as member dimensions (97 how many, 98 each with a
  // reference); none in this engine.
  virtual HRESULT HasMembers(short* has) = 0;                     // 96
  virtual HRESULT GetMemberCount(LONG* count) = 0;                // 97
  virtual HRESULT GetMember(LONG index, IUnknown** member) = 0;   // 98
  VEX_RESERVED(99) VEX_RESERVED(100)
  // 101: how many objects it measures; 102 the object of 1-based index (a reference) and
  // the key point measured on it (-1 the element itself).
  virtual HRESULT GetMeasuredCount(LONG* count) = 0;                                 // 101
  virtual HRESULT GetMeasured(LONG index, IUnknown** object, LONG* keyPoint) = 0;    // 102
  virtual HRESULT SetOverrideValue(double value) = 0;  // 103: shown in place of the measured value
};
