// Task memory and the task allocator object; initialisation of the object runtime.
#include <malloc.h>

#include <cstdlib>

#include "com/runtime.h"

namespace {

// One allocator for the process; it lives as long as the process, so its count is nominal.
class TaskAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMalloc) {
      *out = static_cast<IMalloc*>(this);
      // No AddRef is needed here because the count is constant.
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  void* Alloc(size_t size) override { return CoTaskMemAlloc(size); }
  void* Realloc(void* block, size_t size) override { return CoTaskMemRealloc(block, size); }
  void Free(void* block) override { CoTaskMemFree(block); }
  // The usable size can exceed the size requested. Null gives the largest size_t.
  size_t GetSize(void* block) override { return block ? malloc_usable_size(block) : static_cast<size_t>(-1); }
  // In IMalloc terms -1 means "cannot tell" and 0 means "not allocated here".
  int DidAlloc(void* block) override { return block ? -1 : 0; }
  void HeapMinimize() override {}
};

int initialisations = 0;

}  // namespace

// malloc(0) may return null, which a caller would take for lack of memory, so an empty request
// still gets one byte.
LPVOID CoTaskMemAlloc(size_t size) { return std::malloc(size ? size : 1); }

LPVOID CoTaskMemRealloc(LPVOID block, size_t size) {
  // Null is the normal result for size 0. For other sizes it means failure, and the old block then
  // stays valid and owned by the caller.
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

HRESULT CoGetMalloc(DWORD context, IMalloc** out) {
  if (!out) return E_INVALIDARG;
  static TaskAllocator allocator;
  *out = context == 1 ? &allocator : nullptr;
  return context == 1 ? S_OK : E_INVALIDARG;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

// S_FALSE is a success code too: a repeated call still counts and needs its own CoUninitialize.
// The flags do not affect the result.
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags) { return initialisations++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (initialisations > 0) --initialisations;
}
