/*
 * Collects an enumerator's objects with the references Next handed over, which the caller later
 * gives back through ReleaseAll.
 */
#include "com/unknown_enum.h"

namespace com {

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
