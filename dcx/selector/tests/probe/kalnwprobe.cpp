/*
 * Answers the questions of ISelectToolProbe by handing each one from the nested XProbe part to the
 * tool around it. METHOD_PROLOGUE supplies that tool as pThis; the call then goes to the tool's
 * own member, to its sense helper, or through Modify() to the modify command it is running. No
 * answer is kept here, so each shows the tool as it is at the moment of the call.
 */
#include "kalnwprobe.h"

#include <vector>

#include "verbframe/kalmodify.h"

IMPLEMENT_VEX_COMMAND(KalNWProbeCmd2d, KalNWArrowCmd2d, CLSID_SelectToolProbe, L"SelectToolProbe_Command")

BEGIN_INTERFACE_MAP(KalNWProbeCmd2d, KalNWArrowCmd2d)
  INTERFACE_PART(KalNWProbeCmd2d, IID_ISelectToolProbe, Probe)
END_INTERFACE_MAP()

KalModify* KalNWProbeCmd2d::Modify() const {
  IVexCommand* command = ModifyCommand();
  // The downcast is unchecked and relies on the running command deriving from KalModify. With no
  // command running the result is null, which the callers below test for.
  return command ? static_cast<KalModify*>(VexMsgTarget::FromCommand(command)) : nullptr;
}

// A probe question the probed select tool answers with its own member of the same name and
// arguments, or its sense helper's.
#define PROBE_ASKS(Result, Question, params, args) \
  Result KalNWProbeCmd2d::XProbe::Question params { \
    METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)          \
    return pThis->Question args;                     \
  }
// Both lists are passed with their own parentheses, so commas inside them do not split the macro's
// arguments. For example, (LONG, HideKeyspotCount, (), ()) becomes a method returning
// pThis->SenseHelper().HideKeyspotCount().
#define PROBE_ASKS_SENSE_HELPER(Result, Question, params, args) \
  Result KalNWProbeCmd2d::XProbe::Question params {              \
    METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)                       \
    return pThis->SenseHelper().Question args;                    \
  }

IMPLEMENT_IUNKNOWN_PART(KalNWProbeCmd2d, Probe)
PROBE_ASKS(LONG, State, (), ())
PROBE_ASKS(LONG, OpenUndoGroups, (), ())
PROBE_ASKS(BOOL, GetCommandClsid, (UINT commandType, GUID* clsid), (commandType, clsid))
PROBE_ASKS(HRESULT, GetClsid, (IUnknown* element, GUID* clsid), (element, clsid))
PROBE_ASKS(ULONG, GetSelectSetCount, (), ())
PROBE_ASKS(HRESULT, IsInSelectSet, (IUnknown* element), (element))
PROBE_ASKS(BOOL, IsTopDownLocate, (), ())
PROBE_ASKS(HRESULT, CreateModifyCommand, (), ())
PROBE_ASKS(HRESULT, GetProperties, (LONG* kind, LONG* flags), (kind, flags))
PROBE_ASKS(BOOL, IsModifying, (), ())
const wchar_t* KalNWProbeCmd2d::XProbe::AcceleratorLetters() {
  // Written out because the answer must be turned into a plain pointer. It points into the string
  // Str() yields, so it is good only while that string lives unchanged.
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->AcceleratorLetters().Str().c_str();
}
PROBE_ASKS(HRESULT, DisplayFence, (int show, POINT corner), (show, corner))
PROBE_ASKS(LONG, PixelTolerance, (), ())
PROBE_ASKS(UINT, PauseCursorId, (), ())
PROBE_ASKS(UINT, CopyCursorId, (), ())
PROBE_ASKS(HRESULT, SetupSenseMouse, (int idle), (idle))
PROBE_ASKS(IUnknown*, ModifyCommand, (), ())
PROBE_ASKS(IVexModifyHandles*, ModifyHandles, (), ())
PROBE_ASKS(GUID, ModifyClsid, (), ())
IUnknown* KalNWProbeCmd2d::XProbe::ModifyLocatedElement() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  KalModify* modify = pThis->Modify();
  // Null can mean that no modify command runs, or that the running one answers null itself; ask
  // ModifyCommand() to tell them apart.
  return modify ? modify->LocatedElement() : nullptr;
}
BOOL KalNWProbeCmd2d::XProbe::ModifyHandlesActive() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  KalModify* modify = pThis->Modify();
  return modify && modify->HandlesActive();
}
ULONG KalNWProbeCmd2d::XProbe::ModifyHandlesShown() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  KalModify* modify = pThis->Modify();
  // No modify command counts as no handles shown, so a 0 does not prove that a command is running.
  return modify ? static_cast<ULONG>(modify->HandleDisplay().Shown().size()) : 0;
}
const CLSID* KalNWProbeCmd2d::XProbe::SenseClasses(ULONG* count) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  const std::vector<CLSID>& classes = pThis->SenseHelper().ConstraintClasses();
  // The count is optional, but the array has no end marker, so a caller that walks it needs the
  // count. For an empty list, data() need not be null; only the count of 0 tells. The pointer
  // leads into the helper's own vector and goes stale if that vector reallocates.
  if (count) *count = static_cast<ULONG>(classes.size());
  return classes.data();
}
// These pass arguments and results through unchanged; no pointer is checked on the way, so the
// helper's own handling of null is what a test sees.
PROBE_ASKS_SENSE_HELPER(LONG, HideKeyspotCount, (), ())
PROBE_ASKS_SENSE_HELPER(HRESULT, GetLocateTolerance, (IUnknown* view, double* tolerance), (view, tolerance))
PROBE_ASKS_SENSE_HELPER(HRESULT, SetInvalidLocateElements, (IEnumUnknown* elements), (elements))
PROBE_ASKS_SENSE_HELPER(HRESULT, SetLocateUnknowns, (IUnknown* element), (element))
PROBE_ASKS_SENSE_HELPER(int, SearchNoLocateList, (IUnknown* identity), (identity))
PROBE_ASKS_SENSE_HELPER(int, NWLocate, (IUnknown* view, POINT point, IVexLocateInfoArray* info), (view, point, info))
PROBE_ASKS_SENSE_HELPER(HRESULT, EvaluateNWSystem, (IUnknown* unused, int* status), (unused, status))
PROBE_ASKS_SENSE_HELPER(IUnknown*, DraggedElement, (), ())
PROBE_ASKS_SENSE_HELPER(IUnknown*, SensedElement, (), ())
PROBE_ASKS_SENSE_HELPER(ULONG, NoLocateCount, (), ())
PROBE_ASKS_SENSE_HELPER(ULONG, BucketCount, (), ())
PROBE_ASKS_SENSE_HELPER(BOOL, IndexBuilt, (), ())
PROBE_ASKS_SENSE_HELPER(BOOL, LastSearchFromLastFound, (), ())
