// The command-control contract from the site's side: the property interfaces the control
// calls, the site's identity (an IDispatch without members), and the control's members the
// site reads or calls by name.
#include <cstdarg>
#include <cwchar>

#include "afx/oledispdriver.h"
#include "basekit/help.h"
#include "basicids.h"
#include "basicmodule.h"
#include "cmdframe/cmdframe.h"
#include "cmdsite.h"
#include "control/ctl.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_side_interfaces.h"
#include "win/api.h"
#include "win/windows.h"

namespace {

bool RunIsOver(VexCommandSite::RunState state) {
  return state == VexCommandSite::RunState::Ended || state == VexCommandSite::RunState::Aborted;
}

// Holds the control's one sink of a kind; a second is refused with the message refusal.
template <class Sink>
HRESULT HoldSink(VexCommandSite* site, com::Ref<Sink>& held, Sink* sink, UINT refusal) {
  // Even the same sink offered again is refused; the held one has to be withdrawn with a null call
  // first.
  if (held) {
    site->ShowSiteMessage(refusal);
    return E_FAIL;
  }
  held = com::Ref<Sink>(sink);
  return S_OK;
}

// Sets one of the site's switches while the run lasts; E_ACCESSDENIED once it is over.
HRESULT SetRunSwitch(VexCommandSite* site, BOOL VexCommandSite::*which, VARIANT_BOOL on) {
  if (RunIsOver(site->m_runState)) return E_ACCESSDENIED;
  // Stored as 1 or 0, because VARIANT_TRUE is -1 and would not compare equal to TRUE.
  site->*which = on ? TRUE : FALSE;
  return S_OK;
}

HRESULT ApplicationDispatch(IDispatch** application) {
  if (!application) return E_POINTER;
  *application = nullptr;
  // Success without an object counts as a failure too, so S_OK comes only with a non-null pointer.
  if (FAILED(EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(application))) || !*application) return E_FAIL;
  return S_OK;
}

// The member's dispatch id, looked up by name (locale 0).
HRESULT MemberId(IDispatch* dispatch, LPCWSTR name, DISPID* id) {
  // A null dispatch pointer is answered here, so the members can be asked for by name before the
  // control has one.
  if (!dispatch) return E_POINTER;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  return dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, id);
}

// A property read by name: DISP_E_UNKNOWNNAME when the control has no such member.
HRESULT ReadProperty(IDispatch* dispatch, LPCWSTR name, VARIANT* value) {
  DISPID id = 0;
  // A failed lookup, a null dispatch pointer included, becomes one code, so that callers can tell
  // a missing member from one whose read failed. The value is the caller's to initialise and to
  // clear.
  if (HRESULT hr = MemberId(dispatch, name, &id); FAILED(hr)) return DISP_E_UNKNOWNNAME;
  DISPPARAMS none{};
  return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

}  // namespace

// ---- Members by name ---------------------------------------------------------------------------

HRESULT VexCommandSite::CallMemberByName(IDispatch* dispatch, LPCWSTR name, WORD kind, VARTYPE resultType,
                                         void* result, const BYTE* parameterTypes, ...) {
  // The arguments behind parameterTypes must match it one for one, since nothing checks the
  // variable list against it. Failures are reduced to E_FAIL, so a missing member and a failing
  // call look the same to the caller.
  DISPID id = 0;
  if (FAILED(MemberId(dispatch, name, &id))) return E_FAIL;
  // FALSE keeps the driver from releasing the pointer when it goes out of scope; the reference
  // stays with the caller.
  COleDispatchDriver driver(dispatch, FALSE);
  va_list arguments;
  va_start(arguments, parameterTypes);
  HRESULT hr = driver.InvokeHelperV(id, kind, resultType, result, parameterTypes, arguments);
  va_end(arguments);
  return FAILED(hr) ? E_FAIL : S_OK;
}

void VexCommandSite::SetControlFocus() {
  // The result of the call is ignored, so a control need not have this method.
  static const BYTE kNoParameters[] = VTS_NONE;
  if (m_controlDispatch)
    CallMemberByName(m_controlDispatch.get(), L"SetControlFocus", DISPATCH_METHOD, VT_EMPTY, nullptr, kNoParameters);
}

