#include "verbframe/vexlocatefilter.h"

#include <algorithm>

#include "com/ref.h"

HRESULT VexLocateFilter::SetInterface(REFIID iid) {
  interfaces_.assign(1, iid);
  return S_OK;
}

HRESULT VexLocateFilter::SetInterfaceArray(int count, const IID* iids) {
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !iids) return E_POINTER;
  interfaces_.assign(iids, iids + count);
  return S_OK;
}

bool VexLocateFilter::Accepts(IUnknown* element) const {
  if (interfaces_.empty()) return true;
  return std::any_of(interfaces_.begin(), interfaces_.end(),
                     [element](const IID& iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); });
}

bool VexLocateFilter::Names(REFIID iid) const {
  return std::find(interfaces_.begin(), interfaces_.end(), iid) != interfaces_.end();
}
