#include "drawcore/elements/complex_string.h"

#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/class_ids.h"

namespace drawcore {

const CLSID& ComplexString::ClassId() const { return CLSID_ComplexString; }

void* ComplexString::KindInterface(REFIID iid) {
  if (iid == IID_IVexComplexStringGeometry) return static_cast<IVexComplexStringGeometry*>(this);
  if (iid == IID_IVexDropComplexString) return static_cast<IVexDropComplexString*>(this);
  if (iid == IID_IVexGroup) return nullptr;  // a string, not a group
  return Group::KindInterface(iid);
}

HRESULT ComplexString::Drop() {
  if (IsFree()) return E_UNEXPECTED;
  Document* document = OwnerDocument();
  MemberList& list = *Owner();
  size_t at = static_cast<size_t>(list.IndexOf(this));
  std::vector<com::Ref<Element>> pieces;
  for (Element* member : Members().Members()) pieces.emplace_back(member);
  for (size_t i = 0; i < pieces.size(); ++i) {
    HRESULT hr = document->RemoveMember(pieces[i].get());
    if (SUCCEEDED(hr)) hr = document->AddMember(list, pieces[i].get(), at + i);
    if (FAILED(hr)) return hr;
  }
  return document->RemoveMember(this);
}

}  // namespace drawcore
