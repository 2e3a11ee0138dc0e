// Everything one session of the layer holds besides what the host declares: windows,
// queue, timers, atoms, registry, clipboard, modules and image handles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "atomtable.h"
#include "clipboard.h"
#include "dctable.h"
#include "gdirecord.h"
#include "gditable.h"
#include "msgqueue.h"
#include "modtable.h"
#include "registry.h"
#include "timerqueue.h"
#include "windowtable.h"
#include "win/host.h"

namespace win::detail {

struct State {
  // Declared so that modules unload last, after the windows and timers that run their code
  // are gone.
  ModuleTable modules;
  GdiTable gdi;
  DcTable dcs;
  GdiRecord drawn;
  Registry registry;
  Clipboard clipboard;
  AtomTable atoms;
  std::vector<std::pair<std::wstring, UINT>> driveTypes;  // path prefix and its drive type
  TimerQueue timers;
  MessageQueue queue;
  WindowTable windows;
};

// The state of the current host (created with it).
State& Session();

}  // namespace win::detail
