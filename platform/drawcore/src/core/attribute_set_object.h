// The IVexAttributeSets object of one named set of an element or a sheet. It names the set
// rather than holding it: every call finds the set on its owner anew, so undo and other writers stay
// visible, and a call after the set was deleted answers E_UNEXPECTED.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/attribute_set_interfaces.h"
#include "attribute_owner.h"

namespace drawcore {

class AttributeSetObject final : public com::Counted<IVexAttributeSets> {
 public:
  // A new object with one reference for the caller.
  // occurrence: which of the owner's sets of that name (from 0), where several share it.
  static AttributeSetObject* Create(AttributeOwner owner, std::wstring name, size_t occurrence = 0);
  // The set object behind an interface pointer (no reference), or null.
  static AttributeSetObject* From(IUnknown* object);

  // The element that carries the set; null for a sheet's set.
  Element* Owner() const { return owner_.AsElement(); }
  IUnknown* OwnerIdentity() const { return owner_.Identity(); }
  const std::wstring& SetName() const { return name_; }
  // Takes the set off its owner (recorded for undo); E_UNEXPECTED when it is gone already.
  HRESULT DeleteFromOwner();

  HRESULT QueryInterface(REFIID iid, void** out) override;

  HRESULT GetName(char** name) override;
  HRESULT ReadContents(void* buffer, ULONG size, ULONG* needed, void** table) override;
  HRESULT WriteDefinition(LONG reserved, AttrDef* definition, const char* name, const LONG* value) override;
  HRESULT WriteText(VexAttrSchema* context, AttrDef* definition, const char* name, LONG scratchSize, char* scratch,
                    LONG scratchLength, void** out, const char* text) override;
  HRESULT Remove(LONG reserved, AttrDef* definition, const char* name) override;
  HRESULT GetFirstAttribute(LONG reserved, VexAttrHandle** handle) override;
  HRESULT GetCount(ULONG* count) override;

 private:
  AttributeSetObject(AttributeOwner owner, std::wstring name, size_t occurrence);
  const AttributeSet* Find() const;
  // Writes (adds or replaces) the named value, recorded for undo.
  HRESULT Write(const char* name, const VARIANT& value, AttributeDescription description);

  AttributeOwner owner_;
  std::wstring name_;
  size_t occurrence_;
  std::string utf8Name_;
  std::vector<std::byte> first_;  // the buffer of GetFirstAttribute's handle
};

}  // namespace drawcore
