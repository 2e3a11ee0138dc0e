// The engine view: an in-process class (CLSID_EngineView) that renders into a window it is
// attached to. A view object of another module (the preview object) aggregates it and adds
// the elements to show and the mapping; the engine view keeps the view matrix, the
// background colour and the camera, and on a paint asks its controlling unknown's
// IVexViewDisplay to draw (slot 4) into the window's device context.
//
// The draw records are this engine's own layout on a 64-bit build: a draw record of 456 bytes
// whose interface members lie at byte offsets 404 (the draw session), 412 (the display list)
// and 420 (the context), and a draw target of 104 bytes with the device context and the full
// matrix an element draws through.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/records.h"
#include "numerics/numerics.h"
#include "win/types.h"

VEX_IID(CLSID_EngineView, 18BA5DE0-E475-11CE-A453-0800367E0502);

// Attaches the view to a window and passes it the window's messages.
VEX_IID(IID_IVexViewWindowSite, 2EDA5430-E49F-11CE-A453-0800367E0502);
class IVexViewWindowSite : public IUnknown {
 public:
  virtual HRESULT Attach(HWND window, LONG reserved, LONG flags) = 0;  // 3
  VEX_RESERVED(4)
  // 5: a message of the attached window; a paint draws. Answers the message's result.
  virtual LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

VEX_IID(IID_IVexViewDisplayList, 0693921A-FC58-11CF-A193-080036BABA02);
class IVexViewDisplayList : public IUnknown {
 public:
  // 3: the view matrix, 4×4 doubles (numerics' NumMatrix4From3d layout); flags 1.
  virtual HRESULT SetViewMatrix(const double matrix[16], LONG flags) = 0;
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT BeginRebuild(LONG value) = 0;  // 9
  virtual HRESULT EndRebuild() = 0;              // 10
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15)
  virtual HRESULT MatrixChanged() = 0;                 // 16: the matrix of slot 3 follows
  virtual HRESULT SetBackgroundColor(COLORREF colour) = 0;  // 17
  virtual HRESULT SetOption(LONG value) = 0;           // 18
};

// The camera of a 3D set-up.
struct tagVexCameraRecord {
  LONG kind;
  double position[3];
  double target[3];
  double up[3];
  double nearPlane;
  double farPlane;
  double width;
  double height;
  double aspect;
  double centreX;
  double centreY;
};

VEX_IID(IID_IVexViewCamera, 74634504-66E4-11CE-9A5E-0800369B4102);
class IVexViewCamera : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT SetViewPoint(const double point[2], double scale) = 0;  // 7
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT SetCamera(const tagVexCameraRecord* camera) = 0;        // 13
  virtual HRESULT GetCamera(tagVexCameraRecord* camera) { return E_NOTIMPL; }  // 14
};

VEX_IID(IID_IVexDrawSession, 9064842A-66E4-11CE-9A5E-0800369B4102);
class IVexDrawSession : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20)
  VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26)
  VEX_RESERVED(27)
  virtual HRESULT BeginSession() = 0;  // 28
  virtual HRESULT EndSession() = 0;    // 29
};

// Interfaces of the engine view that a view object passes through to it untouched.
VEX_IID(IID_IVexViewOutput, 4CF4AD00-9C25-11CE-A3FE-0800367E0502);
class IVexViewOutput : public IUnknown {};
// An observer of the document's sets (the select set): a member of a view set hears each
// change of the set (slot 5 with the set as the source). The engine view passes it through.
VEX_IID(IID_IVexSetObserver, CB038051-A7D0-11CE-A40C-0800367E0502);
class IVexSetObserver : public IUnknown {
 public:
  virtual HRESULT Subscribe(IUnknown* source) { return E_NOTIMPL; }    // 3
  virtual HRESULT Unsubscribe(IUnknown* source) { return E_NOTIMPL; }  // 4
  virtual HRESULT SetChanged(IUnknown* source) { return E_NOTIMPL; }   // 5
};
VEX_IID(IID_IVexViewContents, 8CA4A632-C2BD-11CE-A2FC-080036F73202);
class IVexViewContents : public IUnknown {};
VEX_IID(IID_IVexDisplayListBuilder, 06939212-FC58-11CF-A193-080036BABA02);
class IVexDisplayListBuilder : public IUnknown {};

#pragma pack(push, 4)
// A draw record (EngFillDrawRecord). Only the three interface members are read by view
// objects; each holds a reference that the record's owner releases. They lie at offsets
// that are not a pointer's alignment, so they are read and written through
// VexDrawRecordInterface and VexSetDrawRecordInterface.
struct alignas(8) tagVexDrawRecord {
  LONG kind;
  LONG flags;
  tagGMatrix2d matrix;  // model to device pixels
  HWND window;
  BYTE reserved[324];
  BYTE session[8];      // IUnknown*: IVexDrawSession of the view
  BYTE displayList[8];  // IUnknown*: IVexViewDisplayList, or what it was replaced by
  BYTE context[8];      // IUnknown*: the display context it was filled from
  BYTE tail[28];
};

// A draw target (EngSetupDrawTarget): where an element draws and through which matrix.
struct alignas(8) tagVexDrawTarget {
  LONG kind;
  LONG count;
  HDC dc;
  tagGMatrix2d matrix;  // model to device pixels
  void* buffer;         // room for count 24-byte positions when the target asks for them
  LONG bufferCount;
  BYTE reserved[12];
};
#pragma pack(pop)

static_assert(sizeof(void*) != 8 || sizeof(tagVexDrawRecord) == 456, "the draw record is 456 bytes");
static_assert(sizeof(void*) != 8 || offsetof(tagVexDrawRecord, session) == 404);
static_assert(sizeof(void*) != 8 || offsetof(tagVexDrawRecord, displayList) == 412);
static_assert(sizeof(void*) != 8 || offsetof(tagVexDrawRecord, context) == 420);
static_assert(sizeof(void*) != 8 || sizeof(tagVexDrawTarget) == 104, "the draw target is 104 bytes");

// The interface member of a draw record at member (session, displayList or context).
inline IUnknown* VexDrawRecordInterface(const BYTE (&member)[8]) {
  IUnknown* object = nullptr;
  std::memcpy(&object, member, sizeof object);
  return object;
}
inline void VexSetDrawRecordInterface(BYTE (&member)[8], IUnknown* object) {
  std::memcpy(member, &object, sizeof object);
}

// What a caller of a view object's draw (IVexViewDisplay slot 4) asks for: kind 2 wants
// count positions back.
struct tagVexDrawRequest {
  LONG size;
  LONG kind;
  LONG count;
};

// Fills record (zeroed by the caller) from a view object: its matrix and window, and its
// draw session, display list and context (each with a reference). kind is the caller's.
HRESULT EngFillDrawRecord(IUnknown* view, LONG kind, void* record);
// Prepares target (zeroed by the caller) to draw into the window of context (a view object
// or one of its contexts) through its view matrix.
HRESULT EngSetupDrawTarget(IUnknown* context, LONG flags, IUnknown* view, const void* request, void* target);

namespace drawcore {

// A live engine view as the dump shows its preview.
struct EngineViewState {
  HWND window = nullptr;
  COLORREF background = 0xFFFFFF;
  IUnknown* outer = nullptr;  // no reference
  long draws = 0;  // paints drawn
};
std::vector<EngineViewState> LiveEngineViews();
// Enters the engine view in the class table (done when the engine loads).
void RegisterEngineViewClass();

}  // namespace drawcore
