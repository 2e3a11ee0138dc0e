// What the classes section of the registry says about OLE classes: the name users know a
// class by (the default value of HKEY_CLASSES_ROOT\CLSID\{class}), and the classes that
// offer themselves for insertion into documents (those with an "Insertable" key).
#pragma once

#include <vector>

#include "win/types.h"

// *userType in task memory; REGDB_E_CLASSNOTREG when the class names none. form is accepted
// and changes nothing.
HRESULT OleRegGetUserType(REFCLSID clsid, DWORD form, LPOLESTR* userType);

namespace com {

// The classes registered with an "Insertable" key, in the registry's key order.
std::vector<CLSID> InsertableClasses();

}  // namespace com
