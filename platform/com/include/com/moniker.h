// Monikers: names of a file, of an item inside an object, and of the two composed, as a
// link names its source ("C:\plans\site.vxd!Sheet 1").
//
// What holds:
// - CreateFileMoniker(path): a file moniker whose display name is the path as given.
// - CreateItemMoniker(delimiter, item): an item moniker whose display name is the delimiter
//   followed by the item ("!" and "Sheet 1" give "!Sheet 1").
// - Composition: left->ComposeWith(right, FALSE, &out) and CreateGenericComposite(left,
//   right, &out) give a generic composite whose parts are left's parts then right's (a
//   composite given is taken apart, so parts are never composites); its display name is the
//   parts' names in order ("path" + "!item" gives "path!item"). A null side gives the other
//   back. ComposeWith with onlyIfNotGeneric TRUE answers MK_E_NEEDGENERIC.
// - GetDisplayName gives task memory (CoTaskMemFree); the bind context may be null.
// - Enum(TRUE) enumerates a composite's parts left to right (FALSE: right to left); a
//   simple moniker answers S_OK and no enumerator. IsEqual: the same kind and the same
//   display name (S_OK, else S_FALSE). Hash: of the display name. IsSystemMoniker: the
//   MKSYS_ kind. Reduce gives the moniker itself (MK_S_REDUCED_TO_SELF).
// - Nothing here binds or runs objects yet: BindToObject, BindToStorage, IsRunning,
//   GetTimeOfLastChange, Inverse, CommonPrefixWith, RelativePathTo, ParseDisplayName and
//   the stream persistence (Load, Save, GetSizeMax) answer E_NOTIMPL; IsDirty S_FALSE.
#pragma once

#include "com/persist.h"

class IBindCtx;
struct FILETIME;

constexpr HRESULT MK_E_NEEDGENERIC = static_cast<HRESULT>(0x800401E2);
constexpr HRESULT MK_E_SYNTAX = static_cast<HRESULT>(0x800401E4);
constexpr HRESULT MK_S_REDUCED_TO_SELF = static_cast<HRESULT>(0x000401E2);

enum MKSYS : DWORD {
  MKSYS_NONE = 0,
  MKSYS_GENERICCOMPOSITE = 1,
  MKSYS_FILEMONIKER = 2,
  MKSYS_ANTIMONIKER = 3,
  MKSYS_ITEMMONIKER = 4,
  MKSYS_POINTERMONIKER = 5,
};
enum MKRREDUCE : DWORD { MKRREDUCE_ONE = 3 << 16, MKRREDUCE_TOUSER = 2 << 16, MKRREDUCE_ALL = 0 };

VEX_DEFINE_GUID(IID_IMoniker, 0x0000000f, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IEnumMoniker, 0x00000102, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(CLSID_FileMoniker, 0x00000303, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(CLSID_ItemMoniker, 0x00000304, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(CLSID_CompositeMoniker, 0x00000309, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

class IEnumMoniker;

class IMoniker : public IPersistStream {
 public:
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** out) = 0;    // 8
  virtual HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid, void** out) = 0;   // 9
  virtual HRESULT Reduce(IBindCtx* context, DWORD howFar, IMoniker** toLeft, IMoniker** reduced) = 0;  // 10
  virtual HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) = 0;   // 11
  virtual HRESULT Enum(BOOL forward, IEnumMoniker** out) = 0;                                     // 12
  virtual HRESULT IsEqual(IMoniker* other) = 0;                                                   // 13
  virtual HRESULT Hash(DWORD* hash) = 0;                                                          // 14
  virtual HRESULT IsRunning(IBindCtx* context, IMoniker* left, IMoniker* newlyRunning) = 0;       // 15
  virtual HRESULT GetTimeOfLastChange(IBindCtx* context, IMoniker* left, FILETIME* time) = 0;     // 16
  virtual HRESULT Inverse(IMoniker** out) = 0;                                                    // 17
  virtual HRESULT CommonPrefixWith(IMoniker* other, IMoniker** prefix) = 0;                       // 18
  virtual HRESULT RelativePathTo(IMoniker* other, IMoniker** path) = 0;                           // 19
  virtual HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) = 0;          // 20
  virtual HRESULT ParseDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR name, ULONG* eaten,
                                   IMoniker** out) = 0;                                           // 21
  virtual HRESULT IsSystemMoniker(DWORD* kind) = 0;                                               // 22
};
using LPMONIKER = IMoniker*;

class IEnumMoniker : public IUnknown {
 public:
  // Up to count monikers, each with a reference for the caller; S_FALSE when fewer remained.
  virtual HRESULT Next(ULONG count, IMoniker** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** out) = 0;
};

HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** out);
HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** out);
HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** out);
