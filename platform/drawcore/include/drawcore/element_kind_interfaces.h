// Element kind interfaces: an element answers the one of its kind, so a command tells kinds
// apart (an elliptical arc from a circular arc, which both answer the arc curve interface)
// and reads or writes what every element of the kind has.
//
//   IVexEllipticalArcElement* kind = ...;   // QueryInterface(IID_IVexEllipticalArcElement)
//   BSTR layer = nullptr;
//   kind->GetLayer(&layer);                 // slot 7; SysFreeString(layer)
//   kind->SetLayer(L"Walls");               // slot 8: recorded for undo
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

#define VEX_ELEMENT_KIND_INTERFACE(name)                                 \
  class name : public IUnknown {                                         \
   public:                                                               \
    VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)      \
    virtual HRESULT GetLayer(BSTR* layer) = 0;                           \
    virtual HRESULT SetLayer(LPCOLESTR layer) = 0;                       \
  }
VEX_IID(IID_IVexEllipticalArcElement, 81C8B940-1D6D-11CE-976E-08003601E26D);
VEX_ELEMENT_KIND_INTERFACE(IVexEllipticalArcElement);
