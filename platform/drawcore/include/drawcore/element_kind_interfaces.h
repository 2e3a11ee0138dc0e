// Element kind interfaces: an element answers the one of its kind, so a command tells kinds
// apart (an elliptical arc from a circular arc, which both answer the arc curve interface,
// a chamfer line from a line) and reads or writes what every element of the kind has: its
// layer. The get and set slots differ from kind to kind, as the property pages call them:
//
//   kind            get  set        kind                    get  set
//   rectangle        6    7         line                     7    8
//   point            8    7         ellipse                  8    7
//   arc              8    7         elliptical arc           7    8
//   circle           7    8         B-spline curve           7    8
//
//   IVexLineElement* kind = ...;            // QueryInterface(IID_IVexLineElement)
//   BSTR layer = nullptr;
//   kind->GetLayer(&layer);                 // SysFreeString(layer)
//   kind->SetLayer(L"Walls");               // recorded for undo; E_INVALIDARG for ""
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// Get in slot 7, set in slot 8.
#define VEX_ELEMENT_KIND_INTERFACE(name)                                 \
  class name : public IUnknown {                                         \
   public:                                                               \
    VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)      \
    virtual HRESULT GetLayer(BSTR* layer) = 0;                           \
    virtual HRESULT SetLayer(LPCOLESTR layer) = 0;                       \
  }
// Set in slot 7, get in slot 8.
#define VEX_ELEMENT_KIND_INTERFACE_SET_FIRST(name)                       \
  class name : public IUnknown {                                         \
   public:                                                               \
    VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)      \
    virtual HRESULT SetLayer(LPCOLESTR layer) = 0;                       \
    virtual HRESULT GetLayer(BSTR* layer) = 0;                           \
  }

VEX_IID(IID_IVexEllipticalArcElement, 81C8B940-1D6D-11CE-976E-08003601E26D);
VEX_ELEMENT_KIND_INTERFACE(IVexEllipticalArcElement);
VEX_IID(IID_IVexLineElement, 3F5D8E21-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE(IVexLineElement);
VEX_IID(IID_IVexCircleElement, 3F5D8E22-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE(IVexCircleElement);
VEX_IID(IID_IVexBsplineCurveElement, 3F5D8E23-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE(IVexBsplineCurveElement);
VEX_IID(IID_IVexArcElement, 3F5D8E24-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE_SET_FIRST(IVexArcElement);
VEX_IID(IID_IVexPointElement, 3F5D8E25-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE_SET_FIRST(IVexPointElement);
VEX_IID(IID_IVexEllipseElement, 3F5D8E26-6A0B-4C7E-9E51-2B7A1C9D4E01);
VEX_ELEMENT_KIND_INTERFACE_SET_FIRST(IVexEllipseElement);

// The rectangle's: get in slot 6, set in slot 7.
VEX_IID(IID_IVexRectangleElement, 3F5D8E27-6A0B-4C7E-9E51-2B7A1C9D4E01);
class IVexRectangleElement : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetLayer(BSTR* layer) = 0;
  virtual HRESULT SetLayer(LPCOLESTR layer) = 0;
};
