// The faces of leaders and balloons, the face manager every element answers, and the
// attachment targets.
//
// A leader is a polyline from its start end (vertex 0, where the terminator is drawn) to its
// connect end (the last vertex). Each end is free or attached to an element: an attached end
// keeps its offset from the element's anchor (its first key point, else the low corner of
// its range), so it follows the element through every move, change and undo. With the auto
// shape connection (connect-end flags 44) the connect end meets the outline (the range box)
// of its object on the line from the vertex before it to the object's centre. Bit value 2 of
// either end's flags is that end's attachment lock: a point given to a locked end moves the
// attachment point on the element and never detaches it.
//
// Attaching and placing an end: an attach call (36 connect, 44 start) attaches the end where
// it is, brought onto the element's range box. A point call (39 connect, 47 start) places the
// end at the point; when it comes straight after the attach call of the same end, the end
// stays attached at the new point, otherwise (and unless the end is locked) it is detached.
//
// Key points of a leader are its vertices in order. Index 500 + i addresses vertex i as the
// start end's object sees it: moving it moves the attachment point of an attached start end
// on its object, where index i places the vertex free (detaching an end vertex).
//
// Attachment targets: the locate tables of the leader and balloon commands ask for the
// ids below; each element kind answers (as its own IUnknown) the ids of this table:
//   IID_VexTextTarget     {353144D0-...}  text boxes
//   IID_VexLeaderTarget   {14F78370-...}  leaders
//   IID_VexDimensionTarget{83CBD0F0-...}  dimensions
//   IID_VexBalloonTarget  {16E812A0-...}  balloons
//   the other four        (no kind of this engine; kept for engine classes to come)
// 2D geometry is located through IVexGeometry2d and groups through IVexGraphicContainer.
#pragma once

#include "drawcore/guid.h"
#include "numerics/numerics.h"
#include "win/types.h"

// ---- Attachment target ids --------------------------------------------------------------
VEX_IID(IID_VexTextTarget, 353144D0-F5D7-11CD-83FB-080036250202);
VEX_IID(IID_VexLeaderTarget, 14F78370-EAC8-11CE-A92F-080036373002);
VEX_IID(IID_VexDimensionTarget, 83CBD0F0-0000-0000-C000-000000000046);
VEX_IID(IID_VexBalloonTarget, 16E812A0-0000-0000-C000-000000000046);
VEX_IID(IID_VexTargetE, 7CCB6270-0000-0000-C000-000000000046);
VEX_IID(IID_VexTargetF, B97C4E10-0000-0000-C000-000000000046);
VEX_IID(IID_VexTargetG, 9BADE310-0000-0000-C000-000000000046);
VEX_IID(IID_VexTargetH, E7AB6B50-0000-0000-C000-000000000046);

// ---- Class ids ----------------------------------------------------------------------------
VEX_IID(CLSID_Leader, 54B91390-0000-0000-C000-000000000046);
VEX_IID(CLSID_Balloon, 16E812A2-0000-0000-C000-000000000046);

// An element's face for an interface id: slot 3 (iid, &face) gives the engine's own object
// that answers iid for the element (for the elements of this engine, the element itself),
// with a reference; E_NOINTERFACE when there is none. The GUID is private to this engine.
VEX_IID(IID_IVexFaceManager, 07C6B4A2-C8D9-48ED-AC07-A2E2D1F5A6F6);
class IVexFaceManager : public IUnknown {
 public:
  virtual HRESULT GetFace(REFIID iid, void** face) = 0;  // 3
};

