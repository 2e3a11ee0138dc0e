/*
 * Implements a scriptable browser control that shows no page but lists the symbol files of the
 * folder it is sent to. Calls arrive through Invoke, which sends navigation and history moves on
 * to Show; that records the location, rebuilds the listing and then raises two events on the
 * connected sink. Two stacks of locations, one for each direction, hold the history and trade
 * entries as the user steps. Property reads answer from the stored state without looking at the
 * disk again.
 */
#include "browserctl/browserctl.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/eventsource.h"
#include "com/multi_object.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/variant.h"
#include "storage/storage.h"

namespace browserctl {
namespace {

namespace fs = std::filesystem;

VEX_DEFINE_GUID(kDrawingDocumentClass, 0x0A1CF23D, 0x6DCA, 0x11D2, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02);
constexpr std::uint32_t kSymbolFileKind = 1;

struct Member {
  const wchar_t* name;
  DISPID id;
};
constexpr Member kMembers[] = {{L"GoBack", kBrowserGoBack},         {L"GoForward", kBrowserGoForward},
                               {L"Navigate", kBrowserNavigate},     {L"Stop", kBrowserStop},
                               {L"Refresh", kBrowserRefresh},       {L"Width", kBrowserWidth},
                               {L"Height", kBrowserHeight},         {L"LocationName", kBrowserLocationName},
                               {L"Listing", kBrowserListing}};

// The loop stops at the end of the shorter name, so the last comparison is equal only if both
// ended there: "Go" against "GoBack" compares a zero with B and fails.
bool SameName(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b)
    if (std::towlower(*a) != std::towlower(*b)) return false;
  return *a == *b;
}

// A symbol file: a compound file of the drawing document class whose version stream says so.
bool IsSymbolFile(const fs::path& file) {
  com::Ref<IStorage> storage;
  // Failing to open is the normal outcome for files that are not compound files, so it means "not
  // a symbol file" and is not reported as an error.
  if (FAILED(StgOpenStorage(file.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                            storage.put())))
    return false;
  STATSTG stat{};
  // The class id is checked before the stream is opened, so documents of other classes are passed
  // over early.
  if (FAILED(storage->Stat(&stat, STATFLAG_NONAME)) || stat.clsid != kDrawingDocumentClass) return false;
  com::Ref<IStream> version;
  if (FAILED(storage->OpenStream(L"DocVersion2", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, version.put())))
    return false;
  std::uint32_t words[3] = {};
  ULONG read = 0;
  // All 12 bytes must be there before the third word is trusted as the kind; a shorter stream
  // leaves zeros in the array and is rejected by the byte count.
  return SUCCEEDED(version->Read(words, sizeof words, &read)) && read == sizeof words && words[2] == kSymbolFileKind;
}

// A location as a path of this system: backslashes are separators.
fs::path PathOf(const std::wstring& location) {
  std::wstring text = location;
  std::replace(text.begin(), text.end(), L'\\', L'/');
  return fs::path(text);
}

std::vector<std::wstring> SymbolFilesIn(const std::wstring& location) {
  std::vector<std::wstring> names;
  std::error_code ec;
  const fs::path folder = PathOf(location);
  // A location that is not a folder, such as a web address, gives an empty list and no error, so
  // navigating there still succeeds.
  if (!fs::is_directory(folder, ec)) return names;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsSymbolFile(entry.path())) names.push_back(entry.path().filename().wstring());
  // The order in which a directory is read is unspecified, so sorting makes the listing stable.
  // The comparison is by character code, which puts capitals before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

// Trailing separators are removed first, since the part after the last one would otherwise be
// empty: "C:\parts\" gives "parts". A location without separators is returned whole.
std::wstring LastName(const std::wstring& location) {
  std::wstring trimmed = location;
  while (trimmed.size() > 1 && (trimmed.back() == L'\\' || trimmed.back() == L'/')) trimmed.pop_back();
  const size_t cut = trimmed.find_last_of(L"\\/");
  return cut == std::wstring::npos ? trimmed : trimmed.substr(cut + 1);
}

class BrowserControl final : public com::MultiObject<IDispatch, IVexEventSource> {
 public:
  static HRESULT Create(IUnknown* outer, REFIID iid, void** out) {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* control = new BrowserControl();
    const HRESULT hr = control->QueryInterface(iid, out);
    // QueryInterface gives the caller a reference of its own, so the one held since construction
    // is dropped here. If the interface is refused, this releases the unwanted control.
    control->Release();
    return hr;
  }


