// The grid's dispatch objects. Each answers its members by dispatch id over the shared model.
#pragma once

#include <atomic>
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

 protected:
  virtual HRESULT Member(DISPID member, const GridCall& call) = 0;
  // Interfaces beyond IDispatch (no reference taken yet); null when not answered.
  virtual void* OtherInterface(REFIID) { return nullptr; }

  std::shared_ptr<GridModel> model_;

 private:
  std::atomic<ULONG> references_{1};
};

class GridControl final : public GridDispatch, public IVexEventSource, public IVexGridUser {
 public:
  GridControl();
  static HRESULT Create(IUnknown* outer, REFIID iid, void** out);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return GridDispatch::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return GridDispatch::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return GridDispatch::Release(); }

  HRESULT STDMETHODCALLTYPE Advise(IDispatch* sink) override;
  HRESULT STDMETHODCALLTYPE Unadvise() override;

  HRESULT STDMETHODCALLTYPE ClickRow(LONG row) override;
  HRESULT STDMETHODCALLTYPE TypeIntoCell(LONG row, LONG column, const wchar_t* text) override;
  HRESULT STDMETHODCALLTYPE GetCellText(LONG row, LONG column, BSTR* text) override;
  LONG STDMETHODCALLTYPE RowCount() override { return static_cast<LONG>(model_->rows.size()); }
  LONG STDMETHODCALLTYPE ColumnCount() override { return static_cast<LONG>(model_->columns.size()); }
  BOOL STDMETHODCALLTYPE IsRowSelected(LONG row) override;
  LONG STDMETHODCALLTYPE RedrawCount() override { return model_->redraws; }

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;
  void* OtherInterface(REFIID iid) override;

 private:
  HRESULT FireBefore(DISPID event, LONG row, LONG column, LONG kind, LONG* result);
};

class GridRows final : public GridDispatch {
 public:
  using GridDispatch::GridDispatch;

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;

 private:
  HRESULT Add(const GridCall& call);
  HRESULT Delete(const GridCall& call);
};

class GridRowItem final : public GridDispatch {
 public:
  GridRowItem(std::shared_ptr<GridModel> model, LONG row) : GridDispatch(std::move(model)), row_(row) {}

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;

 private:
  LONG row_;
};

class GridColumns final : public GridDispatch {
 public:
  using GridDispatch::GridDispatch;

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;
};

class GridColumnItem final : public GridDispatch {
 public:
  GridColumnItem(std::shared_ptr<GridModel> model, LONG column) : GridDispatch(std::move(model)), column_(column) {}

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;

 private:
  LONG column_;
};

class GridCells final : public GridDispatch {
 public:
  using GridDispatch::GridDispatch;

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;
};

class GridCellItem final : public GridDispatch {
 public:
  GridCellItem(std::shared_ptr<GridModel> model, LONG row, LONG column)
      : GridDispatch(std::move(model)), row_(row), column_(column) {}

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;

 private:
  LONG row_;
  LONG column_;
};

class GridEditObject final : public GridDispatch {
 public:
  using GridDispatch::GridDispatch;

 protected:
  HRESULT Member(DISPID member, const GridCall& call) override;
};

}  // namespace cellsheet
