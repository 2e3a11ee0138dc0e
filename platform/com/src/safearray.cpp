// Automation arrays. The descriptor and its bounds are one block; the elements another,
// zeroed at creation (a zeroed VARIANT is VT_EMPTY, a zeroed pointer a null string/object).
#include "com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "vartypes.h"

namespace {

constexpr size_t kMaxBytes = size_t{1} << 40;  // refuse absurd sizes instead of overflowing

// The flags describe the elements to users of the descriptor; copying and releasing in this file
// go by vt instead.
USHORT FeaturesOf(VARTYPE type) {
  switch (type) {
    case VT_BSTR:
      return FADF_BSTR | FADF_HAVEVARTYPE;
    case VT_UNKNOWN:
      return FADF_UNKNOWN | FADF_HAVEVARTYPE;
    case VT_DISPATCH:
      return FADF_DISPATCH | FADF_HAVEVARTYPE;
    case VT_VARIANT:
      return FADF_VARIANT | FADF_HAVEVARTYPE;
    default:
      return FADF_HAVEVARTYPE;
  }
}

// Counts from where the bounds begin, so the block holds exactly dims bounds whatever length the
// struct declares for that array.
size_t DescriptorSize(UINT dims) { return offsetof(SAFEARRAY, rgsabound) + dims * sizeof(SAFEARRAYBOUND); }

// Number of elements, or nullopt-like SIZE_MAX when the size is absurd.
size_t ElementCount(const SAFEARRAY* array) {
  size_t count = 1;
  for (USHORT d = 0; d < array->cDims; ++d) {
    ULONG n = array->rgsabound[d].cElements;
    // Dividing the limit keeps the test itself from overflowing. A bound of zero elements is kept
    // out of the division.
    if (n != 0 && count > kMaxBytes / n) return std::numeric_limits<size_t>::max();
    count *= n;
  }
  return count;
}

char* ElementAt(SAFEARRAY* array, size_t index) { return static_cast<char*>(array->pvData) + index * array->cbElements; }

// Linear index of indices (dimension 1 varying fastest), or false when one is out of bounds.
bool LinearIndex(const SAFEARRAY* array, const LONG* indices, size_t* index) {
  size_t linear = 0, stride = 1;
  for (USHORT d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& bound = array->rgsabound[d];
    // Widened first, because the difference may not fit a LONG: index 2147483647 with lower bound
    // -2147483648 gives 4294967295.
    long long offset = static_cast<long long>(indices[d]) - bound.lLbound;
    if (offset < 0 || offset >= static_cast<long long>(bound.cElements)) return false;
    // With dimensions of 3 and 4 elements that start at 0, indices {2, 1} give 2 * 1 + 1 * 3 = 5.
    linear += static_cast<size_t>(offset) * stride;
    stride *= bound.cElements;
  }
  *index = linear;
  return true;
}

void ReleaseElement(VARTYPE type, void* element) {
  switch (type) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(element));
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(element));
      break;
    default:
      break;
  }
  // A zeroed slot owns nothing, so it can be released again or filled without touching the value
  // just freed.
  std::memset(element, 0, com::detail::ValueSize(type));
}

