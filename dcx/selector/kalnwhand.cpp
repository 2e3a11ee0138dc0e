// The select tool's modify command hand-off and handle drags: the command that modifies
// the selection is chosen by the elements' own command information or the command
// associations, created by class id and run as the tool's sub-command; while one element
// is selected its handles are shown, and a drag on one of them is handed to the command
// in phases inside one undo group named by the command.
#include <vector>

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "kalnwcmd.h"
#include "daxutil/kalnwcnst.h"
#include "kalnwribb.h"
#include "prefkeeper/cmdassocprefs.h"
#include "selectorids.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\selector\\kalnwmod"

namespace {

// Hand-off failures and handle failures are reported under their own names.
constexpr char kHandleSource[] = "dcx\\selector\\kalnwcmd";
// A macro rather than a function, so that __LINE__ gives the line that reports the failure.
#define REPORT_HANDLE(hr) HRerr((hr), nullptr, kHandleSource, __LINE__)

// The limit counts from this number up: 9 selected elements still get a modify command, 10 do not,
// as long as m_limitHandOff is set and the user has not expanded the selection.
constexpr ULONG kHandOffLimit = 10;
// The same value goes to WakeUp when a modify command starts and to Sleep when it is aborted.
constexpr LONG kModifyWake = 3;
constexpr int kUndoCloseAttempts = 3;

bool HasInterface(IUnknown* object, REFIID iid) {
  return static_cast<bool>(com::QueryAs<IUnknown>(object, iid));
}

}  // namespace

// What runs for an element: the element's own command or an association's.
struct KalNWArrowCmd2d::ModifyChoice {
  int kind = KalCmdAssocPrefs::NoCommand;
  GUID clsid{};
  GUserText library, macro, arguments;
  // Set when the command came from the element itself or from the association of its class;
  // byDefault marks the default association instead. With neither set there is nothing to run, and
  // ChooseModifyCommand aborts the running command.
  bool own = false;
  bool byDefault = false;

  // Kinds must match first; after that a class is compared by its id and a macro by its name.
  // Library and arguments take no part, so two elements naming one macro with different arguments
  // agree, and the first element's arguments are used.
  bool Agrees(const ModifyChoice& other) const {
    if (kind != other.kind) return false;
    if (kind == KalCmdAssocPrefs::CommandClass) return IsEqualGUID(clsid, other.clsid);
    if (kind == KalCmdAssocPrefs::CommandMacro) return macro == other.macro;
    return true;
  }
  void FromAssociation(int k, const GUID& id, const std::wstring& lib, const std::wstring& mac,
                       const std::wstring& args) {
    kind = k;
    clsid = id;
    library = GUserText(lib.c_str());
    macro = GUserText(mac.c_str());
    arguments = GUserText(args.c_str());
  }
  // On false the choice is left as it was, so a caller that wants to drop an earlier finding must
  // clear it beforehand, as ChooseModifyCommand does when the elements disagree.
  bool FindDefault() {
    int k = KalCmdAssocPrefs::NoCommand;
    GUID id{};
    std::wstring lib, mac, args;
    if (KalCmdAssocPrefs().FindDefaultAssociation(KalCmdAssocPrefs::CmdAssocModify, &k, &id, &lib, &mac, &args) !=
        S_OK)
      return false;
    FromAssociation(k, id, lib, mac, args);
    own = false;
    byDefault = true;
    return true;
  }
};

// ---- Choosing the modify command ---------------------------------------------------------------

HRESULT KalNWArrowCmd2d::CreateModifyCommand() {
  if (!m_pSelectSet || !m_pView) return S_FALSE;
  const ULONG count = GetSelectSetCount();
  HRESULT hr = S_OK;
  const bool tooMany = count >= kHandOffLimit && !m_expanded && m_limitHandOff;
  if (count == 0 || tooMany) {
    // The handles are hidden before the abort, because AbortModifyCommand releases the handle
    // interface without hiding anything.
    DropModifyHandles();
    AbortModifyCommand();
    if (m_pRibbon && m_pRibbon->IsSleeping()) m_pRibbon->WakeUp();
    ShowExpander(tooMany ? 1 : 0);
  } else {
    hr = ChooseModifyCommand(count);
  }
  ModifyKeepsUndoStep();  // a step the modify command does not keep is ended
  return hr;
}

