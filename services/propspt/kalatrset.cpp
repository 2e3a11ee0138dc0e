/*
 * Keeps a list of the user attribute sets found on one container object and wraps the engine calls
 * that read, write, clear and delete them. LoadUserSets attaches the container, walks its sets and
 * appends a record for each one accepted; CreateSet builds on that same container, so attaching
 * comes first. ReadSetData fills a record's buffer and hands back a table, which the index-based
 * getters then take. A record owns one interface reference and one data buffer, both given up in
 * FreeRecord. FreeAll frees the listed records and drops the container.
 */
#include "propspt/kalatrset.h"

#include <cstdlib>
#include <cstring>

#include "basekit/errors.h"
#include "com/runtime.h"
#include "drawcore/eng.h"

#define VEX_SOURCE_PATH "services/propspt/kalatrset"

namespace {

constexpr ULONG kFirstReadSize = 4096;
constexpr int kValueTextSize = 1024;
// Neither IsKalAttrScalar nor IsKalAttrArray accepts this value, so WriteAttribute answers a
// definition without a type with E_INVALIDARG.
constexpr USHORT kNoUsableType = 29;
constexpr BYTE kKalAttrHiddenFlag = 4;

struct KalAttrTypeName {
  const wchar_t* name;
  USHORT type;
};

constexpr KalAttrTypeName kKalAttrScalarNames[] = {
    {L"VT_UI1", VT_UI1}, {L"VT_I2", VT_I2}, {L"VT_UI2", VT_UI2},   {L"VT_I4", VT_I4},     {L"VT_UI4", VT_UI4},
    {L"VT_R4", VT_R4},   {L"VT_CY", VT_CY}, {L"VT_DATE", VT_DATE}, {L"VT_R8", VT_R8},     {L"VT_BOOL", VT_BOOL},
};
constexpr KalAttrTypeName kKalAttrArrayNames[] = {
    {L"VT_ARRAY | VT_R8", VT_ARRAY | VT_R8},     {L"VT_ARRAY | VT_I4", VT_ARRAY | VT_I4},
    {L"VT_ARRAY | VT_CY", VT_ARRAY | VT_CY},     {L"VT_ARRAY | VT_DATE", VT_ARRAY | VT_DATE},
    {L"VT_ARRAY | VT_BOOL", VT_ARRAY | VT_BOOL}, {L"VT_ARRAY | VT_I2", VT_ARRAY | VT_I2},
    {L"VT_ARRAY | VT_R4", VT_ARRAY | VT_R4},     {L"VT_ARRAY | VT_UI1", VT_ARRAY | VT_UI1},
};

template <size_t N>
const KalAttrTypeName* FindTypeName(const KalAttrTypeName (&names)[N], const wchar_t* text) {
  for (const KalAttrTypeName& entry : names)
    if (text && std::wcscmp(entry.name, text) == 0) return &entry;
  return nullptr;
}

bool IsKalAttrScalar(USHORT type) {
  switch (type) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL: case VT_UI1:
      return true;
    default:
      return false;
  }
}

// Tests what is left without the array bit: VT_ARRAY | VT_R8 is 0x2005 and leaves 5, VT_R8.
// Another modifier bit stays in and fails the test.
bool IsKalAttrArray(USHORT type) { return (type & VT_ARRAY) && IsKalAttrScalar(type & ~VT_ARRAY); }

}  // namespace

CKalAttrSetList::CKalAttrSetList() : m_list(10), m_pContainer(nullptr) {}

CKalAttrSetList::~CKalAttrSetList() {
  if (m_pContainer) m_pContainer->Release();
}

// A null container counts as success and leaves the present container and *sets untouched. The new
// reference is taken before the old one is dropped, so attaching the same object again can't
// destroy it.
HRESULT CKalAttrSetList::Attach(IUnknown* container, IEnumUnknown** sets) {
  if (!container) return S_OK;
  container->AddRef();
  if (m_pContainer) m_pContainer->Release();
  m_pContainer = container;
  return EngAttrEnumSets(container, sets, 1);
}

