// The stream "Variables" of a document file: the variable table as it stands, so that an
// opened document has the same variables, values, formulas and embedded modules.
//
//   u32 version (1)
//   block random { u32 seed; f64 last }
//   u32 count, per variable a block { i32 id; text name; u8 named; i32 unit type; u32 flags;
//       i32 16-bit property; f64 value; i32 status; text formula }
//   u32 count, per dimension with a name or formula of its own a block { i32 element id;
//       text name; u8 named; text formula }
//   u32 count, per embedded module: text name; block code bytes
// Reading checks every count against the bytes left, ids and names for uniqueness and rules,
// and compiles every formula: a stream that breaks any of it is a damaged file.
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "drawcore/content_stream.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "drawcore/eng.h"
#include "drawcore/elements/dimension.h"
#include "formulacore/formulacore.h"
#include "storage/storage.h"
#include "variable.h"
#include "variable_table.h"

namespace formulacore {

namespace {

constexpr wchar_t kStream[] = L"Variables";
constexpr std::uint32_t kVersion = 1;

struct Module {
  std::wstring name;
  std::string code;
};

std::vector<Module> ReadModules(IStorage* storage) {
  std::vector<Module> modules;
  if (!storage) return modules;
  com::Ref<IEnumSTATSTG> items;
  if (FAILED(storage->EnumElements(0, nullptr, 0, items.put()))) return modules;
  STATSTG stat{};
  while (items->Next(1, &stat, nullptr) == S_OK) {
    std::wstring name = stat.pwcsName ? stat.pwcsName : L"";
    CoTaskMemFree(stat.pwcsName);
    if (stat.type != STGTY_STREAM) continue;
    com::Ref<IStream> stream;
    if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())))
      continue;
    Module module{name, std::string(static_cast<size_t>(stat.cbSize.QuadPart), '\0')};
    ULONG read = 0;
    stream->Read(module.code.data(), static_cast<ULONG>(module.code.size()), &read);
    module.code.resize(read);
    modules.push_back(std::move(module));
  }
  return modules;
}

HRESULT WriteModules(IStorage* storage, const std::vector<Module>& modules) {
  for (const Module& module : modules) {
    com::Ref<IStream> stream;
    HRESULT hr = storage->CreateStream(module.name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                       0, stream.put());
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    if (FAILED(hr = stream->Write(module.code.data(), static_cast<ULONG>(module.code.size()), &written))) return hr;
  }
  return S_OK;
}

// A rendering of some elements (a transfer, a symbol file) keeps the variables of the
// dimensions it holds: one of a dimension left out would name an element the stream lacks.
bool WritePart(drawcore::Document& document, const std::function<bool(const drawcore::Element*)>& saved,
               drawcore::ContentWriter& out) {
  VariableTable* table = VariableTable::Of(&document, false);
  if (!table) return false;
  out.U32(kVersion);
  size_t random = out.BeginBlock();
  out.U32(table->Random().seed);
  out.F64(table->Random().last);
  out.EndBlock(random);
  std::vector<Variable*> plain, dimensions;
  for (Variable* variable : table->Members()) {
    if (!variable->IsDimension()) plain.push_back(variable);
    else if ((variable->Def().named || !variable->Def().formula.empty()) && saved(variable->Dimension()))
      dimensions.push_back(variable);
  }
  out.U32(static_cast<std::uint32_t>(plain.size()));
  for (Variable* variable : plain) {
    const Variable::Definition& definition = variable->Def();
    size_t block = out.BeginBlock();
    out.I32(variable->Id());
    out.Text(definition.name);
    out.Bool(definition.named);
    out.I32(definition.unitType);
    out.U32(definition.flags);
    out.I32(definition.shortValue);
    out.F64(variable->CurrentValue());
    out.I32(variable->Status());
    out.Text(definition.formula);
    out.EndBlock(block);
  }
  out.U32(static_cast<std::uint32_t>(dimensions.size()));
  for (Variable* variable : dimensions) {
    size_t block = out.BeginBlock();
    out.I32(variable->Id());
    out.Text(variable->Def().name);
    out.Bool(variable->Def().named);
    out.Text(variable->Def().formula);
    out.EndBlock(block);
  }
  std::vector<Module> modules = ReadModules(table->EmbeddedFunctions(false));
  out.U32(static_cast<std::uint32_t>(modules.size()));
  for (const Module& module : modules) {
    out.Text(module.name);
    size_t block = out.BeginBlock();
    out.Raw(module.code.data(), module.code.size());
    out.EndBlock(block);
  }
  return true;
}

