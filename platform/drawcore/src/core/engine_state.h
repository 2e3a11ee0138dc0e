// The engine's process-wide state behind the Eng* functions: the call log, the hooks the
// solver library installs and the update hold count.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/eng.h"

namespace drawcore {

struct EngineState {
  std::vector<EngineCall> calls;
  struct Failure {
    HRESULT result;
    int remaining;
  };
  std::map<std::string, Failure, std::less<>> failures;  // injected by tests
  Solver solver;
  RelationshipCopier relationshipCopier;
  RelationshipDetacher relationshipDetacher;
  RelationshipInterface relationshipInterface;
  VariableInterface variableInterface;
  RelationshipLocator relationshipLocator;
  std::vector<std::pair<int, std::function<void()>>> updateListeners;
  std::vector<std::pair<int, std::function<void(IUnknown*)>>> modifyWatchers;
  int nextListener = 1;
  LONG holds = 0;
  LONG calcGroups = 0;       // open EngBeginCalcGroup calls
  bool calcChanged = false;  // a solve inside the open groups waits to be announced

  static EngineState& Get();
  void Log(const char* name, std::string arguments);
  void NotifyUpdates();
};

// Short argument texts for the call log.
std::string Describe(const void* pointer);
std::string Describe(REFIID iid);

}  // namespace drawcore
