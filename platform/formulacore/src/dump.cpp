// The dump's list of a document's variables.
#include <cstdio>

#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/json_writer.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "variable_table.h"

namespace formulacore {

namespace {

// The kind of value: every unit type other than length, angle and area is "scalar" here; its
// number is the entry's unitType.
const char* UnitName(LONG unitType) {
  switch (unitType) {
    case UOM_TYPE_LENGTH: return "length";
    case UOM_TYPE_ANGLE: return "angle";
    case UOM_TYPE_AREA: return "area";
    default: return "scalar";
  }
}

void WriteEntry(drawcore::JsonWriter& json, Variable* variable) {
  const Variable::Definition& definition = variable->Def();
  // Keys in order, as the writer wants them.
  json.BeginObject();
  if (variable->IsDimension()) json.Key("dimension").Value(static_cast<int>(variable->Id()));
  json.Key("error");
  if (variable->Status() == S_OK) {
    json.Null();
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(variable->Status()));
    json.Value(text);
  }
  json.Key("flags").Value(static_cast<int>(definition.flags));
  json.Key("formula").Value(resfile::WideToUtf8Lossy(definition.formula));
  json.Key("name").Value(resfile::WideToUtf8Lossy(definition.name));
  json.Key("unit").Value(UnitName(definition.unitType));
  json.Key("unitType").Value(static_cast<int>(definition.unitType));
  json.Key("value").Value(variable->CurrentValue());
  json.EndObject();
}

}  // namespace

void WriteVariables(IUnknown* document, drawcore::JsonWriter& json) {
  json.BeginArray();
  drawcore::Document* found = drawcore::Document::From(document);
  // The table of a document that has none yet is made: its dimensions are variables too.
  VariableTable* table = VariableTable::Of(found, found != nullptr);
  if (table)
    for (Variable* variable : table->Members()) WriteEntry(json, variable);
  json.EndArray();
}

}  // namespace formulacore
