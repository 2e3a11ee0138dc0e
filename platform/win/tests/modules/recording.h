// Test modules tell the tests what happened to them through the session's event log.
#pragma once

#include "win/windows.h"

inline void RecordModuleEvent(const wchar_t* what, HINSTANCE instance) {
  win::Event event;
  event.type = "module";
  event.text = what;
  event.textId = static_cast<long>(reinterpret_cast<std::uintptr_t>(instance));
  win::Host::Current().Events().Append(std::move(event));
}
