// Interface maps: the COM interfaces a command target answers besides IDispatch. Each
// interface is a nested part object whose IUnknown methods forward to the target:
//
//   class KalThing : public CCmdTarget {
//     DECLARE_INTERFACE_MAP()
//     BEGIN_INTERFACE_PART(Thing, IThing)
//       HRESULT STDMETHODCALLTYPE DoIt() override;
//     END_INTERFACE_PART(Thing)
//   };
//   BEGIN_INTERFACE_MAP(KalThing, CCmdTarget)
//     INTERFACE_PART(KalThing, IID_IThing, Thing)
//   END_INTERFACE_MAP()
//   IMPLEMENT_IUNKNOWN_PART(KalThing, Thing)
//   HRESULT KalThing::XThing::DoIt() { METHOD_PROLOGUE(KalThing, Thing) return pThis->DoIt(); }
#pragma once

#include "afx/classmap.h"
#include "afx/cmdtarget.h"

struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;                       // null ends the map
  IUnknown* (*pfnGetPart)(CCmdTarget*);  // the part object inside the target
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_INTERFACEMAP_ENTRY* pEntry;
};

#define DECLARE_INTERFACE_MAP() AFX_DECLARE_CLASS_MAP(AFX_INTERFACEMAP, InterfaceMap)

#define BEGIN_INTERFACE_MAP(theClass, theBase) AFX_BEGIN_CLASS_MAP(theClass, theBase, AFX_INTERFACEMAP, InterfaceMap, AFX_INTERFACEMAP_ENTRY)

#define INTERFACE_PART(theClass, iid, localClass) \
  {&(iid), [](CCmdTarget* t) -> IUnknown* { return &static_cast<theClass*>(t)->m_x##localClass; }},

#define END_INTERFACE_MAP() AFX_END_CLASS_MAP(AFX_INTERFACEMAP, InterfaceMap, nullptr, nullptr)

// A nested part implementing `baseClass`; it knows its target, which METHOD_PROLOGUE names
// pThis. The IUnknown methods are declared here and defined by the class's source through
// IMPLEMENT_IUNKNOWN_PART.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                                       \
  class X##localClass : public baseClass {                                                \
   public:                                                                                \
    explicit X##localClass(CCmdTarget* owner) : m_pOwner(owner) {}                        \
    X##localClass(const X##localClass&) = delete;                                         \
    X##localClass& operator=(const X##localClass&) = delete;                              \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppvObj) override;         \
    ULONG STDMETHODCALLTYPE AddRef() override;                                            \
    ULONG STDMETHODCALLTYPE Release() override;                                           \
    CCmdTarget* const m_pOwner;

#define END_INTERFACE_PART(localClass) \
  }                                    \
  m_x##localClass{this};               \
  friend class X##localClass;

// Inside a part's method: pThis is the target that holds the part.
#define METHOD_PROLOGUE(theClass, localClass)            \
  theClass* pThis = static_cast<theClass*>(m_pOwner); \
  static_cast<void>(pThis);

// The IUnknown methods of a part: they forward to the target that holds it, so that every
// part of an object answers for the object.
#define IMPLEMENT_IUNKNOWN_PART(theClass, localClass)                                  \
  HRESULT theClass::X##localClass::QueryInterface(REFIID iid, void** ppvObj) {         \
    METHOD_PROLOGUE(theClass, localClass)                                              \
    return pThis->ExternalQueryInterface(&iid, ppvObj);                                \
  }                                                                                    \
  ULONG theClass::X##localClass::AddRef() {                                            \
    METHOD_PROLOGUE(theClass, localClass)                                              \
    return pThis->ExternalAddRef();                                                    \
  }                                                                                    \
  ULONG theClass::X##localClass::Release() {                                           \
    METHOD_PROLOGUE(theClass, localClass)                                              \
    return pThis->ExternalRelease();                                                   \
  }
