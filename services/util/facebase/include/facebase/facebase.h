// The base of a face: an object that the engine aggregates into one of its own objects (the
// outer object) to extend or replace the engine's implementation of one interface of that
// object's class. The face reaches the engine's own implementation of the interface, its base
// face, through the outer object's face manager.
//
// A subclass implements the own, non-delegating IUnknown (QueryInterface, AddRef, Release,
// counting m_cRef and deleting itself at 1 -> 0) and adds the table of the face interface,
// whose IUnknown slots delegate to m_pOuter. It is served by ClassFactory (core/uclsfact.h),
// which hands the constructor the outer object.
#pragma once

#include "com/unknown.h"

class FaceBase : public IUnknown {
 public:
  // outer null: the face is its own outer object.
  explicit FaceBase(IUnknown* outer);
  virtual ~FaceBase();

  HRESULT Init() { return S_OK; }

  // The engine's own implementation of *iid for the outer object, with a reference.
  // E_INVALIDARG for a null out (nothing asked); otherwise the face manager's answer.
  HRESULT GetBaseFace(const IID* iid, void** out);

 protected:
  LONG m_cRef = 0;
  IUnknown* m_pOuter;
};
