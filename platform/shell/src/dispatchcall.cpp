#include "dispatchcall.h"

#include <cstdlib>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "resfile/utf8.h"
#include "win/host.h"

namespace shell {
namespace {

// A script's argument: a whole number goes as one, anything else as text.
VARIANT ArgumentOf(const std::string& text) {
  VARIANT value;
  VariantInit(&value);
  char* end = nullptr;
  long number = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == 0) {
    value.vt = VT_I4;
    value.lVal = number;
  } else {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(resfile::Utf8ToWideLossy(text).c_str());
  }
  return value;
}

// What a call gave, as the event shows it: a text, a number or an object's name.
std::wstring ResultText(VARIANT& result) {
  if (result.vt == VT_DISPATCH && result.pdispVal) {
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(L"Name");
    VARIANT named;
    VariantInit(&named);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (SUCCEEDED(result.pdispVal->GetIDsOfNames(IID_NULL, &name, 1, 0, &id)) &&
        SUCCEEDED(result.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &named, nullptr, nullptr))) {
      std::wstring text = named.vt == VT_BSTR && named.bstrVal ? named.bstrVal : L"";
      VariantClear(&named);
      return text;
    }
    return L"";
  }
  VARIANT text;
  VariantInit(&text);
  std::wstring shown;
  if (SUCCEEDED(VariantChangeType(&text, &result, 0, VT_BSTR)) && text.bstrVal) shown = text.bstrVal;
  VariantClear(&text);
  return shown;
}

// The members of a collection, as the event lists them: their count and their names one a
// line; nothing for an object that enumerates no members.
void ListMembers(IDispatch* object, win::Event& event) {
  VARIANT enumeration;
  VariantInit(&enumeration);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr = object->Invoke(DISPID_NEWENUM, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &enumeration,
                              nullptr, nullptr);
  com::Ref<IEnumVARIANT> members;
  if (SUCCEEDED(hr) && (enumeration.vt == VT_UNKNOWN || enumeration.vt == VT_DISPATCH) && enumeration.punkVal)
    members = COM_QUERY_AS(IEnumVARIANT, enumeration.punkVal);
  VariantClear(&enumeration);
  if (!members) return;
  std::wstring names;
  VARIANT member;
  VariantInit(&member);
  for (; members->Next(1, &member, nullptr) == S_OK; ++event.x) {
    names += (event.x ? L"\n" : L"") + ResultText(member);
    VariantClear(&member);
  }
  event.flags |= kCallGaveCollection;
  event.source = resfile::WideToUtf8Lossy(names);
}

}  // namespace

bool IsCallByNameEvent(const std::string& type) {
  return type == "variablesCall" || type == "layersCall" || type == "frameStylesCall" || type == "charFormatsCall";
}

std::vector<std::string> CalledMembers(const win::Event& event) {
  std::vector<std::string> names;
  if (!(event.flags & kCallGaveCollection) || event.x == 0) return names;
  size_t begin = 0;
  for (size_t end; (end = event.source.find('\n', begin)) != std::string::npos; begin = end + 1)
    names.push_back(event.source.substr(begin, end - begin));
  names.push_back(event.source.substr(begin));
  return names;
}

bool CallByName(IDispatch* object, const std::string& what, const std::string& member,
                const std::vector<std::string>& arguments, const char* eventType, std::string* error) {
  std::wstring wide = resfile::Utf8ToWideLossy(member);
  auto* name = const_cast<LPOLESTR>(wide.c_str());
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) {
    *error = what + " has no member " + member;
    return false;
  }
  std::vector<VARIANT> reversed;
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(ArgumentOf(*it));
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VARIANT result;
  VariantInit(&result);
  // One argument: a method, else a property set, else a property read with an index.
  const bool one = reversed.size() == 1;
  HRESULT hr = object->Invoke(id, IID_NULL, 0, one ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                              &result, nullptr, nullptr);
  if (one && hr == DISP_E_MEMBERNOTFOUND) {
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS putParams{reversed.data(), &put, 1, 1};
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, &result, nullptr, nullptr);
  }
  if (one && hr == DISP_E_MEMBERNOTFOUND)
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr);
  win::Event event;
  event.type = eventType;
  event.text = wide;
  event.caption = SUCCEEDED(hr) ? ResultText(result) : L"";
  event.hr = hr;
  if (SUCCEEDED(hr) && result.vt == VT_DISPATCH && result.pdispVal) ListMembers(result.pdispVal, event);
  win::Host::Current().Events().Append(std::move(event));
  VariantClear(&result);
  for (VARIANT& argument : reversed) VariantClear(&argument);
  return true;
}

}  // namespace shell
