// The enumerator of a composite's parts.
#include "com/list_enum.h"
#include "moniker_base.h"

namespace com::detail {
namespace {

struct MonikerItems : ListCopy<com::Ref<IMoniker>, IMoniker*> {
  static const IID& Iid() { return IID_IEnumMoniker; }
  static constexpr HRESULT kNoItems = E_INVALIDARG;
  // The temporary copy takes a reference and detach passes it to the caller, so the list keeps its
  // own.
  static HRESULT Give(const com::Ref<IMoniker>& part, IMoniker** to) {
    *to = com::Ref(part).detach();
    return S_OK;
  }
  // Undoes one Give by dropping the reference it handed over.
  static void TakeBack(IMoniker* given) { given->Release(); }
};

}  // namespace

IEnumMoniker* NewMonikerEnum(MonikerParts parts) { return ListEnum<IEnumMoniker, MonikerItems>::Create(std::move(parts)); }

}  // namespace com::detail
