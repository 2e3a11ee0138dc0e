/*
 * Implements a formula variable that either stores its own value or stands for a dimension
 * element, whose value it reads and sets directly. Value and Definition are separate states, each
 * with its own undo record. ChangeDefinition and undo both go through Install, which keeps the
 * table's index and the links between variables in step. Evaluate collects the values of the
 * referenced variables, runs the compiled program and stores the result through Assign, or the
 * failure through SetStatus.
 */
#include "variable.h"

#include <algorithm>
#include <cstring>

#include "attached_automation.h"
#include "basekit/units.h"
#include "com/give_value.h"
#include "com/query_among.h"
#include "com/runtime.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "formulacore/automation.h"
#include "drawcore/elements/dimension.h"
#include "variable_table.h"

namespace formulacore {

namespace {

// The copy includes the closing NUL and is freed with CoTaskMemFree; null means out of memory.
LPOLESTR TaskText(const std::wstring& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  return copy;
}

drawcore::Dimension* AsDimension(drawcore::Element* element) { return dynamic_cast<drawcore::Dimension*>(element); }

}  // namespace

bool IsVariableUnitType(LONG unitType) { return unitType == kFmlUnitScalar || UomKnownUnitType(unitType); }

Variable::Variable(VariableTable* table, LONG id, drawcore::Element* dimension)
    : table_(table), id_(id), dimension_(dimension) {
  // The variable holds its own reference to the element until the destructor releases it.
  if (dimension_) dimension_->AddRef();
}

// The variables this one reads still list it as a dependent, so it must leave those lists before
// it is gone.
Variable::~Variable() {
  for (com::Ref<Variable>& ref : definition_.refs) {
    auto& list = ref->dependents_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  definition_.refs.clear();
  if (dimension_) dimension_->Release();
}

Variable* Variable::CreatePlain(VariableTable* table, LONG id) { return new Variable(table, id, nullptr); }

Variable* Variable::CreateForDimension(VariableTable* table, drawcore::Element* dimension) {
  // The id passed is 0 because Id() asks the dimension; the name follows the element's id, so
  // dimension 12 becomes "D12".
  auto* variable = new Variable(table, 0, dimension);
  variable->definition_.name = L"D" + std::to_wstring(dimension->Id());
  variable->definition_.alive = true;
  variable->definition_.flags = 14;
  variable->seen = variable->CurrentValue();
  variable->definition_.unitType = AsDimension(dimension)->Kind() == 3 || AsDimension(dimension)->Kind() == 7
                                       ? UOM_TYPE_ANGLE
                                       : UOM_TYPE_LENGTH;
  return variable;
}

// Returns null for a null object or one that leads to no variable.
Variable* Variable::From(IUnknown* object) {
  void* self = nullptr;
  if (!object) return nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_FormulaVariable, &self))) return static_cast<Variable*>(self);
  // A dimension element answers through its variable face.
  com::Ref<IVexVariable> face;
  if (FAILED(object->QueryInterface(IID_IVexVariable, reinterpret_cast<void**>(face.put()))) ||
      FAILED(face->QueryInterface(IID_FormulaVariable, &self)))
    return nullptr;
  return static_cast<Variable*>(self);  // the table holds it
}

LONG Variable::Id() const { return dimension_ ? dimension_->Id() : id_; }

bool Variable::Alive() const {
  // A dimension lives as long as it belongs to the table's document, whatever definition_.alive
  // says; once detached from the table it no longer counts as alive.
  if (dimension_) return table_ && dimension_->OwnerDocument() == table_->Document();
  return definition_.alive;
}

bool Variable::Drivable() const {
  if (!dimension_) return true;
  auto* dimension = AsDimension(dimension_);
  return dimension->Driving() && dimension->CanDrive();
}

double Variable::CurrentValue() const {
  // For a dimension value_.value is unused and only value_.status matters.
  if (!dimension_) return value_.value;
  double value = 0;
  AsDimension(dimension_)->GetValue(&value);
  return value;
}

std::wstring Variable::ValueText() const {
  GUserText text;
  bool ok = definition_.unitType == kFmlUnitScalar ? FormatNumber(CurrentValue(), 4, text) != 0
                                                   : FormatUnit(definition_.unitType, CurrentValue(), text) != 0;
  return ok ? std::wstring(text.c_str()) : std::wstring();
}

