// The base of a face: an object that the engine aggregates into one of its own objects (the
// outer object) to extend or replace the engine's implementation of one interface of that
// object's class. The face reaches the engine's own implementation of the interface, its base
// face, through the outer object's face manager.
//
// The own, non-delegating IUnknown counts as ServedCount does; a subclass writes its
// QueryInterface and adds the table of the face interface, whose IUnknown slots delegate to
// m_pOuter. It is served by ClassFactory (core/uclsfact.h),
// which hands the constructor the outer object.
#pragma once

#include "com/unknown.h"
#include "core/usrvcount.h"

class FaceBase : public ServedCount<IUnknown> {
 public:
  // outer null: the face is its own outer object.
  explicit FaceBase(IUnknown* outer);
  ~FaceBase() override;

  HRESULT Init() { return S_OK; }

  // The engine's own implementation of *iid for the outer object, with a reference.
  // E_INVALIDARG for a null out (nothing asked); otherwise the face manager's answer.
  HRESULT GetBaseFace(const IID* iid, void** out);

 protected:
  IUnknown* m_pOuter;
};
