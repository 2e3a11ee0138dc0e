// Automation by member name for the engine's objects: a table of named members, each a
// handler that receives the invoke flags, the arguments and the result. Member ids are
// the positions in the table plus one; DISPID_NEWENUM is the collection's enumerator.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "com/dispatch.h"
#include "com/simple_object.h"

namespace drawcore {

struct DispatchCall {
  WORD flags;
  DISPPARAMS* params;
  VARIANT* result;  // may be null

  UINT ArgumentCount() const { return params ? params->cArgs : 0; }
  // Argument i in call order (0 = first), following references; null when missing.
  VARIANT* Argument(UINT i) const;
  // Argument i converted to the type; DISP_E_PARAMNOTFOUND when missing.
  HRESULT ArgumentAs(UINT i, VARTYPE type, VARIANT* out) const;
  // The value of a property put (the named DISPID_PROPERTYPUT argument or the last one).
  VARIANT* GiveValue() const;
  bool IsGet() const { return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }
  bool IsPut() const { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
  // Result setters (nothing when the caller gave no result).
  HRESULT ReturnLong(LONG value) const;
  HRESULT ReturnDouble(double value) const;
  HRESULT ReturnBool(bool value) const;
  HRESULT ReturnString(const std::wstring& value) const;
  HRESULT ReturnDispatch(IDispatch* object) const;  // adds a reference
  HRESULT ReturnUnknown(IUnknown* object) const;    // as IDispatch when it answers, else VT_UNKNOWN
  // An IEnumVARIANT over items (as VT_UNKNOWN); the items are cleared.
  HRESULT ReturnEnumerator(std::vector<VARIANT>& items) const;
};

class DispatchTable {
 public:
  using Handler = std::function<HRESULT(const DispatchCall&)>;

  void Add(const std::wstring& name, Handler handler);
  void SetEnumerator(Handler handler) { enumerator_ = std::move(handler); }
  // Case-insensitive lookup, as automation names are.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  HRESULT Invoke(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result) const;

 private:
  std::vector<std::pair<std::wstring, Handler>> members_;
  Handler enumerator_;
};

// Ids of member names (1 = the first name) for objects that switch on the id themselves.
HRESULT IdsOfNames(std::initializer_list<const wchar_t*> members, LPOLESTR* names, UINT count, DISPID* ids);
// The answer of objects without type information.
HRESULT NoTypeInfo(UINT* count);

// A standalone automation object built from a table (collections, attribute sets, layers).
class DispatchObject final : public com::SimpleObject<IDispatch> {
 public:
  static DispatchObject* Create();  // one reference for the caller
  DispatchTable& Table() { return table_; }

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

 private:
  DispatchObject() : SimpleObject(IID_IDispatch) {}
  ~DispatchObject() = default;
  DispatchTable table_;
};

}  // namespace drawcore
