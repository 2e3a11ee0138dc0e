/*
 * Storages here are handles over a tree of nodes: a direct storage edits the very nodes its parent
 * holds, while a transacted one edits a clone that Commit hands up. Checks of reverted state, mode
 * and name come before a change, and a change ends in Changed, which carries the unwritten mark up
 * through direct storages. Each storage keeps raw pointers to the children and streams open on it,
 * by key; they refuse a second open and let Revert and DestroyElement cut those handles off. Only
 * a root writes the file, from Commit or, in direct mode, from its destructor.
 */
#include "storage_object.h"

#include <new>

#include "compound_file.h"
#include "element_copy.h"
#include "node_bytes.h"
#include "stat_enum.h"
#include "storage_mode.h"
#include "stream_object.h"
#include "win/file_replacement.h"

namespace storage::detail {
namespace {

// The mode bits a child may be opened with: access, exclusive sharing, create and transacted.
HRESULT CheckModeBits(DWORD mode) {
  if (HRESULT hr = CheckAccessAndCreation(mode); FAILED(hr)) return hr;
  // Sharing must be exactly exclusive: 0x12 (read-write, exclusive) masks to 0x10 and passes,
  // while a plain 0x2 masks to 0 and fails.
  return ShareOf(mode) == STGM_SHARE_EXCLUSIVE ? S_OK : STG_E_INVALIDFLAG;
}

HRESULT ErrorOfReplacement(const win::FileReplacement& file) {
  switch (file.Error()) {
    case win::ReplaceError::NoSpace: return STG_E_MEDIUMFULL;
    case win::ReplaceError::NotARegularFile:
    case win::ReplaceError::ReadOnly: return STG_E_ACCESSDENIED;
    case win::ReplaceError::CannotCreate:
      // A missing directory and a path component that is no directory both mean a bad path; other
      // failures to create count as refusals.
      return file.ErrorNumber() == ENOENT || file.ErrorNumber() == ENOTDIR ? STG_E_PATHNOTFOUND : STG_E_ACCESSDENIED;
    default: return STG_E_WRITEFAULT;
  }
}

}  // namespace

StorageObject* StorageObject::CreateRoot(std::shared_ptr<Node> tree, DWORD mode, RootFile file) {
  auto* root = new (std::nothrow) StorageObject(nullptr, mode, nullptr, L"");
  if (!root) return nullptr;
  root->root_ = std::move(file);
  root->committed_ = std::move(tree);
  // A transacted root edits a clone, so committed_ stays untouched as the base for Revert. A
  // direct root works on the given tree itself and needs no second one.
  root->node_ = root->Transacted() ? root->committed_->Clone() : root->committed_;
  if (!root->Transacted()) root->committed_.reset();
  return root;
}

const std::vector<UnreadElement>& StorageObject::Unread() const {
  static const std::vector<UnreadElement> kNone;
  return root_ ? root_->unread : kNone;
}

StorageObject::StorageObject(std::shared_ptr<Node> node, DWORD mode, com::Ref<StorageObject> parent, std::wstring key)
    : SimpleObject(IID_IStorage), node_(std::move(node)), mode_(mode), parent_(std::move(parent)), key_(std::move(key)) {}

// A failed write cannot be reported from here; only Commit returns that error to the caller.
StorageObject::~StorageObject() {
  // A direct root keeps what was written to it; a transacted one only what it committed.
  if (root_ && !Transacted() && Writable() && unwritten_ && !reverted_) WriteFile();
  // The parent holds a raw pointer to this child, so the entry must go before the object does.
  // parent_ keeps the parent alive until then.
  if (parent_) parent_->ChildClosed(key_, this);
}

HRESULT StorageObject::CanChange() const {
  if (reverted_) return STG_E_REVERTED;
  return Writable() ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT StorageObject::CheckChildMode(DWORD mode) const {
  if (HRESULT hr = CheckModeBits(mode); FAILED(hr)) return hr;
  // A child may not gain write access below a storage that was opened for reading.
  return WantsWrite(mode) && !Writable() ? STG_E_ACCESSDENIED : S_OK;
}

bool StorageObject::IsOpen(const std::wstring& key) const {
  auto streams = openStreams_.find(key);
  // A storage has one handle for a key, a stream element a list, since clones of a stream live
  // side by side.
  return openStorages_.count(key) || (streams != openStreams_.end() && !streams->second.empty());
}

bool StorageObject::IsWithin(const StorageObject* ancestor) const {
  for (const StorageObject* at = this; at; at = at->parent_.get()) {
    if (at == ancestor) return true;
  }
  return false;
}

void StorageObject::Changed() {
  unwritten_ = true;
  // The mark stops at a transacted storage, whose parent sees nothing until Commit calls Adopt.
  // Through direct storages it climbs to the root, whose destructor reads it.
  if (!Transacted() && parent_) parent_->Changed();
}

HRESULT StorageObject::MakeElement(LPCOLESTR name, DWORD mode, bool storage, std::shared_ptr<Node>* made) {
  if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  if (HRESULT hr = CheckChildMode(mode); FAILED(hr)) return hr;
  std::wstring key = NameKey(name);
  // An existing element, stream or storage alike, is replaced only with STGM_CREATE and only while
  // no handle is open on it.
  if (node_->children.count(key)) {
    if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    if (IsOpen(key)) return STG_E_ACCESSDENIED;
  }
  auto node = storage ? Node::NewStorage(name) : Node::NewStream(name);
  // Assigning over an old entry drops that element with everything below it.
  node_->children[key] = node;
  Changed();
  *made = std::move(node);
  return S_OK;
}

HRESULT StorageObject::CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  // Refused before MakeElement runs, so a bad mode leaves no new element behind.
  if (mode & STGM_TRANSACTED) return STG_E_INVALIDFUNCTION;
  std::shared_ptr<Node> node;
  if (HRESULT hr = MakeElement(name, mode, false, &node); FAILED(hr)) return hr;
  return OpenStreamOn(node, mode, out);
}

HRESULT StorageObject::OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (reverted_) return STG_E_REVERTED;
  if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
  if (mode & STGM_TRANSACTED) return STG_E_INVALIDFUNCTION;
  if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckChildMode(mode); FAILED(hr)) return hr;
  auto node = node_->Child(name);
  // A storage of that name counts as not found; OpenStorage treats a stream the same way.
  if (!node || node->storage) return STG_E_FILENOTFOUND;
  // One opener at a time, in line with the exclusive sharing a child's mode must ask for. Further
  // stream objects on the element come from StreamObject::Clone.
  if (IsOpen(NameKey(name))) return STG_E_ACCESSDENIED;
  return OpenStreamOn(node, mode, out);
}

