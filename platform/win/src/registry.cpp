/*
 * Carries out the registry calls on key trees in memory and saves what they change. A call turns
 * its handle into a key with Resolve, which also checks access, works on the tree and notes the
 * change through Save; the file is written at once when no batch is open and the write interval
 * has passed, and otherwise the change stays pending for a later call or a flush. Without a file,
 * changes live in memory only. Alongside this, a recording can collect key creations and value
 * sets, and calls that open, read, enumerate or delete make it unrepeatable.
 */
#include "registry.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include "regfile.h"
#include "text.h"
#include "win/file_target.h"
#include "win/host.h"
#include "win/registry_file.h"

namespace win::detail {

namespace {
std::uintptr_t Key(HKEY key) { return reinterpret_cast<std::uintptr_t>(key); }

// The names of a backslash path; empty parts are skipped.
std::vector<std::wstring> PathParts(LPCWSTR path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : View(path)) {
    if (c != L'\\') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      // A moved-from string has an unspecified value, so it is emptied before the next part.
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

void ReportError(const std::wstring& text) {
  Event error;
  error.type = "error";
  error.text = text;
  Host::Current().Events().Append(std::move(error));
}

// Copies a name out as the enumeration calls do: length in characters without the NUL.
LONG CopyName(const std::wstring& source, LPWSTR name, DWORD* nameLength) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  // Equal is too small as well, for the NUL needs a place: "Run" takes a length of 4 and reports
  // 3. On failure nameLength is left as it was.
  if (*nameLength <= source.size()) return ERROR_MORE_DATA;
  CopyOut(source, name, static_cast<int>(*nameLength));
  *nameLength = static_cast<DWORD>(source.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const RegValue& value, DWORD* type, BYTE* data, DWORD* size) {
  if (type) *type = value.type;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  // The size needed is stored before the capacity is tested, so a caller with too small a buffer
  // learns it: 8 bytes into room for 4 gives ERROR_MORE_DATA, a size of 8 and untouched data. A
  // null data just asks for the size.
  const DWORD needed = static_cast<DWORD>(value.data.size());
  const DWORD capacity = *size;
  *size = needed;
  if (!data) return ERROR_SUCCESS;
  if (capacity < needed) return ERROR_MORE_DATA;
  if (needed) std::memcpy(data, value.data.data(), needed);
  return ERROR_SUCCESS;
}
}  // namespace

Registry::Registry()
    : currentUser_(std::make_shared<RegKey>(L"HKEY_CURRENT_USER")),
      localMachine_(std::make_shared<RegKey>(L"HKEY_LOCAL_MACHINE")) {
  bool created = false;
  // HKEY_CLASSES_ROOT is the same key object as Software\Classes of the local machine, so a change
  // through one shows through the other.
  classesRoot_ = localMachine_->AddSubkey(L"Software", created)->AddSubkey(L"Classes", created);
}

void Registry::Load(const std::filesystem::path& folder, Clock clock) {
  clock_ = std::move(clock);
  // Taken after the clock is set, so the write interval is measured from here by the same clock.
  lastWrite_ = Now();
  file_ = folder.empty() ? std::filesystem::path() : folder / "registry.json";
  if (file_.empty()) return;
  std::string text, error, dropped;
  const FileRead read = ReadRegularFile(file_, &text, &error);
  if (read == FileRead::Refused) {
    ReportError(L"The registry file " + FromUtf8(error) + L"; this session's registry is kept in memory only.");
    // Without a path Save does nothing, so the file that could not be read is never overwritten by
    // this session.
    file_.clear();
  } else if (read == FileRead::Read && !RegistryFile::Parse(text, *currentUser_, *localMachine_, error, dropped)) {
    ReportError(L"The registry file " + file_.wstring() + L" could not be read (" + FromUtf8(error) +
                L"); the registry starts empty and the file is replaced at the next change." + KeepDamaged(text));
  } else if (!dropped.empty()) {
    ReportError(L"The registry file " + file_.wstring() + L" was read in part, leaving out " + FromUtf8(dropped) +
                L"; the file is replaced at the next change." + KeepDamaged(text));
  }
  bool created = false;
  // Parse may have put new trees into the hives, leaving classesRoot_ in the old one, so it is
  // looked up again, or made when the file has none.
  classesRoot_ = localMachine_->AddSubkey(L"Software", created)->AddSubkey(L"Classes", created);
}

// Keeps the file as it was beside it, for whoever wants to recover what could not be read.
std::wstring Registry::KeepDamaged(const std::string& text) const {
  std::filesystem::path kept = file_;
  kept += ".damaged";
  std::string error;
  if (ReplaceFile(kept, [&](const TextSink& write) { write(text); }, FileDurability::Synced, &error))
    return L" It is kept as " + kept.wstring() + L".";
  return L" It could not be kept aside: " + FromUtf8(error) + L".";
}

// The predefined keys pass without an access check; an opened handle must hold every bit of
// needed, and 0 asks for none.
LONG Registry::Resolve(HKEY key, DWORD needed, std::shared_ptr<RegKey>& out) const {
  if (key == HKEY_CURRENT_USER) out = currentUser_;
  else if (key == HKEY_LOCAL_MACHINE) out = localMachine_;
  else if (key == HKEY_CLASSES_ROOT) out = classesRoot_;
  else {
    auto at = open_.find(Key(key));
    if (at == open_.end()) return ERROR_INVALID_HANDLE;
    if ((at->second.access & needed) != needed) return ERROR_ACCESS_DENIED;
    out = at->second.key;
  }
  // An open handle keeps a deleted key's object alive, so the handle is still found but its calls
  // fail with ERROR_KEY_DELETED.
  return out->Deleted() ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

HKEY Registry::NewHandle(std::shared_ptr<RegKey> key, DWORD access, HKEY root, std::wstring path) {
  const std::uintptr_t handle = nextHandle_;
  // Numbers go up and are not taken back on close, so a stale handle does not come to mean a newer
  // key.
  nextHandle_ += 4;
  open_.emplace(handle, OpenKey{std::move(key), access, root, std::move(path)});
  return reinterpret_cast<HKEY>(handle);
}

// A handle missing from the table is taken as a predefined key with an empty path. Since new
// handles inherit the root found here, App opened below an opened Software still has the
// predefined key as root and Software\App as path.
std::pair<HKEY, std::wstring> Registry::Location(HKEY key) const {
  auto at = open_.find(Key(key));
  if (at == open_.end()) return {key, {}};
  return {at->second.root, at->second.path};
}

// The hive and key names of the subkey's parts below key.
RegPath Registry::PathOf(HKEY key, const std::vector<std::wstring>& parts) const {
  const auto [root, path] = Location(key);
  RegPath found;
  found.hive = root == HKEY_CURRENT_USER ? RegHive::CurrentUser : RegHive::LocalMachine;
  // The file has only two hives, so a key X below HKEY_CLASSES_ROOT is noted as Software\Classes\X
  // of the local machine.
  if (root == HKEY_CLASSES_ROOT) found.names = {L"Software", L"Classes"};
  for (std::wstring& name : PathParts(path.c_str())) found.names.push_back(std::move(name));
  found.names.insert(found.names.end(), parts.begin(), parts.end());
  return found;
}

// The path below the predefined key of the subkey's parts below key.
std::wstring Registry::SubPath(HKEY key, const std::vector<std::wstring>& parts) const {
  // Keeps the root the key was opened from, unlike PathOf, which maps HKEY_CLASSES_ROOT to the
  // local machine.
  std::wstring path = Location(key).second;
  for (const std::wstring& part : parts) path += (path.empty() ? L"" : L"\\") + part;
  return path;
}

void Registry::StartRecording() { recording_.emplace(); }

std::optional<std::vector<RegistryWrite>> Registry::StopRecording() {
  std::optional<Recording> recording = std::move(recording_);
  // Moving from an optional leaves it engaged, so without the reset below the recording would go
  // on.
  recording_.reset();
  if (!recording || !recording->repeatable) return std::nullopt;
  return std::move(recording->writes);
}

void Registry::Record(HKEY key, const RegValue* value) {
  if (!recording_) return;
  RegistryWrite write;
  // Root and path are recorded, not the handle, whose number means nothing once it is closed. A
  // null value stands for a key that was created or opened by Create.
  std::tie(write.root, write.subKey) = Location(key);
  if (value) {
    write.setsValue = true;
    write.name = value->name;
    write.type = value->type;
    write.data = value->data;
  }
  recording_->writes.push_back(std::move(write));
}

void Registry::MarkRecordingUnrepeatable() {
  // A recording holds only key creations and value sets, so a sequence with any other step cannot
  // be repeated from it.
  if (recording_) recording_->repeatable = false;
}

LONG Registry::Open(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // Marked before anything can fail, because a failed lookup is an answer the caller may act on
  // too.
  MarkRecordingUnrepeatable();
  std::shared_ptr<RegKey> found;
  // Opening needs no right on the parent; the access asked for is stored with the new handle and
  // tested when it is used.
  if (LONG error = Resolve(key, 0, found)) return error;
  const auto parts = PathParts(subKey);
  for (const std::wstring& part : parts) {
    found = found->FindSubkey(part);
    if (!found) return ERROR_FILE_NOT_FOUND;
  }
  *result = NewHandle(std::move(found), access, Location(key).first, SubPath(key, parts));
  return ERROR_SUCCESS;
}

LONG Registry::Create(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::shared_ptr<RegKey> parent;
  if (LONG error = Resolve(key, 0, parent)) return error;
  std::shared_ptr<RegKey> found = parent;
  const auto parts = PathParts(subKey);
  size_t depth = 0;
  // Follows the parts that exist; depth ends as their number, and the parts from there on have to
  // be made.
  for (; depth < parts.size(); ++depth) {
    auto next = found->FindSubkey(parts[depth]);
    if (!next) break;
    found = std::move(next);
  }
  const bool anyCreated = depth < parts.size();
  // The right to create is asked for only when a key is missing, so a handle without it can still
  // reach existing keys.
  if (anyCreated && Resolve(key, KEY_CREATE_SUB_KEY, parent) != ERROR_SUCCESS) return ERROR_ACCESS_DENIED;
  // Tested before the first key is made, so a refused path leaves nothing half built. From a key
  // at depth 3, two missing parts need depth 5. Deeper keys would be dropped when the file is
  // read.
  if (found->Depth() + static_cast<int>(parts.size() - depth) > kRegistryMaxKeyDepth) return ERROR_BADKEY;
  for (bool created = false; depth < parts.size(); ++depth) found = found->AddSubkey(parts[depth], created);
  if (disposition) *disposition = anyCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  if (anyCreated) Save([&](RegistryChanges& changes) { changes.KeyCreated(PathOf(key, parts)); });
  *result = NewHandle(std::move(found), access, Location(key).first, SubPath(key, parts));
  // Recorded even when the key already existed, because it may be missing where the writes are
  // repeated.
  Record(*result, nullptr);
  return ERROR_SUCCESS;
}

LONG Registry::Close(HKEY key) {
  // Predefined keys are not in the table, so closing them succeeds and changes nothing; closing
  // another handle twice gives ERROR_INVALID_HANDLE.
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return open_.erase(Key(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG Registry::Query(HKEY key, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size) {
  MarkRecordingUnrepeatable();
  std::shared_ptr<RegKey> found;
  if (LONG error = Resolve(key, KEY_QUERY_VALUE, found)) return error;
  const RegValue* value = found->FindValue(View(name));
  if (!value) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, type, data, size);
}

LONG Registry::Set(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) {
  std::shared_ptr<RegKey> found;
  if (LONG error = Resolve(key, KEY_SET_VALUE, found)) return error;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  RegValue value{std::wstring(View(name)), type, {}};
  if (size) value.data.assign(data, data + size);
  // Comes before Save, which moves value away, and does not depend on SetValue's result: a set
  // that leads to no save here still belongs in the recording.
  Record(key, &value);
  if (found->SetValue(value))
    Save([&](RegistryChanges& changes) { changes.ValueSet(PathOf(key, {}), std::move(value)); });
  return ERROR_SUCCESS;
}

LONG Registry::DeleteValue(HKEY key, LPCWSTR name) {
  MarkRecordingUnrepeatable();
  std::shared_ptr<RegKey> found;
  if (LONG error = Resolve(key, KEY_SET_VALUE, found)) return error;
  if (!found->DeleteValue(View(name))) return ERROR_FILE_NOT_FOUND;
  Save([&](RegistryChanges& changes) { changes.ValueDeleted(PathOf(key, {}), std::wstring(View(name))); });
  return ERROR_SUCCESS;
}

LONG Registry::DeleteKey(HKEY key, LPCWSTR subKey) {
  MarkRecordingUnrepeatable();
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegKey> parent;
  if (LONG error = Resolve(key, 0, parent)) return error;
  const auto parts = PathParts(subKey);
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a key cannot delete itself through this call
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->FindSubkey(parts[i]);
    if (!parent) return ERROR_FILE_NOT_FOUND;
  }
  auto victim = parent->FindSubkey(parts.back());
  if (!victim) return ERROR_FILE_NOT_FOUND;
  // Keys with subkeys are refused, so there is no deletion of whole trees, and classesRoot_ must
  // stay because it stands for HKEY_CLASSES_ROOT.
  if (!victim->Subkeys().empty() || victim == classesRoot_) return ERROR_ACCESS_DENIED;
  // Other handles may share this object; the mark is how Resolve tells them that the key is gone.
  victim->MarkDeleted();
  parent->RemoveSubkey(parts.back());
  Save([&](RegistryChanges& changes) { changes.KeyDeleted(PathOf(key, parts)); });
  return ERROR_SUCCESS;
}

LONG Registry::EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength) {
  MarkRecordingUnrepeatable();
  std::shared_ptr<RegKey> found;
  if (LONG error = Resolve(key, KEY_ENUMERATE_SUB_KEYS, found)) return error;
  if (index >= found->Subkeys().size()) return ERROR_NO_MORE_ITEMS;
  // The index counts in the map's present order, so keys added or deleted between calls can shift
  // what it names.
  auto at = std::next(found->Subkeys().begin(), index);
  return CopyName(at->second->Name(), name, nameLength);
}

LONG Registry::EnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* type, BYTE* data,
                         DWORD* size) {
  MarkRecordingUnrepeatable();
  std::shared_ptr<RegKey> found;
  if (LONG error = Resolve(key, KEY_QUERY_VALUE, found)) return error;
  if (index >= found->Values().size()) return ERROR_NO_MORE_ITEMS;
  const RegValue& value = found->Values()[index];
  // The name and its length are already stored if CopyData then fails, so a caller that tries
  // again must first set nameLength back to the buffer's size.
  if (LONG error = CopyName(value.name, name, nameLength)) return error;
  return CopyData(value, type, data, size);
}

Registry::~Registry() { Flush(); }

void Registry::EndBatch() {
  // Only the end of the outermost batch flushes, and an end without a beginning is ignored.
  if (batchDepth_ > 0 && --batchDepth_ == 0) Flush();
}

LONG Registry::Flush(HKEY key) {
  std::shared_ptr<RegKey> found;
  // The key only has to be valid; what is written is every pending change, not just those below
  // it.
  if (LONG error = Resolve(key, 0, found)) return error;
  Flush();
  return ERROR_SUCCESS;
}

void Registry::Flush() {
  // Ignores both the interval and an open batch, so an explicit flush or the destructor writes
  // right away.
  if (pending_) Write();
}

void Registry::WriteIfDue() {
  // A change that comes too early stays pending until this is called again, a flush comes or the
  // registry is destroyed.
  if (pending_ && batchDepth_ == 0 && Now() - lastWrite_ >= kRegistryWriteIntervalMs) Write();
}

void Registry::Save(const std::function<void(RegistryChanges&)>& note) {
  // Returns before noting anything, so a session without a file does not pile up changes that
  // nobody will write.
  if (file_.empty()) return;
  note(changes_);
  pending_ = true;
  WriteIfDue();
}

// A write that fails keeps the changes for the next one.
void Registry::Write() {
  pending_ = false;
  // Set before the outcome is known, so a failing write is also spaced by the interval and not
  // tried again at each change.
  lastWrite_ = Now();
  std::string error;
  std::wstring unkept;
  if (!RegistryFile::Write(file_, changes_, *currentUser_, *localMachine_, error, unkept)) {
    ReportError(L"The registry could not be saved: " + FromUtf8(error));
    return;
  }
  // Cleared only after success. The merge took place in the file alone, so keys written there by
  // another session do not appear in this one's hives.
  changes_.Clear();
  if (!unkept.empty())
    ReportError(L"The registry file " + file_.wstring() +
                L" was changed by another run; this run's change could not be kept: " + unkept + L".");
}

ULONGLONG Registry::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed, which would upset the
  // interval.
  return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace win::detail
