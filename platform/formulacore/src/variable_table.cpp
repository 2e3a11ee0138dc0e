/*
 * Keeps a document's variables by name and id, turns entered text into values or formulas, and
 * carries each new value on to the formulas that use it. SetText chooses between a plain value and
 * a formula; both paths end in Changed, which runs Propagate over the dependents. The update
 * listener feeds dimensions moved by the solver into the same path and then tells the related
 * clients. Deleted variables stay in the table with their alive flag off, so lookups have to test
 * it. The walk buffers and the mark counter are shared by the whole table, so one propagation has
 * to end before the next begins.
 */
#include "variable_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "basekit/units.h"
#include "com/query_among.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "drawcore/change_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/member_list.h"
#include "drawcore/member_walk.h"
#include "storage/storage.h"

namespace formulacore {

namespace {

// Private to this engine: answers the table itself (no reference).
VEX_IID(IID_FormulaVariableTable, 5A3C0C4E-0F3B-11CE-B7EE-08003601E53B);

// The copy includes the terminating null and comes from the COM task allocator, because the
// receiver gives it back through CoTaskMemFree. Null when memory runs out.
LPOLESTR TaskCopy(const std::wstring& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  return copy;
}

// Empty text counts as blank too, since all_of over an empty range is true.
bool IsBlank(std::wstring_view text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c == L' ' || c == L'\t'; });
}

}  // namespace

VariableTable::VariableTable(drawcore::Document* document) : document_(document) {
  // The solved dimensions are handled first, so that the ones that moved are already pending when
  // the clients are told in the same round.
  updateCookie_ = drawcore::AddUpdateListener([this] {
    DimensionsSolved();
    DeliverChanges();
  });
  // Notes a modified object only when it is one of the related ones. Both sides are compared as
  // IUnknown pointers, the one interface COM guarantees to be the same for an object each time.
  // The noted pointers hold no reference: DeliverChanges compares them and does not call through
  // them.
  modifyCookie_ = drawcore::AddModifyWatcher([this](IUnknown* object) {
    com::Ref<IUnknown> identity;
    if (!related_ || FAILED(object->QueryInterface(IID_IUnknown, identity.put_void()))) return;
    com::Ref<IUnknown> kept;
    com::Ref<IEnumUnknown> each;
    if (FAILED(related_->Enumerate(each.put()))) return;
    while (each->Next(1, kept.put(), nullptr) == S_OK)
      if (kept.get() == identity.get()) announced_.push_back(identity.get());
  });
  // related_ can stay null if this fails, which is why its users test it first.
  EngCreateRelatedObjects(Identity(), kVexRelatedOwnerKeepsList, related_.put());
  // Maps ids to objects and back. The cast picks one base, as Variable reaches IUnknown through
  // two interfaces. The reverse direction answers 0 for foreign objects, dimensions and deleted
  // variables.
  document_->SetObjectIndex({[this](LONG id) -> IUnknown* {
                               Variable* variable = ById(id);
                               return variable ? static_cast<IVexVariable*>(variable) : nullptr;
                             },
                             [this](IUnknown* object) -> LONG {
                               Variable* variable = Variable::From(object);
                               return variable && !variable->IsDimension() && variable->Alive() ? variable->Id() : 0;
                             }});
}

VariableTable::~VariableTable() {
  // Both callbacks capture this table, so they go before any member they use is emptied.
  drawcore::RemoveUpdateListener(updateCookie_);
  drawcore::RemoveModifyWatcher(modifyCookie_);
  clients_.clear();
  if (related_) related_->Clear();
  pending_.clear();
  // Every variable lets go of the ones its formula uses before any goes, so that no release
  // reaches down a chain of formulas.
  std::vector<com::Ref<Variable>> held;
  for (com::Ref<Variable>& variable : variables_) variable->Detach(held);
  for (auto& [element, variable] : dimensions_) variable->Detach(held);
  held.clear();
  variables_.clear();
  dimensions_.clear();
}

VariableTable* VariableTable::Of(drawcore::Document* document, bool create) {
  if (!document) return nullptr;
  com::Ref<IUnknown> named;
  if (SUCCEEDED(document->GetNamedObject(kTableName, named.put()))) return From(named.get());
  if (!create) return nullptr;
  auto* table = new VariableTable(document);
  document->SetNamedObject(kTableName, table->Identity());
  table->Release();  // the document keeps it
  return table;
}

