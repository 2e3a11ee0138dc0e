/*
 * Converts both hives to JSON text and back, and merges a session's changes into the file. Parse
 * is strict about the outer frame but lenient inside the hives, where it skips bad entries and
 * sums them up through DroppedEntries. Write takes the lock, reads and parses the file into fresh
 * hives, replays the changes on them and replaces the file only when the resulting text differs.
 * The lock has to span all of these steps, or a change written by another session in between would
 * be lost.
 */
#include "regfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "text.h"
#include "win/file_target.h"
#include "win/registry_file.h"

namespace win::detail {

namespace {
using nlohmann::json;
// Parse refuses any other format or version, so changing either constant makes existing files
// unreadable to it.
constexpr const char* kFormat = "drafting2d-registry";
constexpr int kVersion = 1;
constexpr const char* kHexDigits = "0123456789abcdef";

// Two digits for each byte, high half first, as FromHex expects: 0x1F becomes "1f".
std::string Hex(const std::vector<BYTE>& bytes) {
  std::string hex;
  for (BYTE b : bytes) {
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 0xF];
  }
  return hex;
}

// Appends to bytes and may have added some before it fails, so the caller must discard them on
// false. Digits of either case are taken; an odd count is refused.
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
  // Text that does not survive the trip through UTF-8 is refused here, so ValueToJson stores its
  // exact bytes as hex instead.
  return FromUtf8(ToUtf8(text)) == text;
}

// Picks the most readable form that gives back the same bytes: text, then dword, then hex. A
// REG_DWORD holding 3 bytes, for instance, goes out as hex.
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
    // The parent adds the name, since a hive is named by its member in the document and needs none
    // inside.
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
    // Puts back the NUL that AsText took off, so the data has its former size.
    text.push_back(L'\0');
    value.data.resize(text.size() * sizeof(wchar_t));
    std::memcpy(value.data.data(), text.data(), value.data.size());
  } else if (in.contains("dword")) {
    const DWORD number = in.at("dword").get<DWORD>();
    value.data.resize(sizeof number);
    // With neither text nor dword, hex must be present; at() throws when it is not.
    std::memcpy(value.data.data(), &number, sizeof number);
  } else if (!FromHex(in.at("hex").get<std::string>(), value.data)) {
    throw std::runtime_error("bad hexadecimal data in value \"" + in.at("name").get<std::string>() + "\"");
  }
  return value;
}

// What a registry file held that could not be read, counted as it is left out.
class DroppedEntries {
 public:
  void Deep(const std::string& path) { Note(deep_, path); }
  void Unreadable(const std::string& path, const std::string& why) { Note(unreadable_, path + " (" + why + ")"); }
  void Trailing(size_t bytes) { trailing_ = bytes; }
  std::string Text() const {
    std::string text;
    if (trailing_)
      text += std::to_string(trailing_) + (trailing_ == 1 ? " byte" : " bytes") + " after the end of the registry";
    if (deep_.count)
      text += (text.empty() ? "" : "; ") + Described(deep_, "key nested deeper than " + std::to_string(kRegistryMaxKeyDepth) +
                                   " levels, with what lies under it,");
    if (unreadable_.count) text += (text.empty() ? "" : "; ") + Described(unreadable_, "key or value that cannot be read,");
    return text;
  }

 private:
  struct Kind {
    int count = 0;
    std::string first;
  };
  static void Note(Kind& kind, const std::string& what) {
    // All entries are counted but only the first is kept as an example, so the message stays short
    // however damaged the file is.
    if (kind.count++ == 0) kind.first = what;
  }
  static std::string Described(const Kind& kind, const std::string& what) {
    constexpr size_t kShown = 200;
    std::string first = kind.first.size() > kShown ? kind.first.substr(0, kShown) + "..." : kind.first;
    return std::to_string(kind.count) + " " + what + " first " + first;
  }
  Kind deep_, unreadable_;
  size_t trailing_ = 0;
};

// The registry document text starts with; anything but blanks after its end (a stray byte,
// the tail of an older write) is counted in trailing and left out. Discarded when the text
// does not start with a whole JSON document.
json ReadDocument(const std::string& text, size_t& trailing) {
  trailing = 0;
  // Parsing without exceptions; a whole, well-formed file is done here, and the slower second
  // attempt is for text with something after its end.
  json document = json::parse(text, nullptr, false);
  if (!document.is_discarded()) return document;
  std::istringstream in(text);
  try {
    in >> document;
  } catch (const json::exception&) {
    return json(json::value_t::discarded);
  }
  // The stream stops behind the document it read, so its position is where the leftover begins.
  const std::streamoff end = in.tellg();
  if (end < 0 || static_cast<size_t>(end) > text.size()) return json(json::value_t::discarded);
  std::string_view rest = std::string_view(text).substr(static_cast<size_t>(end));
  const size_t first = rest.find_first_not_of(" \t\r\n");
  const size_t last = rest.find_last_not_of(" \t\r\n");
  // Counts from the first non-blank to the last, blanks between them included: a rest of "\n} x\n"
  // gives 3.
  trailing = first == std::string_view::npos ? 0 : last - first + 1;
  return document;
}

