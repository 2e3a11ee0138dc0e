// Creation of objects by class id, as the engine's modules do it.
#pragma once

#include "com/runtime.h"

// CoCreateInstance with the engine's conventions: *out is cleared first (E_POINTER when out
// is null), a context of 0 means in process, and the object comes from the platform's class
// table or the registered server module. The last argument is the caller's creation flag
// and changes nothing here. The caller reports a failure (RCfatalerr, HRerr).
HRESULT VexCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out, int flags = 0);

// Creates the object from the named module file of the modules folder, through the
// module's DllGetClassObject and its class factory, whatever the registry says. Only a
// module that lies in the modules folder is loaded: a name leading out of it (an absolute
// path elsewhere, "..", a symbolic link pointing outside) is refused with E_ACCESSDENIED.
// CO_E_DLLNOTFOUND when the module is missing or does not load, CO_E_ERRORINDLL when it has
// no DllGetClassObject. Refusals and failures to load are recorded as error events. The
// module stays loaded after a successful creation.
HRESULT VexCoCreateInstanceWithDLL(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPCWSTR library,
                                   void** out, int flags = 0);
