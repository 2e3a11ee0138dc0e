// A style librarian that a test puts where a document's would stand: every member answers
// E_NOTIMPL and the test owns it (its counts never free it). A test derives from it and
// overrides the members its case reaches.
#pragma once

#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "drawcore/style_interfaces.h"

namespace drawcore::testing {

class StubLibrarian : public IVexStyleLibrarian {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IVexStyleLibrarian) return E_NOINTERFACE;
    *out = static_cast<IVexStyleLibrarian*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  // 1 once every reference handed out has been given back.
  ULONG References() const { return refs_; }
  HRESULT GetStyleByKey(LONG, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetStyleId(IUnknown*, LONG*) override { return E_NOTIMPL; }
  HRESULT AddStyle(const tagVexSTYLEREQUEST*, LONG*) override { return E_NOTIMPL; }
  HRESULT FindStyleId(BSTR, REFGUID, LONG*) override { return E_NOTIMPL; }
  HRESULT GetStyleName(LONG, LPOLESTR, LONG*) override { return E_NOTIMPL; }
  HRESULT RenameStyle(LONG, LPCOLESTR, LONG) override { return E_NOTIMPL; }
  HRESULT DeleteStyle(BSTR, REFGUID) override { return E_NOTIMPL; }
  HRESULT GetActiveStyleId(REFGUID, LONG*, LONG) override { return E_NOTIMPL; }
  HRESULT SetActiveStyle(REFGUID, LONG) override { return E_NOTIMPL; }
  HRESULT GetParentId(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetStyleNames(GUID, IVexStyleNameList**) override { return E_NOTIMPL; }
  HRESULT EnumStyles(REFGUID, IUnknown**) override { return E_NOTIMPL; }
  HRESULT CountStyles(REFGUID, LONG*) override { return E_NOTIMPL; }
  HRESULT IsStyleInUse(LONG, BOOL*) override { return E_NOTIMPL; }
  HRESULT ResourceFilesChanged(LONG) override { return E_NOTIMPL; }
  HRESULT FindStyleIdByName(BSTR, REFGUID, LONG*) override { return E_NOTIMPL; }
  HRESULT StyleModified(LONG) override { return E_NOTIMPL; }

 private:
  ULONG refs_ = 1;
};

}  // namespace drawcore::testing