VariableTable* VariableTable::From(IUnknown* object) { return com::FromPrivate<VariableTable>(object, IID_FormulaVariableTable); }

// ---- Names --------------------------------------------------------------------------------------

Variable* VariableTable::Find(std::wstring_view name) {
  auto it = byName_.find(FoldName(name));
  if (it != byName_.end()) return it->second;
  // A dimension not met yet answers to its default name "D<id>".
  if (name.size() < 2 || (name[0] != L'D' && name[0] != L'd')) return nullptr;
  // The limit is tested before each multiplication: id is at most 100000000 there, so the result
  // is at most 1000000009 and fits a LONG.
  LONG id = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < L'0' || name[i] > L'9' || id > 100000000) return nullptr;
    id = id * 10 + (name[i] - L'0');
  }
  drawcore::Element* element = document_->FindElement(id);
  // A dimension already met is in byName_ under its present name. Missing it there means that it
  // is now called something else, so its default name must not find it.
  if (!element || dimensions_.count(element)) return nullptr;
  Variable* variable = ForDimension(element);
  // Meeting the dimension here also adds it to the table. The names are compared because different
  // texts can give one id: "D007" reads as 7 but is not the name "D7".
  return variable && SameName(variable->Def().name, name) ? variable : nullptr;
}

// A variable may take the name it already holds, which also lets a rename change only its case.
HRESULT VariableTable::CheckName(std::wstring_view name, const Variable* self) {
  if (!IsValidName(name)) return FML_E_BADNAME;
  Variable* holder = Find(name);
  return holder && holder != self ? FML_E_NAMEINUSE : S_OK;
}

// Counts from 1 on each call, so gaps are filled: with V1 and V3 in use the answer is V2.
std::wstring VariableTable::DefaultName() {
  for (size_t n = 1;; ++n) {
    std::wstring name = L"V" + std::to_wstring(n);
    if (!Find(name)) return name;
  }
}

void VariableTable::Reindex(Variable* variable, const Variable::Definition& before,
                            const Variable::Definition& after) {
  if (before.alive) {
    // The entry is removed only while it still points to this variable, as another one may have
    // taken the name since. Removing comes before adding, so a rename that changes only case, and
    // so keeps the same folded key, ends with the entry in place.
    auto it = byName_.find(FoldName(before.name));
    if (it != byName_.end() && it->second == variable) byName_.erase(it);
  }
  if (after.alive) byName_[FoldName(after.name)] = variable;
}

// ---- Members ------------------------------------------------------------------------------------

Variable* VariableTable::ForDimension(drawcore::Element* element) {
  if (!dynamic_cast<drawcore::Dimension*>(element)) return nullptr;
  auto it = dimensions_.find(element);
  if (it != dimensions_.end()) return it->second.get();
  // The reference in dimensions_ keeps the variable alive; byName_ holds a bare pointer to it. The
  // pointer is read out before the reference is moved into the map.
  auto variable = com::Ref<Variable>::Adopt(Variable::CreateForDimension(this, element));
  Variable* made = variable.get();
  byName_[FoldName(made->Def().name)] = made;
  dimensions_.emplace(element, std::move(variable));
  return made;
}

Variable* VariableTable::ById(LONG id) const {
  // Deleted variables keep their entry here, so that undo can revive them under the same id; the
  // alive test hides them meanwhile.
  auto it = byId_.find(id);
  return it != byId_.end() && it->second->Alive() ? it->second : nullptr;
}

std::vector<Variable*> VariableTable::Members() {
  std::vector<Variable*> members;
  for (const com::Ref<Variable>& variable : variables_)
    if (variable->Alive()) members.push_back(variable.get());
  // The document's dimensions in drawing order, those inside groups at their group's place.
  drawcore::WalkMembers(document_->Root(), [&](drawcore::Element* element) {
    // ForDimension answers null for other elements and creates the variable of a dimension not met
    // before, so merely listing the members can make the table grow.
    if (Variable* variable = ForDimension(element)) members.push_back(variable);
    return true;
  });
  return members;
}

IStorage* VariableTable::EmbeddedFunctions(bool create) {
  // A null name makes a temporary compound file. The caller gets a borrowed pointer, null when
  // there is no storage and none was asked for, or when making it failed.
  if (!embedded_ && create) StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, embedded_.put());
  return embedded_.get();
}

// ---- Changes ------------------------------------------------------------------------------------

