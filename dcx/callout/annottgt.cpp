/*
 * Answers questions about document elements through their COM interfaces and class ids.
 * AnnotateAnswers and AnnotateClassOf query an element and keep no reference to it;
 * AnnotateNeverTarget and AnnotateDelegatesFace judge a class id such as AnnotateClassOf gives, so
 * a caller can fetch the class once and put it to both.
 */
#include "annottgt.h"

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"

namespace {

VEX_IID(kAnnotateNeverA, FC5D20D0-36D3-11CE-956A-08003601DFE5);
VEX_IID(kAnnotateNeverB, 3D4773E0-3782-11CE-956A-08003601DFE5);
VEX_IID(kAnnotateNeverC, 24D10655-0917-11D1-BC33-08003609D002);
VEX_IID(kAnnotateFaceDelegating, 0E3DACF0-0C53-11CE-9877-08003601CAB2);

const IID* const kAnnotateObjectIds[] = {&IID_VexTextTarget,  &IID_VexLeaderTarget, &IID_VexDimensionTarget,
                                         &IID_VexBalloonTarget, &IID_VexTargetE,     &IID_VexTargetF,
                                         &IID_VexTargetG,       &IID_VexTargetH};

}  // namespace

const IID* const kAnnotateContainerTarget = &IID_IVexGraphicContainer;
const IID* const kAnnotateGeometryTarget = &IID_IVexGeometry2d;

std::span<const IID* const> AnnotateObjectTargets() { return kAnnotateObjectIds; }

bool AnnotateAnswers(IUnknown* element, REFIID iid) {
  IUnknown* part = nullptr;
  // A success that leaves the pointer null counts as no answer. The reference gained is given back
  // at once, since the yes or no is all that is wanted.
  if (!element || FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&part))) || !part) return false;
  part->Release();
  return true;
}

CLSID AnnotateClassOf(IUnknown* element) {
  CLSID kind = GUID_NULL;
  IVexClassInfo* info = nullptr;
  if (element && SUCCEEDED(element->QueryInterface(IID_IVexClassInfo, reinterpret_cast<void**>(&info)))) {
    info->GetClassId(&kind);
    info->Release();
  }
  return kind;
}

bool AnnotateNeverTarget(REFCLSID kind) {
  return kind == kAnnotateNeverA || kind == kAnnotateNeverB || kind == kAnnotateNeverC || kind == CLSID_Symbol ||
         kind == CLSID_Rectangle2d;
}

bool AnnotateDelegatesFace(REFCLSID kind) { return kind == kAnnotateFaceDelegating; }

bool AnnotateSameObject(IUnknown* a, IUnknown* b) {
  // COM gives an object one IUnknown pointer, so identities are compared and not the interface
  // pointers passed in. An empty first identity gives false, so two empty ones do not count as the
  // same object.
  const com::Ref<IUnknown> x = com::IdentityOf(a);
  return x && x.get() == com::IdentityOf(b).get();
}
