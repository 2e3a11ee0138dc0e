/*
 * Passes class, element, mode and tolerance calls on to the helper through a plain pointer, so a
 * client's reference to the service does not keep the helper alive.
 */
#include "vexsensingclassservice.h"

#include "verbframe/vexsmhelper2d.h"

VexSensingClassService* VexSensingClassService::Create(VexSMHelper2d* helper) {
  return new VexSensingClassService(helper);
}

// Empties the considered elements too, and restores no defaults: nothing is sensed until classes
// are added again.
HRESULT VexSensingClassService::ForgetClasses() {
  if (!helper_) return E_UNEXPECTED;
  helper_->ClearConstraintClasses();
  return helper_->ForgetConsidered();
}

HRESULT VexSensingClassService::AddClass(REFCLSID relationClass) {
  return helper_ ? helper_->AddConstraintClass(relationClass) : E_UNEXPECTED;
}

HRESULT VexSensingClassService::ConsiderElement(IUnknown* element) {
  return helper_ ? helper_->ConsiderElement(element) : E_UNEXPECTED;
}

HRESULT VexSensingClassService::SetClassMode(LONG mode) {
  return helper_ ? helper_->SetClassMode(mode) : E_UNEXPECTED;
}

HRESULT VexSensingClassService::SetTolerance(int* zone) {
  if (!zone) return E_POINTER;
  return helper_ ? helper_->SetSensingZone(*zone) : E_UNEXPECTED;
}
