/*
 * Turns one picture choice by the user into a frame in the document. RunInsertImageDialog first
 * resets the outputs, runs the dialog through AskForPicture, translates the filled request into a
 * creation descriptor, and calls CreateFrame between two MarkActive calls. The steps share no
 * global state: the choice travels in the request and the file buffer, the placement data goes
 * straight to the caller's structure. Inner results of several kinds are folded at the end, so a
 * caller sees S_OK, 1 or E_INVALIDARG.
 */
#include "insimage.h"

#include <algorithm>
#include <string>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/embedding.h"
#include "drawcore/frame_interfaces.h"
#include "embedrt/embedrt.h"
#include "insobj.h"
#include "picinsert/picinsert.h"
#include "piclib.h"
#include "win/api.h"
#include "win/textapi.h"

namespace {

constexpr char kInsImageSource[] = "dcx\\image\\insimage";
constexpr DWORD kRequestFlags = IOF_SELECTCREATEFROMFILE | IOF_CHECKLINK | IOF_DISABLEDISPLAYASICON;
constexpr int kRequestFileChars = 260;
constexpr double kIdentityTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

HRESULT ReportInsImage(HRESULT hr, int line) { return HRerr(hr, nullptr, kInsImageSource, line); }

// Writes "IsActive" under the application's "InsertImage" key: a key that does not open is
// passed over (S_OK); a value that cannot be written is E_FAIL.
HRESULT MarkActive(bool active) {
  // This path is formed from the program id, while AskForPicture finds the library through the
  // application's name, so the two can be different keys.
  const std::wstring path = PictureLibrary::KeyPathByProgramId();
  HKEY key = nullptr;
  // Writing below HKEY_LOCAL_MACHINE usually needs elevated rights; passing over a key that does
  // not open lets ordinary accounts insert pictures too.
  if (path.empty() || RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return S_OK;
  const wchar_t value[2] = {active ? L'1' : L'0', L'\0'};
  const LONG written =
      RegSetValueEx(key, L"IsActive", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(key);
  return written == ERROR_SUCCESS ? S_OK : E_FAIL;
}

// Runs the picture dialog; 1 when the user pressed OK.
int AskForPicture(OLEUIINSERTOBJECT& request, PicturePlacement& placement, GUserText* prompts) {
  PictureLibrary library(PictureLibrary::KeyPathByName());
  auto ask = library.Export<InsertImageUIFunction>(kInsertImageUI);
  // 2 differs from the OK answer 1, so the caller treats a missing library or export like a
  // cancelled dialog.
  if (!ask) return 2;
  return ask(&request, &placement.flag, placement.transform, prompts, &placement.originCode, &placement.width,
             &placement.height);
}

// Has the creation library make the frame; the frame (as iid) and its OLE object go out.
HRESULT CreateFrame(IUnknown* document, IUnknown* view, const OleCreationDescriptor& descriptor, REFIID iid,
                    void** out, IOleObject** oleObject) {
  com::Ref<IUnknown> documentUnknown, viewUnknown;
  HRESULT hr = document->QueryInterface(IID_IUnknown, documentUnknown.put_void());
  if (SUCCEEDED(hr)) hr = view->QueryInterface(IID_IUnknown, viewUnknown.put_void());
  if (FAILED(hr)) return ReportInsImage(hr, __LINE__);
  HMODULE library = LoadLibraryA(kEmbedrtLibrary);
  auto create = library ? reinterpret_cast<CreateLumenOleObjectFunction>(GetProcAddress(library, kCreateLumenOleObject))
                        : nullptr;
  com::Ref<IUnknown> frame;
  // The 1 for a missing library or export is a success code: it passes the FAILED test below
  // unreported and leaves through the empty frame check.
  hr = create ? create(documentUnknown.get(), viewUnknown.get(), descriptor, IID_IVexOleFrame, frame.put_void()) : 1;
  if (library) FreeLibrary(library);
  if (FAILED(hr)) return ReportInsImage(hr, __LINE__);
  if (!frame) return 1;
  // From here on *out holds a reference, even when a later step returns a failure or 1.
  if (FAILED(hr = frame->QueryInterface(iid, out))) return ReportInsImage(hr, __LINE__);
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, frame.get());
  com::Ref<IVexOleItem> item;
  if (!ole || FAILED(hr = ole->GetOleItem(item.put())) || !item) return ReportInsImage(FAILED(hr) ? hr : E_NOINTERFACE, __LINE__);
  if (oleObject) item->GetOleObject(IID_IOleObject, reinterpret_cast<void**>(oleObject));
  DWORD status = 0;
  item->GetStatus(&status);
  return status & kVexOleStatusAbandon ? 1 : S_OK;
}

}  // namespace

HRESULT RunInsertImageDialog(HWND owner, IUnknown* document, IUnknown* view, REFIID iid, void** frame,
                             IOleObject** oleObject, PicturePlacement& placement, GUserText* prompts) {
  // These defaults are set before the argument check, so they hold on an E_INVALIDARG return as
  // well.
  placement.flag = 0;
  std::copy(std::begin(kIdentityTransform), std::end(kIdentityTransform), placement.transform);
  placement.originCode = 4;
  if (!document || !view) return E_INVALIDARG;
  if (frame) *frame = nullptr;
  if (oleObject) *oleObject = nullptr;
  char file[kRequestFileChars] = "";
  OLEUIINSERTOBJECT request;
  request.dwFlags = kRequestFlags;
  request.hWndOwner = owner;
  request.lpfnHook = reinterpret_cast<LPFNOLEUIHOOK>(&InsertObjectDialogHook);
  request.lpszFile = file;
  request.cchFile = kRequestFileChars;
  // Leaving here keeps "IsActive" untouched, since nothing is created.
  if (AskForPicture(request, placement, prompts) != 1) return 1;

  wchar_t wideFile[kInsertRequestWideChars] = L"";
  const OleCreationDescriptor descriptor = DescribeInsertRequest(request, file, wideFile);
  HRESULT hr = MarkActive(true);
  if (SUCCEEDED(hr)) hr = CreateFrame(document, view, descriptor, iid, frame, oleObject);
  // Runs after a failed creation too, and its own result is dropped so that it cannot turn a
  // finished frame into a failure.
  MarkActive(false);
  // An error code and the 1 of an abandoned frame both come out as 1.
  return hr == S_OK ? S_OK : 1;
}
