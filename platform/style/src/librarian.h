// A document's style librarian: the styles it holds, keyed from 1 in the order they came
// (a style's id is its key here), and its active style of each type. It is its own holder
// (IVexLibrarianHolder), so a document keeps it directly as its named object.
#pragma once

#include <vector>

#include "drawcore/style_interfaces.h"
#include "linear_style.h"

namespace style {

class Librarian : public IVexStyleLibrarian, public IVexLibrarianHolder {
 public:
  static Librarian* Create();  // one reference for the caller, holding "Normal", active

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IVexStyleLibrarian
  HRESULT GetStyleByKey(LONG key, IUnknown** style) override;
  HRESULT GetStyleById(LONG id, IUnknown** style) override;
  HRESULT AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) override;
  HRESULT GetStyleName(LONG key, LPOLESTR buffer, LONG size) override;
  HRESULT GetActiveStyle(REFGUID type, IUnknown** style, LONG flags) override;
  // IVexLibrarianHolder
  HRESULT GetLibrarian(IUnknown** librarian) override;
  HRESULT GetServedLibrarian(IUnknown** librarian) override;

 private:
  Librarian() = default;
  virtual ~Librarian();
  LinearStyle* StyleWith(LONG key) const;
  LONG Hold(LinearStyle* style);

  ULONG refs_ = 1;
  std::vector<LinearStyle*> styles_;  // counted; key = position + 1
  LONG activeLinear_ = 0;
};

}  // namespace style
