// The moniker of a file: its display name is the path.
#include <new>

#include "moniker_base.h"

namespace com::detail {
namespace {

class FileMoniker final : public MonikerBase {
 public:
  explicit FileMoniker(std::wstring path) : path_(std::move(path)) {}

 private:
  std::wstring DisplayText() const override { return path_; }
  MKSYS Kind() const override { return MKSYS_FILEMONIKER; }
  const CLSID& ClassId() const override { return CLSID_FileMoniker; }

  std::wstring path_;
};

}  // namespace
}  // namespace com::detail

HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!path) return E_INVALIDARG;
  *out = new (std::nothrow) com::detail::FileMoniker(path);
  return *out ? S_OK : E_OUTOFMEMORY;
}
