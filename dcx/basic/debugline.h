// A line for the debugger, kept in the session's event log ("debugOutput").
#pragma once

#include <string>
#include <utility>

#include "win/host.h"

inline void WriteDebugLine(std::wstring text) {
  win::Event event;
  event.type = "debugOutput";
  event.text = std::move(text);
  win::Host::Current().Events().Append(std::move(event));
}
