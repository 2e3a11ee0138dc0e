// GoogleMock doubles of the engine interfaces that the helpers call where the real engine
// cannot show a path: a persistence manager that is no document, and a late-bound object
// whose members answer as a test says.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>

#include "com/dispatch.h"
#include "daxutil_counted.h"
#include "drawcore/document_interfaces.h"

namespace daxutil_test {

class MockPersistManager : public CountedDouble<IVexPersistManager> {
 public:
  MockPersistManager() : CountedDouble(IID_IVexPersistManager) {}
  MOCK_METHOD(HRESULT, GetNamedObject, (LPCOLESTR, IUnknown**), (override));
  MOCK_METHOD(HRESULT, GetDefaultContainer, (IUnknown**), (override));
  MOCK_METHOD(HRESULT, AddObject, (IUnknown*, LONG, IUnknown*, LONG), (override));
  MOCK_METHOD(HRESULT, GetObjectId, (IUnknown*, LONG*, LONG), (override));
  MOCK_METHOD(HRESULT, GetDetachService, (IUnknown**), (override));

  HRESULT GetDocument(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetApplication(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetObjectCount(LONG*) override { return E_NOTIMPL; }
  HRESULT IsModified() override { return E_NOTIMPL; }
  HRESULT SetModified(LONG) override { return E_NOTIMPL; }
  HRESULT IsReadOnly() override { return E_NOTIMPL; }
  HRESULT SetNamedObject(LPCOLESTR, IUnknown*) override { return E_NOTIMPL; }
  HRESULT EnumNamedObjects(IEnumVARIANT**) override { return E_NOTIMPL; }
  HRESULT SetDefaultContainer(IUnknown*) override { return E_NOTIMPL; }
  HRESULT FindObject(LONG, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT RemoveObject(IUnknown*) override { return E_NOTIMPL; }
  HRESULT BeginUndoGroup(LONG, LPCOLESTR, LONG) override { return E_NOTIMPL; }
  HRESULT EndUndoGroup(LONG) override { return E_NOTIMPL; }
  HRESULT IsUndoGroupOpen() override { return E_NOTIMPL; }
  HRESULT UndoSteps(LONG) override { return E_NOTIMPL; }
  HRESULT RedoSteps(LONG) override { return E_NOTIMPL; }
  HRESULT RollbackSteps(LONG) override { return E_NOTIMPL; }
  HRESULT GetUndoCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetRedoCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetUndoStep(LONG, LONG*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetRedoStep(LONG, LONG*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetRecordOwner(LONG, REFIID, void**) override { return E_NOTIMPL; }
};

// An automation object: GetIDsOfNames numbers the names it was given from 1; Invoke is
// the mock's, receiving the member id, the flags and the arguments.
class MockDispatch : public CountedDouble<IDispatch> {
 public:
  MockDispatch() : CountedDouble(IID_IDispatch) {}
  // Member ids follow the order of declaration, from 1.
  DISPID Member(const std::wstring& name) {
    auto [it, added] = members_.emplace(name, static_cast<DISPID>(members_.size() + 1));
    return it->second;
  }
  MOCK_METHOD(HRESULT, Call, (DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result));

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    auto it = members_.find(names[0]);
    ids[0] = it == members_.end() ? DISPID_UNKNOWN : it->second;
    return it == members_.end() || count != 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    return Call(member, flags, params, result);
  }

 private:
  std::map<std::wstring, DISPID> members_;
};

}  // namespace daxutil_test
