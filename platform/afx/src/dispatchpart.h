// The IDispatch of a command target with automation enabled: answers names and calls by
// the target's dispatch map; its IUnknown methods are the target's external ones.
#pragma once

#include "afx/cmdtarget.h"
#include "com/dispatch.h"

class CCmdTarget::DispatchPart : public IDispatch {
 public:
  explicit DispatchPart(CCmdTarget* owner) : owner_(owner) {}
  CCmdTarget* Owner() const { return owner_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  CCmdTarget* owner_;
};