HRESULT VariableTable::ReadValueText(LONG unitType, std::wstring_view text, double* value) {
  // The parsers take null-terminated text, which a view does not promise.
  std::wstring copy(text);
  bool read = unitType == kFmlUnitScalar ? ParseNumber(copy.c_str(), value) != 0
                                         : ParseUnit(unitType, 0, copy.c_str(), value) != 0;
  return read ? S_OK : S_FALSE;
}

HRESULT VariableTable::Create(const std::wstring& name, const std::wstring& text, LONG unitType, LONG flags,
                              Variable** out) {
  if (out) *out = nullptr;
  if (!IsVariableUnitType(unitType)) return E_INVALIDARG;
  HRESULT hr = CheckText(name);
  if (FAILED(hr)) return hr;
  std::wstring chosen = name.empty() ? DefaultName() : name;
  if (FAILED(hr = CheckName(chosen, nullptr))) return hr;
  auto variable = com::Ref<Variable>::Adopt(Variable::CreatePlain(this, document_->TakeObjectId()));
  Variable::Definition definition;
  definition.name = chosen;
  definition.named = !name.empty();
  definition.alive = true;
  definition.unitType = unitType;
  definition.flags = static_cast<WORD>(flags);
  // Checked before it exists, in its unit: a formula that fails to compile creates nothing.
  Program program;
  double value = 0;
  // A trial run whose results are dropped; SetText below does the work again on the real variable.
  // The new name is not in the table yet, so a formula that uses its own variable, such as X with
  // the text "X+1", fails here as an unknown name.
  if (!text.empty() && ReadValueText(unitType, text, &value) != S_OK) {
    if (FAILED(hr = CheckText(text)) || FAILED(hr = Compile(text, program))) return hr;
    std::vector<com::Ref<Variable>> refs;
    if (FAILED(hr = Resolve(program, &refs))) return hr;
  }
  byId_[variable->Id()] = variable.get();
  variables_.push_back(variable);
  variable->ChangeDefinition(std::move(definition));
  if (!text.empty() && FAILED(hr = SetText(variable.get(), text))) {
    // The default definition has alive false, so the failed variable stays in variables_ only as a
    // deleted one.
    variable->ChangeDefinition(Variable::Definition{});  // recorded: undo sees nothing
    return hr;
  }
  // The reference passes to the caller; the table holds its own in variables_.
  if (out) *out = variable.detach();
  return S_OK;
}

Variable* VariableTable::Load(LONG id, Variable::Definition definition, double value, HRESULT status) {
  auto variable = com::Ref<Variable>::Adopt(Variable::CreatePlain(this, id));
  document_->KeepObjectId(id);
  byId_[id] = variable.get();
  variables_.push_back(variable);
  Variable* loaded = variable.get();
  // A formula may name a variable that is loaded later, so it waits for RestoreFormula, when the
  // names can be resolved.
  definition.formula.clear();
  loaded->ChangeDefinition(std::move(definition));
  loaded->Assign(value);
  // Set after the value, so that the stored status stands whatever Assign left there.
  loaded->SetStatus(status);
  return loaded;
}

// Does not evaluate: the loaded value and status stay as they were. On failure the variable is
// left unchanged.
HRESULT VariableTable::RestoreFormula(Variable* variable, const std::wstring& formula) {
  Program program;
  std::vector<com::Ref<Variable>> refs;
  HRESULT hr = Compile(formula, program);
  if (SUCCEEDED(hr)) hr = Resolve(program, &refs);
  if (SUCCEEDED(hr) && MakesCycle(variable, refs)) hr = FML_E_CYCLE;
  if (FAILED(hr)) return hr;
  Variable::Definition definition = variable->Def();
  definition.formula = formula;
  definition.program = std::move(program);
  definition.refs = std::move(refs);
  variable->ChangeDefinition(std::move(definition));
  return S_OK;
}

HRESULT VariableTable::Delete(Variable* variable) {
  if (!variable->Alive()) return FML_E_DELETED;
  // A dimension is removed by deleting its element from the drawing; its dependents are recomputed
  // only if that succeeded.
  if (variable->IsDimension()) {
    HRESULT hr = EngDeleteObject(variable->Dimension()->Identity());
    if (SUCCEEDED(hr)) Changed(variable);
    return hr;
  }
  // Only the alive flag changes; name and formula stay in the definition.
  Variable::Definition definition = variable->Def();
  definition.alive = false;
  variable->ChangeDefinition(std::move(definition));
  Changed(variable);  // its dependents now fail and keep their values
  return S_OK;
}