// Callers run this before they write value_, so the recorder meets the old state. Nothing is
// recorded during a replay, when undo itself is restoring values.
void Variable::RecordValue() {
  if (!table_) return;
  table_->MarkChanged(this);
  drawcore::UndoRecorder& undo = table_->Document()->Undo();
  if (!undo.Replaying()) undo.RecordState(&valueRecord_, static_cast<IVexVariable*>(this));
}

void Variable::RecordDefinition() {
  if (!table_) return;
  table_->MarkChanged(this);
  drawcore::UndoRecorder& undo = table_->Document()->Undo();
  if (!undo.Replaying()) undo.RecordState(&definitionRecord_, static_cast<IVexVariable*>(this));
}

// Stores a computed or given value and clears an earlier failure. A dimension is announced as
// modified before it changes, and a refusal there stops the assignment. A plain variable that
// already has this value and a good status returns early, leaving no undo record or change mark.
HRESULT Variable::Assign(double value) {
  if (dimension_) {
    if (!Drivable()) return FML_E_DRIVENDIMENSION;
    HRESULT hr = EngNotifyModify(dimension_->Identity(), IID_IVexDimension);
    if (FAILED(hr)) return hr;
    hr = AsDimension(dimension_)->SetValue(value);
    if (FAILED(hr)) return hr;
    if (value_.status != S_OK) SetStatus(S_OK);
    return S_OK;
  }
  if (value_.value == value && value_.status == S_OK) return S_OK;
  RecordValue();
  value_.value = value;
  value_.status = S_OK;
  return S_OK;
}

// Changes the status alone, so a variable whose formula fails keeps its last value.
void Variable::SetStatus(HRESULT status) {
  if (value_.status == status) return;
  RecordValue();
  value_.status = status;
}

// Uses the references' present values without evaluating them, so the caller must evaluate those
// variables first. With no program there is nothing to do and the status stays as it is.
HRESULT Variable::Evaluate(RandomState& random) {
  if (definition_.program.code.empty()) return S_OK;
  double stackValues[16];
  std::vector<double> many;
  double* values = stackValues;
  // Up to 16 references fit the local array; a 17th moves them all to the heap.
  if (definition_.refs.size() > std::size(stackValues)) {
    many.resize(definition_.refs.size());
    values = many.data();
  }
  for (size_t i = 0; i < definition_.refs.size(); ++i) {
    Variable* ref = definition_.refs[i].get();
    if (!ref->Alive()) {
      SetStatus(FML_E_DELETED);
      return FML_E_DELETED;
    }
    // refs runs parallel to the program's names, as values[i] must be the value of names[i].
    values[i] = ref->CurrentValue();
  }
  double result = 0;
  // The qualified name picks the free function; unqualified, it would find this method.
  HRESULT hr = formulacore::Evaluate(definition_.program, values, random, &result);
  if (SUCCEEDED(hr)) hr = Assign(result);
  if (FAILED(hr)) SetStatus(hr);
  return hr;
}

// References are moved to held, so no variable is destroyed here while the caller may still be
// walking over them. This object stays in the dependents_ lists of those it reads, and with refs
// empty the destructor cannot remove it, so those variables must be detached too.
void Variable::Detach(std::vector<com::Ref<Variable>>& held) {
  table_ = nullptr;
  dependents_.clear();
  for (com::Ref<Variable>& ref : definition_.refs) held.push_back(std::move(ref));
  definition_.refs.clear();
  definition_.program = Program();
}

// Swaps definitions without recording undo, as restoring a record also comes here. The old links
// go first, then the table compares old and new while both still exist, and the new links are made
// after the move. One list entry is removed or added per reference, which keeps the lists
// balanced.
void Variable::Install(Definition definition) {
  for (com::Ref<Variable>& ref : definition_.refs) {
    auto& list = ref->dependents_;
    auto at = std::find(list.begin(), list.end(), this);
    if (at != list.end()) list.erase(at);
  }
  if (table_) {
    table_->Reindex(this, definition_, definition);
    table_->MarkChanged(this);
    if (definition_.alive != definition.alive) table_->MarkMembership();
  }
  definition_ = std::move(definition);
  for (com::Ref<Variable>& ref : definition_.refs) ref->dependents_.push_back(this);
}

void Variable::ChangeDefinition(Definition definition) {
  // Recorded before Install, while definition_ is still the old one.
  RecordDefinition();
  Install(std::move(definition));
}

void Variable::ValueRecord::RestoreState(const std::any& state) {
  // Writes value_ directly, since RecordValue is for new changes, but the table must still learn
  // of the change.
  owner_->value_ = std::any_cast<Value>(state);
  if (owner_->table_) owner_->table_->MarkChanged(owner_);
}

