// IDispatch of an engine object without type information whose member ids are the positions
// of its member names (1 = the first; names match ignoring case). The object lists
// NamedDispatch among its interfaces in place of IDispatch, names its members and writes Invoke.
#pragma once

#include <initializer_list>

#include "com/dispatch.h"

namespace drawcore {

class NamedDispatch : public IDispatch {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;

 protected:
  ~NamedDispatch() = default;

 private:
  virtual std::initializer_list<const wchar_t*> MemberNames() const = 0;
};

}  // namespace drawcore