// Copies the element value (in its stored form) into the uninitialised target.
HRESULT CopyElement(VARTYPE type, const void* value, void* target) {
  switch (type) {
    case VT_BSTR: {
      BSTR text = *static_cast<const BSTR*>(value);
      // Copying by byte length keeps embedded nulls and an odd last byte, which a copy up to the
      // terminator would lose. A null string stays null.
      BSTR copy = text ? SysAllocStringByteLen(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : nullptr;
      if (text && !copy) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(target) = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* object = *static_cast<IUnknown* const*>(value);
      if (object) object->AddRef();
      *static_cast<IUnknown**>(target) = object;
      return S_OK;
    }
    case VT_VARIANT: {
      VARIANT copy;
      // VariantCopy clears its destination first, so it needs an initialised variant and cannot
      // write straight into the raw target.
      VariantInit(&copy);
      HRESULT hr = VariantCopy(&copy, static_cast<const VARIANT*>(value));
      *static_cast<VARIANT*>(target) = copy;
      return hr;
    }
    default:
      std::memcpy(target, value, com::detail::ValueSize(type));
      return S_OK;
  }
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dims, const SAFEARRAYBOUND* bounds) {
  size_t elementSize = com::detail::ValueSize(type);
  // The limit on dims also keeps the number within the USHORT that stores it.
  if (elementSize == 0 || dims == 0 || dims > 64 || !bounds) return nullptr;
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, DescriptorSize(dims)));
  if (!array) return nullptr;
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = FeaturesOf(type);
  array->cbElements = static_cast<ULONG>(elementSize);
  array->vt = type;
  std::memcpy(array->rgsabound, bounds, dims * sizeof(SAFEARRAYBOUND));
  size_t count = ElementCount(array);
  // SIZE_MAX from ElementCount fails the first test, so the multiplication inside calloc stays in
  // range. An array without elements still gets room for one, so a null pvData can only mean that
  // memory ran out.
  if (count > kMaxBytes / elementSize || !(array->pvData = std::calloc(count ? count : 1, elementSize))) {
    std::free(array);
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
  SAFEARRAYBOUND bound{count, lowerBound};
  return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // A locked array is left whole, since someone may still hold the pointer from
  // SafeArrayAccessData.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  size_t count = ElementCount(array);
  for (size_t i = 0; i < count; ++i) ReleaseElement(array->vt, ElementAt(array, i));
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!array) return S_OK;
  // The copy starts with zeroed elements and no locks, however often the source is locked.
  SAFEARRAY* copy = SafeArrayCreate(array->vt, array->cDims, array->rgsabound);
  if (!copy) return E_OUTOFMEMORY;
  size_t count = ElementCount(array);
  for (size_t i = 0; i < count; ++i) {
    if (HRESULT hr = CopyElement(array->vt, ElementAt(array, i), ElementAt(copy, i)); FAILED(hr)) {
      // Elements not reached yet are still zero, so destroying the partial copy releases only what
      // was copied into it.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *out = copy;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type) {
  if (!array || !type) return E_INVALIDARG;
  *type = array->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dimension < 1 || dimension > array->cDims) return DISP_E_BADINDEX;
  *bound = array->rgsabound[dimension - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dimension < 1 || dimension > array->cDims) return DISP_E_BADINDEX;
  // An empty dimension ends one below its start: lower bound 0 with 0 elements gives -1.
  const SAFEARRAYBOUND& b = array->rgsabound[dimension - 1];
  *bound = static_cast<LONG>(static_cast<long long>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

// Gives the address inside the array, not a copy: the element still belongs to the array, and the
// pointer dies with it.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  size_t index = 0;
  if (!LinearIndex(array, indices, &index)) return DISP_E_BADINDEX;
  *element = ElementAt(array, index);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value) {
  if (!value) return E_INVALIDARG;
  void* element = nullptr;
  if (HRESULT hr = SafeArrayPtrOfIndex(array, indices, &element); FAILED(hr)) return hr;
  // The caller receives a copy of its own to free or release. Whatever value held before is
  // overwritten without being released.
  return CopyElement(array->vt, element, value);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, void* value) {
  void* element = nullptr;
  if (HRESULT hr = SafeArrayPtrOfIndex(array, indices, &element); FAILED(hr)) return hr;
  bool byPointer = array->vt == VT_BSTR || array->vt == VT_UNKNOWN || array->vt == VT_DISPATCH;
  // Null is a value for strings and objects and empties the element, while other types need an
  // address to read from.
  if (!value && !byPointer) return E_INVALIDARG;
  // The new value is copied in full before the old one is released. A failed copy thus leaves the
  // element as it was, and an element can be given its own current value.
  alignas(VARIANT) char fresh[sizeof(VARIANT)];
  // Strings and objects come as the value itself, everything else by its address.
  HRESULT hr = byPointer ? CopyElement(array->vt, &value, fresh) : CopyElement(array->vt, value, fresh);
  if (FAILED(hr)) {
    // CopyElement stores its variant even when the copy failed, so it is cleared here.
    if (array->vt == VT_VARIANT) VariantClear(reinterpret_cast<VARIANT*>(fresh));
    return hr;
  }
  ReleaseElement(array->vt, element);
  // Moves the bytes and with them the ownership, so fresh must not be released afterwards.
  std::memcpy(element, fresh, array->cbElements);
  return S_OK;
}

// Locks nest. In this file the count holds off SafeArrayDestroy only; elements can still be read
// and replaced.
HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // Refusing an unmatched unlock keeps the count from wrapping below zero.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  // The lock keeps the data from being destroyed while the caller uses the bare pointer, so each
  // successful call needs its own SafeArrayUnaccessData.
  SafeArrayLock(array);
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }
