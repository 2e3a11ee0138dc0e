/*
 * Keeps the one process-wide EngineState and the functions that fill and read it. Engine entry
 * points log their call here and ask InjectedEngineFailure whether to fail instead; FailEngineCall
 * arms such failures by function name. The Set functions replace a single hook each, while
 * listeners and watchers add up and are removed by the cookie their Add call returned.
 */
#include "engine_state.h"

#include <cstdint>

#include "basekit/injectedfailure.h"
#include "com/guid.h"

namespace drawcore {

EngineState& EngineState::Get() {
  static EngineState state;
  return state;
}

void EngineState::Log(const char* name, std::string arguments) {
  // Trims in bulk so that shifting the vector stays rare. With a kEngineCallLogKept of 100, the
  // 201st call drops the oldest 100 entries and becomes entry 101.
  if (calls.size() >= 2 * kEngineCallLogKept) calls.erase(calls.begin(), calls.end() - kEngineCallLogKept);
  calls.push_back({name, std::move(arguments)});
}

void EngineState::NotifyUpdates() {
  // Runs over a copy, so a listener may add or remove listeners meanwhile; one removed during the
  // round is still called in it.
  for (auto& [cookie, listener] : std::vector(updateListeners)) listener();
}

// As printf's %p writes it (0x and lower-case digits, no leading zeros), without printf's cost.
std::string Describe(const void* pointer) {
  if (!pointer) return "null";
  char text[2 + 2 * sizeof(std::uintptr_t)];
  char* end = text + sizeof text;
  char* at = end;
  // Fills from the right, lowest digit first: 0x2AF writes f, a and 2, then x and 0 go in front to
  // give "0x2af".
  for (auto value = reinterpret_cast<std::uintptr_t>(pointer); value != 0; value >>= 4) *--at = "0123456789abcdef"[value & 0xF];
  *--at = 'x';
  *--at = '0';
  return std::string(at, end);
}

std::string Describe(REFIID iid) { return com::FormatGuidAscii(iid); }

std::vector<EngineCall>& EngineCallLog() { return EngineState::Get().calls; }

void FailEngineCall(std::string name, HRESULT result, int count) {
  auto& failures = EngineState::Get().failures;
  // Disarms the name, so a stored entry has a failing result and at least one call remaining,
  // which the countdown in InjectedEngineFailure relies on.
  if (count <= 0 || SUCCEEDED(result)) {
    failures.erase(name);
    return;
  }
  failures[std::move(name)] = {result, count};
}

void ClearEngineFailures() {
  EngineState::Get().failures.clear();
  ForgetInjectedFailures();
}

HRESULT InjectedEngineFailure(const char* name) {
  auto& failures = EngineState::Get().failures;
  if (failures.empty()) return S_OK;
  auto found = failures.find(std::string_view(name));
  if (found == failures.end()) return S_OK;
  // Copied out first, because the erase below destroys the entry.
  HRESULT result = found->second.result;
  NoteInjectedFailure(name, result);
  // Armed with a count of 2, two calls fail and the third finds no entry and gets S_OK.
  if (--found->second.remaining == 0) failures.erase(found);
  return result;
}

void SetSolver(Solver solver) { EngineState::Get().solver = std::move(solver); }

void SetRelationshipCopier(RelationshipCopier copier) { EngineState::Get().relationshipCopier = std::move(copier); }

void SetRelationshipDetacher(RelationshipDetacher detacher) {
  EngineState::Get().relationshipDetacher = std::move(detacher);
}

void SetRelationshipInterface(RelationshipInterface provider) {
  EngineState::Get().relationshipInterface = std::move(provider);
}

void SetVariableInterface(VariableInterface provider) {
  EngineState::Get().variableInterface = std::move(provider);
}

void SetRelationshipLocator(RelationshipLocator locator) {
  EngineState::Get().relationshipLocator = std::move(locator);
}

std::vector<IUnknown*> LocateRelationships(IUnknown* element, const tagGPosition2d& point, double reach) {
  const RelationshipLocator& locate = EngineState::Get().relationshipLocator;
  // Calling an empty std::function would throw, so without a locator the answer is no
  // relationships.
  if (!element || !locate) return {};
  return locate(element, point, reach);
}

int AddUpdateListener(std::function<void()> listener) {
  EngineState& state = EngineState::Get();
  // Listeners and watchers draw from the same counter, so their cookies differ from each other
  // too.
  state.updateListeners.emplace_back(state.nextListener, std::move(listener));
  return state.nextListener++;
}

int AddModifyWatcher(std::function<void(IUnknown*)> watcher) {
  EngineState& state = EngineState::Get();
  state.modifyWatchers.emplace_back(state.nextListener, std::move(watcher));
  return state.nextListener++;
}

void RemoveModifyWatcher(int cookie) {
  std::erase_if(EngineState::Get().modifyWatchers, [cookie](const auto& entry) { return entry.first == cookie; });
}

void RemoveUpdateListener(int cookie) {
  std::erase_if(EngineState::Get().updateListeners, [cookie](const auto& entry) { return entry.first == cookie; });
}

}  // namespace drawcore
