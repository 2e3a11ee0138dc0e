// The user attribute sets of one element as the user attribute page reads and writes them:
// one record per set the user may see (sets whose names begin with "_" are the system's and
// skipped), each set read into a buffer of the record's own, attributes written by text or by
// definition, sets cleared, created and deleted, and the engine's type descriptions mapped to
// variant types. The engine stores and converts; this list only keeps the records.
#pragma once

#include "afx/ptrlist.h"
#include "basekit/usertext.h"
#include "drawcore/attribute_set_interfaces.h"

// One listed set: its interface (one reference), the table and the buffer of its last read.
struct KalAttrSetRecord {
  IVexAttributeSets* m_pSet;
  VexAttrTable* m_pTable;
  void* m_pData;
};

class CKalAttrSetList {
 public:
  CKalAttrSetList();
  ~CKalAttrSetList();

  HRESULT Attach(IUnknown* container, IEnumUnknown** sets);
  void LoadUserSets(IUnknown* element);
  HRESULT AddSet(IUnknown* setObject, KalAttrSetRecord** record);
  // block: {container (filled in here), name, 0}; *record is allocated when null.
  HRESULT CreateSet(AttrCreateBlock* block, KalAttrSetRecord** record);
  HRESULT ReadSetData(KalAttrSetRecord* record, void** table);
  HRESULT WriteAttribute(VexAttrSchema* context, KalAttrSetRecord* record, const GUserText& name,
                         const GUserText& value, AttrDef* definition);
  HRESULT ClearAttributes(KalAttrSetRecord* record);
  void GetAttributeName(VexAttrTable* table, int index, GUserText* name);
  BOOL IsReadOnlyAttribute(VexAttrTable* table, int index);
  BOOL IsHiddenAttribute(VexAttrTable* table, int index);
  HRESULT GetAttributeText(VexAttrSchema* context, VexAttrTable* table, int index, GUserText* text);
  HRESULT GetAttributeType(VexAttrTable* table, int index, USHORT* type);
  HRESULT TypeFromName(VexAttrHandle* handle, USHORT* type);
  HRESULT DeleteSet(KalAttrSetRecord* record);
  void RemoveSet(KalAttrSetRecord* record);
  void FreeAll();

  int GetCount() const { return static_cast<int>(m_list.GetCount()); }
  KalAttrSetRecord* GetAt(int index) const;
  void Append(KalAttrSetRecord* record);
  void RemoveAt(int index);

 private:
  VexAttrHandle* HandleAt(VexAttrTable* table, int index) const;
  static void FreeRecord(KalAttrSetRecord* record);

  CPtrList m_list;
  IUnknown* m_pContainer;
};
