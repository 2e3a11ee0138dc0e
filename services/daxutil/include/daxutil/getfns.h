// Naming helpers of the automation wrappers: the automation parent of an engine object, its
// position among its owner's members, its document's dispatch, and the default display
// names of objects ("<key> <number>" or "<number>"; "<prefix>\<type> <number>" or
// "<type> <number>"). The number is the object's id in its document. Each helper reports a
// failure of the engine where it happens (HRerr) and returns it.
#pragma once

#include "com/dispatch.h"
#include "com/ref.h"

// In automation mode 1 a dispatch that stands for another object (IVexAutomationWrapped)
// gives way to that object's dispatch; otherwise, or when the other has none, it stays.
void SubstituteWrappedDispatch(com::Ref<IDispatch>& dispatch);

// The IDispatch of the nearest owner up the chain that answers it (at most 100 levels up);
// the active document's when none does. *out receives a reference.
HRESULT GetAutomationParent(IUnknown* object, IDispatch** out);
// 1-based position of object among its owner's members of its own class (other classes not
// counted); the count of those members when object is not among them; E_FAIL without an owner.
HRESULT GetIndexAmongSameType(IUnknown* object, int* out);
// 1-based position of object among all members of the nearest owner (the count when not met).
HRESULT GetIndexInContainer(IUnknown* object, int* out);
// The first 32-bit word of the object's class id.
HRESULT GetObjectTypeId(IUnknown* object, int* out);
// The IDispatch of the object's document.
HRESULT GetDocumentDispatch(IUnknown* object, IDispatch** out);
// "<key> <number>" when flag converts to true and the automation parent has a "Key";
// "<number>" otherwise (flag missing, false, or no "Key").
HRESULT GetKeyedDisplayName(IUnknown* object, VARIANT flag, BSTR* out);
// "<prefix>\<type> <number>" when flag converts to true (prefix: the automation parent's
// "Name", none when it has no "Name"); "<type> <number>" otherwise.
HRESULT GetNamedDisplayName(IUnknown* object, VARIANT flag, BSTR* out);