void Variable::DefinitionRecord::RestoreState(const std::any& state) {
  owner_->Install(std::any_cast<Definition>(state));
}

// ---- COM ------------------------------------------------------------------------------------------

HRESULT Variable::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (com::AnswerPrivate(this, iid, IID_FormulaVariable, out)) return S_OK;
  // Answered here for dimensions as well. Other interfaces, IUnknown included, go to the element,
  // so its COM identity is the one clients see.
  if (iid == IID_IVexVariable) return com::QueryAmong<IVexVariable>(this, iid, out, {IID_IVexVariable});
  if (dimension_) return dimension_->QueryInterface(iid, out);  // the dimension is the object
  if (iid == IID_IDispatch) return AutomationObject(out);
  return com::QueryAmong<IVexVariable, IVexClassInfo>(this, iid, out, {IID_IVexVariable, IID_IVexClassInfo});
}

// The variable object of the automation module attached to this variable: the one attached
// already while a client holds it, else a new one.
HRESULT Variable::AutomationObject(void** out) {
  return AttachedAutomation(static_cast<IVexVariable*>(this), CLSID_VariableObject, out);
}

HRESULT Variable::GetValue(double* value) { return com::GiveValue(CurrentValue(), value); }

HRESULT Variable::SetValue(double value) {
  // Setting goes through the table, so a detached variable cannot be set.
  if (!table_) return E_UNEXPECTED;
  return table_->SetValue(this, value);
}

HRESULT Variable::SetUnitType(LONG unitType) {
  if (!IsVariableUnitType(unitType)) return E_INVALIDARG;
  // A dimension's unit type is fixed: naming the same one succeeds, another is refused.
  if (dimension_) return unitType == definition_.unitType ? S_OK : E_INVALIDARG;
  Definition definition = definition_;
  definition.unitType = unitType;
  ChangeDefinition(std::move(definition));
  return S_OK;
}

HRESULT Variable::GetUnitType(LONG* unitType) { return com::GiveValue(definition_.unitType, unitType); }

HRESULT Variable::UpdateFlags(LONG mask, LONG value) {
  Definition definition = definition_;
  // Only bits in mask change: flags 14 with mask 6 and value 2 gives 8 | 2 = 10. If nothing
  // changes, no undo record is made.
  definition.flags = static_cast<WORD>((definition.flags & ~mask) | (value & mask));
  if (definition.flags != definition_.flags) ChangeDefinition(std::move(definition));
  return S_OK;
}

HRESULT Variable::GetFlags(short* flags) { return com::GiveValue(static_cast<short>(definition_.flags), flags); }

HRESULT Variable::GetShortValue(short* value) { return com::GiveValue(definition_.shortValue, value); }

HRESULT Variable::SetShortValue(short value) {
  if (value == definition_.shortValue) return S_OK;
  Definition definition = definition_;
  definition.shortValue = value;
  ChangeDefinition(std::move(definition));
  return S_OK;
}

// Gives both texts or neither. CoTaskMemFree accepts null, so the cleanup also serves when just
// one copy failed.
HRESULT Variable::GetTextPair(LPOLESTR* name, LPOLESTR* formula, BYTE* code) {
  if (!name || !formula || !code) return E_POINTER;
  *name = TaskText(definition_.name);
  *formula = TaskText(definition_.formula);
  *code = value_.status == S_OK ? 0 : 1;
  if (*name && *formula) return S_OK;
  CoTaskMemFree(*name);
  CoTaskMemFree(*formula);
  *name = *formula = nullptr;
  return E_OUTOFMEMORY;
}

// A unitType of -1 leaves the type alone. An unknown type is refused before any flag changes.
HRESULT Variable::SetTriple(LONG mask, LONG value, LONG unitType) {
  if (unitType != -1 && !IsVariableUnitType(unitType)) return E_INVALIDARG;
  HRESULT hr = UpdateFlags(mask, value);
  return SUCCEEDED(hr) && unitType != -1 ? SetUnitType(unitType) : hr;
}

HRESULT Variable::GetStatus(HRESULT* status) { return com::GiveValue(value_.status, status); }

HRESULT Variable::GetClassId(CLSID* out) { return com::GiveValue(CLSID_VexVariable, out); }

// Gives 0 in place of the id once the variable is no longer alive.
HRESULT Variable::GetOwnerRecord(LONG* out) { return com::GiveValue(Alive() ? Id() : 0, out); }

}  // namespace formulacore