HRESULT KalNWArrowCmd2d::ChooseModifyCommand(ULONG count) {
  com::Ref<IEnumUnknown> items;
  HRESULT hr = m_pSelectSet->Enumerate(items.put());
  if (FAILED(hr) || !items) {
    DropModifyHandles();
    AbortModifyCommand();
    return FAILED(hr) ? REPORT(hr) : E_FAIL;
  }
  com::Ref<IUnknown> first;
  ULONG position = 0;
  // Finds the element that decides the command: the first that is not a bare relationship, or a
  // relationship that offers IVexModifyTarget. position counts the elements read, the found one
  // included. With two bare relationships ahead of a line it ends at 3, and ElementsAgree then
  // skips 3 and compares from the fourth.
  while (items->Next(1, first.put(), nullptr) == S_OK && first) {
    ++position;
    if (!IsConstraint(first.get()) || HasInterface(first.get(), IID_IVexModifyTarget)) break;
  }
  if (!first) {
    items.reset();
    DropModifyHandles();
    AbortModifyCommand();
    return S_OK;
  }
  ModifyChoice command;
  hr = FindElementCommand(first.get(), &command);
  first.reset();
  if (SUCCEEDED(hr) && !command.own) command.FindDefault();
  // A command found for the first element stands for the whole selection if the rest agree. When
  // position equals count nothing follows the first element, so there is nothing to compare. On
  // disagreement the choice is emptied first, so that without a default association no trace of
  // the first element's command remains.
  if (SUCCEEDED(hr) && count > 1 && position < count && command.own &&
      !ElementsAgree(items.get(), position, command)) {
    command = ModifyChoice{};
    command.FindDefault();
  }
  items.reset();
  if (FAILED(hr)) return hr;
  if (m_pRibbon && !m_pRibbon->IsSleeping()) m_pRibbon->Sleep();
  ShowExpander(0);
  if (!command.own && !command.byDefault) {
    AbortModifyCommand();
  } else if (!IsRunning(command)) {
    // Reached when the wanted command is not the one already running; a matching command keeps
    // running and is not put to sleep and woken again.
    hr = CreateModifyCommandInstance(command.clsid, command.library, command.kind, command.macro, command.arguments);
    // Creation can fail after the object exists, in Init or WakeUp for instance; the abort puts
    // that object to sleep and releases it, so no half-started command stays in m_pModifyCmd.
    if (FAILED(hr)) AbortModifyCommand();
  }
  // The count includes bare relationships: a line selected together with one relationship gives 2,
  // so the line's command runs but no handles are shown.
  if (count == 1 && m_pModifyCmd) AskModifyHandles();
  else DropModifyHandles();
  return hr;
}

