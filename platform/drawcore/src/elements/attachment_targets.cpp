/*
 * Decides from a fixed table which element class answers which attachment target id, and makes the
 * face manager through which an element gives out its faces.
 */
#include "attachment_targets.h"


#include "com/counted.h"
#include "drawcore/element.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/leader_interfaces.h"

namespace drawcore {

namespace {

struct AttachmentTarget {
  const CLSID* kind;
  const IID* target;
};

// An element class answers only the target id in its own row; a class without a row answers none.
const AttachmentTarget kAttachmentTargets[] = {
    {&CLSID_TextBox, &IID_VexTextTarget},
    {&CLSID_Leader, &IID_VexLeaderTarget},
    {&CLSID_Dimension, &IID_VexDimensionTarget},
    {&CLSID_Balloon, &IID_VexBalloonTarget},
};

// The face manager of an element of this engine: every face is the element itself.
class ElementFaceManager final : public com::Counted<IVexFaceManager> {
 public:
  // The manager holds a reference to the element until its destructor, so the element outlives it.
  explicit ElementFaceManager(Element* element) : element_(element) { element_->AddRef(); }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IVexFaceManager) {
      *out = static_cast<IVexFaceManager*>(this);
      AddRef();
      return S_OK;
    }
    // The manager answers only for the two ids above; other requests go to the element.
    return element_->QueryInterface(iid, out);
  }
  HRESULT GetFace(REFIID iid, void** face) override {
    if (!face) return E_POINTER;
    return element_->QueryInterface(iid, face);
  }

 private:
  ~ElementFaceManager() { element_->Release(); }
  Element* element_;
};

}  // namespace

bool AnswersAttachmentTarget(const CLSID& kind, REFIID iid) {
  for (const AttachmentTarget& entry : kAttachmentTargets)
    if (*entry.kind == kind && *entry.target == iid) return true;
  return false;
}

HRESULT MakeFaceManager(Element* element, void** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IVexFaceManager*>(new ElementFaceManager(element));
  // The new object's first reference is the caller's, so there is no AddRef here.
  return S_OK;
}

}  // namespace drawcore
