// TEMPORARY: stand-ins for declarations other branches are adding; removed at their merge.
#pragma once
#include "drawcore/geometry_interfaces.h"
#include "drawcore/guid.h"
#if !__has_include("prefkeeper/prefsoffset.h")
// Declared only where the include path has no prefkeeper/prefsoffset.h, which keeps the two from
// clashing.
class KalPrefsOffset {
 public:
  HRESULT GetChainSetting(int* on) const;
  HRESULT SetChainSetting(int on);
  HRESULT GetStepDistance(double* step) const;
  HRESULT SetStepDistance(double step);
  HRESULT SetFromPrevious(int from);
  HRESULT GetDistance(double* distance) const;
  HRESULT SetDistance(double distance);
};
#endif
VEX_IID(IID_IVexComplexString2d, 5421D320-D3E4-11CD-8AEA-08003601B44B);
// The order of the virtual methods is the binary contract. After the three of IUnknown, numbered 0
// to 2, GetCurveKind is 3 and GetRange2d 4; the reserved 5 and 6 put GetCurve at 7 and SetCurve at
// 8.
class IVexComplexString2d : public IUnknown {
 public:
  virtual HRESULT GetCurveKind(LONG* kind) = 0;
  virtual HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) = 0;
  VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT GetCurve(void* record) = 0;
  virtual HRESULT SetCurve(const void* record) = 0;
};
VEX_IID(CLSID_OffsetRelationship, BA910D90-4360-11D3-88B0-0800366D6A03);
class IVexOffsetTarget : public IUnknown {
 public:
  virtual HRESULT GetDistance(double* d) = 0;
  virtual HRESULT SetDistance(double d) = 0;
  virtual HRESULT GetSideFlag(LONG* f) = 0;
};
// A plain text replacement: it also affects any later use of the name IVexModifyTarget in a file
// that includes this header.
#define IVexModifyTarget IVexOffsetTarget
HRESULT RelAddOffset(IUnknown* source, IUnknown* copy, const double* distance, const LONG* side, IUnknown* container,
                     IUnknown** relationship, LONG flags);