  HRESULT STDMETHODCALLTYPE Advise(IDispatch* sink) override {
    if (!sink) return E_POINTER;
    // There is room for one sink, so a second Advise replaces the first without an error.
    sink_ = com::Ref<IDispatch>(sink);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise() override {
    if (!sink_) return S_FALSE;
    sink_.reset();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Reporting zero type descriptions tells clients to look members up by name or use the known
    // ids.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (const Member& member : kMembers)
        if (i == 0 && names[i] && SameName(names[i], member.name)) ids[i] = member.id;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT*) override {
    switch (member) {
      case kBrowserNavigate: return NavigateCall(params);
      // The same routine serves both directions: the first stack supplies the location and the
      // second receives the current one, so going forward just swaps them.
      case kBrowserGoBack: return Step(back_, forward_, exception);
      case kBrowserGoForward: return Step(forward_, back_, exception);
      // Refresh re-reads the folder but raises no events and leaves the history alone.
      case kBrowserRefresh: return Show(location_, false);
      case kBrowserStop: return S_OK;
      case kBrowserLocationName: return ReturnText(location_, flags, result);
      case kBrowserListing: return ReturnText(ListingText(), flags, result);
      case kBrowserWidth: return Size(width_, flags, params, result);
      case kBrowserHeight: return Size(height_, flags, params, result);
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  BrowserControl() : MultiObject(IID_IDispatch, {IID_IVexEventSource}) {}
  ~BrowserControl() = default;

  // The first argument (the last in DISPPARAMS): a text, or a reference to one.
  static bool TextArgument(const VARIANT* value, std::wstring* text) {
    // A variant that refers to another variant is followed one level, as scripts may pass
    // variables by reference. A null BSTR counts as an empty text.
    if (value->vt == (VT_VARIANT | VT_BYREF) && value->pvarVal) value = value->pvarVal;
    const BSTR* chars = value->vt == VT_BSTR                                      ? &value->bstrVal
                        : value->vt == (VT_BSTR | VT_BYREF) && value->pbstrVal ? value->pbstrVal
                                                                               : nullptr;
    if (!chars) return false;
    *text = *chars ? *chars : L"";
    return true;
  }

  HRESULT NavigateCall(DISPPARAMS* params) {
    if (!params || params->cArgs < 1) return DISP_E_BADPARAMCOUNT;
    std::wstring location;
    // DISPPARAMS stores arguments in reverse, so the url is at the highest index however many
    // optional arguments follow it. The type is checked before any state changes, so a bad call
    // leaves the history untouched.
    if (!TextArgument(&params->rgvarg[params->cArgs - 1], &location)) return DISP_E_TYPEMISMATCH;
    // The first navigation has no earlier location to keep. A flag records this because an empty
    // location can itself be navigated to, so an empty string would not tell the two cases apart.
    if (navigated_) back_.push_back(location_);
    navigated_ = true;
    // A new navigation drops the forward history, which belonged to the path just left.
    forward_.clear();
    return Show(location, true);
  }

  HRESULT Step(std::vector<std::wstring>& from, std::vector<std::wstring>& to, EXCEPINFO* exception) {
    if (from.empty()) {
      // The caller may pass no exception structure; the return code then carries the failure
      // alone.
      if (exception) {
        *exception = EXCEPINFO{};
        exception->bstrDescription = SysAllocString(L"No history that way");
        exception->scode = E_FAIL;
      }
      return DISP_E_EXCEPTION;
    }
    // After navigating to A and then B, back_ holds A. Going back puts B on forward_, takes A off
    // back_ and shows A, so going forward can undo it.
    to.push_back(location_);
    // The location is copied because pop_back destroys the element that back refers to.
    const std::wstring location = from.back();
    from.pop_back();
    return Show(location, true);
  }

  HRESULT Show(const std::wstring& location, bool announce) {
    // Location and listing are both updated before the events are raised, so a handler that reads
    // them sees the new state.
    location_ = location;
    listing_ = SymbolFilesIn(location);
    if (!announce) return S_OK;
    Raise(kBrowserTitleChange, LastName(location));
    Raise(kBrowserNavigateComplete, location);
    return S_OK;
  }

  // Event ids form a separate set from member ids: 101 is the title event here but GoForward in
  // Invoke. The sink's result is ignored, so a failing handler does not make the navigation fail.
  void Raise(DISPID event, const std::wstring& text) {
    if (!sink_) return;
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(text.c_str());
    DISPPARAMS params{&argument, nullptr, 1, 0};
    // This extra reference keeps the sink alive during the call, even if its handler calls
    // Unadvise and clears sink_.
    const com::Ref<IDispatch> sink = sink_;
    sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    // The caller owns the arguments, so the string is freed here once the sink has returned.
    VariantClear(&argument);
  }

  std::wstring ListingText() const {
    std::wstring text;
    // The line break goes before each name except the first, so the text neither starts nor ends
    // with one.
    for (const std::wstring& name : listing_) text += (text.empty() ? L"" : L"\n") + name;
    return text;
  }

  static HRESULT ReturnText(const std::wstring& text, WORD flags, VARIANT* result) {
    // These members are read only, so a call without the property-get flag is answered as if the
    // member did not exist.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(text.c_str());
    // The string is newly allocated and passes to the caller, who must clear the result.
    return S_OK;
  }

  static HRESULT Size(LONG& value, WORD flags, DISPPARAMS* params, VARIANT* result) {
    // The put flag alone decides between writing and reading; a call without it is treated as a
    // read.
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT converted;
      VariantInit(&converted);
      // Conversion lets callers give the size in another form, such as the text "640". When it
      // fails, the stored size is not changed.
      if (FAILED(VariantChangeType(&converted, &params->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      value = converted.lVal;
      return S_OK;
    }
    if (!result) return E_POINTER;
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
    return S_OK;
  }

  com::Ref<IDispatch> sink_;
  std::wstring location_;
  std::vector<std::wstring> listing_;
  std::vector<std::wstring> back_;
  std::vector<std::wstring> forward_;
  // Stays true after the first navigation; from then on location_ is a real history entry, even
  // when empty.
  bool navigated_ = false;
  LONG width_ = 0;
  LONG height_ = 0;
};

}  // namespace

// Objects of this class id can be created only after this call has entered Create into the class
// table.
void RegisterBrowserControl() { com::RegisterPlatformClass(CLSID_WebBrowser, nullptr, &BrowserControl::Create); }

}  // namespace browserctl
