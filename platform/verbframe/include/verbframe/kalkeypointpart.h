// The key-point edit part of a command: the command's own moving point, offered to the
// solver as an element's key-point callback while a position is evaluated. The part is one
// key point; its reads and writes go to the command's GetKeyPoint and SetKeyPoint (type
// kVexKeyPointCommand), which the command defines whatever its base:
//
//   class KalThing : public KalModify {
//    public:
//     virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type);
//     virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position);
//    protected:
//     DECLARE_INTERFACE_MAP()
//     DECLARE_KEYPOINT_PART()
//   };
//   BEGIN_INTERFACE_MAP(KalThing, KalModify)
//     INTERFACE_PART(KalThing, IID_IVexKeypointEdit, KeyPoints)
//   END_INTERFACE_MAP()
//   IMPLEMENT_KEYPOINT_PART(KalThing)
#pragma once

#include "afx/intfmap.h"
#include "drawcore/element_interfaces.h"

#define DECLARE_KEYPOINT_PART()                                                                   \
  BEGIN_INTERFACE_PART(KeyPoints, IVexKeypointEdit)                                               \
    HRESULT STDMETHODCALLTYPE GetKeyPointCount(LONG* count) override;                             \
    HRESULT STDMETHODCALLTYPE GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override; \
    HRESULT STDMETHODCALLTYPE SetKeyPoint(LONG index, const tagGPosition* position) override;     \
    HRESULT STDMETHODCALLTYPE GetKeyPointName(LONG index, BSTR* name) override;                   \
  END_INTERFACE_PART(KeyPoints)

#define IMPLEMENT_KEYPOINT_PART(theClass)                                                         \
  IMPLEMENT_IUNKNOWN_PART(theClass, KeyPoints)                                                    \
  HRESULT theClass::XKeyPoints::GetKeyPointCount(LONG* count) {                                   \
    if (!count) return E_POINTER;                                                                 \
    *count = 1;                                                                                   \
    return S_OK;                                                                                  \
  }                                                                                               \
  HRESULT theClass::XKeyPoints::GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG /*flags*/) { \
    METHOD_PROLOGUE(theClass, KeyPoints)                                                          \
    if (!position || !type) return E_POINTER;                                                     \
    return pThis->GetKeyPoint(index, position, type);                                             \
  }                                                                                               \
  HRESULT theClass::XKeyPoints::SetKeyPoint(LONG index, const tagGPosition* position) {           \
    METHOD_PROLOGUE(theClass, KeyPoints)                                                          \
    if (!position) return E_POINTER;                                                              \
    return pThis->SetKeyPoint(index, position);                                                   \
  }                                                                                               \
  HRESULT theClass::XKeyPoints::GetKeyPointName(LONG /*index*/, BSTR* /*name*/) { return E_NOTIMPL; }
