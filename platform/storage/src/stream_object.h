// A stream: a seek pointer over shared bytes, with the access its opener asked for.
#pragma once

#include <memory>

#include "com/counted.h"
#include "stream_bytes.h"

namespace storage::detail {

class StreamObject final : public com::Counted<IStream> {
 public:
  // A new stream with one reference for the caller.
  static StreamObject* Create(std::shared_ptr<StreamBytes> bytes, DWORD mode);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** out) override;

  // The element went away under the stream (its storage reverted or destroyed it).
  void MarkReverted() { reverted_ = true; }
  HGLOBAL GlobalBlock() const { return bytes_->GlobalBlock(); }
  // The stream's bytes shared (storage::ShareStreamBytes).
  SharedStreamBytes Share() const;

 private:
  StreamObject(std::shared_ptr<StreamBytes> bytes, DWORD mode);
  ~StreamObject() override;
  bool Writable() const { return (mode_ & (STGM_WRITE | STGM_READWRITE)) != 0; }
  bool Readable() const { return (mode_ & 3) != STGM_WRITE; }

  std::shared_ptr<StreamBytes> bytes_;
  DWORD mode_;
  ULONGLONG position_ = 0;
  bool reverted_ = false;
};

}  // namespace storage::detail