// The element's own command information first, then the association of its class.
HRESULT KalNWArrowCmd2d::FindElementCommand(IUnknown* element, ModifyChoice* command) {
  if (auto info = COM_QUERY_AS(IVexCommandInfo, element)) {
    LONG kind = -1;
    GUID clsid{};
    // These start as null so that TakeTaskText gets a defined pointer even when GetCommand fails
    // without writing them.
    LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
    HRESULT asked = info->GetCommand(0, &kind, &clsid, &library, &macro, &arguments);
    info.reset();
    command->kind = kind;
    command->clsid = clsid;
    command->library = TakeTaskText(library);
    command->macro = TakeTaskText(macro);
    command->arguments = TakeTaskText(arguments);
    // The answer must name something that can be used: a class kind needs a nonzero id and a macro
    // kind a nonempty name, while another kind counts as it is. A class kind with a zero id, for
    // example, is discarded and the association of the element's class is tried.
    const bool names = (kind == KalCmdAssocPrefs::CommandClass && !IsEqualGUID(clsid, GUID{})) ||
                       (kind == KalCmdAssocPrefs::CommandMacro && !command->macro.IsEmpty()) ||
                       (kind != KalCmdAssocPrefs::CommandClass && kind != KalCmdAssocPrefs::CommandMacro);
    if (SUCCEEDED(asked) && names) {
      // A macro runs through the macro runner, whatever class id the element answered.
      if (kind == KalCmdAssocPrefs::CommandMacro) command->clsid = CLSID_RunMacro;
      command->own = true;
      return S_OK;
    }
    *command = ModifyChoice{};
  }
  GUID elementClass{};
  HRESULT hr = GetClsid(element, &elementClass);
  // A failure here ends the whole choice when it concerns the first element. A class without an
  // association is no failure: the answer is S_OK with own still false, which leads the caller to
  // the default association.
  if (FAILED(hr)) return hr;
  int kind = KalCmdAssocPrefs::NoCommand;
  GUID clsid{};
  std::wstring library, macro, arguments;
  if (KalCmdAssocPrefs().FindAssociation(KalCmdAssocPrefs::CmdAssocModify, elementClass, &kind, &clsid, &library,
                                         &macro, &arguments) == S_OK) {
    command->FromAssociation(kind, clsid, library, macro, arguments);
    command->own = true;
  }
  return S_OK;
}

// Whether every element after the first's position names the first's command.
bool KalNWArrowCmd2d::ElementsAgree(IEnumUnknown* items, ULONG skip, const ModifyChoice& first) {
  // The enumerator has already been read up to the first element, so it is rewound and moved past
  // that element by count.
  items->Reset();
  if (skip > 0) items->Skip(skip);
  com::Ref<IUnknown> element;
  bool agree = true;
  while (agree && items->Next(1, element.put(), nullptr) == S_OK && element) {
    if (!IsConstraint(element.get())) {
      ModifyChoice other;
      // The result is not needed: a failed lookup leaves other without a command, which disagrees
      // with a class or macro command of the first element.
      FindElementCommand(element.get(), &other);
      agree = first.Agrees(other);
    }
  }
  return agree;
}

bool KalNWArrowCmd2d::IsRunning(const ModifyChoice& command) const {
  if (!m_pModifyCmd) return false;
  if (command.kind == KalCmdAssocPrefs::CommandClass) return IsEqualGUID(command.clsid, m_modifyClsid);
  // Macros share the runner's class id, so the macro name decides whether the running one is the
  // wanted one.
  if (command.kind == KalCmdAssocPrefs::CommandMacro) return command.macro == m_modifyMacro;
  return true;
}

HRESULT KalNWArrowCmd2d::CreateModifyCommandInstance(const GUID& clsid, const GUserText& library, int kind,
                                                     const GUserText& macro, const GUserText& arguments) {
  // The old command goes before the new one is looked at, so a later failure leaves the tool with
  // no modify command rather than the previous one.
  HRESULT hr = AbortModifyCommand();
  if (FAILED(hr)) return REPORT(hr);
  if (kind == KalCmdAssocPrefs::CommandClass && !IsEqualGUID(clsid, GUID{})) {
    void** out = m_pModifyCmd.put_void();
    hr = library.IsEmpty()
             ? VexCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, out, 0)
             : VexCoCreateInstanceWithDLL(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, library, out, 0);
    if (FAILED(hr) || !m_pModifyCmd) return FAILED(hr) ? REPORT(hr) : E_FAIL;
    // IsRunning compares against these two fields. They are set before Init, and a failure after
    // this point relies on the caller's AbortModifyCommand to clear them.
    m_modifyClsid = clsid;
    m_modifyMacro = GUserText();
    if (FAILED(hr = m_pModifyCmd->Init(m_pDocument, m_pView, nullptr))) return REPORT(hr);
    if (FAILED(hr = m_pModifyCmd->WakeUp(kModifyWake))) return REPORT(hr);
    return S_OK;
  }
  if (kind == KalCmdAssocPrefs::CommandMacro && !macro.IsEmpty()) {
    // A rejected name fails before the macro runner is created.
    if (!MacroNameSafe(macro.c_str())) return REPORT(E_INVALIDARG);
    hr = VexCoCreateInstance(CLSID_RunMacro, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, m_pModifyCmd.put_void(),
                             0);
    if (FAILED(hr) || !m_pModifyCmd) return FAILED(hr) ? REPORT(hr) : E_FAIL;
    // The name is kept without its arguments, since IsRunning compares the bare macro name.
    m_modifyMacro = macro;
    m_modifyClsid = CLSID_RunMacro;
    GUserText text = macro;
    if (!arguments.IsEmpty()) text.MultiCat(4, macro, L"\"", L"\"", arguments);
    if (FAILED(hr = m_pModifyCmd->SetCommandArguments(text))) return REPORT(hr);
    if (FAILED(hr = m_pModifyCmd->Init(m_pDocument, m_pView, text))) return REPORT(hr);
    if (FAILED(hr = m_pModifyCmd->WakeUp(kModifyWake))) return REPORT(hr);
  }
  return hr;
}

