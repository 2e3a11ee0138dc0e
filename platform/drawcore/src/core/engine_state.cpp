#include "engine_state.h"

#include <cstdio>

#include "com/guid.h"
#include "resfile/utf8.h"

namespace drawcore {

EngineState& EngineState::Get() {
  static EngineState state;
  return state;
}

void EngineState::Log(const char* name, std::string arguments) {
  if (calls.size() >= 2 * kEngineCallLogKept) calls.erase(calls.begin(), calls.end() - kEngineCallLogKept);
  calls.push_back({name, std::move(arguments)});
}

void EngineState::NotifyUpdates() {
  for (auto& [cookie, listener] : std::vector(updateListeners)) listener();
}

std::string Describe(const void* pointer) {
  if (!pointer) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

std::string Describe(REFIID iid) {
  wchar_t text[40];
  StringFromGUID2(iid, text, 40);
  return resfile::WideToUtf8Lossy(text);
}

std::vector<EngineCall>& EngineCallLog() { return EngineState::Get().calls; }

void SetSolver(Solver solver) { EngineState::Get().solver = std::move(solver); }

void SetRelationshipCopier(RelationshipCopier copier) { EngineState::Get().relationshipCopier = std::move(copier); }

void SetRelationshipDetacher(RelationshipDetacher detacher) {
  EngineState::Get().relationshipDetacher = std::move(detacher);
}

void SetRelationshipInterface(RelationshipInterface provider) {
  EngineState::Get().relationshipInterface = std::move(provider);
}

int AddUpdateListener(std::function<void()> listener) {
  EngineState& state = EngineState::Get();
  state.updateListeners.emplace_back(state.nextListener, std::move(listener));
  return state.nextListener++;
}

void RemoveUpdateListener(int cookie) {
  std::erase_if(EngineState::Get().updateListeners, [cookie](const auto& entry) { return entry.first == cookie; });
}

}  // namespace drawcore
