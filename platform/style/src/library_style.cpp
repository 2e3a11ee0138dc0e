/*
 * Holds what the styles of a library share: name, parent, key and the link to the librarian that
 * holds them. Changes go through Rename and SetParent, which tell the holder before they write, so
 * that undo sees the old values. A style without a holder can be changed freely, but nothing is
 * recorded or indexed.
 */
#include "library_style.h"

#include "com/query_among.h"
#include "librarian.h"

namespace style {

namespace {

// Private to this library: asked of any IUnknown, answers the LibraryStyle itself (no
// reference).
VEX_IID(IID_StyleLibraryStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D21);

}  // namespace

HRESULT CopyStyleText(const std::wstring& text, BSTR* out) {
  // The caller owns the string and frees it with SysFreeString.
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

LibraryStyle* LibraryStyle::From(IUnknown* object) { return com::FromPrivate<LibraryStyle>(object, IID_StyleLibraryStyle); }

void LibraryStyle::Rename(std::wstring name) {
  if (name == name_) return;
  Changing();
  // The index finds a style by its current name, so it is taken out under the old name and put
  // back under the new one.
  if (holder_) holder_->Unindex(this);
  name_ = std::move(name);
  if (holder_) holder_->Index(this);
}

void LibraryStyle::SetParent(LONG parent) {
  if (parent == parent_) return;
  Changing();
  parent_ = parent;
}

HRESULT LibraryStyle::SetParentByName(LPCOLESTR name, REFGUID type) {
  if (!name || !*name) {
    SetParent(0);
    return S_OK;
  }
  // A name can be resolved only through a holder, so an unheld style accepts just the empty name,
  // which clears the parent.
  LibraryStyle* parent = holder_ ? holder_->Named(name, type) : nullptr;
  if (!parent || parent == this) return E_INVALIDARG;
  SetParent(parent->Key());
  return S_OK;
}

// Writes the fields without Changing, since restoring must not record itself; the caller keeps the
// name index in step.
void LibraryStyle::Restore(const Saved& saved) {
  name_ = saved.name;
  parent_ = saved.parent;
  RestoreValues(saved.values);
}

void LibraryStyle::RestoreState(const std::any& state) {
  if (holder_) holder_->Unindex(this);
  Restore(std::any_cast<const Saved&>(state));
  if (holder_) holder_->Index(this);
}

HRESULT LibraryStyle::TakeName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  Rename(name);
  return S_OK;
}

void LibraryStyle::Changing() {
  if (holder_) holder_->StyleChanging(this);
}

HRESULT LibraryStyle::QueryShared(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_StyleLibraryStyle, out)) return S_OK;
  return com::QueryAmong<IVexStyle, IVexLibraryStyle, IVexLibrarianHolder, IVexObjectDocument>(
      this, iid, out, {IID_IVexStyle, IID_IVexLibraryStyle, IID_IVexLibrarianHolder, IID_IVexObjectDocument});
}

HRESULT LibraryStyle::GetLibrarian(IUnknown** librarian) {
  if (!librarian) return E_POINTER;
  *librarian = nullptr;
  // A style that no librarian holds answers E_FAIL with a null result.
  return holder_ ? holder_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(librarian)) : E_FAIL;
}

HRESULT LibraryStyle::GetObjectDocument(IUnknown** manager) {
  if (!manager) return E_POINTER;
  *manager = nullptr;
  return holder_ ? holder_->GetOwnerDocument(manager) : E_FAIL;
}

HRESULT LibraryStyle::GetStyleType(GUID* type) {
  if (!type) return E_POINTER;
  *type = Type();
  return S_OK;
}

HRESULT LibraryStyle::GetStyleKey(LONG* key) {
  if (!key) return E_POINTER;
  *key = key_;
  return S_OK;
}

HRESULT LibraryStyle::GetName(BSTR* name) { return CopyStyleText(name_, name); }

}  // namespace style
