// The grid toggles: each wake-up turns the active view's grid display (or snap) flag, read
// and written through the grid settings' members the command names, over: 0 becomes -1, any
// other value 0.
#pragma once

#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "onestep.h"

template <class Cmd, HRESULT (IVexGridSettings::*GetFlag)(SHORT*), HRESULT (IVexGridSettings::*SetFlag)(SHORT)>
class GridToggle : public OneStepCommand<Cmd> {
 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = VexMsgTarget::Init(document, view, arguments);
    return document ? hr : E_POINTER;
  }
  HRESULT WakeUp(LONG flags) override {
    com::Ref<IVexGridSettings> grid;
    HRESULT hr = GetActiveGrid(grid.put());
    if (FAILED(hr)) return hr;
    SHORT on = 0;
    if (FAILED(hr = (grid.get()->*GetFlag)(&on))) return this->Report(hr);
    if (FAILED(hr = (grid.get()->*SetFlag)(on == 0 ? SHORT{-1} : SHORT{0}))) return this->Report(hr);
    return S_OK;
  }
  HRESULT Sleep(LONG flags) override {
    VexMsgTarget::Sleep(flags);
    return S_OK;
  }
  static constexpr LONG kCommandFlags = kVexCommandTransparent;
};

class GridDisplayCmd
    : public GridToggle<GridDisplayCmd, &IVexGridSettings::GetDisplay, &IVexGridSettings::SetDisplay> {
  DECLARE_KAL_COMMAND_CLASS(GridDisplayCmd, VexMsgTarget, "dcx\\panzoom\\GRIDDISP")
};

class GridSnapCmd : public GridToggle<GridSnapCmd, &IVexGridSettings::GetSnap, &IVexGridSettings::SetSnap> {
  DECLARE_KAL_COMMAND_CLASS(GridSnapCmd, VexMsgTarget, "dcx\\panzoom\\GRIDSNAP")
};
