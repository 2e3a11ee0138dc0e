// A generic composite: monikers applied left to right, named by their names in order.
#include <algorithm>
#include <new>

#include "moniker_base.h"

namespace com::detail {
namespace {

class CompositeMoniker final : public MonikerBase {
 public:
  explicit CompositeMoniker(MonikerParts parts) : parts_(std::move(parts)) {}

  HRESULT Enum(BOOL forward, IEnumMoniker** out) override {
    if (!out) return E_POINTER;
    // Reverses a copy, so parts_ keeps the left-to-right order that DisplayText and later calls
    // rely on.
    MonikerParts order = parts_;
    if (!forward) std::reverse(order.begin(), order.end());
    *out = NewMonikerEnum(std::move(order));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  MonikerParts Parts() override { return parts_; }

 private:
  std::wstring DisplayText() const override {
    std::wstring text;
    // Names are joined with nothing between them; any separator has to come from a part's own
    // display name.
    for (const com::Ref<IMoniker>& part : parts_) text += DisplayNameOf(part.get());
    return text;
  }
  MKSYS Kind() const override { return MKSYS_GENERICCOMPOSITE; }
  const CLSID& ClassId() const override { return CLSID_CompositeMoniker; }

  MonikerParts parts_;
};

}  // namespace

// Returns null when there is no memory for the object, so the caller must test the result before
// using it.
IMoniker* NewComposite(MonikerParts parts) { return new (std::nothrow) CompositeMoniker(std::move(parts)); }

}  // namespace com::detail
