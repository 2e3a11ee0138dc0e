// The root of the class library's classes: run-time class information and type tests.
#pragma once

#include <new>

#include "afx/runtimeclass.h"

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  // True when the object's class is `pClass` or derives from it.
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};