HRESULT StorageObject::OpenStreamOn(const std::shared_ptr<Node>& node, DWORD mode, IStream** out) {
  auto bytes = std::make_shared<NodeBytes>(com::Ref<StorageObject>(this), NameKey(node->name), node);
  StreamObject* stream = StreamObject::Create(std::move(bytes), mode);
  if (!stream) return STG_E_INSUFFICIENTMEMORY;
  *out = stream;
  return S_OK;
}

HRESULT StorageObject::CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  std::shared_ptr<Node> node;
  if (HRESULT hr = MakeElement(name, mode, true, &node); FAILED(hr)) return hr;
  return OpenChild(node, mode, out);
}

HRESULT StorageObject::OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                                   IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (reverted_) return STG_E_REVERTED;
  if (priority || exclude) return STG_E_INVALIDPARAMETER;
  if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
  if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckChildMode(mode); FAILED(hr)) return hr;
  auto node = node_->Child(name);
  if (!node || !node->storage) return STG_E_FILENOTFOUND;
  if (IsOpen(NameKey(name))) return STG_E_ACCESSDENIED;
  return OpenChild(node, mode, out);
}

HRESULT StorageObject::OpenChild(const std::shared_ptr<Node>& node, DWORD mode, IStorage** out) {
  const bool transacted = (mode & STGM_TRANSACTED) != 0;
  std::wstring key = NameKey(node->name);
  // A transacted child gets a clone and leaves the parent's node alone until Commit; a direct
  // child shares the node, so its edits show in the parent at once. The reference to this storage
  // keeps it alive as long as the child.
  auto* child = new (std::nothrow) StorageObject(transacted ? node->Clone() : node, mode, com::Ref<StorageObject>(this), key);
  if (!child) return STG_E_INSUFFICIENTMEMORY;
  // This pointer holds no reference; the child's destructor takes it out through ChildClosed.
  openStorages_[key] = child;
  *out = child;
  return S_OK;
}

void StorageObject::ChildClosed(const std::wstring& key, StorageObject* child) {
  auto at = openStorages_.find(key);
  // The pointer is compared because the key may belong to a newer child: after DestroyElement a
  // storage of the same name can be made while the old, reverted handle still lives.
  if (at != openStorages_.end() && at->second == child) openStorages_.erase(at);
}