void VexCommandSite::ApplicationMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // One type byte for each argument, joined by literal concatenation. The message's values are
  // narrowed to 32 bits to match VTS_I4.
  static const BYTE kThreeLongs[] = VTS_I4 VTS_I4 VTS_I4;
  if (m_controlDispatch)
    CallMemberByName(m_controlDispatch.get(), L"ApplicationMessage", DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeLongs,
                     static_cast<LONG>(message), static_cast<LONG>(wParam), static_cast<LONG>(lParam));
}

// Calls a method of the control and shows the user an exception that comes with a source and a
// description. The HRESULT of the lookup or the call is returned unchanged, so the caller learns
// of the failure even after the message was shown.
HRESULT VexCommandSite::ShowDispatchException(LPCWSTR name, UINT count, VARIANT* arguments) {
  DISPID id = 0;
  if (HRESULT hr = MemberId(m_controlDispatch.get(), name, &id); FAILED(hr)) return hr;
  // IDispatch takes positional arguments in reverse order, so the caller must put the last one at
  // index 0: for f(a, b) the array holds b, then a.
  DISPPARAMS params{arguments, nullptr, count, 0};
  EXCEPINFO exception{};
  HRESULT hr = m_controlDispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception, nullptr);
  if (hr == DISP_E_EXCEPTION && exception.bstrSource && exception.bstrDescription) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    // Set only on this path; a failure without both texts is reported by the return value alone.
    m_errorShown = true;
    // An exception carries its code in wCode or in scode, and a nonzero wCode goes first. The
    // resource text serves as the format string, so it needs one conversion that fits an int in
    // the first case and an unsigned in the second.
    wchar_t code[128] = {};
    if (exception.wCode)
      std::swprintf(code, 128, BasicText(IDS_MACRO_EXCEPTION_CODE).c_str(), static_cast<int>(exception.wCode));
    else
      std::swprintf(code, 128, BasicText(IDS_MACRO_ERROR_CODE).c_str(), static_cast<unsigned>(exception.scode));
    const std::wstring text = std::wstring(exception.bstrDescription) + code;
    const bool help = exception.bstrHelpFile && *exception.bstrHelpFile;
    const int answer = MessageBox(BasicMainWindow(), text.c_str(), exception.bstrSource,
                                  help ? 0x4031 : MB_OK | MB_ICONWARNING);
    // Cancel opens the help topic just as Help does; OK only closes the message.
    if (help && (answer == IDHELP || answer == IDCANCEL))
      ULocalizedHelp(exception.bstrHelpFile, 1, exception.dwHelpContext, nullptr, EngGetHelpMode());
  }
  // The strings filled in by Invoke belong to the caller. The structure starts zeroed and
  // SysFreeString accepts null, so strings that were not set need no test.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

// ---- Properties the site reads --------------------------------------------------------------------

int VexCommandSite::ReadInt(LPCWSTR name, int failed, int unknown) {
  // Keeps two kinds of miss apart: unknown is returned when the control has no such member, failed
  // when the read fails or the value is not a VT_I4, so a 16-bit VT_I2 counts as failed. For the
  // dock state HostInBar passes 0xF000 and 0: a missing property makes the bar float, an
  // unreadable one docks it at the top.
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = ReadProperty(m_controlDispatch.get(), name, &value);
  int result = failed;
  if (hr == DISP_E_UNKNOWNNAME) result = unknown;
  else if (SUCCEEDED(hr) && value.vt == VT_I4) result = value.lVal;
  VariantClear(&value);
  return result;
}

// Which member gives the size: the large or small one while such buttons are in use.
int VexCommandSite::ReadSize(bool height) {
  const bool large = CtlUseLargeButtons() == 1;
  const LONG largeFlag = height ? kMacroHasHeightLarge : kMacroHasWidthLarge;
  const LONG smallFlag = height ? kMacroHasHeightSmall : kMacroHasWidthSmall;
  LPCWSTR name = height ? L"PreferredHeight" : L"PreferredWidth";
  // A variant is read only if the control declares it: with large buttons in use and only the
  // small variant declared, the plain name is read. A result of 0 leaves the choice of a default
  // to the layout code.
  if ((m_macroFlags & largeFlag) && large) name = height ? L"PreferredHeightLarge" : L"PreferredWidthLarge";
  else if ((m_macroFlags & smallFlag) && !large) name = height ? L"PreferredHeightSmall" : L"PreferredWidthSmall";
  return ReadInt(name, 0, 0);
}