HRESULT KalNWArrowCmd2d::AbortModifyCommand() {
  HRESULT hr = S_OK;
  // A failed Sleep is reported and returned, yet the command is released and its identity cleared
  // all the same. With no command running the call answers S_OK, so aborting twice does no harm.
  if (m_pModifyCmd && FAILED(hr = m_pModifyCmd->Sleep(kModifyWake))) REPORT(hr);
  m_modifyClsid = GUID{};
  m_modifyMacro = GUserText();
  m_pModifyHandles.reset();
  m_pModifyCmd.reset();
  return hr;
}

BOOL KalNWArrowCmd2d::IsConstraint(IUnknown* object) { return ::IsConstraint(object); }

void KalNWArrowCmd2d::OnExpandSelectSet() {
  // Lifts the hand-off limit: 12 selected elements that were held back by CreateModifyCommand now
  // go on to ChooseModifyCommand.
  m_expanded = true;
  CreateModifyCommand();
}

void KalNWArrowCmd2d::DropModifyHandles() {
  if (m_pModifyHandles) m_pModifyHandles->HideHandles();
  m_pModifyHandles.reset();
}

void KalNWArrowCmd2d::AskModifyHandles() {
  m_pModifyHandles.reset();
  // Stays null when the command offers no handle interface; the handle methods below then treat
  // every press as one on the element. m_pModifyCmd must be set when this is called.
  m_pModifyHandles = m_pModifyCmd.As<IVexModifyHandles>(IID_IVexModifyHandles);
}

void KalNWArrowCmd2d::ShowExpander(int show) {
  if (m_pRibbon) m_pRibbon->ShowHideExpander(show);
  m_expanderShown = show;
}

// ---- Handles ------------------------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::DrawHandles(IUnknown* view, int show) {
  // The view is checked for its interface but not passed on; the handles are drawn in the view
  // last given through SetView.
  if (view && !HasInterface(view, IID_IVexView)) return REPORT_HANDLE(E_NOINTERFACE);
  if (!m_pModifyHandles) return S_OK;
  return show ? m_pModifyHandles->ShowHandles() : m_pModifyHandles->HideHandles();
}

// The outputs are set to "no hit" before anything can fail. S_OK does not mean that a handle was
// found: the caller must look at the element or at a handle other than -1.
HRESULT KalNWArrowCmd2d::PtInHandleRange(POINT point, IUnknown** element, LONG* handle, int* flag) {
  if (element) *element = nullptr;
  if (handle) *handle = -1;
  if (flag) *flag = 0;
  if (!m_pModifyHandles) return S_OK;
  m_pModifyHandles->SetView(m_pView);
  tagVexHandleHit hit{};
  hit.handle = -1;
  HRESULT hr = m_pModifyHandles->InHandleRange(point.x, point.y, &hit);
  if (FAILED(hr)) return REPORT_HANDLE(hr);
  // The reference in the hit is owned from here on: it passes to the caller through element, or is
  // released on return when the caller did not ask for it.
  auto located = com::Ref<IUnknown>::Adopt(hit.element);
  if (!located) return hr;
  if (element) *element = located.detach();
  if (handle) *handle = hit.handle;
  if (flag) *flag = hit.flag;
  return hr;
}

