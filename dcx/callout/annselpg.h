// A page of the annotation property sheets over the selected elements: it reads them when it
// is shown (the first element in full, from the others what they share) and writes what the
// user changed to every one of them. The first failure ends either walk.
#pragma once

#include "drawcore/document_interfaces.h"
#include "propspt/kalprpg.h"

class AnnotateSelectionPage : public CKalPropertyPage {
 public:
  // Writes the changed values to every selected element.
  HRESULT Apply();

 protected:
  AnnotateSelectionPage(UINT templateId, IVexSelectSet* selectSet);

  // Reads every selected element in turn.
  HRESULT ReadSelection();
  // One selected element read; first: whether it is the first of the selection.
  virtual HRESULT ReadElement(IUnknown* element, bool first) = 0;
  // The changed values written to one selected element.
  virtual HRESULT ApplyTo(IUnknown* element) = 0;

 private:
  IVexSelectSet* m_selectSet;  // not counted: the command's
};
