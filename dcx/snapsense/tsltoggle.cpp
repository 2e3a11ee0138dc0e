/*
 * Flips relationship preferences for a menu command and tells the engine whether the commands are
 * enabled and checked. Init turns the argument into a toggle number and WakeUp flips the
 * preference behind it. The state query uses the same argument mapping and reads the same
 * preferences, so the check mark shows the value that the next flip will negate.
 */
#include "tsltoggle.h"

#include <cwchar>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "prefkeeper/prefstessel.h"
#include "snapsenseids.h"

IMPLEMENT_KAL_COMMAND(TesselMenuToggle, KalMsgTarget, CLSID_TesselMenuToggle, kTesselMenuToggleProgId)

namespace {

// One kind can answer for the rest because Flip writes the same value to all of them.
constexpr int kRememberedKind = 1;

// The whole text must match, case included, and a null argument matches nothing.
bool Is(LPCOLESTR arguments, const wchar_t* text) { return arguments && std::wcscmp(arguments, text) == 0; }

// Every view of the document shows the relationship symbols anew.
void RedrawViews(IVexPersistManager* document) {
  if (document) UpdateAllViewsA(document, nullptr, nullptr);
}

int CheckValue(REFCLSID clsid, LPCOLESTR arguments) {
  KalPrefsTessel prefs;
  int value = 0;
  if (clsid == CLSID_StackToggle) {
    prefs.GetConstraintDisplay(&value);
    return value;
  }
  // Any other class counts as unchecked, whatever its argument.
  if (clsid != CLSID_TesselMenuToggle) return 0;
  switch (TesselMenuToggle::ToggleOf(arguments)) {
    case kToggleDisplay: prefs.GetConstraintDisplay(&value); break;
    case kToggleRemember: prefs.GetRememberRelationship(kRememberedKind, &value); break;
    case kToggleAlignment: prefs.GetShowRelationship(kAlignHorizontal, &value); break;
    default: break;
  }
  return value;
}

}  // namespace

TesselMenuToggle::~TesselMenuToggle() = default;

// Static, so that the state query can map an argument without creating a command.
int TesselMenuToggle::ToggleOf(LPCOLESTR arguments) {
  if (Is(arguments, L"VIEW_DISPLAY_CNSTR")) return kToggleDisplay;
  if (Is(arguments, L"TOOLS_REMEMBER_CNSTR")) return kToggleRemember;
  if (Is(arguments, L"TOOLS_ALIGNHORIZONTALORVERTICAL")) return kToggleAlignment;
  return -1;
}

HRESULT TesselMenuToggle::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  // Reached only after the base has succeeded; until then the toggle is -1, for which Flip does
  // nothing.
  m_nToggle = ToggleOf(arguments);
  return S_OK;
}

HRESULT TesselMenuToggle::WakeUp(LONG flags) {
  KalMsgTarget::WakeUp(flags);
  Flip();
  return S_OK;
}

void TesselMenuToggle::Flip() {
  KalPrefsTessel prefs;
  int value = 0;
  switch (m_nToggle) {
    case kToggleDisplay:
      prefs.GetConstraintDisplay(&value);
      // The negation stores plain 0 or 1. The redraw follows the store so that the views draw with
      // the new value.
      prefs.SetConstraintDisplay(!value);
      RedrawViews(PersistManager());
      break;
    case kToggleRemember:
      prefs.GetRememberRelationship(kRememberedKind, &value);
      // Every kind gets the opposite of kind 1, not of its own value, so mixed settings become
      // uniform after one run.
      for (int kind = 0; kind < KalPrefsTessel::TslKindCount; ++kind) prefs.SetRememberRelationship(kind, !value);
      break;
    case kToggleAlignment:
      prefs.GetShowRelationship(kAlignHorizontal, &value);
      // Both kinds take the opposite of the horizontal value, which brings an unequal pair back in
      // step.
      prefs.SetShowRelationship(kAlignHorizontal, !value);
      prefs.SetShowRelationship(kAlignVertical, !value);
      break;
    default: break;
  }
}

LONG TslCommandState(IUnknown* object, REFCLSID clsid, LPCOLESTR arguments) {
  constexpr char kSource[] = "dcx\\snapsense\\TSLTOGGLE";
  if (!object) return kVexCommandDisabled;
  const int checked = CheckValue(clsid, arguments);
  if (clsid != CLSID_StackToggle && clsid != CLSID_TesselMenuToggle) return kVexCommandDisabled;
  com::Ref<IVexView> view;
  HRESULT hr = object->QueryInterface(IID_IVexView, view.put_void());
  if (FAILED(hr)) return REPORT(hr), kVexCommandDisabled;
  com::Ref<IUnknown> container;
  hr = view->GetContainer(IID_IUnknown, container.put_void());
  LONG state = kVexCommandDisabled;
  // A call that succeeds but yields no container still leaves the command disabled.
  if (container && SUCCEEDED(hr)) state = kVexCommandEnabled;
  // The sum relies on the state values: enabled 1 plus 2 gives 3, enabled and checked, and
  // disabled 0 plus 2 gives 2.
  return checked ? state + kVexCommandCheckedDisabled : state;
}

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* object, REFCLSID clsid,
                                                  LPCOLESTR arguments, LONG, LONG, LONG, LONG) {
  return TslCommandState(object, clsid, arguments);
}