void VexCommandSite::ReadCaption() {
  // Reset first, so that a missing property, one that is not a string and an empty string all lead
  // to the resource text.
  m_caption = GUserText();
  VARIANT value;
  VariantInit(&value);
  if (SUCCEEDED(ReadProperty(m_controlDispatch.get(), L"Caption", &value)) && value.vt == VT_BSTR && value.bstrVal)
    m_caption = GUserText(value.bstrVal);
  VariantClear(&value);
  if (m_caption.IsEmpty()) m_caption = GUserText(BasicText(IDS_MACRO_CAPTION).c_str());
}

void VexCommandSite::ReadHelpFileName() {
  VARIANT value;
  VariantInit(&value);
  // m_helpFile keeps its value unless a non-empty string is read. The name is cut to 259
  // characters, 260 with the terminator.
  if (SUCCEEDED(ReadProperty(m_controlDispatch.get(), L"HelpFileName", &value)) && value.vt == VT_BSTR &&
      value.bstrVal && *value.bstrVal)
    m_helpFile = std::wstring(value.bstrVal).substr(0, 259);
  VariantClear(&value);
}

// ---- The site's identity: no members --------------------------------------------------------------

// A control asking the site for the mouse properties gets the mouse service's, when there is one.
HRESULT VexCommandSite::PartQueryInterface(REFIID iid, void** out) {
  // The service answers with an interface of its own, so the control's mouse switches and sink
  // then go to the service and not to XMouseProperties.
  if (iid == IID_IVexVBMouseControlProperties && m_mouseService) return m_mouseService->QueryInterface(iid, out);
  return ExternalQueryInterface(&iid, out);
}

IMPLEMENT_SITE_PART(Identity)
HRESULT VexCommandSite::XIdentity::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  // A count of 0 tells callers that there is no type information, in line with the E_NOTIMPL of
  // GetTypeInfo.
  return S_OK;
}
HRESULT VexCommandSite::XIdentity::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT VexCommandSite::XIdentity::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  // COM expects an id for each name even on failure; a null ids ends the loop at once.
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}
HRESULT VexCommandSite::XIdentity::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

// ---- IVexVBCommandControlProperties -----------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(VexCommandSite, CommandProperties)

HRESULT VexCommandSite::XCommandProperties::Application(IDispatch** application) { return ApplicationDispatch(application); }

HRESULT VexCommandSite::XCommandProperties::MainWindow(LONG_PTR* window) {
  // A null pointer is passed over and still answered with S_OK, unlike in Application.
  if (window) *window = reinterpret_cast<LONG_PTR>(BasicMainWindow());
  return S_OK;
}

HRESULT VexCommandSite::XCommandProperties::EndOnDocumentChange(VARIANT_BOOL on) {
  // METHOD_PROLOGUE works out pThis, the site, from the address of the part embedded in it.
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  return SetRunSwitch(pThis, &VexCommandSite::m_endOnDocumentChange, on);
}

HRESULT VexCommandSite::XCommandProperties::EndOnEnvironmentChange(VARIANT_BOOL on) {
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  return SetRunSwitch(pThis, &VexCommandSite::m_endOnEnvironmentChange, on);
}

// The macro text behind its first double quote.
HRESULT VexCommandSite::XCommandProperties::Parameter(BSTR* text) {
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  if (!text) return E_POINTER;
  const size_t quote = pThis->m_macroText.find(L'"');
  // Without a quote the result is an empty string. The test is needed because npos + 1 wraps to 0
  // and substr would return the whole macro text. Nothing is trimmed at the end, so a closing
  // quote stays in the parameter.
  const std::wstring parameter = quote == std::wstring::npos ? std::wstring() : pThis->m_macroText.substr(quote + 1);
  *text = SysAllocString(parameter.c_str());
  return *text ? S_OK : E_OUTOFMEMORY;
}

