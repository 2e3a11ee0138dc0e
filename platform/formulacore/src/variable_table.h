// The variable table of one document: its variables (kept in order of creation, deleted ones
// kept for undo), the variables of its dimensions, the names of both, the dependency graph
// and the recompute over it. The table is the document's named object "VariableTable" and its
// own name service and variable list (IVexGraphicContainer over the live variables, then the
// dimensions).
//
// Recompute: a change of a variable recomputes the variables that depend on it, found by an
// iterative depth-first walk of the dependents (post order, reversed: each once, after all it
// depends on). A change that arrives while a recompute runs (a dimension the recompute moved)
// waits and runs after it. After each solve (drawcore's update listeners) the variables that
// use a dimension whose value changed are recomputed.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/related_interfaces.h"
#include "expression.h"
#include "variable.h"

struct IStorage;

namespace formulacore {

inline constexpr wchar_t kTableName[] = L"VariableTable";

class VariableTable final : public com::Counted<IVexNameService, IVexGraphicContainer> {
 public:
  // The table of document (no reference); made when create is set, else null when none.
  static VariableTable* Of(drawcore::Document* document, bool create);
  static VariableTable* From(IUnknown* object);  // no reference
  drawcore::Document* Document() const { return document_; }
  IUnknown* Identity() { return static_cast<IVexNameService*>(this); }

  // ---- Names -------------------------------------------------------------------------------
  // The live variable or dimension of that name (ignoring case); null when none.
  Variable* Find(std::wstring_view name);
  // S_OK when self may take name; FML_E_BADNAME, FML_E_NAMEINUSE otherwise.
  HRESULT CheckName(std::wstring_view name, const Variable* self);
  std::wstring DefaultName();
  void Reindex(Variable* variable, const Variable::Definition& before, const Variable::Definition& after);

  // ---- Changes ---------------------------------------------------------------------------------
  HRESULT Create(const std::wstring& name, const std::wstring& text, LONG unitType, LONG flags, Variable** out);
  // Adds a variable read from a file (no undo, no evaluation): its formula is set by Restore.
  Variable* Load(LONG id, Variable::Definition definition, double value, HRESULT status);
  HRESULT RestoreFormula(Variable* variable, const std::wstring& formula);
  HRESULT Delete(Variable* variable);
  HRESULT Rename(Variable* variable, std::wstring_view name);
  // A formula, a value text or "" (the formula removed), as FmlSetFormula reads it.
  HRESULT SetText(Variable* variable, std::wstring_view text);
  HRESULT SetValueText(Variable* variable, std::wstring_view text);
  HRESULT SetValue(Variable* variable, double value);
  // The cycle that the formula text would close through variable: variable, then each
  // variable that the one before uses, back to variable; S_FALSE and none when it makes none.
  HRESULT CycleOf(Variable* variable, std::wstring_view text, std::vector<Variable*>* cycle);
  // Recomputes what depends on variable.
  void Changed(Variable* variable);
  HRESULT LastStatus() const { return lastStatus_; }
  void SetLastStatus(HRESULT status) { lastStatus_ = status; }

  // ---- Members -------------------------------------------------------------------------------
  Variable* ForDimension(drawcore::Element* dimension);  // null for other elements
  Variable* ById(LONG id) const;
  // The live variables in order of creation, then every dimension's variable.
  std::vector<Variable*> Members();
  const std::vector<com::Ref<Variable>>& PlainVariables() const { return variables_; }
  RandomState& Random() { return random_; }
  IStorage* EmbeddedFunctions(bool create);
  void SetEmbeddedFunctions(com::Ref<IStorage> storage) { embedded_ = std::move(storage); }

  // After the solver ran: what depends on a dimension whose value changed is recomputed.
  void DimensionsSolved();

  // ---- Change clients ----------------------------------------------------------------------
  // The objects related to the table (its IVexRelatedObjects) that are change clients hear,
  // when announcements flow, what changed since they last heard: records for the table, the
  // list and the client itself (the whole table when the client was announced modified),
  // then one per changed variable or dimension.
  void MarkChanged(Variable* variable);
  void MarkMembership() { membersChanged_ = true; }
  void DeliverChanges();
  // The instance of a client class the table keeps (GetListenerInterface): made on first ask.
  HRESULT ClientOf(REFCLSID clsid, REFIID iid, void** out);
  const std::vector<std::pair<CLSID, com::Ref<IUnknown>>>& Clients() const { return clients_; }

  // ---- IUnknown, IVexNameService, IVexGraphicContainer ---------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT Rename(IUnknown* object, LPCOLESTR name) override;
  HRESULT NameOf(IUnknown* object, LPOLESTR* name, LONG* named) override;
  HRESULT FindByName(LPCOLESTR name, IUnknown** object) override;
  HRESULT EnumAll(IEnumUnknown** objects) override;
  HRESULT FreeName(LPOLESTR name) override;
  HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT HasMembers() override;
  HRESULT RemoveMember(IUnknown* member, LONG flags) override { return E_NOTIMPL; }
  HRESULT Contains(IUnknown* member) override;
  HRESULT EnumMembers(IEnumUnknown** out) override;
  HRESULT SetMemberName(IUnknown* member, const tagVexSTRING* name) override { return E_NOTIMPL; }
  HRESULT AddMember(IUnknown* member) override { return E_NOTIMPL; }
  HRESULT ClearMemberName(IUnknown* member) override { return E_NOTIMPL; }
  HRESULT GetMember(LONG index, IUnknown** member) override;
  HRESULT IndexOf(IUnknown* member, LONG* index) override;
  HRESULT MoveInDrawingOrder(LONG front, IUnknown* member, IUnknown* reference) override { return E_NOTIMPL; }

 private:
  explicit VariableTable(drawcore::Document* document);
  ~VariableTable() override;
  HRESULT Resolve(const Program& program, std::vector<com::Ref<Variable>>* refs);
  bool MakesCycle(Variable* variable, const std::vector<com::Ref<Variable>>& refs);
  HRESULT SetFormula(Variable* variable, std::wstring_view text);
  // S_OK when text reads whole as a value of the unit type, S_FALSE when it is no value.
  static HRESULT ReadValueText(LONG unitType, std::wstring_view text, double* value);
  void Propagate(Variable* root);

  drawcore::Document* document_;  // owns the table (named object)
  std::vector<com::Ref<Variable>> variables_;              // plain ones, in order of creation
  std::unordered_map<drawcore::Element*, com::Ref<Variable>> dimensions_;
  std::unordered_map<LONG, Variable*> byId_;
  std::unordered_map<std::wstring, Variable*> byName_;     // folded names of live ones
  RandomState random_;
  HRESULT lastStatus_ = S_OK;
  unsigned long long epoch_ = 0;
  bool propagating_ = false;
  std::vector<Variable*> waiting_;
  std::vector<std::pair<Variable*, size_t>> walk_;
  std::vector<Variable*> order_;
  com::Ref<IStorage> embedded_;
  int updateCookie_ = 0;
  int modifyCookie_ = 0;
  com::Ref<IVexRelatedObjects> related_;
  std::vector<com::Ref<Variable>> pending_;
  bool membersChanged_ = false;
  std::vector<IUnknown*> announced_;  // identities of related clients announced modified
  std::vector<std::pair<CLSID, com::Ref<IUnknown>>> clients_;
  bool delivering_ = false;
};

}  // namespace formulacore
