// The IUnknown of a small object that answers one interface beside IUnknown and lives as long
// as it is referenced: derive from SimpleObject<Interface>, name the interface's id at
// construction, and implement the interface's own members. Created with one reference.
#pragma once

#include "com/counted.h"
#include "com/query_among.h"
#include "com/unknown.h"

namespace com {

template <class Interface>
class SimpleObject : public Counted<Interface> {
 public:
  explicit SimpleObject(REFIID iid) : iid_(iid) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return QueryAmong<Interface>(this, iid, out, {iid_}); }

 private:
  const IID iid_;
};

}  // namespace com