HRESULT ReadPart(drawcore::Document& document, drawcore::ContentReader& in) {
  constexpr HRESULT kDamaged = STG_E_DOCFILECORRUPT;
  if (in.U32() != kVersion) return kDamaged;
  VariableTable* table = VariableTable::Of(&document, true);
  drawcore::ContentReader random = in.Block();
  table->Random().seed = random.U32() & 0xFFFFFF;
  table->Random().last = random.F64();
  if (random.Failed()) return kDamaged;
  std::vector<std::pair<Variable*, std::wstring>> formulas;
  std::uint32_t count = in.Count(8);
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    drawcore::ContentReader block = in.Block();
    LONG id = block.I32();
    Variable::Definition definition;
    definition.name = block.Text();
    definition.named = block.Bool();
    definition.alive = true;
    definition.unitType = block.I32();
    definition.flags = static_cast<WORD>(block.U32());
    definition.shortValue = static_cast<short>(block.I32());
    double value = block.F64();
    HRESULT status = block.I32();
    std::wstring formula = block.Text();
    if (block.Failed() || id <= 0 || document.FindElement(id) || table->ById(id) ||
        FAILED(table->CheckName(definition.name, nullptr)) || !std::isfinite(value) ||
        !IsVariableUnitType(definition.unitType))
      return kDamaged;
    Variable* variable = table->Load(id, std::move(definition), value, status);
    if (!formula.empty()) formulas.emplace_back(variable, std::move(formula));
  }
  count = in.Count(8);
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    drawcore::ContentReader block = in.Block();
    LONG id = block.I32();
    std::wstring name = block.Text();
    bool named = block.Bool();
    std::wstring formula = block.Text();
    Variable* variable = block.Failed() ? nullptr : table->ForDimension(document.FindElement(id));
    if (!variable || FAILED(table->CheckName(name, variable))) return kDamaged;
    Variable::Definition definition = variable->Def();
    definition.name = name;
    definition.named = named;
    variable->ChangeDefinition(std::move(definition));
    if (!formula.empty()) formulas.emplace_back(variable, std::move(formula));
  }
  for (auto& [variable, formula] : formulas)
    if (FAILED(table->RestoreFormula(variable, formula))) return kDamaged;
  std::vector<Module> modules(in.Count(8));
  for (Module& module : modules) {
    module.name = in.Text();
    drawcore::ContentReader code = in.Block();
    module.code.resize(code.Left());
    code.Raw(module.code.data(), module.code.size());
    if (module.name.empty() || FAILED(CheckText(module.name))) in.Fail();
  }
  if (in.Failed() || !in.AtEnd()) return kDamaged;
  if (!modules.empty()) {
    HRESULT hr = WriteModules(table->EmbeddedFunctions(true), modules);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

void Register() {
  static const bool registered = [] {
    drawcore::RegisterContentPart(drawcore::ContentPart{
        kStream,
        [](drawcore::Document& document, const std::function<bool(const drawcore::Element*)>& saved,
           drawcore::ContentWriter& out) { return WritePart(document, saved, out); },
        [](drawcore::Document& document, drawcore::ContentReader& in) { return ReadPart(document, in); }});
    drawcore::SetVariableInterface([](IUnknown* element, REFIID iid) -> IUnknown* {
      if (iid != IID_IVexVariable) return nullptr;
      drawcore::Element* found = drawcore::Element::From(element);
      VariableTable* table = found ? VariableTable::Of(found->OwnerDocument(), true) : nullptr;
      Variable* variable = table ? table->ForDimension(found) : nullptr;
      if (!variable) return nullptr;
      variable->AddRef();
      return static_cast<IVexVariable*>(variable);
    });
    return true;
  }();
  (void)registered;
}

namespace {
const bool kRegisteredAtLoad = (Register(), true);
}  // namespace

}  // namespace formulacore
