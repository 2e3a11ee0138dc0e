// A storage: its own tree while transacted, or its parent's subtree in direct mode, with the
// children opened from it. A root also owns its file (when it has one), its registration in
// the share table and, when transacted, the tree last committed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "com/ref.h"
#include "com/simple_object.h"
#include "node.h"
#include "share_table.h"

namespace storage::detail {

class StreamObject;

class StorageObject final : public com::SimpleObject<IStorage> {
 public:
  struct RootFile {
    std::optional<std::filesystem::path> path;  // none: the storage lives in memory only
    std::unique_ptr<ShareTable::Entry> share;
    std::vector<UnreadElement> unread;  // what damage kept out of the tree read from the file
  };
  // A root over tree with one reference for the caller.
  static StorageObject* CreateRoot(std::shared_ptr<Node> tree, DWORD mode, RootFile file);

  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** out) override;
  HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2, IStream** out) override;
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** out) override;
  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                      IStorage** out) override;
  HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target) override;
  HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName, DWORD flags) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** out) override;
  HRESULT DestroyElement(LPCOLESTR name) override;
  HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) override;
  HRESULT SetElementTimes(LPCOLESTR name, const FILETIME* created, const FILETIME* accessed,
                          const FILETIME* modified) override;
  HRESULT SetClass(REFCLSID clsid) override;
  HRESULT SetStateBits(DWORD bits, DWORD mask) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

  // What damage kept out of the root's file; empty for any other storage.
  const std::vector<UnreadElement>& Unread() const;
  // The tree this storage shows now (its own copy while transacted).
  const Node& Tree() const { return *node_; }

  // What the streams and children opened from this storage tell it.
  void Changed();
  void StreamOpened(const std::wstring& key, StreamObject* stream);
  void StreamClosed(const std::wstring& key, StreamObject* stream);
  // True when this storage is ancestor or this very storage.
  bool IsWithin(const StorageObject* ancestor) const;

 private:
  StorageObject(std::shared_ptr<Node> node, DWORD mode, com::Ref<StorageObject> parent, std::wstring key);
  ~StorageObject() override;

  bool Transacted() const { return (mode_ & STGM_TRANSACTED) != 0; }
  bool Writable() const { return (mode_ & (STGM_WRITE | STGM_READWRITE)) != 0; }
  // The checks every change starts with: S_OK, STG_E_REVERTED or STG_E_ACCESSDENIED.
  HRESULT CanChange() const;
  HRESULT CheckChildMode(DWORD mode) const;
  bool IsOpen(const std::wstring& key) const;
  HRESULT MakeElement(LPCOLESTR name, DWORD mode, bool storage, std::shared_ptr<Node>* made);
  HRESULT OpenChild(const std::shared_ptr<Node>& node, DWORD mode, IStorage** out);
  HRESULT OpenStreamOn(const std::shared_ptr<Node>& node, DWORD mode, IStream** out);
  void ChildClosed(const std::wstring& key, StorageObject* child);
  void Adopt(const std::wstring& key, std::shared_ptr<Node> node);
  // Every storage and stream opened from this one loses its element.
  void RevertChildren();
  void MarkReverted();
  HRESULT WriteFile();

  std::shared_ptr<Node> node_;
  DWORD mode_;
  com::Ref<StorageObject> parent_;
  std::wstring key_;
  bool reverted_ = false;
  bool unwritten_ = false;  // a direct root changed since its file was written
  std::map<std::wstring, StorageObject*> openStorages_;
  std::map<std::wstring, std::vector<StreamObject*>> openStreams_;
  std::optional<RootFile> root_;
  std::shared_ptr<Node> committed_;  // a transacted root's last committed tree
};

}  // namespace storage::detail
