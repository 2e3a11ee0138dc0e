/*
 * Computes a 64-bit hash of a byte string or of a file read in pieces. Both feed a Hasher through
 * Add and end with Finish. The hasher holds back bytes that do not fill a block, so the result
 * depends on the content and not on how it was split between calls.
 */
#include "file_hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace win::detail {
namespace {

constexpr std::uint64_t kHashPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kHashPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kHashPrime3 = 0x165667B19E3779F9ull;
constexpr size_t kHashLanes = 4;
constexpr size_t kHashBlock = kHashLanes * sizeof(std::uint64_t);

// Copied with memcpy because the address need not be aligned; the value follows the machine's byte
// order.
std::uint64_t HashWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::uint64_t HashRound(std::uint64_t lane, std::uint64_t word) { return std::rotl(lane + word * kHashPrime2, 31) * kHashPrime1; }

// Four independent lanes over 32-byte blocks, so that the multiplications overlap; the bytes
// that fill no block and the length are folded in at the end.
class Hasher {
 public:
  void Add(std::string_view bytes) {
    length_ += bytes.size();
    if (!pending_.empty()) {
      // Fills the held-back block first. With 10 bytes pending, an Add of 30 takes 22 to complete
      // the block and leaves 8 pending.
      const size_t taken = std::min(kHashBlock - pending_.size(), bytes.size());
      pending_.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      if (pending_.size() < kHashBlock) return;
      Blocks(pending_);
      pending_.clear();
    }
    // Whole blocks are hashed from the caller's memory without a copy: of 70 bytes, 64 are hashed
    // and 6 kept.
    const size_t whole = bytes.size() - bytes.size() % kHashBlock;
    Blocks(bytes.substr(0, whole));
    pending_.assign(bytes.substr(whole));
  }

  std::uint64_t Finish() const {
    std::uint64_t hash = length_ * kHashPrime3;
    for (std::uint64_t lane : lanes_) hash = std::rotl(hash ^ HashRound(0, lane), 27) * kHashPrime1 + kHashPrime3;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between machines.
    for (char byte : pending_) hash = std::rotl(hash ^ (static_cast<unsigned char>(byte) * kHashPrime3), 11) * kHashPrime1;
    hash ^= hash >> 33;
    hash *= kHashPrime2;
    hash ^= hash >> 29;
    return hash;
  }

 private:
  // The length must be a multiple of the block size, or the last round would read past the end.
  void Blocks(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size(); at += kHashBlock)
      for (size_t lane = 0; lane < kHashLanes; ++lane)
        lanes_[lane] = HashRound(lanes_[lane], HashWord(bytes.data() + at + lane * sizeof(std::uint64_t)));
  }

  std::uint64_t lanes_[kHashLanes] = {kHashPrime1 + kHashPrime2, kHashPrime2, 0, 0 - kHashPrime1};
  // Shorter than one block whenever Add has returned.
  std::string pending_;
  std::uint64_t length_ = 0;
};

}  // namespace

std::uint64_t HashBytes(std::string_view bytes) {
  Hasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

std::optional<std::uint64_t> HashFileBytes(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  Hasher hasher;
  std::vector<char> buffer(1 << 20);
  ssize_t got = 0;
  while ((got = ::read(descriptor, buffer.data(), buffer.size())) != 0) {
    // A read interrupted by a signal is repeated; other errors leave the loop with got negative.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    hasher.Add(std::string_view(buffer.data(), static_cast<size_t>(got)));
  }
  ::close(descriptor);
  // Tested after the descriptor is closed, so both outcomes release it, and a partly read file
  // yields no hash.
  if (got < 0) return std::nullopt;
  return hasher.Finish();
}

}  // namespace win::detail
