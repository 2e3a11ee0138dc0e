// The select tool of the tests: the exported select tool as a derived tool sees it, with
// what it reads answered through ISelectToolProbe (selectprobe.h).
#pragma once

#include "kalnwcmd.h"
#include "selectprobe.h"

// A forward declaration is enough, since only a pointer is named here; the .cpp file includes the
// full class for its cast and calls.
class KalModify;

// The probe interface sits in a nested part, not in a second base class. Many questions share name
// and arguments with the tool's own members, and with a second base one function could override
// both, leaving the forwarding call to call itself.
class KalNWProbeCmd2d : public KalNWArrowCmd2d {
  DECLARE_VEX_COMMAND(KalNWProbeCmd2d)

 protected:
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(Probe, ISelectToolProbe)
    LONG STDMETHODCALLTYPE State() override;
    LONG STDMETHODCALLTYPE OpenUndoGroups() override;
    BOOL STDMETHODCALLTYPE GetCommandClsid(UINT commandType, GUID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetClsid(IUnknown* element, GUID* clsid) override;
    ULONG STDMETHODCALLTYPE GetSelectSetCount() override;
    HRESULT STDMETHODCALLTYPE IsInSelectSet(IUnknown* element) override;
    BOOL STDMETHODCALLTYPE IsTopDownLocate() override;
    BOOL STDMETHODCALLTYPE IsModifying() override;
    const wchar_t* STDMETHODCALLTYPE AcceleratorLetters() override;
    HRESULT STDMETHODCALLTYPE DisplayFence(int show, POINT corner) override;
    LONG STDMETHODCALLTYPE PixelTolerance() override;
    UINT STDMETHODCALLTYPE PauseCursorId() override;
    UINT STDMETHODCALLTYPE CopyCursorId() override;
    HRESULT STDMETHODCALLTYPE SetupSenseMouse(int idle) override;
    IUnknown* STDMETHODCALLTYPE ModifyCommand() override;
    IVexModifyHandles* STDMETHODCALLTYPE ModifyHandles() override;
    GUID STDMETHODCALLTYPE ModifyClsid() override;
    // This question and the next two are put to the modify command itself, so they go through
    // Modify() and answer null, FALSE and 0 when none is running.
    IUnknown* STDMETHODCALLTYPE ModifyLocatedElement() override;
    BOOL STDMETHODCALLTYPE ModifyHandlesActive() override;
    ULONG STDMETHODCALLTYPE ModifyHandlesShown() override;
    const CLSID* STDMETHODCALLTYPE SenseClasses(ULONG* count) override;
    // From here to LastSearchFromLastFound() the sense helper answers, not the tool.
    LONG STDMETHODCALLTYPE HideKeyspotCount() override;
    HRESULT STDMETHODCALLTYPE GetLocateTolerance(IUnknown* view, double* tolerance) override;
    HRESULT STDMETHODCALLTYPE SetInvalidLocateElements(IEnumUnknown* elements) override;
    HRESULT STDMETHODCALLTYPE SetLocateUnknowns(IUnknown* element) override;
    int STDMETHODCALLTYPE SearchNoLocateList(IUnknown* identity) override;
    int STDMETHODCALLTYPE NWLocate(IUnknown* view, POINT point, IVexLocateInfoArray* info) override;
    HRESULT STDMETHODCALLTYPE EvaluateNWSystem(IUnknown* unused, int* status) override;
    IUnknown* STDMETHODCALLTYPE DraggedElement() override;
    IUnknown* STDMETHODCALLTYPE SensedElement() override;
    ULONG STDMETHODCALLTYPE NoLocateCount() override;
    ULONG STDMETHODCALLTYPE BucketCount() override;
    BOOL STDMETHODCALLTYPE IndexBuilt() override;
    BOOL STDMETHODCALLTYPE LastSearchFromLastFound() override;
    // Back to the tool's own members. A new question needs a pure virtual in ISelectToolProbe, an
    // override in this part and a body in the .cpp file; without the override the part stays
    // abstract and cannot be built.
    HRESULT STDMETHODCALLTYPE CreateModifyCommand() override;
    HRESULT STDMETHODCALLTYPE GetProperties(LONG* kind, LONG* flags) override;
  END_INTERFACE_PART(Probe)

 private:
  // The modify command the tool runs, as the verbframe class every modify command derives
  // from (null: none).
  KalModify* Modify() const;
};
