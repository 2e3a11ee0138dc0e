// The four slots every enumerator of plain records answers after IUnknown's: 3 Next (S_FALSE
// when fewer records are left than asked for), 4 Skip, 5 Reset, 6 Clone. An enumerator
// interface derives from it naming itself and its record:
//
//   class IEnumVexChangeRecords : public IVexRecordEnum<IEnumVexChangeRecords, VexChangeRecord> {};
#pragma once

#include "com/unknown.h"

template <class Self, class Record>
class IVexRecordEnum : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, Record* records, ULONG* fetched) = 0;  // 3
  virtual HRESULT Skip(ULONG count) = 0;                                   // 4
  virtual HRESULT Reset() = 0;                                             // 5
  virtual HRESULT Clone(Self** copy) = 0;                                  // 6
};
