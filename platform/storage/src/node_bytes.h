// The bytes of a stream element, reached through the storage that opened it.
#pragma once

#include <memory>
#include <string>

#include "com/ref.h"
#include "node.h"
#include "storage_object.h"
#include "stream_bytes.h"

namespace storage::detail {

class NodeBytes final : public StreamBytes {
 public:
  NodeBytes(com::Ref<StorageObject> owner, std::wstring key, std::shared_ptr<Node> node)
      : owner_(std::move(owner)), key_(std::move(key)), node_(std::move(node)) {}
  ULONGLONG Size() const override { return node_->Size(); }
  const BYTE* Data() const override { return node_->Data(); }
  BYTE* MutableData() override { return node_->MutableBytes().data(); }
  HRESULT Resize(ULONGLONG size) override;
  HRESULT FillStat(STATSTG* stat, DWORD flags, DWORD mode) const override { return node_->FillStat(stat, flags, mode); }
  // Node::MutableBytes copies bytes another holder shares before a write.
  std::shared_ptr<const void> SharedBlock() const override { return node_->SharedBlock(); }
  void Changed() override { owner_->Changed(); }
  void Opened(StreamObject* stream) override { owner_->StreamOpened(key_, stream); }
  void Closed(StreamObject* stream) override { owner_->StreamClosed(key_, stream); }

 private:
  com::Ref<StorageObject> owner_;
  std::wstring key_;
  std::shared_ptr<Node> node_;
};

}  // namespace storage::detail