void CKalAttrSetList::LoadUserSets(IUnknown* element) {
  IEnumUnknown* sets = nullptr;
  HRESULT hr = Attach(element, &sets);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    return;
  }
  for (IUnknown* object = nullptr; sets && (hr = sets->Next(1, &object, nullptr)) == S_OK; object = nullptr) {
    IVexAttributeSets* set = nullptr;
    char* name = nullptr;
    hr = object->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(&set));
    if (SUCCEEDED(hr)) hr = set->GetName(&name);
    KalAttrSetRecord* record = nullptr;
    // Names that begin with an underscore are skipped. A failed AddSet skips that set without
    // changing hr, so the walk goes on, whereas a failed QueryInterface or GetName ends it.
    if (SUCCEEDED(hr) && name && name[0] != '_' && SUCCEEDED(AddSet(object, &record))) Append(record);
    if (set) set->Release();
    object->Release();
    if (FAILED(hr)) break;
  }
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (sets) sets->Release();
}

// The reference from QueryInterface passes to the record, so the caller may release setObject. The
// record isn't in the list until the caller appends it.
HRESULT CKalAttrSetList::AddSet(IUnknown* setObject, KalAttrSetRecord** record) {
  IVexAttributeSets* set = nullptr;
  HRESULT hr = setObject ? setObject->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(&set)) : E_POINTER;
  if (!set) return hr;
  auto* created = static_cast<KalAttrSetRecord*>(std::malloc(sizeof(KalAttrSetRecord)));
  if (!created) {
    set->Release();
    return E_FAIL;
  }
  *created = {set, nullptr, nullptr};
  *record = created;
  return hr;
}

// Refills the record passed in, or allocates one when *record is null. An allocated record stays
// in *record even if a later step fails, and remains the caller's to free.
HRESULT CKalAttrSetList::CreateSet(AttrCreateBlock* block, KalAttrSetRecord** record) {
  if (!block || !record) return E_FAIL;
  if (!*record) {
    *record = static_cast<KalAttrSetRecord*>(std::calloc(1, sizeof(KalAttrSetRecord)));
    if (!*record) return E_FAIL;
  }
  block->container = m_pContainer;
  IUnknown* created = nullptr;
  HRESULT hr = EngAttrCreateSet(0, block, &created);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (created) {
    IVexAttributeSets* set = nullptr;
    hr = created->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(&set));
    created->Release();
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // The old set goes only once the new interface is in hand, so a failed creation leaves the
    // record's set as it was.
    if ((*record)->m_pSet) (*record)->m_pSet->Release();
    (*record)->m_pSet = set;
  }
  return S_OK;
}

