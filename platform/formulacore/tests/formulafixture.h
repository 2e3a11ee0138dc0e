// A fresh application with one document (the solver's hooks in place) and helpers that make,
// change and read its variables through the engine's exported functions.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/testing/freshapplication.h"
#include "formulacore/formulacore.h"
#include "solvekit/solvekit.h"

namespace formulacore::testing {

class FormulaFixture : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    solvekit::InstallEngineHooks();
    DocumentTest::SetUp();
  }

  IVexPersistManager* Manager() { return static_cast<IVexPersistManager*>(document); }

  // A variable (held by the document); fails the test when it is refused.
  IUnknown* Make(const wchar_t* name, const wchar_t* text, LONG unitType = kFmlUnitScalar) {
    com::Ref<IUnknown> made;
    HRESULT hr = FmlCreateVariable(made.put(), name, 0, text, unitType, 14, Manager(), 0);
    EXPECT_EQ(hr, S_OK) << "creating " << std::string(name, name + std::wcslen(name));
    return made.get();
  }
  IUnknown* Find(const wchar_t* name) {
    com::Ref<IUnknown> service, found;
    FmlGetNameService(Manager(), service.put());
    auto names = COM_QUERY_AS(IVexNameService, service.get());
    names->FindByName(name, found.put());
    return found.get();  // the document holds it
  }
  double Value(const wchar_t* name) {
    double value = -12345;
    EXPECT_EQ(FmlGetVariableInfo(Find(name), nullptr, &value, nullptr, nullptr, nullptr), S_OK);
    return value;
  }
  std::wstring Formula(const wchar_t* name) {
    LPOLESTR text = nullptr;
    FmlGetFormula(Find(name), &text);
    std::wstring formula = text ? text : L"?";
    CoTaskMemFree(text);
    return formula;
  }
  HRESULT Status(const wchar_t* name) {
    auto variable = COM_QUERY_AS(IVexVariable, Find(name));
    HRESULT status = S_OK;
    variable->GetStatus(&status);
    return status;
  }
  HRESULT Set(const wchar_t* name, const wchar_t* text) { return FmlSetFormula(Find(name), text); }

  // Every variable's value and formula, to check that a refused change changed nothing.
  std::map<std::wstring, std::pair<double, std::wstring>> Snapshot() {
    std::map<std::wstring, std::pair<double, std::wstring>> all;
    com::Ref<IUnknown> service;
    FmlGetNameService(Manager(), service.put());
    com::Ref<IEnumUnknown> items;
    COM_QUERY_AS(IVexNameService, service.get())->EnumAll(items.put());
    IUnknown* item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) {
      LPOLESTR name = nullptr, formula = nullptr;
      double value = 0;
      FmlGetVariableInfo(item, &name, &value, nullptr, &formula, nullptr);
      all[name] = {value, formula};
      CoTaskMemFree(name);
      CoTaskMemFree(formula);
      item->Release();
    }
    return all;
  }
};

}  // namespace formulacore::testing
