#include "com/unknown_enum.h"

#include <algorithm>

namespace com {

UnknownEnum* UnknownEnum::Create(const std::vector<IUnknown*>& items) { return new UnknownEnum(items); }

UnknownEnum::UnknownEnum(const std::vector<IUnknown*>& items) : items_(items) {
  for (IUnknown* item : items_) item->AddRef();
}

UnknownEnum::~UnknownEnum() { ReleaseAll(items_); }

HRESULT UnknownEnum::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IEnumUnknown) return E_NOINTERFACE;
  *out = static_cast<IEnumUnknown*>(this);
  AddRef();
  return S_OK;
}

ULONG UnknownEnum::AddRef() { return ++refs_; }

ULONG UnknownEnum::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT UnknownEnum::Next(ULONG count, IUnknown** items, ULONG* fetched) {
  if (!items) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  ULONG given = 0;
  for (; given < count && cursor_ < items_.size(); ++given, ++cursor_) {
    items[given] = items_[cursor_];
    items[given]->AddRef();
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT UnknownEnum::Skip(ULONG count) {
  std::size_t left = items_.size() - cursor_;
  cursor_ += std::min<std::size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT UnknownEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT UnknownEnum::Clone(IEnumUnknown** out) {
  if (!out) return E_POINTER;
  UnknownEnum* copy = Create(items_);
  copy->cursor_ = cursor_;
  *out = copy;
  return S_OK;
}

std::vector<IUnknown*> Drain(IEnumUnknown* items) {
  std::vector<IUnknown*> all;
  if (!items) return all;
  IUnknown* item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) all.push_back(item);
  return all;
}

void ReleaseAll(std::vector<IUnknown*>& items) {
  for (IUnknown* item : items) item->Release();
  items.clear();
}

}  // namespace com