HRESULT KalNWArrowCmd2d::BroadcastOverHandle(IUnknown* element, LONG handle) {
  if (!m_pModifyHandles) return S_OK;
  tagVexHandleHit hit{element, handle, 0, 0, 0};
  return m_pModifyHandles->OverHandle(&hit);
}

// Decides whether a press is on a handle or on the element. The element argument counts when there
// are no handles; otherwise the command's own hit at m_locatePoint replaces it, and handle -1
// means the element itself was pressed.
HRESULT KalNWArrowCmd2d::SetupInitialState(IUnknown* element) {
  m_pPressedElement.reset();
  m_pressedHandle = -1;
  if (!m_pModifyHandles) {
    m_pPressedElement = com::Ref<IUnknown>(element);
    return S_OK;
  }
  m_pModifyHandles->SetView(m_pView);
  tagVexHandleHit hit{};
  hit.handle = -1;
  HRESULT hr = m_pModifyHandles->LocateHandle(m_locatePoint.x, m_locatePoint.y, &hit);
  if (FAILED(hr)) return REPORT_HANDLE(hr);
  m_pPressedElement = com::Ref<IUnknown>::Adopt(hit.element);
  m_pressedHandle = hit.handle;
  // Both bits are cleared first so that just one of them is set afterwards; the other state bits
  // are kept.
  m_state &= ~(kStateOnHandle | kStateOnElement);
  m_state |= hit.handle == -1 ? kStateOnElement : kStateOnHandle;
  return S_OK;
}

// ---- The handle drag ----------------------------------------------------------------------------

// Past the drag threshold a press on a handle hands the drag to the modify command, for the
// pressed element alone.
void KalNWArrowCmd2d::StartHandleDrag() {
  const com::Ref<IUnknown> pressed = m_pPressedElement;  // held while the selection changes
  IUnknown* element = pressed.get();
  if (GetSelectSetCount() > 1) {
    RemoveFromSelectSet(element);
    ClearSelectSet();
    AddToSelectSet(element, nullptr);
    BroadcastSelectSetChanged(1);
  } else {
    CreateModifyCommand();
  }
  m_state = kStateHandleDrag;
  m_locator.ClearHighlightedElements();
  m_senseHelper.Clear();
  EngHoldUpdates();
  BroadcastStartHandle(element, m_pressedHandle, m_anchorPoint, nullptr);
}

HRESULT KalNWArrowCmd2d::BroadcastStartHandle(IUnknown* element, LONG, POINT point, tagGPosition* position) {
  if (!m_pView) return REPORT_HANDLE(E_POINTER);
  // Without an element no group is opened: one left open would swallow the next steps.
  if (!element) return REPORT_HANDLE(E_FAIL);
  m_dynamicsRunning = true;
  // A handle drag is one step from the press to the release, closed in another message; a
  // modify command that keeps the undo step itself takes the drag into its own.
  const bool keeps = ModifyKeepsUndoStep();
  if (!keeps) BeginUndoRecording(HandleUndoText().c_str(), 0);
  LONG keys = 0;
  // Copies the pressed handle into m_dragHandle and fetches m_pDragObject from the pressed
  // element; DragPhase passes that object on, so this must come before the start phase.
  SetUpForModification(&keys, 1);
  m_rubberBand.StartDynamics(m_pView, 1);
  m_handleDragAccepted = true;
  // Anything but S_OK refuses the drag, S_FALSE included. A command answering S_FALSE puts the
  // tool in kStateHandleRefused and the group is closed again, but the method returns S_OK because
  // a refusal is not an error.
  HRESULT hr = m_pModifyHandles ? DragPhase(kVexHandleDragStart, keys, point, position) : S_FALSE;
  if (hr != S_OK) {
    // Nothing is dragged: nothing stays held until the button comes up.
    m_handleDragAccepted = false;
    m_dynamicsRunning = false;
    m_pDragObject.reset();
    m_state = kStateHandleRefused;
  }
  UpdateGraphics(m_state == kStateHandleRefused ? 1 : 0);
  if (m_state == kStateHandleRefused && !keeps) {
    // Starts as a failure so that the loop runs at least once; it stops at the first success or
    // after three attempts.
    HRESULT closed = E_FAIL;
    for (int attempt = 0; attempt < kUndoCloseAttempts && FAILED(closed); ++attempt)
      if (FAILED(closed = EndUndoRecording(1))) REPORT_HANDLE(closed);
  }
  return FAILED(hr) ? REPORT_HANDLE(hr) : S_OK;
}

