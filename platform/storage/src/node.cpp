/*
 * Builds and copies the tree of storages and streams, and describes its elements. A stream's bytes
 * lie either in a vector of its own or in a run of the file's block, which inPlaceOwner keeps
 * alive. Clones share both kinds, and MutableBytes makes the bytes private before a write, so
 * whoever writes must reach them through it.
 */
#include "node.h"

#include <cstring>

#include "com/runtime.h"

namespace storage::detail {

std::shared_ptr<Node> Node::NewStorage(std::wstring name) {
  auto node = std::make_shared<Node>();
  node->name = std::move(name);
  return node;
}

std::shared_ptr<Node> Node::NewStream(std::wstring name) {
  auto node = std::make_shared<Node>();
  node->storage = false;
  node->name = std::move(name);
  node->bytes = std::make_shared<Bytes>();
  return node;
}

std::shared_ptr<Node> Node::Clone() const {
  auto copy = std::make_shared<Node>(*this);
  // The copied map still points at the original's children, so each is replaced by a clone;
  // otherwise a change below one tree would show in the other.
  for (auto& entry : copy->children) entry.second = entry.second->Clone();
  return copy;
}

Bytes& Node::MutableBytes() {
  if (!bytes) {
    bytes = std::make_shared<Bytes>(inPlace.begin(), inPlace.end());
    inPlace = {};
    inPlaceOwner = nullptr;
  }
  // A holder from SharedBlock counts here just as a clone does, so the bytes it sees stay
  // unchanged.
  if (bytes.use_count() > 1) bytes = std::make_shared<Bytes>(*bytes);
  return *bytes;
}

std::shared_ptr<const void> Node::SharedBlock() const {
  if (bytes) return bytes;
  return inPlaceOwner;
}

std::shared_ptr<Node> Node::Child(std::wstring_view name) const {
  auto at = children.find(NameKey(name));
  return at == children.end() ? nullptr : at->second;
}

LPOLESTR TaskString(const std::wstring& name) {
  auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(wchar_t)));
  if (text) std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  return text;
}

HRESULT Node::FillStat(STATSTG* stat, DWORD flags, DWORD mode) const {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  if (!(flags & STATFLAG_NONAME)) {
    stat->pwcsName = TaskString(name);
    if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
  }
  stat->type = storage ? STGTY_STORAGE : STGTY_STREAM;
  stat->cbSize.QuadPart = Size();
  stat->mtime = modified;
  stat->ctime = created;
  stat->atime = accessed;
  stat->grfMode = mode;
  stat->clsid = clsid;
  stat->grfStateBits = stateBits;
  return S_OK;
}

}  // namespace storage::detail
