/*
 * Copies style texts and type names into callers' buffers, where a null buffer asks for the
 * length, and shows the warning that refuses a deletion.
 */
#include "styleedit/styletext.h"

#include <algorithm>
#include <cwchar>

#include "afx/cstring.h"
#include "cmdframe/cmdframe.h"
#include "basekit/usertext.h"
#include "styleedit/styleresscope.h"
#include "win/api.h"
#include "win/textapi.h"

HRESULT StyleEditorHandOutText(const wchar_t* text, wchar_t* buffer, unsigned* length) {
  if (!length) return E_INVALIDARG;
  const wchar_t* shown = text ? text : L"";
  // With -1 as input length the count includes the terminator. "Standard" gives 9, so needed is 8
  // + 2 = 10, against a wide size of 9.
  const int ansi = WideCharToMultiByte(CP_ACP, 0, shown, -1, nullptr, 0, nullptr, nullptr);
  const unsigned wide = static_cast<unsigned>(std::wcslen(shown)) + 1;
  const unsigned needed = std::max(static_cast<unsigned>(std::max(ansi - 1, 0)) + 2, wide);
  if (!buffer) {
    *length = needed;
    return S_OK;
  }
  if (*length < needed) return E_INVALIDARG;
  *length = needed;
  std::wmemcpy(buffer, shown, wide);
  return S_OK;
}

HRESULT StyleEditorGiveType(UINT nameId, REFGUID typeId, wchar_t* name, unsigned* length, GUID* type) {
  if (!length) return E_INVALIDARG;
  if (type) *type = typeId;
  CString display;
  HINSTANCE resources = nullptr;
  // Without a resource handle the name stays empty and its length is 0.
  if (CmdFrameGetResourceHandle(&resources)) display.LoadString(resources, nameId);
  const auto characters = static_cast<unsigned>(display.GetLength());
  if (!name) {
    *length = characters;
    return S_OK;
  }
  // The announced length leaves out the terminator: for a length of 3 the caller must offer 4.
  if (*length < characters + 1) return E_INVALIDARG;
  std::wmemcpy(name, display.GetString(), characters + 1);
  *length = characters;
  return S_OK;
}

HRESULT StyleEditorRefuseDelete(UINT messageId, UINT captionId) {
  // Must stay in scope through both string loads and the message box.
  StyleResourceScope resources;
  CString message, caption;
  message.LoadString(messageId);
  caption.LoadString(captionId);
  win::MessageBoxWithId(nullptr, messageId, message, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  return kStyleEditorRefused;
}
