// The moniker of an item inside an object: its display name is the delimiter and the item.
#include <new>

#include "moniker_base.h"

namespace com::detail {
namespace {

class ItemMoniker final : public MonikerBase {
 public:
  ItemMoniker(std::wstring delimiter, std::wstring item) : delimiter_(std::move(delimiter)), item_(std::move(item)) {}

 private:
  std::wstring DisplayText() const override { return delimiter_ + item_; }
  MKSYS Kind() const override { return MKSYS_ITEMMONIKER; }
  const CLSID& ClassId() const override { return CLSID_ItemMoniker; }

  std::wstring delimiter_;
  std::wstring item_;
};

}  // namespace
}  // namespace com::detail

HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!item) return E_INVALIDARG;
  *out = new (std::nothrow) com::detail::ItemMoniker(delimiter ? delimiter : L"", item);
  return *out ? S_OK : E_OUTOFMEMORY;
}
