// What the class library knows of a class at run time: its name, its size, how to make
// one and which class it derives from. Every record is a constant built at compile time,
// so records can be read during static initialisation of any library or module.
#pragma once

#include "win/types.h"

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                      // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();     // null: the class cannot be made dynamically
  const CRuntimeClass* m_pBaseClass;   // null only for CObject

  // A new object of the class made by its creation function; null when the class is not
  // creatable or the creation failed.
  CObject* CreateObject() const;
  // True when this class is `base` or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static const CRuntimeClass class##class_name;     \
  CRuntimeClass* GetRuntimeClass() const override;

// A creatable class: its static CreateObject makes a default-constructed object. A class
// whose creation needs more (a module state to make current) defines CreateObject itself
// and names it with IMPLEMENT_RUNTIMECLASS.
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                        \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       wSchema, pfnNew, RUNTIME_CLASS(base_class_name)}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                  \
  CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The object as a `class_name*` when it is one, else null.
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))

CObject* AfxDynamicDownCast(const CRuntimeClass* wanted, CObject* object);