HRESULT VariableTable::Rename(Variable* variable, std::wstring_view name) {
  if (!variable->Alive()) return FML_E_DELETED;
  HRESULT hr = CheckText(name);
  if (FAILED(hr)) return hr;
  std::wstring chosen = name.empty() ? DefaultName() : std::wstring(name);
  if (FAILED(hr = CheckName(chosen, variable))) return hr;
  // The formulas that use the variable follow its new name.
  for (Variable* dependent : std::vector<Variable*>(variable->Dependents())) {
    // The loop runs over a copy of the dependents, so a definition change that alters the list
    // cannot upset it.
    const Variable::Definition& used = dependent->Def();
    std::vector<bool> renamed(used.refs.size());
    // refs[i] is the variable that program.names[i] stands for. With the names A and B and B being
    // renamed, the marks are false, true.
    for (size_t i = 0; i < used.refs.size(); ++i) renamed[i] = used.refs[i].get() == variable;
    Variable::Definition definition = used;
    definition.formula = RewriteNames(used.formula, used.program, renamed, chosen);
    Program program;
    // The program stores names, so it is compiled again from the new text. The refs are carried
    // over without Resolve: they still point to the same variables, and this one does not have its
    // new name yet.
    if (SUCCEEDED(Compile(definition.formula, program))) {
      definition.program = std::move(program);
      dependent->ChangeDefinition(std::move(definition));
    }
  }
  Variable::Definition definition = variable->Def();
  definition.name = chosen;
  // An empty name gives the variable a default one and marks it as unnamed.
  definition.named = !name.empty();
  variable->ChangeDefinition(std::move(definition));
  return S_OK;
}

// Fills refs in the order of program.names, which Rename relies on. After a failure refs holds
// only the names before the unknown one, so callers must drop it.
HRESULT VariableTable::Resolve(const Program& program, std::vector<com::Ref<Variable>>* refs) {
  refs->clear();
  for (const std::wstring& name : program.names) {
    Variable* variable = Find(name);
    if (!variable) return FML_E_UNKNOWNNAME;
    refs->emplace_back(variable);
  }
  return S_OK;
}

HRESULT VariableTable::CycleOf(Variable* variable, std::wstring_view text, std::vector<Variable*>* cycle) {
  cycle->clear();
  Program program;
  std::vector<com::Ref<Variable>> refs;
  HRESULT hr = Compile(text, program);
  if (SUCCEEDED(hr)) hr = Resolve(program, &refs);
  if (FAILED(hr)) return hr;
  // Breadth first from variable to what depends on it, each reached by the shortest way: a
  // reference reached so closes the shortest cycle through it.
  std::unordered_map<Variable*, Variable*> reachedFrom{{variable, nullptr}};
  std::vector<Variable*> reached{variable};
  // The list grows while it is scanned, hence the index. emplace succeeds only on the first
  // arrival, so each variable enters once and the loop ends even if paths meet.
  for (size_t next = 0; next < reached.size(); ++next)
    for (Variable* dependent : reached[next]->Dependents())
      if (reachedFrom.emplace(dependent, reached[next]).second) reached.push_back(dependent);
  for (const com::Ref<Variable>& ref : refs) {
    if (!reachedFrom.contains(ref.get())) continue;
    // With B using A and C using B, giving A the text "C" follows C back to B and then A, so the
    // answer is A, C, B, A. A text that uses A itself gives A, A. The first reference in the
    // formula that closes a cycle decides.
    cycle->push_back(variable);
    for (Variable* at = ref.get(); at; at = reachedFrom[at]) cycle->push_back(at);
    return S_OK;
  }
  return S_FALSE;
}

bool VariableTable::MakesCycle(Variable* variable, const std::vector<com::Ref<Variable>>& refs) {
  if (refs.empty()) return false;
  // Marks what depends on variable (itself included); a cycle when a reference is among them.
  unsigned long long stamp = ++epoch_;
  // A fresh stamp makes all earlier marks stale, so nothing has to be reset. The variable is
  // marked first, which makes a formula that uses itself a cycle.
  std::vector<Variable*> pending{variable};
  variable->mark = stamp;
  while (!pending.empty()) {
    Variable* at = pending.back();
    pending.pop_back();
    for (Variable* dependent : at->Dependents()) {
      if (dependent->mark == stamp) continue;
      dependent->mark = stamp;
      pending.push_back(dependent);
    }
  }
  return std::any_of(refs.begin(), refs.end(), [stamp](const com::Ref<Variable>& ref) { return ref->mark == stamp; });
}