// A leader, and the leader of a balloon. Points are model coordinates.
VEX_IID(IID_IVexLeader, A510AA00-A56B-11CE-A8B3-080036373002);
class IVexLeader : public IUnknown {
 public:
  virtual HRESULT GetBreakLength(double* length) = 0;                  // 3
  virtual HRESULT SetBreakLength(double length) = 0;                   // 4
  virtual HRESULT GetBreakLine(LONG* flag) = 0;                        // 5: -1 on, 0 off
  virtual HRESULT SetBreakLine(LONG flag) = 0;                         // 6: nonzero on
  virtual HRESULT Reserved7() { return E_NOTIMPL; }                    // 7
  virtual HRESULT Reserved8() { return E_NOTIMPL; }                    // 8
  virtual HRESULT GetLeaderLine(LONG* flag) = 0;                       // 9: -1 on, 0 off
  virtual HRESULT SetLeaderLine(LONG flag) = 0;                        // 10: nonzero on
  virtual HRESULT Reserved11() { return E_NOTIMPL; }                   // 11
  virtual HRESULT Reserved12() { return E_NOTIMPL; }                   // 12
  virtual HRESULT Reserved13() { return E_NOTIMPL; }                   // 13
  virtual HRESULT Reserved14() { return E_NOTIMPL; }                   // 14
  virtual HRESULT Reserved15() { return E_NOTIMPL; }                   // 15
  virtual HRESULT Reserved16() { return E_NOTIMPL; }                   // 16
  virtual HRESULT Reserved17() { return E_NOTIMPL; }                   // 17
  virtual HRESULT Reserved18() { return E_NOTIMPL; }                   // 18
  // 19: a vertex at the point, on the segment nearest to it; 20: the inner vertex nearest
  // the point goes (the ends stay: E_INVALIDARG when the leader has no inner vertex).
  virtual HRESULT InsertVertex(double x, double y, double z) = 0;      // 19
  virtual HRESULT RemoveVertex(double x, double y, double z) = 0;      // 20
  // 21: the open end (the connect end) to the point, detached.
  virtual HRESULT MoveOpenEnd(double x, double y, double z, LONG flags) = 0;  // 21
  virtual HRESULT Reserved22() { return E_NOTIMPL; }                   // 22
  // 23: the vertex within tolerance of the point (-1 when none).
  virtual HRESULT VertexAt(double x, double y, double tolerance, LONG* index) = 0;  // 23
  virtual HRESULT GetDirectionLock(LONG* value) = 0;                   // 24
  virtual HRESULT SetDirectionLock(LONG value) = 0;                    // 25: 3 locks along the break line
  virtual HRESULT Reserved26() { return E_NOTIMPL; }                   // 26
  virtual HRESULT Reserved27() { return E_NOTIMPL; }                   // 27
  virtual HRESULT Reserved28() { return E_NOTIMPL; }                   // 28
  virtual HRESULT Reserved29() { return E_NOTIMPL; }                   // 29
  virtual HRESULT Reserved30() { return E_NOTIMPL; }                   // 30
  virtual HRESULT Reserved31() { return E_NOTIMPL; }                   // 31
  virtual HRESULT SetConnectFlags(LONG flags) = 0;                     // 32
  virtual HRESULT GetConnectFlags(LONG* flags) = 0;                    // 33
  virtual HRESULT Reserved34() { return E_NOTIMPL; }                   // 34
  virtual HRESULT Reserved35() { return E_NOTIMPL; }                   // 35
  virtual HRESULT AttachConnect(IDispatch* object) = 0;                // 36
  virtual HRESULT GetConnectObject(IUnknown** object) = 0;             // 37
  virtual HRESULT Reserved38() { return E_NOTIMPL; }                   // 38
  virtual HRESULT SetConnectPoint(tagGPosition2d point) = 0;           // 39
  virtual HRESULT SetStartFlags(LONG flags) = 0;                       // 40
  virtual HRESULT GetStartFlags(LONG* flags) = 0;                      // 41
  virtual HRESULT GetConnectPoint(double* x, double* y) = 0;           // 42
  virtual HRESULT GetStartPoint(double* x, double* y) = 0;             // 43
  virtual HRESULT AttachStart(IDispatch* element) = 0;                 // 44
  virtual HRESULT GetStartObject(IUnknown** element) = 0;              // 45
  virtual HRESULT Reserved46() { return E_NOTIMPL; }                   // 46
  virtual HRESULT SetStartPoint(tagGPosition2d point) = 0;             // 47
};

// Connect-end flags: the auto shape connection; either end: the attachment lock.
constexpr LONG kLeaderAutoShapeConnection = 44;
constexpr LONG kLeaderAttachmentLock = 2;

// The second face of leaders and balloons.
VEX_IID(IID_IVexLeaderSupport, C4425BA0-9043-11CE-93F4-080036373002);
class IVexLeaderSupport : public IUnknown {
 public:
  virtual HRESULT Reserved3() { return E_NOTIMPL; }                                 // 3
  virtual HRESULT AttachStartTo(IDispatch* object, double x, double y) = 0;         // 4
  virtual HRESULT GetAnchor(IUnknown** object) = 0;                                 // 5: null when free
  virtual HRESULT PlaceStart(double x, double y) = 0;                               // 6: free
  virtual HRESULT Reserved7() { return E_NOTIMPL; }                                 // 7
  virtual HRESULT AttachLastTo(IDispatch* object, double x, double y) = 0;          // 8
  virtual HRESULT Reserved9() { return E_NOTIMPL; }                                 // 9
  virtual HRESULT PlaceLast(double x, double y) = 0;                                // 10: free
  virtual HRESULT Reserved11() { return E_NOTIMPL; }                                // 11
  virtual HRESULT Reserved12() { return E_NOTIMPL; }                                // 12
  virtual HRESULT Reserved13() { return E_NOTIMPL; }                                // 13
  virtual HRESULT Reserved14() { return E_NOTIMPL; }                                // 14
  virtual HRESULT Reserved15() { return E_NOTIMPL; }                                // 15
  virtual HRESULT Reserved16() { return E_NOTIMPL; }                                // 16
  virtual HRESULT Reserved17() { return E_NOTIMPL; }                                // 17
  virtual HRESULT Reserved18() { return E_NOTIMPL; }                                // 18
  virtual HRESULT Reserved19() { return E_NOTIMPL; }                                // 19
  virtual HRESULT SetAutoShapeConnection(LONG on) = 0;                              // 20
};

