#include "fill_style.h"

#include "com/runtime.h"
#include "style/style.h"

namespace style {

namespace {

[[maybe_unused]] const bool fillStyleRegistered = RegisterStyleClass<FillStyle>(CLSID_VexFillStyle);

}  // namespace

FillStyle* FillStyle::Create() { return new FillStyle(); }

bool FillStyle::SameAs(const LibraryStyle& other) const {
  auto* fill = dynamic_cast<const FillStyle*>(&other);
  return fill && Name() == fill->Name() && values_ == fill->values_;
}

HRESULT FillStyle::QueryInterface(REFIID iid, void** out) {
  return QueryOwn<IVexAreaSymbology>(iid, out, {IID_IVexAreaSymbology});
}

void FillStyle::WriteValues(drawcore::ContentWriter& out) const {
  out.U32(values_.fill);
  out.U32(values_.pattern);
  out.I32(values_.patternType);
  out.F64(values_.valueA);
  out.F64(values_.valueB);
  out.F64(values_.valueC);
  out.Text(values_.patternName);
}

bool FillStyle::ReadValues(drawcore::ContentReader& in) {
  values_.fill = in.U32();
  values_.pattern = in.U32();
  values_.patternType = in.I32();
  values_.valueA = in.F64();
  values_.valueB = in.F64();
  values_.valueC = in.F64();
  values_.patternName = in.Text();
  return !in.Failed() && values_.patternType >= 0 && values_.patternType <= 3 && values_.valueB > 0;
}

}  // namespace style