HRESULT VariableTable::SetText(Variable* variable, std::wstring_view text) {
  if (!variable->Alive()) return FML_E_DELETED;
  HRESULT hr = CheckText(text);
  if (FAILED(hr)) return hr;
  if (text.empty()) {  // the formula goes, the value stays
    Variable::Definition definition = variable->Def();
    // Without a formula there is nothing to change, so nothing is recorded for undo.
    if (definition.formula.empty()) return S_OK;
    definition.formula.clear();
    definition.program = Program();
    definition.refs.clear();
    variable->ChangeDefinition(std::move(definition));
    return S_OK;
  }
  double value = 0;
  // For a scalar, "12.5" is stored as a value, while "A+1" is no value and goes on to SetFormula.
  // The old formula is removed before the value is set, since otherwise the next recompute would
  // overwrite it.
  if (ReadValueText(variable->Def().unitType, text, &value) == S_OK) {
    hr = SetText(variable, L"");
    return SUCCEEDED(hr) ? SetValue(variable, value) : hr;
  }
  return SetFormula(variable, text);
}

HRESULT VariableTable::SetFormula(Variable* variable, std::wstring_view text) {
  // Only truly empty text removes a formula; spaces or tabs alone get here and are refused.
  if (IsBlank(text)) return FML_E_SYNTAX;
  if (!variable->Drivable()) return FML_E_DRIVENDIMENSION;
  Program program;
  std::vector<com::Ref<Variable>> refs;
  HRESULT hr = Compile(text, program);
  if (SUCCEEDED(hr)) hr = Resolve(program, &refs);
  if (SUCCEEDED(hr) && MakesCycle(variable, refs)) hr = FML_E_CYCLE;
  if (FAILED(hr)) return hr;
  // All checks are done by now, so a refused formula leaves the variable as it was.
  Variable::Definition definition = variable->Def();
  definition.formula = std::wstring(text);
  definition.program = std::move(program);
  definition.refs = std::move(refs);
  variable->ChangeDefinition(std::move(definition));
  // A formula that is accepted but fails to evaluate still returns S_OK; the failure is in
  // lastStatus_. The value was kept in that case, so the dependents need no recompute.
  lastStatus_ = variable->Evaluate(random_);
  if (SUCCEEDED(lastStatus_)) Changed(variable);
  return S_OK;
}

HRESULT VariableTable::SetValueText(Variable* variable, std::wstring_view text) {
  HRESULT hr = CheckText(text);
  if (FAILED(hr)) return hr;
  double value = 0;
  // Unlike SetText this takes no formula. The text is read before the old formula is removed, so
  // unreadable text costs nothing.
  if (ReadValueText(variable->Def().unitType, text, &value) != S_OK) return FML_E_SYNTAX;
  if (FAILED(hr = SetText(variable, L""))) return hr;
  return SetValue(variable, value);
}

HRESULT VariableTable::SetValue(Variable* variable, double value) {
  if (!variable->Alive()) return FML_E_DELETED;
  // Refuses infinities and NaN, which would otherwise spread through the dependents.
  if (!std::isfinite(value)) return FML_E_NOTFINITE;
  HRESULT hr = variable->Assign(value);
  // Written before Changed, so that a failing dependent can replace the success with its own
  // status.
  lastStatus_ = hr;
  if (FAILED(hr)) return hr;
  Changed(variable);
  return S_OK;
}

void VariableTable::Changed(Variable* variable) {
  // A nested Propagate would clear the order_ and walk_ that the outer one is still using. The
  // change is queued instead, and the outermost call empties the queue, the latest entry first.
  if (propagating_) {
    waiting_.push_back(variable);
    return;
  }
  propagating_ = true;
  Propagate(variable);
  while (!waiting_.empty()) {
    Variable* next = waiting_.back();
    waiting_.pop_back();
    Propagate(next);
  }
  propagating_ = false;
}

