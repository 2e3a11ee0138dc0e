// The grid control's dispatch objects. Each answers its members by dispatch id over the shared
// model, from its table of members (gridmembers.cpp): a new member is one more entry there.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>

#include "cellsheet/gridcontrol.h"
#include "gridmodel.h"

namespace cellsheet {

// One call as a member sees it: the positional arguments in their natural order, the value
// of a property put, and where a result goes.
struct GridCall {
  WORD flags = 0;
  std::vector<const VARIANT*> arguments;
  const VARIANT* value = nullptr;
  VARIANT* result = nullptr;

  bool IsPut() const { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
  HRESULT Long(size_t index, LONG* out) const;
  HRESULT PutLong(LONG* target) const;
  HRESULT PutBool(bool* target) const;
  HRESULT ReturnLong(LONG value) const;
  HRESULT ReturnBool(bool value) const;
  // Hands a new object (its one reference) to the result.
  HRESULT ReturnObject(IDispatch* object) const;
};

// One member of a dispatch object: what a get (or a method call) does and what a put does;
// null where the member has none.
template <class Object>
struct GridMember {
  DISPID id;
  HRESULT (*get)(Object&, const GridCall&);
  HRESULT (*put)(Object&, const GridCall&);
};

template <class Object>
class GridMemberTable {
 public:
  GridMemberTable(std::initializer_list<GridMember<Object>> members) : members_(members) {}
  HRESULT Call(Object& object, DISPID id, const GridCall& call) const {
    for (const GridMember<Object>& member : members_) {
      if (member.id != id) continue;
      auto action = call.IsPut() ? member.put : member.get;
      return action ? action(object, call) : DISP_E_MEMBERNOTFOUND;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::vector<GridMember<Object>> members_;
};

class GridDispatch : public IDispatch {
 public:
  explicit GridDispatch(std::shared_ptr<GridModel> model) : model_(std::move(model)) {}
  virtual ~GridDispatch() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

  GridModel& Model() { return *model_; }
  const std::shared_ptr<GridModel>& SharedModel() const { return model_; }

 protected:
  virtual HRESULT Member(DISPID member, const GridCall& call) = 0;
  // Interfaces beyond IDispatch (no reference taken yet); null when not answered.
  virtual void* OtherInterface(REFIID) { return nullptr; }

  std::shared_ptr<GridModel> model_;

 private:
  std::atomic<ULONG> references_{1};
};

// The scripted user's gestures on a grid, told through the control's events or the grid
// window's messages.
class GridGestures : public IVexGridUser {
 public:
  HRESULT STDMETHODCALLTYPE GetCellText(LONG row, LONG column, BSTR* text) override;
  LONG STDMETHODCALLTYPE RowCount() override { return GestureModel().RowCount(); }
  LONG STDMETHODCALLTYPE ColumnCount() override { return GestureModel().ColumnCount(); }
  BOOL STDMETHODCALLTYPE IsRowSelected(LONG row) override;
  LONG STDMETHODCALLTYPE RedrawCount() override { return GestureModel().redraws; }

 protected:
  virtual GridModel& GestureModel() = 0;
};

class GridControl final : public GridDispatch, public IVexEventSource, public GridGestures {
 public:
  GridControl();
  static HRESULT Create(IUnknown* outer, REFIID iid, void** out);
  static const GridMemberTable<GridControl> members;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return GridDispatch::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return GridDispatch::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return GridDispatch::Release(); }

  HRESULT STDMETHODCALLTYPE Advise(IDispatch* sink) override;
  HRESULT STDMETHODCALLTYPE Unadvise() override;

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

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override { return members.Call(*this, member, call); }
  void* OtherInterface(REFIID iid) override;
  GridModel& GestureModel() override { return *model_; }

 private:
  HRESULT DeleteSelectedRows();
  HRESULT FireBefore(DISPID event, LONG row, LONG column, LONG kind, LONG* result);
  HRESULT FirePointer(DISPID event, short button, LONG row);
  // The user's value for a cell: the container hears 50 (typing) and, when it lets the edit
  // go ahead, the cell takes the value and 6 follows.
  HRESULT EnterValue(LONG row, LONG column, const VARIANT& value);
};

// A dispatch object of the grid with its table of members.
#define VEX_GRID_PART(Name, ...)                                                                    \
  class Name final : public GridDispatch {                                                          \
   public:                                                                                          \
    static const GridMemberTable<Name> members;                                                     \
    __VA_ARGS__                                                                                     \
                                                                                                    \
   protected:                                                                                       \
    HRESULT Member(DISPID member, const GridCall& call) override { return members.Call(*this, member, call); } \
  }

VEX_GRID_PART(GridRows, using GridDispatch::GridDispatch;);
VEX_GRID_PART(GridColumns, using GridDispatch::GridDispatch;);
VEX_GRID_PART(GridCells, using GridDispatch::GridDispatch;);
VEX_GRID_PART(GridEditObject, using GridDispatch::GridDispatch;);
VEX_GRID_PART(GridRowItem,
              GridRowItem(std::shared_ptr<GridModel> model, LONG row) : GridDispatch(std::move(model)), row(row) {}
              const LONG row;);
VEX_GRID_PART(GridColumnItem,
              GridColumnItem(std::shared_ptr<GridModel> model, LONG column)
              : GridDispatch(std::move(model)), column(column) {}
              const LONG column;);
VEX_GRID_PART(GridCellItem,
              GridCellItem(std::shared_ptr<GridModel> model, LONG row, LONG column)
              : GridDispatch(std::move(model)), row(row), column(column) {}
              const LONG row;
              const LONG column;);

#undef VEX_GRID_PART

}  // namespace cellsheet
