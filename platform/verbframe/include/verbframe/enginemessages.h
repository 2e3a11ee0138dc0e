// The engine's broadcast window messages, registered by name. A module registers them all
// as it loads, so that the engine's broadcasts reach it, and reads the ids of those it
// handles by their place in the list.
#pragma once

#include <cstddef>
#include <iterator>

#include "win/api.h"
#include "win/types.h"

inline constexpr const wchar_t* kVexEngineMessageNames[] = {
    L"VexDocumentTransition",   L"VexEnvironmentTransition",     L"VexViewSetTransition",
    L"VexActiveEnvironmentTransition", L"VexSelectSetChange",    L"VexViewTransition",
    L"VexEditObjectTransition", L"VexTestMessage",               L"VexOnDataChange",
    L"VexOnIdleForDraftDLL",    L"VexOnUseViewObject2Interface", L"VexOnForeignDataServerIAdviseSink",
    L"VexContextHelpByHelpID"};

// The places of the messages a module's command handles.
enum VexEngineMessage : size_t {
  kVexDocumentTransition = 0,
  kVexEnvironmentTransition = 1,
  kVexViewSetTransition = 2,
  kVexActiveEnvironmentTransition = 3,
  kVexSelectSetChange = 4,
};

struct VexEngineMessages {
  VexEngineMessages() {
    for (size_t i = 0; i < std::size(kVexEngineMessageNames); ++i)
      ids[i] = RegisterWindowMessage(kVexEngineMessageNames[i]);
  }
  UINT operator[](VexEngineMessage message) const { return ids[message]; }

  UINT ids[std::size(kVexEngineMessageNames)] = {};
};
