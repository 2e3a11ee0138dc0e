// The enumerator of a composite's parts.
#include <algorithm>
#include <new>

#include "com/counted.h"
#include "moniker_base.h"

namespace com::detail {
namespace {

class MonikerEnum final : public com::Counted<IEnumMoniker> {
 public:
  explicit MonikerEnum(MonikerParts parts) : parts_(std::move(parts)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IEnumMoniker) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IEnumMoniker*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT Next(ULONG count, IMoniker** items, ULONG* fetched) override {
    if (!items || (count > 1 && !fetched)) return E_INVALIDARG;
    ULONG given = 0;
    for (; given < count && cursor_ < parts_.size(); ++given) items[given] = com::Ref(parts_[cursor_++]).detach();
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t skipped = std::min<size_t>(count, parts_.size() - cursor_);
    cursor_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    cursor_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumMoniker** out) override {
    if (!out) return E_POINTER;
    auto* clone = new (std::nothrow) MonikerEnum(parts_);
    if (clone) clone->cursor_ = cursor_;
    *out = clone;
    return clone ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~MonikerEnum() = default;
  MonikerParts parts_;
  size_t cursor_ = 0;
};

}  // namespace

IEnumMoniker* NewMonikerEnum(MonikerParts parts) { return new (std::nothrow) MonikerEnum(std::move(parts)); }

}  // namespace com::detail
