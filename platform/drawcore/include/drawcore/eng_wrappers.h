// The engine's services to the automation wrappers that data access modules attach to its
// objects, and the object facts their naming helpers read.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// The engine's automation mode: 0 (the engine's own dispatch objects stand for its objects)
// unless a session switches to 1, where a dispatch that answers IVexAutomationWrapped stands
// for another object, which clients should be given instead.
LONG EngGetAutomationMode();
void EngSetAutomationMode(LONG mode);

// A dispatch standing for another object (automation mode 1): slot 3 gives that object.
VEX_IID(IID_IVexAutomationWrapped, E2B39A8B-2811-42DA-82D4-F938E763C9C4);
class IVexAutomationWrapped : public IUnknown {
 public:
  virtual HRESULT GetWrappedObject(IUnknown** object) = 0;  // 3
};

// The type name of an engine object as users read it ("Line", "Circle", "LineString", ...),
// in a new string. E_POINTER for a null argument, E_INVALIDARG for an object that is no
// element of the engine.
HRESULT EngGetObjectTypeName(IUnknown* object, BSTR* name);
