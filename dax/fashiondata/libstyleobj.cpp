#include "libstyleobj.h"

#include "basekit/errors.h"
#include "daxutil/ustyle.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

namespace {

constexpr LONG kStyleNameRoom = 261;

}  // namespace

LibraryStyleObject::LibraryStyleObject(IUnknown*)
    : HeldWrapper(CLSID_LibraryStyleObject, IID_ILibraryStyle, DIID_LibraryStyle, IID_IVexFrameStyle) {}

HRESULT LibraryStyleObject::get_Application(IDispatch** out) {
  HRESULT hr = EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

HRESULT LibraryStyleObject::get_Parent(IDispatch** out) {
  if (!out) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  *out = nullptr;
  com::Ref<IVexPersistManager> document;
  HRESULT hr = EngGetObjectDocument(Host(), document.put());
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

// The first 32 bits of the engine style's class id; 0 without a call while not attached.
HRESULT LibraryStyleObject::get_ClassWord(LONG* out) {
  if (!out) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  if (!EngineObject()) {
    *out = 0;
    return S_OK;
  }
  com::Ref<IVexClassInfo> info;
  HRESULT hr = EngineObject()->QueryInterface(IID_IVexClassInfo, info.put_void());
  CLSID clsid{};
  if (SUCCEEDED(hr)) hr = info->GetClassId(&clsid);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  *out = static_cast<LONG>(clsid.Data1);
  return S_OK;
}

HRESULT LibraryStyleObject::SubObject(HRESULT (STDMETHODCALLTYPE IVexFrameStyle::*get)(IUnknown**), IDispatch** out) {
  if (!out) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  *out = nullptr;
  return ReadWrapped([&](IVexFrameStyle* style) {
    com::Ref<IUnknown> object;
    HRESULT hr = (style->*get)(object.put());
    return FAILED(hr) ? hr : object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  });
}

HRESULT LibraryStyleObject::get_FirstSubObject(IDispatch** out) { return SubObject(&IVexFrameStyle::GetFirstSubObject, out); }

HRESULT LibraryStyleObject::get_SecondSubObject(IDispatch** out) {
  return SubObject(&IVexFrameStyle::GetSecondSubObject, out);
}

HRESULT LibraryStyleObject::StyleId(com::Ref<IVexStyleLibrarian>& librarian, LONG* id) {
  HRESULT hr = GetStyleLibrarian(Host(), librarian.put());
  if (SUCCEEDED(hr)) hr = librarian->GetStyleId(Host(), id);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

HRESULT LibraryStyleObject::get_Name(BSTR* out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  *out = nullptr;
  com::Ref<IVexStyleLibrarian> librarian;
  LONG id = 0;
  HRESULT hr = StyleId(librarian, &id);
  if (FAILED(hr)) return hr;
  wchar_t name[kStyleNameRoom] = {};
  LONG length = kStyleNameRoom;
  if (FAILED(hr = librarian->GetStyleName(id, name, &length))) return HRerr(hr, nullptr, kSource, __LINE__);
  *out = SysAllocString(name);
  return *out ? S_OK : HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
}

HRESULT LibraryStyleObject::put_Name(BSTR name) {
  if (!name) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  com::Ref<IVexStyleLibrarian> librarian;
  LONG id = 0;
  HRESULT hr = StyleId(librarian, &id);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = EngNotifyModifyContainer(librarian.get())) || FAILED(hr = librarian->RenameStyle(id, name, 0)))
    return HRerr(hr, nullptr, kSource, __LINE__);
  return hr;
}

HRESULT LibraryStyleObject::get_FirstValue(LONG* out) {
  return ReadWrapped([&](IVexFrameStyle* style) { return style->GetFirstValue(out); });
}

HRESULT LibraryStyleObject::put_FirstValue(LONG value) {
  return ChangeWrapped([&](IVexFrameStyle* style) { return style->SetFirstValue(value); });
}

HRESULT LibraryStyleObject::get_SecondValue(LONG* out) {
  return ReadWrapped([&](IVexFrameStyle* style) { return style->GetSecondValue(out); });
}

HRESULT LibraryStyleObject::put_SecondValue(LONG value) {
  return ChangeWrapped([&](IVexFrameStyle* style) { return style->SetSecondValue(value); });
}

HRESULT LibraryStyleObject::GetSetting(LONG mask, VARIANT_BOOL* out) {
  if (!out) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  int on = 0;
  HRESULT hr = ReadWrapped([&](IVexFrameStyle* style) { return style->GetSetting(mask, &on); });
  if (FAILED(hr)) return hr;
  *out = on ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Only the low 16 bits of the argument say whether the setting is on.
HRESULT LibraryStyleObject::PutSetting(LONG mask, VARIANT_BOOL value) {
  const BOOL on = (static_cast<unsigned>(value) & 0xFFFFu) != 0;
  return ChangeWrapped([&](IVexFrameStyle* style) { return style->SetSetting(mask, on); });
}
