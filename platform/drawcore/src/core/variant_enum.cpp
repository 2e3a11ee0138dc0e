#include "variant_enum.h"

#include <algorithm>

namespace drawcore {

VariantEnum* VariantEnum::Create(const std::vector<VARIANT>& values) { return new VariantEnum(values); }

VariantEnum::VariantEnum(const std::vector<VARIANT>& values) : SimpleObject(IID_IEnumVARIANT), values_(values.size()) {
  for (size_t i = 0; i < values.size(); ++i) {
    VariantInit(&values_[i]);
    VariantCopy(&values_[i], &values[i]);
  }
}

VariantEnum::~VariantEnum() { ClearAll(values_); }

HRESULT VariantEnum::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  if (!items) return E_POINTER;
  ULONG given = 0;
  for (; given < count && cursor_ < values_.size(); ++given, ++cursor_) {
    VariantInit(&items[given]);
    VariantCopy(&items[given], &values_[cursor_]);
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT VariantEnum::Skip(ULONG count) {
  size_t left = values_.size() - cursor_;
  cursor_ += std::min<size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT VariantEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT VariantEnum::Clone(IEnumVARIANT** out) {
  if (!out) return E_POINTER;
  VariantEnum* copy = Create(values_);
  copy->cursor_ = cursor_;
  *out = copy;
  return S_OK;
}

VARIANT DispatchValue(IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  if (object) object->AddRef();
  return value;
}

void ClearAll(std::vector<VARIANT>& values) {
  for (VARIANT& value : values) VariantClear(&value);
  values.clear();
}

}  // namespace drawcore

#include "drawcore/variant_list.h"

namespace drawcore {

IUnknown* MakeUnknownVariantEnum(const std::vector<IUnknown*>& objects) {
  std::vector<VARIANT> entries(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    VariantInit(&entries[i]);
    entries[i].vt = VT_UNKNOWN;
    entries[i].punkVal = objects[i];
  }
  return static_cast<IEnumVARIANT*>(VariantEnum::Create(entries));
}

}  // namespace drawcore
