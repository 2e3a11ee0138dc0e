// The engine's access to an element's attribute sets (drawcore/attributes.h): one
// IVexAttributeSets object per set, the functions that list, create and delete sets, and the
// readers of the attribute handles a set's read buffer holds.
//
//   IEnumUnknown* sets = nullptr;
//   EngAttrEnumSets(element, &sets, 1);            // every set, "_" ones too
//   ... Next -> QueryInterface(IID_IVexAttributeSets) -> set
//   std::vector<char> buffer(4096); ULONG needed = 0; void* table = nullptr;
//   while (set->ReadContents(buffer.data(), buffer.size(), &needed, &table) == TYPE_E_BUFFERTOOSMALL)
//     buffer.resize(needed);
//   auto* attributes = static_cast<VexAttrTable*>(table);   // count, then handles
//   EngAttrGetName(attributes->handles[0]);
//
// Every change (a set created or deleted, an attribute written or removed) is recorded for
// undo on the element. Value texts are read and written in the session's user locale
// (com/locale.h); array texts are "{a,b,c}", their elements separated by "," or, where the
// locale's decimal separator is the comma, by its list separator ";".
#pragma once

#include "com/unknown.h"
#include "com/variant.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/guid.h"

inline constexpr HRESULT TYPE_E_BUFFERTOOSMALL = static_cast<HRESULT>(0x80028016);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802B);

// An attribute's definition, as writes and removals take it.
struct AttrDef {
  USHORT type;  // a variant type code, VT_ARRAY added for arrays; 16 and 18 are texts
  BYTE flags;   // kAttrDefVariableLength, kAttrDefReadOnly, kAttrDefNoType
  BYTE reserved1;
  USHORT reserved2;  // 0
  USHORT reserved3;
};
static_assert(sizeof(AttrDef) == 8, "an attribute definition is 8 bytes");
inline constexpr BYTE kAttrDefVariableLength = 1;
inline constexpr BYTE kAttrDefReadOnly = 2;
inline constexpr BYTE kAttrDefNoType = 0x10;  // counts as type 29 and is refused

// EngAttrCreateSet's block: the element, the new set's name, 0.
struct AttrCreateBlock {
  IUnknown* container;
  const char* name;
  LONG reserved;
};

// One attribute inside a read buffer (read it through the EngAttrGet* functions).
struct VexAttrHandle {
  USHORT type;
  BYTE flags;
  BYTE reserved;
  VARTYPE valueType;    // the stored value's variant type (VT_EMPTY: no value)
  ULONG valueCount;     // characters of a text, elements of an array
  const char* name;     // UTF-8
  const wchar_t* typeText;
  const void* value;    // scalars: the 8 value bytes; texts: the characters; arrays: the elements
};
// The start of a read buffer.
struct VexAttrTable {
  ULONG count;
  VexAttrHandle** handles;
};

// The document's attribute context, for value texts (EngAttrGetSchema).
struct VexAttrSchema;

VEX_IID(IID_IVexAttributeSets, 33896B50-5CD5-11CE-8EC7-080036EDF901);
class IVexAttributeSets : public IUnknown {
 public:
  VEX_RESERVED(3)
  // The set's name (UTF-8), owned by the set object.
  virtual HRESULT GetName(char** name) = 0;  // 4
  VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10)
  VEX_RESERVED(11)
  // Fills buffer with the set's contents, a VexAttrTable at its start (*table points to it);
  // TYPE_E_BUFFERTOOSMALL and the size needed when it does not fit.
  virtual HRESULT ReadContents(void* buffer, ULONG size, ULONG* needed, void** table) = 0;  // 12
  VEX_RESERVED(13) VEX_RESERVED(14)
  // Writes the named attribute with no value (flags 0 or 1 as its type needs).
  virtual HRESULT WriteDefinition(LONG reserved, AttrDef* definition, const char* name, const LONG* value) = 0;  // 15
  VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  // Writes the named attribute, its value parsed from text (scratch and *out are unused; *out
  // becomes null). A text that does not convert gives the conversion's error, nothing written.
  virtual HRESULT WriteText(VexAttrSchema* context, AttrDef* definition, const char* name, LONG scratchSize,
                            char* scratch, LONG scratchLength, void** out, const char* text) = 0;  // 19
  VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  // Removes the named attribute; TYPE_E_ELEMENTNOTFOUND when the set has none of that name.
  virtual HRESULT Remove(LONG reserved, AttrDef* definition, const char* name) = 0;  // 23
  VEX_RESERVED(24) VEX_RESERVED(25)
  // The first attribute, valid until the set object's next call (null for an empty set).
  virtual HRESULT GetFirstAttribute(LONG reserved, VexAttrHandle** handle) = 0;  // 26
  VEX_RESERVED(27) VEX_RESERVED(28)
  virtual HRESULT GetCount(ULONG* count) = 0;  // 29
};

// S_OK when text (wide) converts to a value of the definition's type; else the conversion's
// error (E_INVALIDARG for a definition of no storable type). Nothing is written.
HRESULT EngAttrCheckText(const AttrDef* definition, const wchar_t* text);
// An element's plain user properties: one set of its own, named "UserProperties". Get answers
// it (flags 1) or S_FALSE with a null container when the element has none; Create makes it
// when missing. Both E_INVALIDARG for an object that holds no sets.
inline constexpr char kUserPropertiesSetName[] = "UserProperties";
HRESULT EngGetUserAttributeContainer(IUnknown* object, IUnknown** container, LONG flags);
HRESULT EngCreateUserAttributeContainer(IUnknown* object, IUnknown** container);
// Every attribute set of the element (flags 1), in the element's order.
HRESULT EngAttrEnumSets(IUnknown* container, IEnumUnknown** sets, LONG flags);
// A new set of block->name on block->container; an existing one of that name is handed out
// with S_FALSE. E_INVALIDARG for an empty name or a container that holds no sets.
HRESULT EngAttrCreateSet(LONG reserved, AttrCreateBlock* block, IUnknown** set);
// Removes the set from the element; the set object answers E_UNEXPECTED afterwards.
HRESULT EngAttrDeleteSet(IUnknown* container, IUnknown* set);
// The attribute context of a document, freed with EngAttrFreeSchema.
HRESULT EngAttrGetSchema(IVexPersistManager* document, VexAttrSchema** context);
HRESULT EngAttrFreeSchema(VexAttrSchema* context);
const char* EngAttrGetName(const VexAttrHandle* handle);
USHORT EngAttrGetType(const VexAttrHandle* handle);
BYTE EngAttrGetFlags(const VexAttrHandle* handle);
const wchar_t* EngAttrGetTypeText(const VexAttrHandle* handle);
// The value as UTF-8 text in the session's user locale: in buffer when it fits (with its null),
// else in a block for the caller (*spill, CoTaskMemFree). An empty value gives "".
HRESULT EngAttrValueToText(const VexAttrHandle* handle, VexAttrSchema* context, LONG size, char* buffer,
                           LONG length, void** spill, char** text);
