#include "regfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "text.h"

namespace win::detail {

namespace {
using nlohmann::json;
constexpr const char* kFormat = "drafting2d-registry";
constexpr int kVersion = 1;
constexpr const char* kHexDigits = "0123456789abcdef";

std::string Hex(const std::vector<BYTE>& bytes) {
  std::string hex;
  for (BYTE b : bytes) {
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 0xF];
  }
  return hex;
}

bool FromHex(const std::string& hex, std::vector<BYTE>& bytes) {
  if (hex.size() % 2 != 0) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return true;
}

// A string value kept as readable text when it is exactly one NUL-terminated string.
bool AsText(const RegValue& value, std::wstring& text) {
  if ((value.type != REG_SZ && value.type != REG_EXPAND_SZ) || value.data.size() % sizeof(wchar_t) != 0 ||
      value.data.empty())
    return false;
  text.assign(value.data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), value.data.data(), value.data.size());
  if (text.back() != L'\0') return false;
  text.pop_back();
  if (text.find(L'\0') != std::wstring::npos) return false;
  return FromUtf8(ToUtf8(text)) == text;
}

json ValueToJson(const RegValue& value) {
  json out = {{"name", ToUtf8(value.name)}, {"type", value.type}};
  std::wstring text;
  if (AsText(value, text)) {
    out["text"] = ToUtf8(text);
  } else if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
    DWORD number;
    std::memcpy(&number, value.data.data(), sizeof number);
    out["dword"] = number;
  } else {
    out["hex"] = Hex(value.data);
  }
  return out;
}

json KeyToJson(const RegKey& key) {
  json values = json::array();
  for (const RegValue& value : key.Values()) values.push_back(ValueToJson(value));
  json keys = json::array();
  for (const auto& [folded, subkey] : key.Subkeys()) {
    json child = KeyToJson(*subkey);
    child["name"] = ToUtf8(subkey->Name());
    keys.push_back(std::move(child));
  }
  return {{"values", std::move(values)}, {"keys", std::move(keys)}};
}

// Throws json::exception or std::runtime_error on anything that is not a registry.
RegValue ValueFromJson(const json& in) {
  RegValue value;
  value.name = FromUtf8(in.at("name").get<std::string>());
  value.type = in.at("type").get<DWORD>();
  if (in.contains("text")) {
    std::wstring text = FromUtf8(in.at("text").get<std::string>());
    text.push_back(L'\0');
    value.data.resize(text.size() * sizeof(wchar_t));
    std::memcpy(value.data.data(), text.data(), value.data.size());
  } else if (in.contains("dword")) {
    const DWORD number = in.at("dword").get<DWORD>();
    value.data.resize(sizeof number);
    std::memcpy(value.data.data(), &number, sizeof number);
  } else if (!FromHex(in.at("hex").get<std::string>(), value.data)) {
    throw std::runtime_error("bad hexadecimal data in value \"" + in.at("name").get<std::string>() + "\"");
  }
  return value;
}

void KeyFromJson(const json& in, RegKey& key, int depth) {
  if (depth > 512) throw std::runtime_error("keys nested too deeply");
  for (const json& value : in.at("values")) key.SetValue(ValueFromJson(value));
  for (const json& child : in.at("keys")) {
    bool created = false;
    auto subkey = key.AddSubkey(FromUtf8(child.at("name").get<std::string>()), created);
    KeyFromJson(child, *subkey, depth + 1);
  }
}

std::string SystemError(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool RegistryFile::Read(const std::filesystem::path& file, RegKey& currentUser, RegKey& localMachine,
                        std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = SystemError("cannot open", file);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const json document = json::parse(text.str(), nullptr, false);
  if (document.is_discarded()) {
    error = "not a registry file (damaged or cut short)";
    return false;
  }
  try {
    if (document.at("format").get<std::string>() != kFormat || document.at("version").get<int>() != kVersion)
      throw std::runtime_error("unknown format or version");
    RegKey user, machine;
    KeyFromJson(document.at("HKEY_CURRENT_USER"), user, 0);
    KeyFromJson(document.at("HKEY_LOCAL_MACHINE"), machine, 0);
    currentUser = std::move(user);
    localMachine = std::move(machine);
    return true;
  } catch (const std::exception& e) {
    error = std::string("not a registry file: ") + e.what();
    return false;
  }
}

bool RegistryFile::Write(const std::filesystem::path& file, const RegKey& currentUser, const RegKey& localMachine,
                         std::string& error) {
  const json document = {{"format", kFormat},
                         {"version", kVersion},
                         {"HKEY_CURRENT_USER", KeyToJson(currentUser)},
                         {"HKEY_LOCAL_MACHINE", KeyToJson(localMachine)}};
  const std::string text = document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  temporary += ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("cannot create", temporary);
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  if (!written) error = SystemError("cannot write", temporary);
  if (::close(fd) != 0 && written) error = SystemError("cannot write", temporary);
  if (!error.empty() || ::rename(temporary.c_str(), file.c_str()) != 0) {
    if (error.empty()) error = SystemError("cannot replace", file);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

}  // namespace win::detail
