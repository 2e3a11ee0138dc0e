/*
 * Makes documents available to automation and finds the document behind a COM pointer, giving null
 * when the object is of another kind.
 */
#include "afx/oledoc.h"

#include "com/ref.h"

IMPLEMENT_DYNAMIC(COleDocument, CCmdTarget)

COleDocument::COleDocument() { EnableAutomation(); }

COleDocument::~COleDocument() = default;

COleDocument* COleDocument::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  com::Ref<IDispatch> dispatch = COM_QUERY_AS(IDispatch, unknown);
  // FromIDispatch gives null for a dispatch pointer this library did not implement, and the kind
  // test below makes the downcast valid. The temporary reference ends on return, so the result
  // does not keep the document alive.
  CCmdTarget* target = dispatch ? CCmdTarget::FromIDispatch(dispatch.get()) : nullptr;
  return target && target->IsKindOf(RUNTIME_CLASS(COleDocument)) ? static_cast<COleDocument*>(target) : nullptr;
}