// The control is done: a hosted control's run ends from the view (the engine ends the
// command when its window gets the end message); any other macro's at once.
HRESULT VexCommandSite::XCommandProperties::Done() {
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  pThis->m_endRequested = true;
  // While the site is busy the end is only noted, which is why m_endRequested is set before this
  // test.
  if (pThis->m_busy) return S_OK;
  if (!(pThis->m_macroFlags & kMacroIsControl)) {
    pThis->EndRun(1, false);
    return S_OK;
  }
  // The window is reached from the application through the active document and its select set
  // host. The message is posted, not sent, so this call returns to the control before its command
  // is ended. If a step fails nothing is posted, the answer is still S_OK and only the request
  // flag remains.
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexDocument> document;
  com::Ref<IVexSelectSetHost> host;
  HWND window = nullptr;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())) &&
      SUCCEEDED(application->GetActiveDocument(IID_IVexDocument, document.put_void())) && document &&
      SUCCEEDED(document->GetSelectSetHost(IID_IVexSelectSetHost, host.put_void())) && host &&
      SUCCEEDED(host->GetHostWindow(&window)) && window)
    PostMessage(window, kVexEndCommandMessage, 0, 0);
  return S_OK;
}

HRESULT VexCommandSite::XCommandProperties::BeginUndo(BSTR name) {
  // A step still open is closed first with 0, the value EndUndo passes for keep, so beginning a
  // new step does not discard the earlier one. The result is ignored, and a null name becomes an
  // empty one.
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  pThis->EndMacroUndoStep(0);
  return pThis->BeginMacroUndoStep(pThis->m_macroClass, name ? std::wstring(name) : std::wstring());
}

HRESULT VexCommandSite::XCommandProperties::EndUndo(VARIANT_BOOL keep) {
  // The sense is inverted on the way: keep becomes 0, discard becomes 1.
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  return pThis->EndMacroUndoStep(keep ? 0 : 1);
}

HRESULT VexCommandSite::XCommandProperties::CommandEvents(IVexVBCommandControlEvents* events) {
  // A sink registers the control for events; null withdraws it and also ends the run.
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  if (events) return HoldSink(pThis, pThis->m_commandEvents, events, IDS_MACRO_SECOND_EVENTS);
  // While the site is busy the sink stays held and only the end is requested.
  if (pThis->m_busy) {
    pThis->m_endRequested = true;
  } else {
    // Released before EndRun, so that ending the run finds no sink to call.
    pThis->m_commandEvents.reset();
    pThis->EndRun(1, true);
  }
  return S_OK;
}

HRESULT VexCommandSite::XCommandProperties::KeepSelectUndo(VARIANT_BOOL keep) {
  // Unlike the switches above, this one is accepted even after the run is over.
  METHOD_PROLOGUE(VexCommandSite, CommandProperties)
  pThis->m_keepSelectUndo = keep ? 1 : 0;
  return S_OK;
}

// ---- IVexVBMouseControlProperties ---------------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(VexCommandSite, MouseProperties)

HRESULT VexCommandSite::XMouseProperties::MouseEvents(VARIANT_BOOL on) {
  // The three mouse switches share SetRunSwitch, so a control that sets one after its run has
  // ended gets E_ACCESSDENIED and the old value stays.
  METHOD_PROLOGUE(VexCommandSite, MouseProperties)
  return SetRunSwitch(pThis, &VexCommandSite::m_mouseEvents, on);
}

HRESULT VexCommandSite::XMouseProperties::MouseMoveEvents(VARIANT_BOOL on) {
  METHOD_PROLOGUE(VexCommandSite, MouseProperties)
  return SetRunSwitch(pThis, &VexCommandSite::m_mouseMoveEvents, on);
}

HRESULT VexCommandSite::XMouseProperties::ValidPointsOnly(VARIANT_BOOL on) {
  METHOD_PROLOGUE(VexCommandSite, MouseProperties)
  return SetRunSwitch(pThis, &VexCommandSite::m_validPointsOnly, on);
}

HRESULT VexCommandSite::XMouseProperties::MouseEventsSink(IVexVBMouseControlEvents* sink) {
  METHOD_PROLOGUE(VexCommandSite, MouseProperties)
  if (sink) return HoldSink(pThis, pThis->m_mouseEventsSink, sink, IDS_MACRO_SECOND_MOUSE_SINK);
  // Unlike a null CommandEvents, withdrawing the mouse sink while the site is not busy leaves the
  // run going. While it is busy the sink is kept and the end is requested instead.
  if (pThis->m_busy) pThis->m_endRequested = true;
  else pThis->m_mouseEventsSink.reset();
  return S_OK;
}

// Needs no pThis, because the answer does not depend on the site; both property interfaces share
// the helper.
HRESULT VexCommandSite::XMouseProperties::Application(IDispatch** application) { return ApplicationDispatch(application); }
