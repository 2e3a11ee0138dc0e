// The objects an object relates to: a relationship of the engine's change graph, through
// which an object hears of its related objects' changes, or finds one of a kind (slot 7).
// An object answers the slots that mean something for it; the others answer E_NOTIMPL (a
// layer's, which only names its layer manager) or a refusal its header states (the preview's
// stub).
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexRelatedObjects, 22CAC700-7655-101B-B382-08003601B20D);
class IVexRelatedObjects : public IUnknown {
 public:
  virtual HRESULT Relate(IUnknown* object) = 0;                 // 3
  virtual HRESULT Unrelate(IUnknown* object) = 0;               // 4
  virtual HRESULT GetCount(LONG* count) = 0;                    // 5
  virtual HRESULT Enumerate(IEnumUnknown** out) = 0;            // 6
  virtual HRESULT GetRelated(IUnknown** out, REFIID kind) = 0;  // 7: S_FALSE and null when none
  virtual HRESULT Clear() = 0;                                  // 8
};

// The engine's standard related objects: a list of the objects related to owner (each
// counted, each once, in the order they were related). Relate adds, Unrelate removes
// (S_FALSE when absent), Enumerate and GetCount walk the list, GetRelated gives the first
// related object answering kind, Clear empties it. QueryInterface answers IVexRelatedObjects
// itself and passes every other interface to owner. With flags 0 the list holds owner (a
// part handed out alone); with kVexRelatedOwnerKeepsList the owner keeps the list and is not
// held by it. Created with one reference.
inline constexpr LONG kVexRelatedOwnerKeepsList = 1;
HRESULT EngCreateRelatedObjects(IUnknown* owner, LONG flags, IVexRelatedObjects** out);