// A balloon: a text in a shape, with a leader to an element. Shapes 0..12 (0 none,
// 1 circle, 2 polygon of 3..18 sides, 3 square, 4 square at 45 degrees, 5 and 6 hexagons,
// 7..9 triangles, 10 oblong, 11 rectangle, 12 underline).
VEX_IID(IID_IVexBalloon, 4A603C10-E750-11CE-BB40-080036776C02);
class IVexBalloon : public IUnknown {
 public:
  virtual HRESULT Reserved3() { return E_NOTIMPL; }                           // 3
  virtual HRESULT SetShape(LONG shape) = 0;                                   // 4
  virtual HRESULT GetShape(LONG* shape) = 0;                                  // 5
  virtual HRESULT SetSides(LONG sides) = 0;                                   // 6
  virtual HRESULT GetSides(LONG* sides) = 0;                                  // 7
  virtual HRESULT Reserved8() { return E_NOTIMPL; }                           // 8
  virtual HRESULT Reserved9() { return E_NOTIMPL; }                           // 9
  virtual HRESULT SetHeight(double height) = 0;                               // 10
  virtual HRESULT GetHeight(double* height) = 0;                              // 11
  virtual HRESULT SetText(BSTR text) = 0;                                     // 12
  virtual HRESULT GetText(BSTR* text) = 0;                                    // 13
  virtual HRESULT Reserved14() { return E_NOTIMPL; }                          // 14
  virtual HRESULT Reserved15() { return E_NOTIMPL; }                          // 15
  // 16: the leader's far end attached to element at (x, y); the flag is the command's.
  virtual HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) = 0;  // 16
  virtual HRESULT GetAnchor(IUnknown** element) = 0;                          // 17
  // 18: the balloon at (x, y), its leader's far end free there too.
  virtual HRESULT PlaceFree(double x, double y, double z) = 0;                // 18
};

// Further faces through which an element that owns a leader answers for the leader's far
// end, tried after IVexLeaderSupport and before IVexBalloon: each reads the element the end is
// attached to (null when free) and attaches the end to an element at (x, y, z) (the flag is
// the caller's). Which element answers which face is the engine's; the slots are fixed.
VEX_IID(IID_IVexLeaderOwnerA, 56F3F9E0-9BF8-11CE-967B-080036776C02);
class IVexLeaderOwnerA : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) = 0;  // 6
  virtual HRESULT GetAnchor(IUnknown** element) = 0;  // 7
};
VEX_IID(IID_IVexLeaderOwnerB, 2EBB2A90-C806-11CE-BB17-080036776C02);
class IVexLeaderOwnerB : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10)
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26)
  VEX_RESERVED(27) VEX_RESERVED(28) VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34)
  VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39)
  virtual HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) = 0;  // 40
  virtual HRESULT GetAnchor(IUnknown** element) = 0;  // 41
};
VEX_IID(IID_IVexLeaderOwnerC, 92E76920-D3A0-11CE-BB2A-080036776C02);
class IVexLeaderOwnerC : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10)
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  VEX_RESERVED(19)
  virtual HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) = 0;  // 20
  virtual HRESULT GetAnchor(IUnknown** element) = 0;  // 21
};
VEX_IID(IID_IVexLeaderOwnerD, 1690DD40-E132-11CE-BB3B-080036776C02);
class IVexLeaderOwnerD : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10)
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26)
  VEX_RESERVED(27) VEX_RESERVED(28) VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34)
  VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39) VEX_RESERVED(40) VEX_RESERVED(41) VEX_RESERVED(42)
  VEX_RESERVED(43)
  virtual HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) = 0;  // 44
  virtual HRESULT GetAnchor(IUnknown** element) = 0;  // 45
};
