// The roots open on files within the process, with the access they use and the access they
// deny others: an open that one of them excludes, or that would exclude one of them, is
// refused.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "storage/storage.h"

namespace storage::detail {

class ShareTable {
 public:
  // Held by a root for as long as it is open; its destruction ends the registration.
  class Entry {
   public:
    Entry(std::string key, DWORD mode) : key_(std::move(key)), mode_(mode) {}
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    std::string key_;
    DWORD mode_;
  };

  // S_OK with the registration, or STG_E_SHAREVIOLATION.
  static HRESULT Register(const std::filesystem::path& file, DWORD mode, std::unique_ptr<Entry>* out);
};

}  // namespace storage::detail