HRESULT KalNWArrowCmd2d::BroadcastMoveHandle(POINT point, tagGPosition* position) {
  LONG keys = 0;
  SetUpForModification(&keys, 0);
  HRESULT hr = S_OK;
  // The move is bracketed: the command is told before it, then moves, then the document is
  // recalculated and the handles redrawn, and the after-move phase comes last so that it sees the
  // updated state. The move phase alone decides the result.
  if (m_handleDragAccepted) {
    DragPhase(kVexHandleDragBeforeMove, keys, point, position);
    hr = DragPhase(kVexHandleDragMove, keys, point, position);
  }
  UpdateGraphics(0);
  if (m_handleDragAccepted) DragPhase(kVexHandleDragAfterMove, keys, point, position);
  return FAILED(hr) ? REPORT_HANDLE(hr) : S_OK;
}

HRESULT KalNWArrowCmd2d::BroadcastEndHandle(POINT point, tagGPosition* position) {
  LONG keys = 0;
  SetUpForModification(&keys, 0);
  if (m_handleDragAccepted) {
    DragPhase(kVexHandleDragBeforeMove, keys, point, position);
    DragPhase(kVexHandleDragEnd, keys, point, position);
  }
  UpdateGraphics(1);
  HRESULT hr = S_OK;
  // The command is asked again here, so its answer must be the same as at the start of the drag
  // for the opened group to be the one closed.
  if (!m_pModifyCmd || !ModifyKeepsUndoStep()) hr = EndUndoRecording(0);
  m_dynamicsRunning = false;
  m_handleDragAccepted = false;
  m_pDragObject.reset();
  return FAILED(hr) ? REPORT_HANDLE(hr) : S_OK;
}

HRESULT KalNWArrowCmd2d::DragPhase(LONG phase, LONG keys, POINT point, tagGPosition* position) {
  if (!m_pModifyHandles) return S_FALSE;
  // The dragged object is passed in and out, so the command can replace it in one phase and get
  // the replacement in the next.
  return m_pModifyHandles->DragHandle(phase, m_pDragObject.inout(), keys, 0, point.x, point.y, position);
}

bool KalNWArrowCmd2d::ModifyKeepsUndoStep() {
  if (!m_pModifyCmd) return false;
  auto owner = m_pModifyCmd.As<IVexMacroUndo>(IID_IVexMacroUndo);
  if (!owner) return false;
  LONG keeps = 0;
  owner->KeepsUndoStep(&keeps);
  // This is more than a query: a command that does not keep its step has it ended here, and
  // CreateModifyCommand calls the method for that effect alone. Without a command, or without
  // IVexMacroUndo, the answer is false and nothing is ended.
  if (!keeps) owner->EndMacroUndoStep(0);
  return keeps != 0;
}

std::wstring KalNWArrowCmd2d::HandleUndoText() {
  // The size is in bytes: the first call asks for it, the second fills the text. With two-byte
  // characters, 10 bytes give 10 / 2 + 1 = 6 elements, the extra one being a zero that ends the
  // string. Without handles or text the group gets an empty name.
  ULONG size = 0;
  if (!m_pModifyHandles || m_pModifyHandles->GetUndoText(nullptr, &size) != S_OK || size < sizeof(wchar_t))
    return std::wstring();
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  if (m_pModifyHandles->GetUndoText(text.data(), &size) != S_OK) return std::wstring();
  return std::wstring(text.data());
}
