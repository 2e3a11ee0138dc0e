/*
 * Walks the select set and hands each element to the derived page's ReadElement or ApplyTo, whose
 * result goes back to the walk.
 */
#include "annselpg.h"

#include "com/ref.h"
#include "verbframe/vexselectsetwalk.h"

AnnotateSelectionPage::AnnotateSelectionPage(UINT templateId, IVexSelectSet* selectSet)
    : CKalPropertyPage(templateId), m_selectSet(selectSet) {}

HRESULT AnnotateSelectionPage::ReadSelection() {
  bool first = true;
  return VexForEachSelected(m_selectSet, [&](const com::Ref<IUnknown>& element) {
    // The flag is cleared before the call, so no later element is read as the first.
    const bool firstElement = first;
    first = false;
    return ReadElement(element.get(), firstElement);
  });
}

HRESULT AnnotateSelectionPage::Apply() {
  return VexForEachSelected(m_selectSet, [this](const com::Ref<IUnknown>& element) { return ApplyTo(element.get()); });
}
