/*
 * Creates objects from runtime class records and tests ancestry by walking the m_pBaseClass links,
 * comparing record addresses and not names, so a class counts as derived from itself.
 */
#include "afx/runtimeclass.h"

#include "afx/object.h"

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return FALSE;
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

CObject* AfxDynamicDownCast(const CRuntimeClass* wanted, CObject* object) {
  return object && object->IsKindOf(wanted) ? object : nullptr;
}
