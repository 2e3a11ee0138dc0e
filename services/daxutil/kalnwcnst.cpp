/*
 * Tells constraints from other drawing elements by the interfaces an object answers: it must be a
 * relationship, but neither a dimension nor transformable, and null is no constraint.
 */
#include "daxutil/kalnwcnst.h"

#include "drawcore/element_interfaces.h"

namespace {

bool AnswersInterface(IUnknown* object, REFIID iid) {
  IUnknown* answer = nullptr;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&answer))) || !answer) return false;
  // Only the answer matters, so the reference the query added is given back at once.
  answer->Release();
  return true;
}

}  // namespace

BOOL IsConstraint(IUnknown* object) {
  return object && AnswersInterface(object, IID_IVexRelationship) && !AnswersInterface(object, IID_IVexDimension) &&
         !AnswersInterface(object, IID_IVexTransformable);
}
