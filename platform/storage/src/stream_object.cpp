/*
 * Streams here are a private position and access mode over bytes that clones share, so a write
 * through one clone is seen by the others. Calls test reverted_ before they touch the bytes, since
 * the element may have been destroyed under the stream. Write and SetSize resize the shared bytes
 * first and report Changed last, which lets the owning storage learn of the edit. Construction and
 * destruction report to the bytes as a pair.
 */
#include "stream_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "com/query_among.h"

namespace storage::detail {

StreamObject* StreamObject::Create(std::shared_ptr<StreamBytes> bytes, DWORD mode) {
  return new (std::nothrow) StreamObject(std::move(bytes), mode);
}

StreamObject::StreamObject(std::shared_ptr<StreamBytes> bytes, DWORD mode) : bytes_(std::move(bytes)), mode_(mode) {
  bytes_->Opened(this);
}

StreamObject::~StreamObject() { bytes_->Closed(this); }

HRESULT StreamObject::QueryInterface(REFIID iid, void** out) {
  return com::QueryAmong<IStream, IStream>(this, iid, out, {IID_IStream, IID_ISequentialStream});
}

HRESULT StreamObject::Read(void* buffer, ULONG count, ULONG* read) {
  if (read) *read = 0;
  if (reverted_) return STG_E_REVERTED;
  if (!buffer) return STG_E_INVALIDPOINTER;
  if (!Readable()) return STG_E_ACCESSDENIED;
  const ULONGLONG size = bytes_->Size();
  // Reading stops at the end and still succeeds: size 10, position 8 and count 5 give 2 bytes. A
  // position past the end, left by Seek or a clone's SetSize, gives 0 instead of wrapping the
  // subtraction.
  const ULONG n = position_ >= size ? 0 : static_cast<ULONG>(std::min<ULONGLONG>(count, size - position_));
  if (n) std::memcpy(buffer, bytes_->Data() + position_, n);
  position_ += n;
  if (read) *read = n;
  return S_OK;
}

SharedStreamBytes StreamObject::Share() const {
  if (reverted_ || !Readable()) return {};
  std::shared_ptr<const void> block = bytes_->SharedBlock();
  if (!block) return {};
  // The view covers the whole stream, whatever the position.
  return {std::move(block), std::string_view(reinterpret_cast<const char*>(bytes_->Data()), bytes_->Size())};
}

HRESULT StreamObject::Write(const void* buffer, ULONG count, ULONG* written) {
  if (written) *written = 0;
  if (reverted_) return STG_E_REVERTED;
  if (!buffer && count) return STG_E_INVALIDPOINTER;
  if (!Writable()) return STG_E_ACCESSDENIED;
  if (count == 0) return S_OK;
  // The sum cannot wrap: position_ stays within kMaxStreamSize and count has 32 bits.
  if (position_ + count > kMaxStreamSize) return STG_E_MEDIUMFULL;
  if (position_ + count > bytes_->Size()) {
    if (HRESULT hr = bytes_->Resize(position_ + count); FAILED(hr)) return hr;
  }
  // The pointer is fetched after Resize, as it holds only while the size stays.
  std::memcpy(bytes_->MutableData() + position_, buffer, count);
  position_ += count;
  bytes_->Changed();
  if (written) *written = count;
  return S_OK;
}

HRESULT StreamObject::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  if (reverted_) return STG_E_REVERTED;
  // Floating point keeps a huge move from overflowing, as a 64-bit integer sum could.
  long double base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: break;
    case STREAM_SEEK_CUR: base = static_cast<long double>(position_); break;
    case STREAM_SEEK_END: base = static_cast<long double>(bytes_->Size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  const long double target = base + static_cast<long double>(move.QuadPart);
  // Seeking past the end is allowed up to the limit; a refused seek leaves position_ as it was.
  if (target < 0 || target > static_cast<long double>(kMaxStreamSize)) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<ULONGLONG>(target);
  if (position) position->QuadPart = position_;
  return S_OK;
}

HRESULT StreamObject::SetSize(ULARGE_INTEGER size) {
  if (reverted_) return STG_E_REVERTED;
  if (!Writable()) return STG_E_ACCESSDENIED;
  if (size.QuadPart > kMaxStreamSize) return STG_E_MEDIUMFULL;
  if (size.QuadPart == bytes_->Size()) return S_OK;
  if (HRESULT hr = bytes_->Resize(size.QuadPart); FAILED(hr)) return hr;
  bytes_->Changed();
  return S_OK;
}

HRESULT StreamObject::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  if (reverted_) return STG_E_REVERTED;
  if (!target) return STG_E_INVALIDPOINTER;
  if (!Readable()) return STG_E_ACCESSDENIED;
  const ULONGLONG size = bytes_->Size();
  // Fixed before the loop, so a target clone that grows the bytes cannot lengthen the copy.
  ULONGLONG left = position_ >= size ? 0 : std::min<ULONGLONG>(count.QuadPart, size - position_);
  // Copied in pieces through a buffer of our own, so a clone of this stream may be the target.
  constexpr ULONG kPiece = 1 << 16;
  std::vector<BYTE> piece;
  while (left > 0) {
    const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(left, kPiece));
    // Data is asked for again for each piece because a write to a clone may resize the bytes.
    // 150000 bytes go as 65536, 65536 and 18928.
    piece.assign(bytes_->Data() + position_, bytes_->Data() + position_ + n);
    position_ += n;
    if (read) read->QuadPart += n;
    ULONG done = 0;
    HRESULT hr = target->Write(piece.data(), n, &done);
    if (written) written->QuadPart += done;
    if (FAILED(hr)) return hr;
    left -= n;
  }
  return S_OK;
}

// Writes go straight to the shared bytes, so there is nothing to commit here or to undo in Revert.
HRESULT StreamObject::Commit(DWORD) { return reverted_ ? STG_E_REVERTED : S_OK; }

HRESULT StreamObject::Revert() { return reverted_ ? STG_E_REVERTED : S_OK; }

HRESULT StreamObject::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamObject::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamObject::Stat(STATSTG* stat, DWORD flags) {
  if (reverted_) return STG_E_REVERTED;
  return bytes_->FillStat(stat, flags, mode_);
}

HRESULT StreamObject::Clone(IStream** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (reverted_) return STG_E_REVERTED;
  StreamObject* clone = Create(bytes_, mode_);
  if (!clone) return STG_E_INSUFFICIENTMEMORY;
  // A clone starts at the same place, then moves on its own.
  clone->position_ = position_;
  *out = clone;
  return S_OK;
}

}  // namespace storage::detail
