// The selected elements a symbology page edits, each held with its symbology interface and
// the values it had when the page opened (so that Cancel can write them back). A page's record
// derives from KalSelectionRecord, adds those values and reads them in Read().
#pragma once

#include <memory>
#include <vector>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "verbframe/vexselectsetwalk.h"

template <class Symbology>
struct KalSelectionRecord {
  com::Ref<IUnknown> element;
  com::Ref<Symbology> symbology;
};

// One record of each selected element with the symbology interface iid, in the select set's
// order (the others passed over); no select set, no records. A failure to walk the set, to
// ask an element or to read one ends the reading and is returned, the records read so far
// kept.
template <class Record>
HRESULT KalReadSelectionRecords(IVexSelectSet* selection, REFIID iid, std::vector<std::unique_ptr<Record>>* records) {
  records->clear();
  VexSelection elements;
  const HRESULT walked = VexSelectedElements(selection, &elements);
  for (const com::Ref<IUnknown>& element : elements) {
    auto record = std::make_unique<Record>();
    record->element = element;
    HRESULT hr = record->element->QueryInterface(iid, record->symbology.put_void());
    if (hr == E_NOINTERFACE) continue;
    if (FAILED(hr) || FAILED(hr = record->Read())) return hr;
    records->push_back(std::move(record));
  }
  return FAILED(walked) ? walked : S_OK;
}
