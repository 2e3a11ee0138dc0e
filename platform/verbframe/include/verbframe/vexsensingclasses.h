// The relationship-class service of a sensing helper (VexSMHelper2d::SensingClasses): the
// face through which commands choose what sensing looks for. It is the helper's own; the
// helper answers for it as long as the helper lives.
//
//   IVexSensingClasses* classes = sensing.SensingClasses();
//   classes->ForgetClasses();                                   // slot 3
//   classes->AddClass(solvekit::CLSID_ConnectRelation);         // slot 4: key points
//   int zone = 5;
//   classes->SetTolerance(&zone);                               // slot 13: pixels
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

// GUID private to this engine.
VEX_IID(IID_IVexSensingClasses, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5E31);
class IVexSensingClasses : public IUnknown {
 public:
  // 3: no class is sensed any more, and the elements handed over by slot 8 are forgotten.
  virtual HRESULT ForgetClasses() = 0;
  // 4: senses the class too (CLSID_ConnectRelation key points, CLSID_SensedRelation0 where
  // two elements meet, CLSID_SensedRelation4 a point on one element, CLSID_TangentRelation
  // a tangency, CLSID_AlignRelation6/7 level with / above a key point); E_INVALIDARG for a
  // class sensing does not know.
  virtual HRESULT AddClass(REFCLSID relationClass) = 0;
  VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  // 8: an element sensing considers besides those the view's index finds under the pointer
  // (a point just made), whose key points alignment also lines up with; until slot 3.
  virtual HRESULT ConsiderElement(IUnknown* element) = 0;
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  // 12: the mode commands set at construction (1); recorded, it changes nothing sensed.
  virtual HRESULT SetClassMode(LONG mode) = 0;
  // 13: the tolerance zone in pixels (3..12; 0: the preference's).
  virtual HRESULT SetTolerance(int* zone) = 0;
};
