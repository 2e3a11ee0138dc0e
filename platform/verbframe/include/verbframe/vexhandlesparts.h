// The parts through which the select tool reaches a command's handles (IVexModifyHandles)
// and asks whose undo step a handle drag is (IVexMacroUndo). A modify command answers them
// itself; the macro command site relays them to the macro's mouse service. Each owner names
// its part and defines the slots in its own source:
//
//   class KalThing : public KalMsgTarget {
//    protected:
//     DECLARE_INTERFACE_MAP()
//     DECLARE_MODIFY_HANDLES_PART(ModifyHandles)
//     DECLARE_MACRO_UNDO_PART(UndoOwner)
//   };
//   BEGIN_INTERFACE_MAP(KalThing, KalMsgTarget)
//     INTERFACE_PART(KalThing, IID_IVexModifyHandles, ModifyHandles)
//     INTERFACE_PART(KalThing, IID_IVexMacroUndo, UndoOwner)
//   END_INTERFACE_MAP()
#pragma once

#include "afx/intfmap.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"

#define DECLARE_MODIFY_HANDLES_PART(localClass)                                                              \
  BEGIN_INTERFACE_PART(localClass, IVexModifyHandles)                                                        \
    HRESULT STDMETHODCALLTYPE ShowHandles() override;                                                        \
    HRESULT STDMETHODCALLTYPE HideHandles() override;                                                        \
    HRESULT STDMETHODCALLTYPE LocateHandle(LONG x, LONG y, tagVexHandleHit* hit) override;                   \
    HRESULT STDMETHODCALLTYPE InHandleRange(LONG x, LONG y, tagVexHandleHit* hit) override;                  \
    HRESULT STDMETHODCALLTYPE OverHandle(tagVexHandleHit* hit) override;                                     \
    HRESULT STDMETHODCALLTYPE DragHandle(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, LONG x, \
                                         LONG y, tagGPosition* position) override;                           \
    HRESULT STDMETHODCALLTYPE GetUndoText(wchar_t* buffer, ULONG* size) override;                            \
    HRESULT STDMETHODCALLTYPE SetElement(IUnknown* element, POINT* locatePoint) override;                    \
    HRESULT STDMETHODCALLTYPE SetView(IUnknown* view) override;                                              \
  END_INTERFACE_PART(localClass)

#define DECLARE_MACRO_UNDO_PART(localClass)                                                      \
  BEGIN_INTERFACE_PART(localClass, IVexMacroUndo)                                                \
    HRESULT STDMETHODCALLTYPE EndMacroUndoStep(LONG discard) override;                           \
    HRESULT STDMETHODCALLTYPE BeginMacroUndoStep(const CLSID* macroClass, LPCWSTR name) override; \
    HRESULT STDMETHODCALLTYPE KeepsUndoStep(LONG* keeps) override;                               \
  END_INTERFACE_PART(localClass)
