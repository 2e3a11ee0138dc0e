// The module's enablement answer: the image command is enabled only where the picture
// component is registered, the application's "InsertImage" key under HKEY_LOCAL_MACHINE;
// anything else the module is asked about is enabled.
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "drawcore/views/commandstate.h"
#include "imageids.h"
#include "piclib.h"
#include "win/api.h"

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown* /*application*/, IUnknown* /*document*/,
                                                  IUnknown* /*view*/, REFCLSID clsid, LPCOLESTR /*arguments*/,
                                                  LONG /*menuId*/, LONG, LONG, LONG) {
  if (clsid != CLSID_ImageCmd) return kVexCommandEnabled;
  CLSID application{};
  if (FAILED(EngGetApplicationClsid(&application)) || application == CLSID{}) return kVexCommandEnabled;
  const std::wstring path = PictureLibrary::KeyPathByProgramId();
  if (path.empty()) return kVexCommandEnabled;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return kVexCommandDisabled;
  RegCloseKey(key);
  return kVexCommandEnabled;
}
