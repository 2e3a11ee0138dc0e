// The engine's change graph as its dependents see it. An object that depends on others (a
// change client) names them in change records; when one of them changes, the engine's
// recompute hands the client an enumeration of change records: first one record per
// dependency it named, in that order, each carrying what happened to it, then one record
// per changed member object. The records' enumerator also answers IVexChangeService, which
// tells a container's change flags.
//
// A change record holds a pointer-sized object field (with one reference for whoever
// fetched it), the interface the dependency is seen through and the flags.
#pragma once

#include "com/unknown.h"
#include "storage/storage.h"
#include "drawcore/guid.h"
#include "drawcore/record_enum_interface.h"

struct VexChangeRecord {
  IUnknown* object;
  IID iid;
  LONG flags;
};

// Flags of change records.
inline constexpr LONG kVexChangeDependsOn = static_cast<LONG>(0x80000000);  // a dependency
inline constexpr LONG kVexChangeOwnNode = 0x40000000;     // the client's own node
inline constexpr LONG kVexChangeWhole = 0x8000000;        // the record's object changed as a whole
inline constexpr LONG kVexChangeMembership = 0x800000;    // a container's members came or went

VEX_IID(IID_IEnumVexChangeRecords, CF6D6B24-BDC7-11CD-BDF1-08003601E257);
class IEnumVexChangeRecords : public IVexRecordEnum<IEnumVexChangeRecords, VexChangeRecord> {};

// The kind of change whose flags IVexChangeService slot 10 answers.
VEX_IID(IID_VexChangeKindMembers, B683BD90-5A12-11CE-B59F-08003601E278);

VEX_IID(IID_IVexChangeService, F1DFF9B3-A698-11CE-B69E-08003601DCD0);
class IVexChangeService : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  // 9: the members of container that the change being announced changed with all of flags
  // (as the change flags of slot 10 tell them), each once, as their IUnknown; S_FALSE and
  // an empty enumeration when none did.
  virtual HRESULT EnumChangedMembers(IUnknown* container, LONG flags, IEnumUnknown** out) = 0;
  // 10: the flags of object's change of that kind in the change being announced (0 when it
  // did not change so).
  virtual HRESULT GetChangeFlags(IUnknown* object, REFIID kind, LONG* flags) = 0;
};

VEX_IID(IID_IVexChangeNode, 7741FA80-7658-101B-B382-08003601B20D);
class IVexChangeNode : public IUnknown {
 public:
  virtual HRESULT Reserved3() = 0;                                   // 3
  virtual HRESULT Reserved4() = 0;                                   // 4
  virtual HRESULT EnumClients(IUnknown** out) = 0;                   // 5: 8-byte {client, word} entries
  virtual HRESULT GetClient(LONG reserved, IUnknown** out) = 0;      // 6
  virtual HRESULT GetPart(REFIID iid, LONG* a, IUnknown** part, LONG* b) = 0;  // 7
  virtual HRESULT GetClass(CLSID* out) = 0;                          // 8
  virtual HRESULT Reserved9() = 0;                                   // 9
  virtual HRESULT Reserved10() = 0;                                  // 10
};

VEX_IID(IID_IVexChangeClient, 11F19DE0-7656-101B-B382-08003601B20D);
class IVexChangeClient : public IUnknown {
 public:
  virtual HRESULT GetDependencies(IEnumVexChangeRecords** out) = 0;                 // 3
  virtual HRESULT Reserved4() = 0;                                                 // 4
  virtual HRESULT Changed(IEnumVexChangeRecords* records, LONG a, LONG b) = 0;      // 5
  virtual HRESULT Reserved6() = 0;                                                 // 6
  virtual HRESULT Reserved7() = 0;                                                 // 7
  virtual HRESULT GetFlags(LONG* a, LONG* b) = 0;                                  // 8
};

VEX_IID(IID_IVexChangeSource, BF9796E0-023B-11CE-996B-08003601C537);
class IVexChangeSource : public IUnknown {
 public:
  virtual HRESULT Enumerate(IEnumVexChangeRecords** out) = 0;  // 3
  virtual HRESULT Notify(LONG reserved, IUnknown* target) = 0; // 4
  virtual HRESULT Reserved5() = 0;                             // 5
  virtual HRESULT Reserved6() = 0;                             // 6
  virtual LONG Reserved7() = 0;                                // 7
};

// How an engine object of a document saves itself to, or loads itself from, a stream: the
// record holds the stream (pointer-sized) and the flags.
struct VexPersistRecord {
  IStream* stream;
  LONG flags;
};
inline constexpr LONG kVexPersistSave = 1;
inline constexpr LONG kVexPersistLoad = 2;
inline constexpr LONG kVexPersistContents = 8;  // the object's own contents are saved too

// The persistence part of an engine object (also answered as IPersist).
VEX_IID(IID_IVexPersistRecord, 008789C0-E6C1-11CD-AF23-080036350202);
class IVexPersistRecord : public IUnknown {
 public:
  virtual HRESULT GetClassID(CLSID* out) = 0;                  // 3
  virtual HRESULT GetIdentity(IUnknown** out) = 0;             // 4: no reference
  virtual HRESULT SaveOrLoad(VexPersistRecord* record) = 0;    // 5
  virtual HRESULT CheckedSaveOrLoad(VexPersistRecord* record) = 0;  // 6
  virtual HRESULT Reserved7() = 0;                             // 7
  virtual HRESULT Reserved8() = 0;                             // 8
};

// Saves clsid to the record's stream (flags kVexPersistSave), or reads a class id from it and
// answers E_FAIL when it is not clsid (kVexPersistLoad); other flags: S_OK, nothing done.
HRESULT EngPersistClassId(VexPersistRecord* record, REFCLSID clsid);

namespace drawcore {
// An enumerator over change records (each object referenced), answering
// IEnumVexChangeRecords and IVexChangeService: flags gives the change flags of the objects
// that changed (a container's of kind IID_VexChangeKindMembers, and of the members the
// service enumerates); null: none changed. Created with one reference.
struct ChangeFlagsEntry {
  IUnknown* object;  // identity, not referenced
  LONG flags;
};
IEnumVexChangeRecords* CreateChangeRecords(const VexChangeRecord* records, size_t count,
                                           const ChangeFlagsEntry* flags = nullptr, size_t flagCount = 0);
}  // namespace drawcore
