/*
 * Records help requests as events in the host's log and holds the operating system type that
 * callers are told. The type lasts for one host generation and returns to 2 when the generation
 * changes; both accessors check this through OperatingSystem().
 */
#include "basekit/help.h"

#include <string>

#include "win/api.h"
#include "win/host.h"

namespace {

struct OperatingSystemSetting {
  unsigned long long generation = 0;
  int type = 2;
};

OperatingSystemSetting& OperatingSystem() {
  static OperatingSystemSetting setting;
  if (setting.generation != win::Host::Generation()) setting = {win::Host::Generation(), 2};
  return setting;
}

}  // namespace

HRESULT ULocalizedHelp(LPCWSTR helpFile, UINT command, DWORD topicId, HWND window, LONG helpMode) {
  if (command == 0) return E_INVALIDARG;
  win::Event event;
  event.type = "help";
  event.text = helpFile ? helpFile : L"";
  event.textId = static_cast<long>(topicId);
  event.flags = command;
  event.answer = static_cast<int>(helpMode);
  // The caption carries the window's control id, and is not set when there is no window.
  if (window) event.caption = std::to_wstring(GetDlgCtrlID(window));
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

int VexGetOperatingSystemVersionType() { return OperatingSystem().type; }

void VexSetOperatingSystemVersionType(int type) { OperatingSystem().type = type; }