// Reads what it can of a key: a key too deep or unreadable is dropped without its subtree
// being visited, so a file nested thousands deep costs no deep recursion.
void KeyFromJson(const json& in, RegKey& key, const std::string& path, DroppedEntries& dropped) {
  if (in.contains("values") && in.at("values").is_array()) {
    for (const json& value : in.at("values")) {
      // Caught for each value, so that a bad one costs only itself and its neighbours are still
      // read.
      try {
        key.SetValue(ValueFromJson(value));
      } catch (const std::exception& e) {
        dropped.Unreadable(path + " value", e.what());
      }
    }
  }
  if (!in.contains("keys") || !in.at("keys").is_array()) return;
  for (const json& child : in.at("keys")) {
    // Tested before the name is used, because get() on a missing or non-string name would throw
    // out of the whole read.
    if (!child.is_object() || !child.contains("name") || !child.at("name").is_string()) {
      dropped.Unreadable(path + "\\?", "a key without a name");
      continue;
    }
    const std::string childPath = path + "\\" + child.at("name").get<std::string>();
    if (key.Depth() + 1 > kRegistryMaxKeyDepth) {
      dropped.Deep(childPath);
      continue;
    }
    bool created = false;
    auto subkey = key.AddSubkey(FromUtf8(child.at("name").get<std::string>()), created);
    KeyFromJson(child, *subkey, childPath, dropped);
  }
}

}  // namespace

bool RegistryFile::Parse(const std::string& text, RegKey& currentUser, RegKey& localMachine, std::string& error,
                         std::string& dropped) {
  size_t trailing = 0;
  const json document = ReadDocument(text, trailing);
  if (document.is_discarded()) {
    error = "not a registry file (damaged or cut short)";
    return false;
  }
  try {
    if (document.at("format").get<std::string>() != kFormat || document.at("version").get<int>() != kVersion)
      throw std::runtime_error("unknown format or version");
    // Tested here because KeyFromJson finds no members in something that is no object and would
    // read it as an empty hive.
    if (!document.at("HKEY_CURRENT_USER").is_object() || !document.at("HKEY_LOCAL_MACHINE").is_object())
      throw std::runtime_error("a hive is no key");
  } catch (const std::exception& e) {
    error = std::string("not a registry file: ") + e.what();
    return false;
  }
  // Read into new hives and moved over at the end, so the caller's old keys are replaced and not
  // mixed with the file's.
  RegKey user(L"HKEY_CURRENT_USER"), machine(L"HKEY_LOCAL_MACHINE");
  DroppedEntries left;
  left.Trailing(trailing);
  KeyFromJson(document.at("HKEY_CURRENT_USER"), user, "HKEY_CURRENT_USER", left);
  KeyFromJson(document.at("HKEY_LOCAL_MACHINE"), machine, "HKEY_LOCAL_MACHINE", left);
  currentUser = std::move(user);
  localMachine = std::move(machine);
  dropped = left.Text();
  return true;
}

namespace {

// An exclusive lock on the file beside the registry file that every writer takes around its
// read, merge and replacement. Taken as far as it can be: without it (a folder that cannot
// hold the lock file, a link in its place) the write goes on unguarded, as before locks.
class WriterLock {
 public:
  explicit WriterLock(const std::filesystem::path& file) {
    // The lock sits on a file of its own because the registry file is replaced by a write, and a
    // lock on the replaced file would not hold off those who open the new one.
    std::filesystem::path lock = file;
    lock += ".lock";
    // O_CLOEXEC matters because an inherited descriptor would keep the lock held in a child
    // process after this one closed it.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) return;
    int result = 0;
    // Waits until the lock is free; a signal may interrupt the wait, which then starts again.
    do {
      result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~WriterLock() {
    // Closing the descriptor releases the lock. The lock file stays, so later writers meet on the
    // same one.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  int fd_ = -1;
};

std::string FileText(const RegKey& currentUser, const RegKey& localMachine) {
  const json document = {{"format", kFormat},
                         {"version", kVersion},
                         {"HKEY_CURRENT_USER", KeyToJson(currentUser)},
                         {"HKEY_LOCAL_MACHINE", KeyToJson(localMachine)}};
  // Invalid UTF-8 is replaced, where the default handler would throw. Write compares this text
  // with the file, so any change of layout causes a rewrite.
  return document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

bool RegistryFile::Write(const std::filesystem::path& file, const RegistryChanges& changes, const RegKey& currentUser,
                         const RegKey& localMachine, std::string& error, std::wstring& unkept) {
  std::error_code ec;
  // Comes before the lock, whose file lies in the same folder. A failure is not reported here; it
  // shows when the file cannot be written.
  std::filesystem::create_directories(file.parent_path(), ec);
  WriterLock lock(file);
  std::string onDisk;
  const FileRead read = ReadRegularFile(file, &onDisk, &error);
  // Ends without touching the file, since replacing what could not be read would lose its
  // contents.
  if (read == FileRead::Refused) return false;
  RegKey user(L"HKEY_CURRENT_USER"), machine(L"HKEY_LOCAL_MACHINE");
  std::string unread, dropped;
  std::string text;
  // The parse error goes to unread and not to error, because an unreadable file is no failure
  // here: the session's whole registry takes its place.
  if (read == FileRead::Read && Parse(onDisk, user, machine, unread, dropped)) {
    unkept = changes.ApplyTo(user, machine);
    text = FileText(user, machine);
  } else {
    text = FileText(currentUser, localMachine);
  }
  if (read == FileRead::Read && text == onDisk) return true;
  return ReplaceFile(file, [&](const TextSink& write) { write(text); }, FileDurability::Synced, &error);
}

}  // namespace win::detail
