// The document's variables as a script reaches them: made, given formulas, a dimension named,
// and methods of the document's variables collection called by name.
#include <cstdlib>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/eng.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "scriptstep.h"
#include "shell/session.h"
#include "win/host.h"

namespace shell {
namespace {

com::Ref<IVexNameService> NamesOf(drawcore::Document* document) {
  com::Ref<IUnknown> service;
  FmlGetNameService(document, service.put());
  return COM_QUERY_AS(IVexNameService, service.get());
}

std::string Refused(const std::string& what, HRESULT hr) {
  return what + " was refused (" + ScriptResultHex(hr) + ")";
}

// A script's argument: a whole number goes as one, anything else as text.
VARIANT ArgumentOf(const std::string& text) {
  VARIANT value;
  VariantInit(&value);
  char* end = nullptr;
  long number = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == 0) {
    value.vt = VT_I4;
    value.lVal = number;
  } else {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(resfile::Utf8ToWideLossy(text).c_str());
  }
  return value;
}

// What a call gave, as the event shows it: a text, a number or an object's name.
std::wstring ResultText(VARIANT& result) {
  if (result.vt == VT_DISPATCH && result.pdispVal) {
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(L"Name");
    VARIANT named;
    VariantInit(&named);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (SUCCEEDED(result.pdispVal->GetIDsOfNames(IID_NULL, &name, 1, 0, &id)) &&
        SUCCEEDED(result.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &named, nullptr, nullptr))) {
      std::wstring text = named.vt == VT_BSTR && named.bstrVal ? named.bstrVal : L"";
      VariantClear(&named);
      return text;
    }
    return L"";
  }
  VARIANT text;
  VariantInit(&text);
  std::wstring shown;
  if (SUCCEEDED(VariantChangeType(&text, &result, 0, VT_BSTR)) && text.bstrVal) shown = text.bstrVal;
  VariantClear(&text);
  return shown;
}

}  // namespace

bool Session::MakeVariable(const std::string& name, const std::string& text, LONG unitType, std::string* error) {
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Variable", [&] {
    HRESULT hr = FmlCreateVariable(nullptr, resfile::Utf8ToWideLossy(name).c_str(), 0,
                                   resfile::Utf8ToWideLossy(text).c_str(), unitType, 14, document_, 0);
    if (SUCCEEDED(hr)) hr = EngRecompute();
    return SUCCEEDED(hr) ? std::string() : Refused("the variable " + name, hr);
  }, error);
}

bool Session::SetVariableFormula(const std::string& name, const std::string& text, std::string* error) {
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Formula", [&] {
    com::Ref<IUnknown> variable;
    com::Ref<IVexNameService> names = NamesOf(document_);
    if (!names || names->FindByName(resfile::Utf8ToWideLossy(name).c_str(), variable.put()) != S_OK)
      return "no variable or dimension is named " + name;
    HRESULT hr = FmlSetFormula(variable.get(), resfile::Utf8ToWideLossy(text).c_str());
    if (SUCCEEDED(hr)) hr = EngRecompute();
    return SUCCEEDED(hr) ? std::string() : Refused("the formula of " + name, hr);
  }, error);
}

bool Session::NameDimension(int fromLast, const std::string& name, std::string* error) {
  StopActiveCommand();
  drawcore::Element* dimension = nullptr;
  int seen = 0;
  const auto& elements = document_->Elements();
  for (auto it = elements.rbegin(); it != elements.rend() && !dimension; ++it)
    if (dynamic_cast<drawcore::Dimension*>(*it) && ++seen == fromLast) dimension = *it;
  if (!dimension) {
    *error = "the document has fewer than " + std::to_string(fromLast) + " dimensions";
    return false;
  }
  return AsOneScriptStep(document_, L"Name", [&] {
    com::Ref<IVexNameService> names = NamesOf(document_);
    HRESULT hr = names ? names->Rename(dimension->Identity(), resfile::Utf8ToWideLossy(name).c_str()) : E_FAIL;
    return SUCCEEDED(hr) ? std::string() : Refused("the name " + name, hr);
  }, error);
}

bool Session::CallVariables(const std::string& method, const std::vector<std::string>& arguments, std::string* error) {
  StopActiveCommand();
  com::Ref<IDispatch> variables;
  HRESULT hr = FmlGetVariablesCollection(document_, variables.put());
  if (FAILED(hr)) {
    *error = Refused("the variables collection", hr);
    return false;
  }
  std::wstring wide = resfile::Utf8ToWideLossy(method);
  auto* name = const_cast<LPOLESTR>(wide.c_str());
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(variables->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) {
    *error = "the variables collection has no member " + method;
    return false;
  }
  std::vector<VARIANT> reversed;
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(ArgumentOf(*it));
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VARIANT result;
  VariantInit(&result);
  hr = variables->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr);
  win::Event event;
  event.type = "variablesCall";
  event.text = wide;
  event.caption = SUCCEEDED(hr) ? ResultText(result) : L"";
  event.hr = hr;
  win::Host::Current().Events().Append(std::move(event));
  VariantClear(&result);
  for (VARIANT& argument : reversed) VariantClear(&argument);
  return true;
}

}  // namespace shell
