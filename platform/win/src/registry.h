// The registry of a session: the current-user and local-machine hives, open key handles,
// and the file that keeps them between sessions.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "regchanges.h"
#include "regkey.h"
#include "win/api.h"
#include "win/no_copy.h"
#include "win/registry_record.h"

namespace win::detail {

class Registry : private NoCopy {
 public:
  Registry();
  ~Registry();
  // Milliseconds of the session's clock, which times the writes of waiting changes.
  using Clock = std::function<ULONGLONG()>;

  // Reads registry.json of folder (an empty folder keeps the registry in memory only). A
  // damaged file is reported in the event log and kept aside as registry.json.damaged; the
  // registry keeps what could be read of it (nothing when it is no registry file at all),
  // and the next write replaces it. Each write lays this session's changes since its last
  // write over the file as it is then (other sessions may share it); a write that would
  // leave the file as it is writes nothing. A registry.json that is no regular file (a link,
  // a pipe, a folder) is reported and neither read nor written: the registry lives in memory.
  // Without a clock, writes are timed by the steady clock.
  void Load(const std::filesystem::path& folder, Clock clock = {});

  LONG Open(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result);
  LONG Create(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result, DWORD* disposition);
  LONG Close(HKEY key);
  LONG Query(HKEY key, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size);
  LONG Set(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size);
  LONG DeleteValue(HKEY key, LPCWSTR name);
  LONG DeleteKey(HKEY key, LPCWSTR subKey);
  LONG EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength);
  LONG EnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* size);

  // Changes made between these are written once, at the outermost end.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  // Writes waiting changes now (RegFlushKey, the end of the process).
  LONG Flush(HKEY key);
  void Flush();
  // Writes waiting changes when they have waited kRegistryWriteIntervalMs since the last
  // write; called as the session's clock moves.
  void WriteIfDue();

  // Keeps the keys created and the values set from now on (RegistryRecording); a read or a
  // deletion in between makes the recording unrepeatable.
  void StartRecording();
  std::optional<std::vector<RegistryWrite>> StopRecording();
  // The host's own values (kept probe verdicts) are none of a recording's business: a
  // recording in progress is set aside while the host writes them, then taken up again.
  struct Recording {
    std::vector<RegistryWrite> writes;
    bool repeatable = true;
  };
  using HeldRecording = std::optional<Recording>;
  HeldRecording SuspendRecording() { return std::exchange(recording_, std::nullopt); }
  void ResumeRecording(HeldRecording held) { recording_ = std::move(held); }

 private:
  struct OpenKey {
    std::shared_ptr<RegKey> key;
    DWORD access = 0;
    HKEY root{};        // the predefined key it lies below
    std::wstring path;  // its path below root, as it was opened
  };
  // The key behind a handle when the handle grants the access needed.
  LONG Resolve(HKEY key, DWORD needed, std::shared_ptr<RegKey>& out) const;
  HKEY NewHandle(std::shared_ptr<RegKey> key, DWORD access, HKEY root, std::wstring path);
  // The predefined key a handle lies below and its path there.
  std::pair<HKEY, std::wstring> Location(HKEY key) const;
  std::wstring SubPath(HKEY key, const std::vector<std::wstring>& parts) const;
  RegPath PathOf(HKEY key, const std::vector<std::wstring>& parts) const;
  void Record(HKEY key, const RegValue* value);
  // A read or a deletion: what was written may depend on it.
  void MarkRecordingUnrepeatable();
  // Notes a change in changes_ (through note), written at the next due time, flush or end.
  void Save(const std::function<void(RegistryChanges&)>& note);
  void Write();
  ULONGLONG Now() const;
  // " It is kept as FILE." after the damaged text is written beside the registry file.
  std::wstring KeepDamaged(const std::string& text) const;

  std::shared_ptr<RegKey> currentUser_;
  std::shared_ptr<RegKey> localMachine_;
  std::shared_ptr<RegKey> classesRoot_;  // HKEY_LOCAL_MACHINE\Software\Classes
  std::map<std::uintptr_t, OpenKey> open_;
  std::uintptr_t nextHandle_ = 0x1000;
  std::filesystem::path file_;
  Clock clock_;
  int batchDepth_ = 0;
  bool pending_ = false;
  RegistryChanges changes_;  // since the last write, laid over the file as it is then
  ULONGLONG lastWrite_ = 0;  // on clock_, or when the registry was loaded
  std::optional<Recording> recording_;
};

}  // namespace win::detail
