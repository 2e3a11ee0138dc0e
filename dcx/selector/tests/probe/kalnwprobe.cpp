#include "kalnwprobe.h"

#include <vector>

#include "verbframe/kalmodify.h"

IMPLEMENT_VEX_COMMAND(KalNWProbeCmd2d, KalNWArrowCmd2d, CLSID_SelectToolProbe, L"SelectToolProbe_Command")

BEGIN_INTERFACE_MAP(KalNWProbeCmd2d, KalNWArrowCmd2d)
  INTERFACE_PART(KalNWProbeCmd2d, IID_ISelectToolProbe, Probe)
END_INTERFACE_MAP()

KalModify* KalNWProbeCmd2d::Modify() const {
  IVexCommand* command = ModifyCommand();
  return command ? static_cast<KalModify*>(VexMsgTarget::FromCommand(command)) : nullptr;
}

IMPLEMENT_IUNKNOWN_PART(KalNWProbeCmd2d, Probe)
LONG KalNWProbeCmd2d::XProbe::State() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->State();
}
LONG KalNWProbeCmd2d::XProbe::OpenUndoGroups() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->OpenUndoGroups();
}
BOOL KalNWProbeCmd2d::XProbe::GetCommandClsid(UINT commandType, GUID* clsid) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->GetCommandClsid(commandType, clsid);
}
HRESULT KalNWProbeCmd2d::XProbe::GetClsid(IUnknown* element, GUID* clsid) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->GetClsid(element, clsid);
}
ULONG KalNWProbeCmd2d::XProbe::GetSelectSetCount() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->GetSelectSetCount();
}
HRESULT KalNWProbeCmd2d::XProbe::IsInSelectSet(IUnknown* element) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->IsInSelectSet(element);
}
BOOL KalNWProbeCmd2d::XProbe::IsTopDownLocate() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->IsTopDownLocate();
}
HRESULT KalNWProbeCmd2d::XProbe::CreateModifyCommand() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->CreateModifyCommand();
}
HRESULT KalNWProbeCmd2d::XProbe::GetProperties(LONG* kind, LONG* flags) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->GetProperties(kind, flags);
}
BOOL KalNWProbeCmd2d::XProbe::IsModifying() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->IsModifying();
}
const wchar_t* KalNWProbeCmd2d::XProbe::AcceleratorLetters() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->AcceleratorLetters().Str().c_str();
}
HRESULT KalNWProbeCmd2d::XProbe::DisplayFence(int show, POINT corner) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->DisplayFence(show, corner);
}
LONG KalNWProbeCmd2d::XProbe::PixelTolerance() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->PixelTolerance();
}
UINT KalNWProbeCmd2d::XProbe::PauseCursorId() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->PauseCursorId();
}
UINT KalNWProbeCmd2d::XProbe::CopyCursorId() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->CopyCursorId();
}
HRESULT KalNWProbeCmd2d::XProbe::SetupSenseMouse(int idle) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SetupSenseMouse(idle);
}
IUnknown* KalNWProbeCmd2d::XProbe::ModifyCommand() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->ModifyCommand();
}
IVexModifyHandles* KalNWProbeCmd2d::XProbe::ModifyHandles() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->ModifyHandles();
}
GUID KalNWProbeCmd2d::XProbe::ModifyClsid() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->ModifyClsid();
}
IUnknown* KalNWProbeCmd2d::XProbe::ModifyLocatedElement() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  KalModify* modify = pThis->Modify();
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
  return modify ? static_cast<ULONG>(modify->HandleDisplay().Shown().size()) : 0;
}
const CLSID* KalNWProbeCmd2d::XProbe::SenseClasses(ULONG* count) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  const std::vector<CLSID>& classes = pThis->SenseHelper().ConstraintClasses();
  if (count) *count = static_cast<ULONG>(classes.size());
  return classes.data();
}
LONG KalNWProbeCmd2d::XProbe::HideKeyspotCount() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().HideKeyspotCount();
}
HRESULT KalNWProbeCmd2d::XProbe::GetLocateTolerance(IUnknown* view, double* tolerance) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().GetLocateTolerance(view, tolerance);
}
HRESULT KalNWProbeCmd2d::XProbe::SetInvalidLocateElements(IEnumUnknown* elements) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().SetInvalidLocateElements(elements);
}
HRESULT KalNWProbeCmd2d::XProbe::SetLocateUnknowns(IUnknown* element) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().SetLocateUnknowns(element);
}
int KalNWProbeCmd2d::XProbe::SearchNoLocateList(IUnknown* identity) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().SearchNoLocateList(identity);
}
int KalNWProbeCmd2d::XProbe::NWLocate(IUnknown* view, POINT point, IVexLocateInfoArray* info) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().NWLocate(view, point, info);
}
HRESULT KalNWProbeCmd2d::XProbe::EvaluateNWSystem(IUnknown* unused, int* status) {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().EvaluateNWSystem(unused, status);
}
IUnknown* KalNWProbeCmd2d::XProbe::DraggedElement() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().DraggedElement();
}
IUnknown* KalNWProbeCmd2d::XProbe::SensedElement() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().SensedElement();
}
ULONG KalNWProbeCmd2d::XProbe::NoLocateCount() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().NoLocateCount();
}
ULONG KalNWProbeCmd2d::XProbe::BucketCount() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().BucketCount();
}
BOOL KalNWProbeCmd2d::XProbe::IndexBuilt() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().IndexBuilt();
}
BOOL KalNWProbeCmd2d::XProbe::LastSearchFromLastFound() {
  METHOD_PROLOGUE(KalNWProbeCmd2d, Probe)
  return pThis->SenseHelper().LastSearchFromLastFound();
}