void StorageObject::StreamOpened(const std::wstring& key, StreamObject* stream) { openStreams_[key].push_back(stream); }

void StorageObject::StreamClosed(const std::wstring& key, StreamObject* stream) {
  auto at = openStreams_.find(key);
  // Streams cut off by RevertChildren or DestroyElement still close later, when their entry is
  // already gone.
  if (at == openStreams_.end()) return;
  std::erase(at->second, stream);
  if (at->second.empty()) openStreams_.erase(at);
}

void StorageObject::RevertChildren() {
  for (auto& [key, child] : openStorages_) child->MarkReverted();
  for (auto& [key, streams] : openStreams_) {
    for (StreamObject* stream : streams) stream->MarkReverted();
  }
  // With the lists empty the same names can be opened again at once, even while holders keep the
  // dead handles.
  openStorages_.clear();
  openStreams_.clear();
}

void StorageObject::MarkReverted() {
  // The flag is never set back, so a holder has to open the element anew. The call below carries
  // it down to handles at any depth.
  reverted_ = true;
  RevertChildren();
}

HRESULT StorageObject::CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target) {
  if (reverted_) return STG_E_REVERTED;
  if (!target) return STG_E_INVALIDPOINTER;
  if (excludeCount && !excludeIids) return STG_E_INVALIDPOINTER;
  // A target inside this storage is refused: copying a root into its child A fails, copying A into
  // the root is allowed. A foreign IStorage gives null in the cast and passes.
  if (auto* own = dynamic_cast<StorageObject*>(target); own && own->IsWithin(this)) return STG_E_ACCESSDENIED;
  auto snapshot = node_->Clone();  // the target may be a parent whose changes reach this tree
  return CopyContents(*snapshot, excludeCount, excludeIids, exclude, target);
}

HRESULT StorageObject::MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName, DWORD flags) {
  if (reverted_) return STG_E_REVERTED;
  if (!target) return STG_E_INVALIDPOINTER;
  if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = CheckName(newName); FAILED(hr)) return hr;
  auto node = node_->Child(name);
  if (!node) return STG_E_FILENOTFOUND;
  const std::wstring key = NameKey(name);
  // Only a move changes this storage, so a copy also works from a read-only storage or an open
  // element.
  if (flags == STGMOVE_MOVE) {
    if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
    if (IsOpen(key)) return STG_E_ACCESSDENIED;
  }
  auto snapshot = node->Clone();
  // The copy must succeed before the source is erased, so a failed move leaves the element in
  // place.
  if (HRESULT hr = CopyElement(*snapshot, target, newName, SameName::Refuse); FAILED(hr)) return hr;
  if (flags == STGMOVE_MOVE) {
    node_->children.erase(key);
    Changed();
  }
  return S_OK;
}

void StorageObject::Adopt(const std::wstring& key, std::shared_ptr<Node> node) {
  node_->children[key] = std::move(node);
  Changed();
}

HRESULT StorageObject::WriteFile() {
  if (!root_ || !root_->path) return S_OK;
  win::FileReplacement file(*root_->path);
  if (!file.Begin()) return ErrorOfReplacement(file);
  // The callback finishes the replacement right after its write, so it counts on getting the whole
  // file in one call.
  HRESULT hr = WriteCompoundFile(*node_, [&](std::string_view bytes) {
    return file.Write(bytes) && file.Finish() ? S_OK : ErrorOfReplacement(file);
  });
  // Cleared only on success, so a direct root whose Commit failed tries again in its destructor.
  if (SUCCEEDED(hr)) unwritten_ = false;
  return hr;
}

HRESULT StorageObject::Commit(DWORD) {
  if (reverted_) return STG_E_REVERTED;
  if (!Writable()) return S_OK;  // nothing can have changed
  if (root_) {
    // The file comes first: when the write fails, committed_ stays as it was and Revert still goes
    // back to the previous commit.
    if (HRESULT hr = WriteFile(); FAILED(hr)) return hr;
    if (Transacted()) committed_ = node_->Clone();
    return S_OK;
  }
  // A direct child's edits are already in its parent's nodes.
  if (!Transacted()) return S_OK;
  if (parent_->reverted_) return STG_E_REVERTED;
  // The parent gets a clone, so later edits here stay out of it until the next Commit. A
  // transacted parent must then commit too before the change goes further up.
  parent_->Adopt(key_, node_->Clone());
  return S_OK;
}

