/*
 * Walks a fixed list of COM objects with a cursor. The constructor takes a reference on each
 * object and the destructor drops it, so the objects stay alive as long as the enumerator does.
 * Drain runs the other way, pulling objects out of an enumerator one at a time until a call gives
 * none.
 */
#include "member_enum.h"

namespace solvekit {

MemberEnum* MemberEnum::Create(const std::vector<IUnknown*>& items) { return new MemberEnum(items); }

MemberEnum::MemberEnum(const std::vector<IUnknown*>& items) : items_(items) {
  for (IUnknown* item : items_) item->AddRef();
}

MemberEnum::~MemberEnum() {
  for (IUnknown* item : items_) item->Release();
}

HRESULT MemberEnum::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IEnumUnknown) return E_NOINTERFACE;
  *out = static_cast<IEnumUnknown*>(this);
  AddRef();
  return S_OK;
}

ULONG MemberEnum::Release() {
  // The decremented value is kept in a local because refs_ is gone after the delete.
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT MemberEnum::Next(ULONG count, IUnknown** items, ULONG* fetched) {
  if (!items) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  // With three items and the cursor at 2, asking for two gives one object, sets fetched to 1 and
  // returns S_FALSE.
  ULONG given = 0;
  for (; given < count && cursor_ < items_.size(); ++given, ++cursor_) {
    items[given] = items_[cursor_];
    items[given]->AddRef();
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT MemberEnum::Skip(ULONG count) {
  cursor_ = std::min(items_.size(), cursor_ + count);
  return cursor_ < items_.size() ? S_OK : S_FALSE;
}

HRESULT MemberEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT MemberEnum::Clone(IEnumUnknown** out) {
  if (!out) return E_POINTER;
  MemberEnum* copy = Create(items_);
  // The copy starts where this one stands; afterwards their cursors move independently.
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

}  // namespace solvekit
