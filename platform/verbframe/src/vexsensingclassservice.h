// The relationship-class service a sensing helper holds (IVexSensingClasses): a thin face
// over the helper's class and zone calls. The helper detaches it when it goes; calls after
// that answer E_UNEXPECTED.
#pragma once

#include "com/simple_object.h"
#include "verbframe/vexsensingclasses.h"

class VexSMHelper2d;

class VexSensingClassService final : public com::SimpleObject<IVexSensingClasses> {
 public:
  // One reference for the helper.
  static VexSensingClassService* Create(VexSMHelper2d* helper);
  void Detach() { helper_ = nullptr; }

  HRESULT ForgetClasses() override;
  HRESULT AddClass(REFCLSID relationClass) override;
  HRESULT ConsiderElement(IUnknown* element) override;
  HRESULT SetClassMode(LONG mode) override;
  HRESULT SetTolerance(int* zone) override;

 private:
  explicit VexSensingClassService(VexSMHelper2d* helper) : SimpleObject(IID_IVexSensingClasses), helper_(helper) {}
  VexSMHelper2d* helper_;
};
