// One variable of a document's variable table: a plain variable, or the face a dimension
// shows as a variable (its value is the dimension's; every other interface is the
// dimension's own, so the dimension element stays the object's identity).
//
// What undo puts back comes in two records, so that a recompute records only values:
//   value:      the value and the status of the last evaluation;
//   definition: name, named flag, alive flag, unit, flags, 16-bit property, formula and the
//               variables it refers to.
#pragma once

#include <string>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/undo_recorder.h"
#include "expression.h"
#include "formulacore/formulacore.h"

namespace formulacore {

class VariableTable;

// The unit types a variable may have: kFmlUnitScalar (a bare number) and every unit type of
// basekit's units (1 to kUomTypeCount).
bool IsVariableUnitType(LONG unitType);

// Private to this engine: answers the Variable itself (no reference).
VEX_IID(IID_FormulaVariable, 5A3C0C4F-0F3B-11CE-B7EE-08003601E53B);

class Variable final : public com::Counted<IVexVariable, IVexClassInfo> {
 public:
  struct Definition {
    std::wstring name;
    bool named = false;
    bool alive = false;
    LONG unitType = kFmlUnitScalar;
    WORD flags = 0;
    short shortValue = 0;
    std::wstring formula;
    Program program;
    std::vector<com::Ref<Variable>> refs;  // program.names resolved
  };
  struct Value {
    double value = 0;
    HRESULT status = S_OK;
  };

  // A plain variable (alive false until the table adds it), or the variable of a dimension.
  static Variable* CreatePlain(VariableTable* table, LONG id);
  static Variable* CreateForDimension(VariableTable* table, drawcore::Element* dimension);
  static Variable* From(IUnknown* object);  // no reference; null for other objects

  LONG Id() const;
  drawcore::Element* Dimension() const { return dimension_; }
  bool IsDimension() const { return dimension_ != nullptr; }
  bool Alive() const;
  // A dimension whose value the solver imposes (a plain variable: true).
  bool Drivable() const;
  const Definition& Def() const { return definition_; }
  HRESULT Status() const { return value_.status; }
  double CurrentValue() const;
  // The value as the user reads it: formatted in the document's display units.
  std::wstring ValueText() const;
  std::vector<Variable*>& Dependents() { return dependents_; }
  VariableTable* Table() const { return table_; }
  // Leaves its table: the references of its formula move to held (not recorded), so that a
  // long chain of formulas goes without one release calling the next.
  void Detach(std::vector<com::Ref<Variable>>& held);

  // Changes, each recorded for undo. Assign writes the value (a driving dimension keeps it
  // for the solver); Evaluate runs the formula and assigns its result, keeping the value and
  // setting the status when it fails.
  HRESULT Assign(double value);
  HRESULT Evaluate(RandomState& random);
  void SetStatus(HRESULT status);
  void ChangeDefinition(Definition definition);
  // Table bookkeeping (not recorded): the walk's mark, a dimension's value when last seen.
  unsigned long long mark = 0;
  double seen = 0;
  bool awaitsDelivery = false;  // among the changes the table's clients hear next

  // ---- IUnknown, IVexVariable, IVexClassInfo -------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetValue(double* value) override;
  HRESULT SetValue(double value) override;
  HRESULT SetUnitType(LONG unitType) override;
  HRESULT GetUnitType(LONG* unitType) override;
  HRESULT UpdateFlags(LONG mask, LONG value) override;
  HRESULT GetFlags(short* flags) override;
  HRESULT GetShortValue(short* value) override;
  HRESULT SetShortValue(short value) override;
  HRESULT GetTextPair(LPOLESTR* name, LPOLESTR* formula, BYTE* code) override;
  HRESULT SetTriple(LONG mask, LONG value, LONG unitType) override;
  HRESULT GetStatus(HRESULT* status) override;
  HRESULT GetClassId(CLSID* out) override;
  HRESULT GetOwnerRecord(LONG* out) override;

 private:
  class ValueRecord final : public drawcore::UndoableState {
   public:
    explicit ValueRecord(Variable* owner) : owner_(owner) {}
    std::any SaveState() const override { return owner_->value_; }
    void RestoreState(const std::any& state) override;

   private:
    Variable* owner_;
  };
  class DefinitionRecord final : public drawcore::UndoableState {
   public:
    explicit DefinitionRecord(Variable* owner) : owner_(owner) {}
    std::any SaveState() const override { return owner_->definition_; }
    void RestoreState(const std::any& state) override;

   private:
    Variable* owner_;
  };

  Variable(VariableTable* table, LONG id, drawcore::Element* dimension);
  ~Variable() override;
  HRESULT AutomationObject(void** out);
  void RecordValue();
  void RecordDefinition();
  void Install(Definition definition);

  VariableTable* table_;
  LONG id_;
  drawcore::Element* dimension_;  // counted
  Definition definition_;
  Value value_;
  std::vector<Variable*> dependents_;  // not counted: they hold this one
  ValueRecord valueRecord_{this};
  DefinitionRecord definitionRecord_{this};
};

}  // namespace formulacore
