/*
 * Makes a FillLook a library style: equality takes in name and look, and both storing directions
 * run through one field table.
 */
#include "fill_style.h"

#include "com/runtime.h"
#include "stored_fields.h"
#include "style/style.h"

namespace style {

namespace {

[[maybe_unused]] const bool fillStyleRegistered = RegisterStyleClass<FillStyle>(CLSID_VexFillStyle);

using drawcore::FillLook;
// Shared by WriteValues and ReadValues, so a field left out here is neither written nor read back.
constexpr std::tuple kFillStored{&FillLook::fill,   &FillLook::pattern, &FillLook::patternType, &FillLook::valueA,
                                 &FillLook::valueB, &FillLook::valueC,  &FillLook::patternName};

}  // namespace

FillStyle* FillStyle::Create() { return new FillStyle(); }

bool FillStyle::SameAs(const LibraryStyle& other) const {
  auto* fill = dynamic_cast<const FillStyle*>(&other);
  return fill && Name() == fill->Name() && values_ == fill->values_;
}

HRESULT FillStyle::QueryInterface(REFIID iid, void** out) {
  return QueryOwn<IVexAreaSymbology>(iid, out, {IID_IVexAreaSymbology});
}

void FillStyle::WriteValues(drawcore::ContentWriter& out) const { WriteStoredFields(out, values_, kFillStored); }

bool FillStyle::ReadValues(drawcore::ContentReader& in) {
  // The fields land in values_ before they are checked, so a false answer leaves the values read
  // in place. A patternType of 4 or a valueB of 0 is refused.
  ReadStoredFields(in, values_, kFillStored);
  return !in.Failed() && values_.patternType >= 0 && values_.patternType <= 3 && values_.valueB > 0;
}

}  // namespace style
