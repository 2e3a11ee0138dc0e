/*
 * Ties a face to its outer object and fetches the base face in two steps, first the face manager,
 * then the face. A failure in either step is reported through HRerr, while bad arguments return
 * quietly.
 */
#include "facebase/facebase.h"

#include "basekit/errors.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "core/uclsfact.h"
#include "drawcore/leader_interfaces.h"

#define VEX_SOURCE_PATH "services\\util\\facebase\\facebase.cpp"

namespace {
}

// The outer pointer is kept without AddRef, because a counted reference back to an aggregating
// object would form a cycle.
FaceBase::FaceBase(IUnknown* outer) : m_pOuter(outer ? outer : this) { IncrementObjectCount(); }

FaceBase::~FaceBase() { DecrementObjectCount(); }

HRESULT FaceBase::GetBaseFace(const IID* iid, void** out) {
  if (!out || !iid) return E_INVALIDARG;
  *out = nullptr;
  com::Ref<IVexFaceManager> faces;
  HRESULT hr = m_pOuter->QueryInterface(IID_IVexFaceManager, faces.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = faces->GetFace(*iid, out);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}
