/*
 * Holds one list of class ids for the whole process; the null id is refused, and an id already
 * listed answers S_FALSE without being added twice.
 */
#include "verbframe/appobjects.h"

#include <algorithm>
#include <vector>

namespace {

// A function-local static, so a registration made during another file's static initialisation
// finds it constructed.
std::vector<CLSID>& ApplicationObjectClasses() {
  static std::vector<CLSID> classes;
  return classes;
}

}  // namespace

BOOL IsObjectApplicationObject(REFCLSID clsid) {
  const std::vector<CLSID>& classes = ApplicationObjectClasses();
  return std::find(classes.begin(), classes.end(), clsid) != classes.end();
}

HRESULT VerbRegisterApplicationObject(REFCLSID clsid) {
  if (clsid == CLSID{}) return E_INVALIDARG;
  if (IsObjectApplicationObject(clsid)) return S_FALSE;
  ApplicationObjectClasses().push_back(clsid);
  return S_OK;
}
