// The document's variables as a script reaches them: made, given formulas, a dimension named,
// and methods of the document's variables collection called by name.
#include <cstdlib>
#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/variant.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/eng.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "dispatchcall.h"
#include "scriptstep.h"
#include "shell/session.h"
#include "win/host.h"

namespace shell {
namespace {

// The result can be null, so both callers test it before use.
com::Ref<IVexNameService> NamesOf(drawcore::Document* document) {
  com::Ref<IUnknown> service;
  FmlGetNameService(document, service.put());
  return COM_QUERY_AS(IVexNameService, service.get());
}

std::string Refused(const std::string& what, HRESULT hr) {
  return what + " was refused (" + ScriptResultHex(hr) + ")";
}

// A formula refused for making a cycle, told by the names it would go round, each using the
// next: "A -> B -> A".
std::string CycleRefused(IUnknown* variable, const std::string& name, const std::wstring& text) {
  // The names come back in task memory that this function must free, so they are copied into a
  // string first. Without S_OK or without names the message falls back to the plain refusal.
  LPOLESTR names = nullptr;
  const HRESULT described = FmlDescribeCycle(variable, text.c_str(), &names);
  const std::string cycle = described == S_OK && names ? resfile::WideToUtf8Lossy(names) : std::string();
  CoTaskMemFree(names);
  if (cycle.empty()) return Refused("the formula of " + name, FML_E_CYCLE);
  return "the formula of " + name + " was refused: it would make a cycle, each using the next: " + cycle + " (" +
         ScriptResultHex(FML_E_CYCLE) + ")";
}

}  // namespace

bool Session::MakeVariable(const std::string& name, const std::string& text, LONG unitType, std::string* error) {
  StopActiveCommand();
  // The step's function reports by its return value: an empty string for success, otherwise the
  // text of the refusal. The other steps in these methods do the same.
  return AsOneScriptStep(document_, L"Variable", [&] {
    HRESULT hr = FmlCreateVariable(nullptr, resfile::Utf8ToWideLossy(name).c_str(), 0,
                                   resfile::Utf8ToWideLossy(text).c_str(), unitType, 14, document_, 0);
    // Recomputed only once the variable exists; a failed recompute is told as a refusal of the
    // variable as well.
    if (SUCCEEDED(hr)) hr = EngRecompute();
    return SUCCEEDED(hr) ? std::string() : Refused("the variable " + name, hr);
  }, error);
}

bool Session::SetVariableFormula(const std::string& name, const std::string& text, std::string* error) {
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Formula", [&] {
    com::Ref<IUnknown> variable;
    com::Ref<IVexNameService> names = NamesOf(document_);
    // Anything but S_OK counts as not found, so a success code such as S_FALSE does not lead on to
    // a null variable.
    if (!names || names->FindByName(resfile::Utf8ToWideLossy(name).c_str(), variable.put()) != S_OK)
      return "no variable or dimension is named " + name;
    const std::wstring formula = resfile::Utf8ToWideLossy(text);
    HRESULT hr = FmlSetFormula(variable.get(), formula.c_str());
    // Tested ahead of the general refusal, because the cycle can be described only with the
    // variable and the formula that was tried.
    if (hr == FML_E_CYCLE) return CycleRefused(variable.get(), name, formula);
    if (SUCCEEDED(hr)) hr = EngRecompute();
    return SUCCEEDED(hr) ? std::string() : Refused("the formula of " + name, hr);
  }, error);
}

bool Session::NameDimension(int fromLast, const std::string& name, std::string* error) {
  StopActiveCommand();
  drawcore::Element* dimension = nullptr;
  int seen = 0;
  const auto& elements = document_->Elements();
  // Walks back from the newest element and counts dimensions alone. With dimensions A, B, C in
  // that order and fromLast 2, C makes the count 1 and B makes it 2, so B is taken. The count
  // starts at 1, so a fromLast of 0 or less matches nothing.
  for (auto it = elements.rbegin(); it != elements.rend() && !dimension; ++it)
    if (dynamic_cast<drawcore::Dimension*>(*it) && ++seen == fromLast) dimension = *it;
  if (!dimension) {
    *error = "the document has fewer than " + std::to_string(fromLast) + " dimensions";
    return false;
  }
  // The dimension is looked up before this point, so a wrong count fails without starting a script
  // step.
  return AsOneScriptStep(document_, L"Name", [&] {
    com::Ref<IVexNameService> names = NamesOf(document_);
    // A missing name service becomes E_FAIL and is told like any other refusal.
    HRESULT hr = names ? names->Rename(dimension->Identity(), resfile::Utf8ToWideLossy(name).c_str()) : E_FAIL;
    return SUCCEEDED(hr) ? std::string() : Refused("the name " + name, hr);
  }, error);
}

bool Session::CallVariables(const std::string& method, const std::vector<CallArgument>& arguments, std::string* error) {
  StopActiveCommand();
  com::Ref<IDispatch> variables;
  HRESULT hr = FmlGetVariablesCollection(document_, variables.put());
  if (FAILED(hr)) {
    *error = Refused("the variables collection", hr);
    return false;
  }
  // Unlike the three methods above, this one opens no script step of its own around the call.
  return CallByName(variables.get(), "the variables collection", method, arguments, "variablesCall", error);
}

}  // namespace shell
