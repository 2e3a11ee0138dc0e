// The faces of a dimension that modify commands read: what kind of dimension it is (with
// its axis) and what it measures.
#pragma once

#include "drawcore/element_interfaces.h"

// What kind of dimension it is, for commands that show its axis. Slot 4 fills a 64-byte
// record: byte 0 the geometric type, the dword at offset 4 flags, the rest zero.
//   type 1  a length or distance (kind 1): flag bit 0 implicit axis (horizontal or
//           vertical by placement), bit 1 explicit axis (along an axis element);
//   type 2  a measure of one element (radius, diameter, arc length, curve length, an
//           ellipse's axis), flags 0;
//   type 3  an angle or sweep, flags 0;
//   type 4  a coordinate or its origin, flags 0;
//   type 5  a symmetric diameter, flags 0.
// Types 8 and 9 (ordinate and chain dimensions) are never given by this engine.
VEX_IID(IID_IVexDimensionDescriptor, 840E7600-0000-0000-C000-000000000046);
class IVexDimensionDescriptor : public IUnknown {
 public:
  static constexpr size_t kRecordSize = 64;
  static constexpr BYTE kTypeLength = 1;
  static constexpr BYTE kTypeOneElement = 2;
  static constexpr BYTE kTypeAngle = 3;
  static constexpr BYTE kTypeCoordinate = 4;
  static constexpr BYTE kTypeSymmetric = 5;
  static constexpr DWORD kFlagImplicitAxis = 1;
  static constexpr DWORD kFlagExplicitAxis = 2;
  VEX_RESERVED(3)
  virtual HRESULT Describe(BYTE* record) = 0;  // 4
};

// What a dimension measures. 4: an enumerator of the measured elements still in the document
// (each once, a rectangle's side as the side; IEnumUnknown: Next 3, Reset 5); 8: the axis element (null
// and S_FALSE without one); 10: the override value, 0.0 when none is set.
VEX_IID(IID_IVexDimensionReferences, A2B28E10-0000-0000-C000-000000000046);
class IVexDimensionReferences : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT EnumReferences(IEnumUnknown** references) = 0;  // 4
  VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  virtual HRESULT GetAxisElement(IUnknown** axis) = 0;            // 8
  VEX_RESERVED(9)
  virtual HRESULT GetOverrideValue(double* value) = 0;            // 10
};
