/*
 * Runs the dialog for inserting an OLE object and turns the user's choice into a frame in the
 * drawing. RunInsertObjectDialog passes the closed dialog's request through DescribeInsertRequest,
 * hands the resulting descriptor to a creation function exported by another library, then lets
 * StyleFrame give the new frame the active line style. Failures come back as failed HRESULTs,
 * while 1 means that there was no error but no frame to keep, as after a cancel. The descriptor
 * only points at its source, so the dialog and the name buffer must live until creation is done.
 */
#include "insobj.h"

#include <string>

#include "afx/oledlg.h"
#include "afx/wnd.h"
#include "basekit/errors.h"
#include "cmdframe/cmdlibrary.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "daxutil/ustyle.h"
#include "drawcore/eng.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/persist_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "embedrt/embedrt.h"
#include "win/api.h"
#include "win/textapi.h"

#define VEX_SOURCE_PATH "dcx\\enclosure\\INSOBJ"

namespace {

constexpr DWORD kDialogFlags = IOF_SELECTCREATEFROMFILE | IOF_CHECKLINK | IOF_DISABLEDISPLAYASICON;
constexpr int kFileChars = 260;

HRESULT Report(HRESULT hr, int line) { return HRerr(hr, nullptr, VEX_SOURCE_PATH, line); }

// The document's active line style on the frame's border, when the frame takes one.
HRESULT StyleFrame(IUnknown* document, IUnknown* frame) {
  com::Ref<IVexLinearStyleRef> styled = COM_QUERY_AS(IVexLinearStyleRef, frame);
  if (!styled) return S_OK;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return Report(hr, __LINE__);
  LONG id = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(LinearStyleTypeId, &id, 0))) return Report(hr, __LINE__);
  com::Ref<IUnknown> style;
  if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return Report(hr, __LINE__);
  if (FAILED(hr = styled->SetLinearStyle(style.get()))) return Report(hr, __LINE__);
  return S_OK;
}

// Whether the frame's item asks to be abandoned.
bool AsksToBeAbandoned(IUnknown* frame) {
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, frame);
  com::Ref<IVexOleItem> item;
  // Each failure on the way to the item counts as no, so a frame without an item is kept.
  if (!ole || FAILED(ole->GetOleItem(item.put())) || !item) return false;
  DWORD status = 0;
  item->GetStatus(&status);
  return (status & kVexOleStatusAbandon) != 0;
}

}  // namespace

OleCreationDescriptor DescribeInsertRequest(const OLEUIINSERTOBJECT& request, const char* file, wchar_t* wideFile) {
  OleCreationDescriptor descriptor{};
  if (request.dwFlags & IOF_SELECTCREATENEW) {
    descriptor.mode = kOleNewObject;
    descriptor.source = &request.clsid;
    return descriptor;
  }
  descriptor.mode = request.dwFlags & IOF_CHECKLINK ? kOleLinkFile : kOleEmbedFile;
  constexpr DWORD kPrecomposed = 1;
  // The length of -1 includes the terminator in the conversion. A result of 0 means failure, and
  // the buffer is then made an empty string so that no partial name is used.
  if (MultiByteToWideChar(0 /* the ANSI code page */, kPrecomposed, file, -1, wideFile, kInsertRequestWideChars) == 0)
    wideFile[0] = L'\0';
  descriptor.source = wideFile;
  descriptor.flags = kOleFileCreationFlags;
  return descriptor;
}

BOOL InsertObjectDialogHook(HWND /*window*/, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message != WM_COMMAND) return FALSE;
  const int control = LOWORD(wParam);
  // A nonzero answer tells the dialog that the message is dealt with, so clicks on the two icon
  // controls have no effect.
  return control == IDC_IO_DISPLAYASICON || control == IDC_IO_CHANGEICON;
}

HRESULT RunInsertObjectDialog(HWND owner, IUnknown* document, IUnknown* view, REFIID iid, void** out) {
  if (!document || !view) return E_INVALIDARG;
  if (out) *out = nullptr;
  CWnd* parent = EngIsHostWindowMode() ? CWnd::FromHandle(CtlGetHostWindow()) : nullptr;
  COleInsertDialog dialog(kDialogFlags, parent);
  char file[kFileChars] = "";
  dialog.m_io.hWndOwner = owner;
  dialog.m_io.lpfnHook = reinterpret_cast<LPFNOLEUIHOOK>(&InsertObjectDialogHook);
  dialog.m_io.lpszFile = file;
  dialog.m_io.cchFile = kFileChars;
  dialog.m_io.cClsidExclude = 1;
  dialog.m_io.lpClsidExclude = &CLSID_DrawingDocument;
  if (dialog.DoModal() != IDOK) return 1;

  wchar_t wideFile[kInsertRequestWideChars] = L"";
  const OleCreationDescriptor descriptor = DescribeInsertRequest(dialog.m_io, file, wideFile);
  com::Ref<IUnknown> documentUnknown, viewUnknown;
  HRESULT hr = document->QueryInterface(IID_IUnknown, documentUnknown.put_void());
  if (SUCCEEDED(hr)) hr = view->QueryInterface(IID_IUnknown, viewUnknown.put_void());
  if (FAILED(hr)) return Report(hr, __LINE__);

  // Declared before frame, so frame drops its reference before library is destroyed.
  CmdLibrary library(kEmbedrtLibrary);  // for this creation
  auto create = library.Export<CreateLumenOleObjectFunction>(kCreateLumenOleObject);
  if (!create) return 1;
  com::Ref<IUnknown> frame;
  hr = create(documentUnknown.get(), viewUnknown.get(), descriptor, IID_IVexOleFrame, frame.put_void());
  if (FAILED(hr)) return Report(hr, __LINE__);
  if (!frame) return 1;
  hr = StyleFrame(document, frame.get());
  // StyleFrame has already reported this failure, so it is passed on without a second report.
  if (FAILED(hr)) return hr;
  if (out && FAILED(hr = frame->QueryInterface(iid, out))) return Report(hr, __LINE__);
  // *out may already hold a reference here, so a 1 from this line differs from the earlier ones,
  // which leave it null.
  return AsksToBeAbandoned(frame.get()) ? 1 : S_OK;
}
