// A client's handle on an automation object: it holds the object's IDispatch and calls its
// members by dispatch id, the arguments described by a VTS_ list and given as C arguments
// (VTS_I2 short, VTS_I4 LONG, VTS_R4 float, VTS_R8 and VTS_DATE double, VTS_BSTR
// const wchar_t*, VTS_DISPATCH IDispatch*, VTS_UNKNOWN IUnknown*, VTS_BOOL BOOL, VTS_SCODE
// SCODE, VTS_VARIANT const VARIANT*, VTS_PVARIANT VARIANT* passed by reference). The result
// is converted to the asked type into the caller's variable (VT_EMPTY: none); strings and
// objects handed back belong to the caller. Wrappers generated for a control derive from it.
//
// A failing call leaves the result untouched and answers the failure (kept in LastResult).
#pragma once

#include "afx/dispmap.h"
#include "com/dispatch.h"

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // Creates the object of clsid and holds its IDispatch; FALSE when it cannot be made.
  BOOL CreateDispatch(REFCLSID clsid);
  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  // Hands the object to the caller, who then owns the driver's reference.
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  HRESULT InvokeHelper(DISPID member, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo, ...);
  HRESULT InvokeHelperV(DISPID member, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo,
                        va_list arguments);
  HRESULT GetProperty(DISPID member, VARTYPE type, void* value);
  // The one argument of the given type follows.
  HRESULT SetProperty(DISPID member, VARTYPE type, ...);
  HRESULT SetPropertyV(DISPID member, VARTYPE type, va_list arguments);
  HRESULT LastResult() const { return m_hrLast; }

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;

 private:
  HRESULT m_hrLast = S_OK;
};
