/*
 * Gives the monikers derived from MonikerBase their common behaviour, built on the hooks
 * DisplayText, Kind and ClassId. Equality and hash both rest on the display text, and composition
 * joins the parts of both sides into one list before a composite is made. Binding, inverse,
 * prefix, relative path and parsing calls clear the outputs they are given and answer E_NOTIMPL.
 */
#include "moniker_base.h"

#include <functional>

#include "com/query_among.h"
#include "com/runtime.h"

namespace com::detail {

HRESULT MonikerBase::QueryInterface(REFIID iid, void** out) {
  return QueryAmong<IMoniker, IMoniker, IMoniker>(this, iid, out, {IID_IMoniker, IID_IPersistStream, IID_IPersist});
}

HRESULT MonikerBase::GetClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = ClassId();
  return S_OK;
}

HRESULT MonikerBase::BindToObject(IBindCtx*, IMoniker*, REFIID, void** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::BindToStorage(IBindCtx*, IMoniker*, REFIID, void** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::Reduce(IBindCtx*, DWORD, IMoniker** toLeft, IMoniker** reduced) {
  if (!reduced) return E_POINTER;
  if (toLeft) *toLeft = nullptr;
  // The moniker stands for its own reduced form, so the caller gets this same object with a
  // reference to release.
  AddRef();
  *reduced = this;
  return MK_S_REDUCED_TO_SELF;
}

HRESULT MonikerBase::ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) {
  if (!composite) return E_POINTER;
  *composite = nullptr;
  // No special composition exists at this level, so a caller that rules out a generic composite
  // gets nothing.
  if (onlyIfNotGeneric) return MK_E_NEEDGENERIC;
  return CreateGenericComposite(this, right, composite);
}

HRESULT MonikerBase::Enum(BOOL, IEnumMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Success comes with a null enumerator here, so callers must test the pointer as well as the
  // result.
  return S_OK;
}

HRESULT MonikerBase::IsEqual(IMoniker* other) {
  DWORD kind = MKSYS_NONE;
  // The kind is checked before the text, because monikers of different kinds can have the same
  // display name.
  if (!other || FAILED(other->IsSystemMoniker(&kind)) || kind != Kind()) return S_FALSE;
  return DisplayNameOf(other) == DisplayText() ? S_OK : S_FALSE;
}

HRESULT MonikerBase::Hash(DWORD* hash) {
  if (!hash) return E_POINTER;
  *hash = static_cast<DWORD>(std::hash<std::wstring>{}(DisplayText()));
  return S_OK;
}

HRESULT MonikerBase::Inverse(IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::CommonPrefixWith(IMoniker*, IMoniker** prefix) {
  if (prefix) *prefix = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::RelativePathTo(IMoniker*, IMoniker** path) {
  if (path) *path = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) {
  if (!name) return E_POINTER;
  const std::wstring text = DisplayText();
  *name = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!*name) return E_OUTOFMEMORY;
  // std::wstring::copy writes no terminator, which is why one more character was allocated and is
  // set by hand.
  text.copy(*name, text.size());
  (*name)[text.size()] = L'\0';
  return S_OK;
}

HRESULT MonikerBase::ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG* eaten, IMoniker** out) {
  if (eaten) *eaten = 0;
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MonikerBase::IsSystemMoniker(DWORD* kind) {
  if (!kind) return E_POINTER;
  *kind = Kind();
  return S_OK;
}

MonikerParts MonikerBase::Parts() { return {com::Ref<IMoniker>(this)}; }

MonikerParts PartsOf(IMoniker* moniker) {
  if (auto* ours = dynamic_cast<MonikerBase*>(moniker)) return ours->Parts();
  return {com::Ref<IMoniker>(moniker)};
}

std::wstring DisplayNameOf(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  if (!moniker || FAILED(moniker->GetDisplayName(nullptr, nullptr, &name)) || !name) return {};
  std::wstring text(name);
  CoTaskMemFree(name);
  return text;
}

}  // namespace com::detail

HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A missing side makes the other one the result, with a new reference; when both are missing the
  // call succeeds with a null output.
  if (!left || !right) {
    *out = left ? left : right;
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  com::detail::MonikerParts parts = com::detail::PartsOf(left);
  // Left parts stay in front: two on the left and one on the right give a list of three.
  for (com::Ref<IMoniker>& part : com::detail::PartsOf(right)) parts.push_back(std::move(part));
  *out = com::detail::NewComposite(std::move(parts));
  return *out ? S_OK : E_OUTOFMEMORY;
}