HRESULT StorageObject::Revert() {
  if (reverted_) return STG_E_REVERTED;
  if (!Transacted()) return S_OK;
  if (parent_ && parent_->reverted_) return STG_E_REVERTED;
  // A root goes back to its last commit, a child to what its parent holds under its key now.
  std::shared_ptr<Node> base = root_ ? committed_ : parent_->node_->Child(key_);
  if (!base) return STG_E_REVERTED;
  // Handles below work on the tree about to be replaced, so they are cut off before node_ changes.
  RevertChildren();
  node_ = base->Clone();
  unwritten_ = false;
  return S_OK;
}

HRESULT StorageObject::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (reverted_) return STG_E_REVERTED;
  std::vector<std::shared_ptr<const Node>> elements;
  elements.reserve(node_->children.size());
  // The list is fixed here, in key order; elements added or removed later do not change it.
  for (const auto& [key, child] : node_->children) elements.push_back(child);
  StatEnum* items = StatEnum::Create(std::move(elements));
  if (!items) return STG_E_INSUFFICIENTMEMORY;
  *out = items;
  return S_OK;
}

HRESULT StorageObject::DestroyElement(LPCOLESTR name) {
  if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  const std::wstring key = NameKey(name);
  if (!node_->children.count(key)) return STG_E_FILENOTFOUND;
  // Unlike a move or rename, this is allowed on an open element; its handles are reverted first.
  if (auto at = openStorages_.find(key); at != openStorages_.end()) {
    at->second->MarkReverted();
    openStorages_.erase(at);
  }
  if (auto at = openStreams_.find(key); at != openStreams_.end()) {
    for (StreamObject* stream : at->second) stream->MarkReverted();
    openStreams_.erase(at);
  }
  node_->children.erase(key);
  Changed();
  return S_OK;
}

HRESULT StorageObject::RenameElement(LPCOLESTR oldName, LPCOLESTR newName) {
  if (HRESULT hr = CheckName(oldName); FAILED(hr)) return hr;
  if (HRESULT hr = CheckName(newName); FAILED(hr)) return hr;
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  const std::wstring oldKey = NameKey(oldName), newKey = NameKey(newName);
  auto at = node_->children.find(oldKey);
  if (at == node_->children.end()) return STG_E_FILENOTFOUND;
  // When both names give one key, the element found is the one being renamed and no clash; its new
  // spelling is still stored.
  if (newKey != oldKey && node_->children.count(newKey)) return STG_E_FILEALREADYEXISTS;
  // An open child remembers its old key, and its Commit would adopt the node under the old name.
  if (IsOpen(oldKey)) return STG_E_ACCESSDENIED;
  auto node = at->second;
  node_->children.erase(at);
  node->name = newName;
  node_->children[newKey] = std::move(node);
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetElementTimes(LPCOLESTR name, const FILETIME* created, const FILETIME* accessed,
                                       const FILETIME* modified) {
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  // A null name means this storage itself, and a null time leaves that time as it is.
  std::shared_ptr<Node> node = node_;
  if (name) {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    node = node_->Child(name);
    if (!node) return STG_E_FILENOTFOUND;
  }
  if (created) node->created = *created;
  if (accessed) node->accessed = *accessed;
  if (modified) node->modified = *modified;
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetClass(REFCLSID clsid) {
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  node_->clsid = clsid;
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetStateBits(DWORD bits, DWORD mask) {
  if (HRESULT hr = CanChange(); FAILED(hr)) return hr;
  // Bits outside mask stay: state 0x5 with bits 0x2 and mask 0x3 gives 0x4 | 0x2 = 0x6.
  node_->stateBits = (node_->stateBits & ~mask) | (bits & mask);
  Changed();
  return S_OK;
}

HRESULT StorageObject::Stat(STATSTG* stat, DWORD flags) {
  if (reverted_) return STG_E_REVERTED;
  if (!root_) return node_->FillStat(stat, flags, mode_);
  // A root is named by its file's path rather than its node, so the node is asked for no name. A
  // root in memory gets none.
  if (HRESULT hr = node_->FillStat(stat, flags | STATFLAG_NONAME, mode_); FAILED(hr)) return hr;
  if (!(flags & STATFLAG_NONAME) && root_->path) {
    stat->pwcsName = TaskString(root_->path->wstring());
    if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

}  // namespace storage::detail