HRESULT CKalAttrSetList::ReadSetData(KalAttrSetRecord* record, void** table) {
  if (!record || !record->m_pSet || !table) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::free(record->m_pData);
  record->m_pData = std::malloc(kFirstReadSize);
  if (!record->m_pData) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  ULONG size = kFirstReadSize, needed = 0;
  HRESULT hr = record->m_pSet->ReadContents(record->m_pData, size, &needed, table);
  // The set reports the size it wants in needed. If that is 10000, the first try with 4096 fails,
  // the buffer grows to 10000 and the read is repeated.
  while (hr == TYPE_E_BUFFERTOOSMALL) {
    void* grown = std::realloc(record->m_pData, needed);
    // A failed realloc leaves the old block allocated, so it is freed here, and the pointer is
    // cleared to keep FreeRecord from freeing it twice.
    if (!grown) {
      std::free(record->m_pData);
      record->m_pData = nullptr;
      return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
    }
    record->m_pData = grown;
    size = needed;
    hr = record->m_pSet->ReadContents(record->m_pData, size, &needed, table);
  }
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// Goes through text when there is a value or the attribute is itself text, so a VT_I1 attribute
// can be given an empty string. An empty value for another type writes a zero definition instead
// and overwrites the type and flags in the caller's definition.
HRESULT CKalAttrSetList::WriteAttribute(VexAttrSchema* context, KalAttrSetRecord* record, const GUserText& name,
                                        const GUserText& value, AttrDef* definition) {
  if (!record || !record->m_pSet || !definition) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::string name8 = name.Utf8();
  bool text = definition->type == VT_I1 && !(definition->flags & kAttrDefNoType);
  HRESULT hr;
  if (!value.IsEmpty() || text) {
    char scratch[kValueTextSize];
    void* out = nullptr;
    hr = record->m_pSet->WriteText(context, definition, name8.c_str(), kValueTextSize, scratch, kValueTextSize, &out,
                                   value.Utf8().c_str());
  } else {
    USHORT type = (definition->flags & kAttrDefNoType) ? kNoUsableType : definition->type;
    if (!IsKalAttrScalar(type) && !IsKalAttrArray(type)) return E_INVALIDARG;
    definition->type = type;
    definition->flags = IsKalAttrArray(type) ? kAttrDefVariableLength : 0;
    definition->reserved2 = 0;
    LONG zero = 0;
    hr = record->m_pSet->WriteDefinition(0, definition, name8.c_str(), &zero);
  }
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT CKalAttrSetList::ClearAttributes(KalAttrSetRecord* record) {
  if (!record || !record->m_pSet) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  ULONG count = 0;
  HRESULT hr = record->m_pSet->GetCount(&count);
  // Takes the first attribute on each pass, because a removal brings another one to the front; i
  // merely limits the passes. Three attributes take three passes.
  for (ULONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    VexAttrHandle* first = nullptr;
    hr = record->m_pSet->GetFirstAttribute(0, &first);
    if (FAILED(hr) || !first) break;
    USHORT type = EngAttrGetType(first);
    bool variable = type == VT_I1 || type == VT_UI2 || (type & VT_ARRAY);
    AttrDef definition{type, static_cast<BYTE>(variable ? kAttrDefVariableLength : 0), 0, 0, 0};
    // Copied before the set is changed, so the name given to Remove doesn't depend on the handle's
    // storage.
    std::string name = EngAttrGetName(first);
    hr = EngNotifyModify(record->m_pSet, IID_IVexAttributeSets);
    if (SUCCEEDED(hr)) hr = record->m_pSet->Remove(0, &definition, name.c_str());
  }
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return FAILED(hr) ? hr : S_OK;
}

VexAttrHandle* CKalAttrSetList::HandleAt(VexAttrTable* table, int index) const {
  if (!table || index < 0 || static_cast<ULONG>(index) >= table->count) return nullptr;
  return table->handles[index];
}

void CKalAttrSetList::GetAttributeName(VexAttrTable* table, int index, GUserText* name) {
  if (VexAttrHandle* handle = HandleAt(table, index); handle && name) *name = GUserText::FromUtf8(EngAttrGetName(handle));
}

BOOL CKalAttrSetList::IsReadOnlyAttribute(VexAttrTable* table, int index) {
  VexAttrHandle* handle = HandleAt(table, index);
  return handle && (EngAttrGetFlags(handle) & kAttrDefReadOnly);
}

BOOL CKalAttrSetList::IsHiddenAttribute(VexAttrTable* table, int index) {
  VexAttrHandle* handle = HandleAt(table, index);
  return handle && (EngAttrGetFlags(handle) & kKalAttrHiddenFlag);
}

HRESULT CKalAttrSetList::GetAttributeText(VexAttrSchema* context, VexAttrTable* table, int index, GUserText* text) {
  if (!table) return E_INVALIDARG;
  char buffer[kValueTextSize];
  void* spill = nullptr;
  char* value = nullptr;
  HRESULT hr = EngAttrValueToText(HandleAt(table, index), context, kValueTextSize, buffer, kValueTextSize, &spill, &value);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Copied before spill is freed, in case value points into it. An empty value leaves *text as the
  // caller passed it.
  if (value && *value && text) *text = GUserText::FromUtf8(value);
  CoTaskMemFree(spill);
  return S_OK;
}

HRESULT CKalAttrSetList::GetAttributeType(VexAttrTable* table, int index, USHORT* type) {
  if (!table) return E_INVALIDARG;
  return TypeFromName(HandleAt(table, index), type);
}

// Starts from the handle's own type and reads the type text only if variable length is the sole
// flag. A VT_UI2 attribute with the text VT_R8 then becomes VT_R8, and an unknown text gives 0 and
// E_INVALIDARG. Other types look for an array name and keep their type if none matches. With
// further flags set, a variable-length VT_I4 becomes VT_ARRAY | VT_I4. VT_I1 is returned
// unchanged.
HRESULT CKalAttrSetList::TypeFromName(VexAttrHandle* handle, USHORT* type) {
  if (!type) return E_POINTER;
  *type = EngAttrGetType(handle);
  BYTE flags = EngAttrGetFlags(handle);
  if (flags == kAttrDefVariableLength && *type != VT_I1) {
    const wchar_t* text = EngAttrGetTypeText(handle);
    if (*type == VT_UI2) {
      const KalAttrTypeName* scalar = FindTypeName(kKalAttrScalarNames, text);
      *type = scalar ? scalar->type : 0;
      return scalar ? S_OK : E_INVALIDARG;
    }
    if (const KalAttrTypeName* array = FindTypeName(kKalAttrArrayNames, text)) *type = array->type;
  } else if ((flags & kAttrDefVariableLength) && *type != VT_I1) {
    *type |= VT_ARRAY;
  }
  return S_OK;
}

// Deletes the set but keeps the record, in the list too if it was there. The cleared pointer makes
// a second call return E_INVALIDARG and FreeRecord skip the release.
HRESULT CKalAttrSetList::DeleteSet(KalAttrSetRecord* record) {
  if (!record || !record->m_pSet) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  HRESULT hr = EngAttrDeleteSet(m_pContainer, record->m_pSet);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  record->m_pSet->Release();
  record->m_pSet = nullptr;
  return hr;
}

void CKalAttrSetList::FreeRecord(KalAttrSetRecord* record) {
  if (record->m_pSet) record->m_pSet->Release();
  std::free(record->m_pData);
  std::free(record);
}

void CKalAttrSetList::RemoveSet(KalAttrSetRecord* record) {
  POSITION at = record ? m_list.Find(record) : nullptr;
  if (!at) return;
  FreeRecord(record);
  m_list.RemoveAt(at);
}

void CKalAttrSetList::FreeAll() {
  // GetNext moves on before the record is freed. The list holds dead pointers from then until
  // RemoveAll.
  for (POSITION at = m_list.GetHeadPosition(); at;) FreeRecord(static_cast<KalAttrSetRecord*>(m_list.GetNext(at)));
  m_list.RemoveAll();
  if (m_pContainer) m_pContainer->Release();
  m_pContainer = nullptr;
}

KalAttrSetRecord* CKalAttrSetList::GetAt(int index) const {
  POSITION at = m_list.FindIndex(index);
  return at ? static_cast<KalAttrSetRecord*>(const_cast<CPtrList&>(m_list).GetAt(at)) : nullptr;
}

void CKalAttrSetList::Append(KalAttrSetRecord* record) {
  if (record) m_list.AddTail(record);
}

// Takes the record off the list without freeing it, so fetch the pointer with GetAt beforehand.
void CKalAttrSetList::RemoveAt(int index) {
  if (POSITION at = m_list.FindIndex(index)) m_list.RemoveAt(at);
}
