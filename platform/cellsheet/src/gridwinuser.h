// The scripted user's hands on a grid window: each gesture changes the shared model and tells
// the window's owner through the grid messages, in the order gridwindow.h states.
#pragma once

#include <memory>

#include "com/simple_object.h"
#include "gridparts.h"

namespace cellsheet {

// The gestures answer as IVexGridUser, the one interface they add to.
class GridWindowUser final : public com::SimpleObject<GridGestures> {
 public:
  explicit GridWindowUser(std::shared_ptr<GridModel> model)
      : SimpleObject(IID_IVexGridUser), model_(std::move(model)) {}

  HRESULT STDMETHODCALLTYPE ClickRow(LONG row) override;
  HRESULT STDMETHODCALLTYPE TypeIntoCell(LONG row, LONG column, const wchar_t* text) override;
  HRESULT STDMETHODCALLTYPE DragOverRows(LONG first, LONG last) override;
  HRESULT STDMETHODCALLTYPE DoubleClickRow(LONG row) override;
  HRESULT STDMETHODCALLTYPE CheckCell(LONG row, LONG column) override;
  HRESULT STDMETHODCALLTYPE ChooseInCell(LONG row, LONG column, const wchar_t* entry) override;
  HRESULT STDMETHODCALLTYPE ExpandRow(LONG row) override;
  HRESULT STDMETHODCALLTYPE PressKey(UINT key) override;
  HRESULT STDMETHODCALLTYPE PointAtRow(LONG row) override;
  HRESULT STDMETHODCALLTYPE RightClickRow(LONG row) override;

  // The window is gone (its parent took it along): the grid has no window and no owner.
  void WindowGone() {
    model_->window = nullptr;
    model_->owner = nullptr;
  }

 protected:
  GridModel& GestureModel() override { return *model_; }

 private:
  // A click on the cell; false when the owner took it or the row went meanwhile.
  bool ClickCell(LONG row, LONG column);
  // Whether the user may edit the cell, a cell of that kind.
  bool Editable(LONG row, LONG column, VexGridCellKind kind) const;
  // The user's value goes into the cell unless the owner refuses the edit.
  HRESULT Edit(LONG row, LONG column, const CellValue& value);
  HRESULT DeleteSelectedRows();

  std::shared_ptr<GridModel> model_;
};

}  // namespace cellsheet
