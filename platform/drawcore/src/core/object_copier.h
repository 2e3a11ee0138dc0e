// The object copier (CLSID_VexObjectCopier): where copies of sources land (document and
// container targets) and the list of what was copied, source to copy, in copying order.
#pragma once

#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"

namespace drawcore {

class ObjectCopier final : public com::Counted<IVexObjectCopier> {
 public:
  struct Entry {
    com::Ref<IUnknown> source;
    com::Ref<IUnknown> copy;
    DWORD flags;
  };

  static ObjectCopier* Create();  // one reference for the caller
  static ObjectCopier* From(IUnknown* object);  // no reference
  // The target mapped for source's identity, or null.
  IUnknown* TargetOf(IUnknown* source) const;
  void AddEntry(IUnknown* source, IUnknown* copy, DWORD flags);
  const std::vector<Entry>& Entries() const { return entries_; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT Reset() override;
  HRESULT GetCount(LONG* count) override;
  HRESULT GetCopy(IUnknown* source, IUnknown** copy, DWORD* flags) override;
  HRESULT MapTarget(IUnknown* source, IUnknown* target, LONG flags) override;
  HRESULT GetSource(IUnknown* copy, IUnknown** source) override;
  HRESULT GetTarget(IUnknown* source, IUnknown** target) override;
  HRESULT GetStartPosition(void** position) override;
  HRESULT GetNext(void** position, IUnknown** source, IUnknown** copy, DWORD* flags) override;

 private:
  ObjectCopier() = default;
  ~ObjectCopier() = default;
  std::vector<std::pair<com::Ref<IUnknown>, com::Ref<IUnknown>>> targets_;
  std::vector<Entry> entries_;
};

}  // namespace drawcore
