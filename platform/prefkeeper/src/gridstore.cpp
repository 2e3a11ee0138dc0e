// The views' grid objects keep their display flag, snap flag and spacing in the preferences
// "GridDisplay", "GridOn" and "GridSpacing", so the select tool's snapping and the view show
// one grid however it was set.
#include "drawcore/views/gridsettings.h"
#include "intpref.h"

namespace prefkeeper {
namespace {

struct GridStoreInstaller {
  GridStoreInstaller() {
    drawcore::SetGridPreferenceStore({
        [](const char* name, long* value) {
          std::optional<IntPref> pref = IntPref::Named(name);
          if (!pref) return false;
          *value = static_cast<long>(pref->Read());
          return true;
        },
        [](const char* name, long value) {
          std::optional<IntPref> pref = IntPref::Named(name);
          return pref ? pref->Write(static_cast<DWORD>(value)) : E_INVALIDARG;
        },
    });
  }
} const installer;

}  // namespace
}  // namespace prefkeeper
