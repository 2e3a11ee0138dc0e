/*
 * Keeps two lists for copying: targets_ maps a source to the place its copy should land, and
 * entries_ records each source with its copy and flags. Both hold and compare objects by their
 * IdentityOf pointer, so a lookup does not depend on which interface of an object is passed.
 * AddEntry fills the record, GetCopy and GetSource search it from either side, and
 * GetStartPosition with GetNext walks it in order.
 */
#include "object_copier.h"

#include "com/runtime.h"
#include "com/query_among.h"

namespace drawcore {

namespace {

// Private to this engine: asked of any IUnknown, answers the ObjectCopier itself (no reference).
VEX_IID(IID_DrawcoreObjectCopier, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CE4);

using com::IdentityOf;

// Hands out an object with a reference for the caller; null gives S_FALSE, so a lookup that finds
// nothing is not an error.
HRESULT Give(IUnknown* object, IUnknown** out) {
  *out = object;
  if (object) object->AddRef();
  return object ? S_OK : S_FALSE;
}

HRESULT CreateCopier(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  ObjectCopier* copier = ObjectCopier::Create();
  HRESULT hr = copier->QueryInterface(iid, out);
  // Drops the reference from Create: only the one QueryInterface gave remains, or, if that failed,
  // the copier goes away here.
  copier->Release();
  return hr;
}

// Nothing reads the value: it exists so that its initialiser registers the class during static
// initialisation.
[[maybe_unused]] const bool registered = [] {
  com::RegisterPlatformClass(CLSID_VexObjectCopier, nullptr, CreateCopier);
  return true;
}();

}  // namespace

ObjectCopier* ObjectCopier::Create() { return new ObjectCopier(); }

ObjectCopier* ObjectCopier::From(IUnknown* object) { return com::FromPrivate<ObjectCopier>(object, IID_DrawcoreObjectCopier); }

// The pointer carries no reference of its own; it is the one targets_ holds, so remapping the
// source may end its life.
IUnknown* ObjectCopier::TargetOf(IUnknown* source) const {
  com::Ref<IUnknown> identity = IdentityOf(source);
  for (const auto& [from, to] : targets_)
    if (from.get() == identity.get()) return to.get();
  return nullptr;
}

void ObjectCopier::AddEntry(IUnknown* source, IUnknown* copy, DWORD flags) {
  entries_.push_back({IdentityOf(source), IdentityOf(copy), flags});
}

HRESULT ObjectCopier::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreObjectCopier, out)) return S_OK;
  return com::QueryAmong<IVexObjectCopier>(this, iid, out, {IID_IVexObjectCopier});
}

// Forgets the recorded copies only; the targets set by MapTarget stay in force.
HRESULT ObjectCopier::Reset() {
  entries_.clear();
  return S_OK;
}

HRESULT ObjectCopier::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(entries_.size());
  return S_OK;
}

HRESULT ObjectCopier::GetCopy(IUnknown* source, IUnknown** copy, DWORD* flags) {
  if (!source || !copy) return E_POINTER;
  *copy = nullptr;
  com::Ref<IUnknown> identity = IdentityOf(source);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {  // the latest copy of a series
    if (it->source.get() != identity.get()) continue;
    if (flags) *flags = it->flags;
    return Give(it->copy.get(), copy);
  }
  if (flags) *flags = 0;
  return S_FALSE;
}

HRESULT ObjectCopier::MapTarget(IUnknown* source, IUnknown* target, LONG flags) {
  if (!source || !target) return E_POINTER;
  com::Ref<IUnknown> from = IdentityOf(source);
  com::Ref<IUnknown> to = IdentityOf(target);
  // A source has at most one target: mapping it again replaces the earlier one.
  for (auto& entry : targets_)
    if (entry.first.get() == from.get()) {
      entry.second = to;
      return S_OK;
    }
  targets_.emplace_back(from, to);
  return S_OK;
}

HRESULT ObjectCopier::GetSource(IUnknown* copy, IUnknown** source) {
  if (!copy || !source) return E_POINTER;
  *source = nullptr;
  com::Ref<IUnknown> identity = IdentityOf(copy);
  for (const Entry& entry : entries_)
    if (entry.copy.get() == identity.get()) return Give(entry.source.get(), source);
  return S_FALSE;
}

HRESULT ObjectCopier::GetTarget(IUnknown* source, IUnknown** target) {
  if (!source || !target) return E_POINTER;
  return Give(TargetOf(source), target);
}

// A position is the one-based index of the next entry stored in a pointer, which leaves null free
// to mean the end.
HRESULT ObjectCopier::GetStartPosition(void** position) {
  if (!position) return E_POINTER;
  *position = entries_.empty() ? nullptr : reinterpret_cast<void*>(std::uintptr_t{1});
  return S_OK;
}

HRESULT ObjectCopier::GetNext(void** position, IUnknown** source, IUnknown** copy, DWORD* flags) {
  if (!position || !source || !copy) return E_POINTER;
  size_t index = reinterpret_cast<std::uintptr_t>(*position);
  *source = *copy = nullptr;
  // With two entries, position 1 gives entries_[0] and becomes 2, then 2 gives entries_[1] and
  // becomes null. A null position, or one beyond the list after a Reset, is refused.
  if (index == 0 || index > entries_.size()) return E_INVALIDARG;
  const Entry& entry = entries_[index - 1];
  Give(entry.source.get(), source);
  Give(entry.copy.get(), copy);
  if (flags) *flags = entry.flags;
  *position = index < entries_.size() ? reinterpret_cast<void*>(std::uintptr_t{index + 1}) : nullptr;
  return S_OK;
}

}  // namespace drawcore
