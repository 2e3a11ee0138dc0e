// The grid toggles: each wake-up turns the active view's grid display (or snap) flag over:
// 0 becomes -1, any other value 0.
#pragma once

#include "com/ref.h"
#include "onestep.h"

template <class Cmd>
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
    if (FAILED(hr = Cmd::GetFlag(grid.get(), &on))) return this->Report(hr);
    if (FAILED(hr = Cmd::SetFlag(grid.get(), on == 0 ? SHORT{-1} : SHORT{0}))) return this->Report(hr);
    return S_OK;
  }
  HRESULT Sleep(LONG flags) override {
    VexMsgTarget::Sleep(flags);
    return S_OK;
  }
};

class GridDisplayCmd : public GridToggle<GridDisplayCmd> {
  DECLARE_KAL_COMMAND_CLASS(GridDisplayCmd, VexMsgTarget, "dcx\\panzoom\\GRIDDISP")

  static HRESULT GetFlag(IVexGridSettings* grid, SHORT* on) { return grid->GetDisplay(on); }
  static HRESULT SetFlag(IVexGridSettings* grid, SHORT on) { return grid->SetDisplay(on); }

 private:
  friend class KalOneShotCommand<GridDisplayCmd, VexMsgTarget>;
  static constexpr LONG kCommandFlags = 1;
};

class GridSnapCmd : public GridToggle<GridSnapCmd> {
  DECLARE_KAL_COMMAND_CLASS(GridSnapCmd, VexMsgTarget, "dcx\\panzoom\\GRIDSNAP")

  static HRESULT GetFlag(IVexGridSettings* grid, SHORT* on) { return grid->GetSnap(on); }
  static HRESULT SetFlag(IVexGridSettings* grid, SHORT on) { return grid->SetSnap(on); }

 private:
  friend class KalOneShotCommand<GridSnapCmd, VexMsgTarget>;
  static constexpr LONG kCommandFlags = 1;
};
