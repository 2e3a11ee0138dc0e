#include "dispatchcall.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <string_view>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "resfile/utf8.h"
#include "shell/script.h"
#include "win/host.h"

namespace shell {
namespace {

// A whole number as strtol reads one: blanks, a sign, digits and nothing after them.
bool IsWholeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A real number as a script writes one: digits with a decimal point or an exponent.
bool IsRealNumber(std::string_view text) {
  const bool digits = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool real = text.find_first_of(".eE") != std::string_view::npos;
  return digits && real && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

bool WholeArgument(const std::string& text, VARIANT& value, std::string* error) {
  long long number = 0;
  const char* first = text.c_str() + text.find_first_not_of(" \t\n\v\f\r");
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, text.c_str() + text.size(), number);
  if (ec != std::errc() || number < INT32_MIN || number > INT32_MAX) {
    *error = "'" + ShownWord(text) + "' lies beyond the whole numbers an argument takes (-2147483648 to 2147483647)";
    return false;
  }
  value.vt = VT_I4;
  value.lVal = static_cast<LONG>(number);
  return true;
}

bool RealArgument(const std::string& text, VARIANT& value, std::string* error) {
  double number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(number))) {
    *error = "'" + ShownWord(text) + "' lies beyond the real numbers an argument takes";
    return false;
  }
  if (ec != std::errc() || end != text.data() + text.size()) {
    *error = "'" + ShownWord(text) + "' is not a number";
    return false;
  }
  value.vt = VT_R8;
  value.dblVal = number;
  return true;
}

// A script's argument as the call takes it (see CallArgument); false with a message for a
// number beyond what its type holds. A text keeps every character, a NUL among them.
bool ArgumentOf(const CallArgument& argument, VARIANT& value, std::string* error) {
  VariantInit(&value);
  if (IsWholeNumber(argument.text)) return WholeArgument(argument.text, value, error);
  if (!argument.quoted && IsRealNumber(argument.text)) return RealArgument(argument.text, value, error);
  const std::wstring text = resfile::Utf8ToWideLossy(argument.text);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return true;
}

// The arguments as the call takes them, the last first; false with a message (and none
// kept) when one is refused.
bool ArgumentsOf(const std::vector<CallArgument>& arguments, std::vector<VARIANT>& reversed, std::string* error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (ArgumentOf(arguments[i], reversed[arguments.size() - 1 - i], error)) continue;
    for (VARIANT& argument : reversed) VariantClear(&argument);
    return false;
  }
  return true;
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
                const std::vector<CallArgument>& arguments, const char* eventType, std::string* error) {
  std::wstring wide = resfile::Utf8ToWideLossy(member);
  auto* name = const_cast<LPOLESTR>(wide.c_str());
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) {
    *error = what + " has no member " + member;
    return false;
  }
  std::vector<VARIANT> reversed(arguments.size());
  if (!ArgumentsOf(arguments, reversed, error)) return false;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VARIANT result;
  VariantInit(&result);
  // One argument: a method, else a property set, else a property read with an index.
  const bool one = reversed.size() == 1;
  UINT refusedArgument = UINT_MAX;  // as rgvarg counts, the last argument 0
  HRESULT hr = object->Invoke(id, IID_NULL, 0, one ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                              &result, nullptr, &refusedArgument);
  if (one && hr == DISP_E_MEMBERNOTFOUND) {
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS putParams{reversed.data(), &put, 1, 1};
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, &result, nullptr, &refusedArgument);
  }
  if (one && hr == DISP_E_MEMBERNOTFOUND)
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, &refusedArgument);
  if (hr == DISP_E_OVERFLOW && refusedArgument < arguments.size()) {
    const CallArgument& refused = arguments[arguments.size() - 1 - refusedArgument];
    *error = "'" + ShownWord(refused.text) + "' lies beyond what argument " +
             std::to_string(arguments.size() - refusedArgument) + " of " + member + " takes";
    for (VARIANT& argument : reversed) VariantClear(&argument);
    return false;
  }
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
