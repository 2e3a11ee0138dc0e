// The placement command's driver interface and its client's callbacks: a driver (the
// line-arc command) creates placement commands by class id, steers them through
// IVexPlacementCommand and hears of their progress through IVexPlacementCommandClient.
// Slots 0-2 are IUnknown's; slot numbers stand beside each method. The GUIDs are private
// to this engine.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "numerics/numerics.h"

class VexRibbon;

VEX_IID(IID_IVexPlacementCommand, 5A1D0C00-7B31-4E52-9C8D-2F6A11E0B001);
class IVexPlacementCommand : public IUnknown {
 public:
  // 3: whether the command builds its standard (style) ribbon and its value ribbon.
  virtual HRESULT SetShowRibbonBar(LONG standard, LONG value) = 0;
  // 4: whether the command shows prompts.
  virtual HRESULT SetShowPrompts(LONG show) = 0;
  // 5/6: the value ribbon the command builds: the document it belongs to, the resource
  // library and dialog id, and count fields given by kind (0 length, 1 angle, ...) and id.
  virtual HRESULT SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                   const LONG* kinds, const UINT* ids) = 0;
  virtual HRESULT SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                     const LONG* kinds, const UINT* ids) = 0;
  // 7: whether free-hand strokes are recognised.
  virtual HRESULT SetAllowFreeForm(LONG allow) = 0;
  // 8: the prompts by string id of the client's resource library.
  virtual HRESULT SetInputPrompts(LONG count, const UINT* ids) = 0;
  // 9: input point index at a model position, as if clicked.
  virtual HRESULT SetPoint(LONG index, const tagGPosition2d* point) = 0;
  // 10: the element the next input starts from, tangent at point (keyPoint of element).
  virtual HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d* point, LONG keyPoint) = 0;
  // 11: restarts the input.
  virtual HRESULT ResetCommand() = 0;
  // 12: the client that hears of the command's progress (null: none).
  virtual HRESULT SetClient(class IVexPlacementCommandClient* client) = 0;
  // 13: whether placed elements become permanent.
  virtual HRESULT SetMakePermanent(LONG permanent) = 0;
};

VEX_IID(IID_IVexPlacementCommandClient, 5A1D0C00-7B31-4E52-9C8D-2F6A11E0B002);
class IVexPlacementCommandClient : public IUnknown {
 public:
  // 3: an element was placed (after its commit is complete).
  virtual HRESULT ElementPlaced(IUnknown* element) = 0;
  // 4: the command built its value ribbon.
  virtual HRESULT RibbonMade(REFCLSID command, VexRibbon* ribbon) = 0;
  // 5: the command restarted its input.
  virtual HRESULT Restarted() = 0;
  // 6: a value was typed into field id.
  virtual HRESULT ValueEntered(LONG fieldId, double value) = 0;
};

// The relationship notifier a placement command tells of its progress: slot 8 after an
// element was committed, slot 17 when the dynamics stop.
VEX_IID(IID_IVexRelationshipNotifier, 5A1D0C00-7B31-4E52-9C8D-2F6A11E0B003);
class IVexRelationshipNotifier : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  virtual HRESULT ElementCommitted(IUnknown* element) = 0;  // 8
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  VEX_RESERVED(15) VEX_RESERVED(16)
  virtual HRESULT DynamicsStopped() = 0;  // 17
};