void VariableTable::Propagate(Variable* root) {
  if (root->Dependents().empty()) return;
  unsigned long long stamp = ++epoch_;
  // The buffers are members so that their memory is reused from one run to the next.
  order_.clear();
  walk_.clear();
  walk_.emplace_back(root, 0);
  root->mark = stamp;
  while (!walk_.empty()) {
    // These are references into walk_. next is advanced before emplace_back, which may move the
    // entries, and neither is used after it.
    auto& [at, next] = walk_.back();
    if (next < at->Dependents().size()) {
      Variable* dependent = at->Dependents()[next++];
      if (dependent->mark != stamp) {
        dependent->mark = stamp;
        walk_.emplace_back(dependent, 0);
      }
    } else {
      // A variable is finished after everything that depends on it. If B and C use A, and D uses
      // both, the order is D, B, C, A; without A and reversed it is C, B, D, so D is evaluated
      // once, with both inputs new.
      order_.push_back(at);
      walk_.pop_back();
    }
  }
  order_.pop_back();  // the root itself, finished last
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    HRESULT hr = (*it)->Evaluate(random_);
    // Keeps the first failure of the run. The loop goes on after it, so that later variables get a
    // new value or status too.
    if (FAILED(hr) && SUCCEEDED(lastStatus_)) lastStatus_ = hr;
  }
}

void VariableTable::DimensionsSolved() {
  // During undo and redo the recorded values are put back, so a recompute here would interfere
  // with them.
  if (document_->Undo().Replaying()) return;
  for (auto& [element, variable] : dimensions_) {
    double now = variable->CurrentValue();
    if (now == variable->seen) continue;
    // Noted before the recompute, so that a further call finds the same value and does nothing.
    variable->seen = now;
    // Clients hear of a moved dimension even when no formula uses it.
    MarkChanged(variable.get());
    if (variable->Alive() && !variable->Dependents().empty()) Changed(variable.get());
  }
}

// ---- Change clients -----------------------------------------------------------------------------

void VariableTable::MarkChanged(Variable* variable) {
  // The flag keeps a variable that changes several times down to one record per delivery.
  if (variable->awaitsDelivery) return;
  variable->awaitsDelivery = true;
  pending_.emplace_back(variable);
}

void VariableTable::DeliverChanges() {
  // A client may cause another update while it is being told; the flag turns that inner call away.
  if (delivering_ || !related_ || (pending_.empty() && !membersChanged_ && announced_.empty())) return;
  delivering_ = true;
  // The lists are taken over and the flags cleared before any client is called, so that changes
  // made by a client collect for the next delivery.
  std::vector<com::Ref<Variable>> changed = std::move(pending_);
  pending_.clear();
  for (const com::Ref<Variable>& variable : changed) variable->awaitsDelivery = false;
  const bool membership = std::exchange(membersChanged_, false);
  std::vector<IUnknown*> announced = std::move(announced_);
  announced_.clear();
  // The clients are gathered with references first, so one that leaves the list while being told
  // neither disturbs the loop nor disappears during it.
  std::vector<com::Ref<IUnknown>> clients;
  com::Ref<IEnumUnknown> each;
  com::Ref<IUnknown> client;
  if (SUCCEEDED(related_->Enumerate(each.put())))
    while (each->Next(1, client.put(), nullptr) == S_OK) clients.push_back(client);
  for (const com::Ref<IUnknown>& related : clients) {
    com::Ref<IVexChangeClient> hears;
    if (FAILED(related->QueryInterface(IID_IVexChangeClient, hears.put_void()))) continue;
    const bool whole = std::find(announced.begin(), announced.end(), related.get()) != announced.end();
    // Built anew for each client, as the third record names the client itself. With two changed
    // variables a client gets five records.
    std::vector<VexChangeRecord> records = {
        {Identity(), IID_IVexGraphicContainer, kVexChangeDependsOn},
        {Identity(), IID_IVexGraphicContainer, kVexChangeDependsOn},
        {related.get(), IID_IVexChangeNode, kVexChangeOwnNode | (whole ? kVexChangeWhole : 0)}};
    for (const com::Ref<Variable>& variable : changed)
      records.push_back({static_cast<IVexVariable*>(variable.get()), IID_IVexVariable, 0});
    const drawcore::ChangeFlagsEntry flags{Identity(), membership ? kVexChangeMembership : 0};
    com::Ref<IEnumVexChangeRecords> enumerator =
        com::Ref<IEnumVexChangeRecords>::Adopt(drawcore::CreateChangeRecords(records.data(), records.size(), &flags, 1));
    if (enumerator) hears->Changed(enumerator.get(), 0, 0);
  }
  delivering_ = false;
}

