// A folder of its own per test, and the small helpers the storage tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "com/ref.h"
#include "com/runtime.h"
#include "storage/storage.h"

namespace storage::testing {

// Gives each test an empty directory that exists from SetUp to TearDown, and static helpers that
// write, read and list the elements of an open storage. Put and Get open a stream for one call and
// release it on return, so the exclusive share mode does not block the next call.
constexpr DWORD kRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Structured storage requires exclusive sharing for streams opened inside a storage, even for
// reading.
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

class StorageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("storage_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids recur, so a run that ended before TearDown may have left files under this path.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::wstring File(const std::string& name) const { return (dir_ / name).wstring(); }

  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }


 public:
  // With the default mode, STGM_CREATE replaces an existing element of that name; a mode without
  // it makes CreateStream fail instead.
  static HRESULT Put(IStorage* storage, const wchar_t* name, const std::string& bytes, DWORD mode = kRW | STGM_CREATE) {
    com::Ref<IStream> stream;
    HRESULT hr = storage->CreateStream(name, mode, 0, 0, stream.put());
    if (FAILED(hr)) return hr;
    return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  }
  // The stream's bytes, or a text naming the failure.
  static std::string Get(IStorage* storage, const wchar_t* name) {
    com::Ref<IStream> stream;
    HRESULT hr = storage->OpenStream(name, nullptr, kRead, 0, stream.put());
    if (FAILED(hr)) return "error " + std::to_string(hr);
    std::string bytes;
    char buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) bytes.append(buffer, read);
    // A failed Read also ends the loop, so the bytes gathered before it are returned without error
    // text.
    return bytes;
  }
  // The element names with their kind ("name/" for a storage), in enumeration order.
  static std::vector<std::wstring> Names(IStorage* storage) {
    std::vector<std::wstring> names;
    com::Ref<IEnumSTATSTG> items;
    if (FAILED(storage->EnumElements(0, nullptr, 0, items.put()))) return names;
    STATSTG stat{};
    // The fetched count may be null only because one element is requested; S_FALSE marks the end.
    while (items->Next(1, &stat, nullptr) == S_OK) {
      names.push_back(std::wstring(stat.pwcsName) + (stat.type == STGTY_STORAGE ? L"/" : L""));
      // The enumerator allocates the name and the caller must free it, here after it is copied.
      CoTaskMemFree(stat.pwcsName);
    }
    return names;
  }

 protected:
  std::filesystem::path dir_;
};

}  // namespace storage::testing
