// A select tool for the tests: a tool derived from the exported select tool class, built
// into a test module of its own, that answers ISelectToolProbe besides the command
// interfaces. Through it a test reads what a derived tool reads (the press state, the
// utilities, the modify command hand-off, the sensing helper) without reaching into the
// module: the interface carries only plain values and COM pointers.
#pragma once

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/guid.h"

class IEnumUnknown;
class IVexLocateInfoArray;
class IVexModifyHandles;

VEX_IID(CLSID_SelectToolProbe, F11E57AF-4C38-40CE-9744-DADF02FA09A2);
VEX_IID(IID_ISelectToolProbe, 0D26DDBF-28B4-4A5A-ACFC-20356224C375);

// Pointers answered are no references: they live as long as the tool holds them.
class ISelectToolProbe : public IUnknown {
 public:
  // ---- The tool ---------------------------------------------------------------------------
  virtual LONG STDMETHODCALLTYPE State() = 0;
  virtual LONG STDMETHODCALLTYPE OpenUndoGroups() = 0;
  virtual BOOL STDMETHODCALLTYPE GetCommandClsid(UINT commandType, GUID* clsid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClsid(IUnknown* element, GUID* clsid) = 0;
  virtual ULONG STDMETHODCALLTYPE GetSelectSetCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE IsInSelectSet(IUnknown* element) = 0;
  virtual BOOL STDMETHODCALLTYPE IsTopDownLocate() = 0;
  virtual BOOL STDMETHODCALLTYPE IsModifying() = 0;
  virtual const wchar_t* STDMETHODCALLTYPE AcceleratorLetters() = 0;
  virtual HRESULT STDMETHODCALLTYPE DisplayFence(int show, POINT corner) = 0;
  virtual LONG STDMETHODCALLTYPE PixelTolerance() = 0;
  virtual UINT STDMETHODCALLTYPE PauseCursorId() = 0;
  virtual UINT STDMETHODCALLTYPE CopyCursorId() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetupSenseMouse(int idle) = 0;

  // ---- The modify command the tool runs ----------------------------------------------------
  virtual IUnknown* STDMETHODCALLTYPE ModifyCommand() = 0;  // null: none
  virtual IVexModifyHandles* STDMETHODCALLTYPE ModifyHandles() = 0;
  virtual GUID STDMETHODCALLTYPE ModifyClsid() = 0;
  virtual IUnknown* STDMETHODCALLTYPE ModifyLocatedElement() = 0;
  virtual BOOL STDMETHODCALLTYPE ModifyHandlesActive() = 0;
  virtual ULONG STDMETHODCALLTYPE ModifyHandlesShown() = 0;

  // ---- The sensing helper ------------------------------------------------------------------
  // The relationship classes sensed, *count of them.
  virtual const CLSID* STDMETHODCALLTYPE SenseClasses(ULONG* count) = 0;
  virtual LONG STDMETHODCALLTYPE HideKeyspotCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLocateTolerance(IUnknown* view, double* tolerance) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetInvalidLocateElements(IEnumUnknown* elements) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetLocateUnknowns(IUnknown* element) = 0;
  virtual int STDMETHODCALLTYPE SearchNoLocateList(IUnknown* identity) = 0;
  virtual int STDMETHODCALLTYPE NWLocate(IUnknown* view, POINT point, IVexLocateInfoArray* info) = 0;
  virtual HRESULT STDMETHODCALLTYPE EvaluateNWSystem(IUnknown* unused, int* status) = 0;
  virtual IUnknown* STDMETHODCALLTYPE DraggedElement() = 0;
  virtual IUnknown* STDMETHODCALLTYPE SensedElement() = 0;
  virtual ULONG STDMETHODCALLTYPE NoLocateCount() = 0;
  virtual ULONG STDMETHODCALLTYPE BucketCount() = 0;
  virtual BOOL STDMETHODCALLTYPE IndexBuilt() = 0;
  virtual BOOL STDMETHODCALLTYPE LastSearchFromLastFound() = 0;

  // ---- The modify command hand-off, asked again --------------------------------------------
  virtual HRESULT STDMETHODCALLTYPE CreateModifyCommand() = 0;

  // ---- What the engine asks the command ---------------------------------------------------
  virtual HRESULT STDMETHODCALLTYPE GetProperties(LONG* kind, LONG* flags) = 0;
};