HRESULT VariableTable::ClientOf(REFCLSID clsid, REFIID iid, void** out) {
  for (const auto& [kept, client] : clients_)
    if (kept == clsid) return client->QueryInterface(iid, out);
  com::Ref<IUnknown> client;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, client.put_void());
  if (FAILED(hr)) return hr;
  // Kept before the interface is asked for: even if iid is not supported, the next call finds this
  // instance.
  clients_.emplace_back(clsid, client);
  return client->QueryInterface(iid, out);
}

// ---- COM ------------------------------------------------------------------------------------------

HRESULT VariableTable::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_FormulaVariableTable, out)) return S_OK;
  // The related objects are a separate object, so that interface is answered by it and not by the
  // table.
  if (iid == IID_IVexRelatedObjects && related_) return related_->QueryInterface(iid, out);
  return com::QueryAmong<IVexNameService, IVexGraphicContainer>(this, iid, out,
                                                                {IID_IVexNameService, IID_IVexGraphicContainer});
}

HRESULT VariableTable::Rename(IUnknown* object, LPCOLESTR name) {
  Variable* variable = Variable::From(object);
  // A null name is refused, but an empty one is allowed and gives a default name.
  if (!variable || !name) return E_INVALIDARG;
  return Rename(variable, std::wstring_view(name));
}

HRESULT VariableTable::NameOf(IUnknown* object, LPOLESTR* name, LONG* named) {
  if (!name) return E_POINTER;
  *name = nullptr;
  Variable* variable = Variable::From(object);
  if (!variable || !variable->Alive()) return E_INVALIDARG;
  *name = TaskCopy(variable->Def().name);
  if (!*name) return E_OUTOFMEMORY;
  // The caller may pass null for named. The returned text is to be freed through FreeName.
  if (named) *named = variable->Def().named ? 1 : 0;
  return S_OK;
}

HRESULT VariableTable::FindByName(LPCOLESTR name, IUnknown** object) {
  if (!name || !object) return E_POINTER;
  *object = nullptr;
  Variable* variable = Find(name);
  // An unknown name is no error: the answer is S_FALSE with a null object.
  if (!variable) return S_FALSE;
  return variable->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
}

HRESULT VariableTable::EnumAll(IEnumUnknown** objects) {
  if (!objects) return E_POINTER;
  return EnumMembers(objects);
}

HRESULT VariableTable::FreeName(LPOLESTR name) {
  CoTaskMemFree(name);
  return S_OK;
}

HRESULT VariableTable::GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return S_FALSE;
}

HRESULT VariableTable::GetCount(LONG* count) {
  // Each call walks the drawing again, so a loop over GetMember costs one walk per index.
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(Members().size());
  return S_OK;
}

HRESULT VariableTable::HasMembers() { return Members().empty() ? S_FALSE : S_OK; }

HRESULT VariableTable::Contains(IUnknown* member) {
  Variable* variable = Variable::From(member);
  return variable && variable->Alive() ? S_OK : S_FALSE;
}

HRESULT VariableTable::EnumMembers(IEnumUnknown** out) {
  if (!out) return E_POINTER;
  std::vector<IUnknown*> items;
  for (Variable* variable : Members()) {
    IUnknown* identity = nullptr;
    // These references belong to the temporary list and are given back once the enumerator is
    // made.
    variable->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    items.push_back(identity);
  }
  *out = com::UnknownEnum::Create(items);
  for (IUnknown* item : items) item->Release();
  return S_OK;
}

HRESULT VariableTable::GetMember(LONG index, IUnknown** member) {
  if (!member) return E_POINTER;
  *member = nullptr;
  std::vector<Variable*> members = Members();
  if (index < 0 || index >= static_cast<LONG>(members.size())) return E_INVALIDARG;
  // Indexes follow Members: with three live variables and two dimensions, index 3 is the first
  // dimension. Adding or deleting a variable shifts those after it.
  return members[index]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(member));
}

HRESULT VariableTable::IndexOf(IUnknown* member, LONG* index) {
  if (!index) return E_POINTER;
  std::vector<Variable*> members = Members();
  Variable* variable = Variable::From(member);
  // A foreign object gives a null variable, which the list does not contain, so it ends as
  // E_INVALIDARG like a deleted one.
  auto it = std::find(members.begin(), members.end(), variable);
  if (it == members.end()) return E_INVALIDARG;
  *index = static_cast<LONG>(it - members.begin());
  return S_OK;
}

}  // namespace formulacore
