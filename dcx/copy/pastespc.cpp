/*
 * Runs the paste special dialog over the clipboard and turns the user's choice into new elements.
 * PasteSpecialRoutine gets the document's data transfer and its service format, AskUser reduces
 * the dialog to a PasteChoice, and Make sends that choice either to the transfer or to the
 * creation function exported by the embedrt library. A single made object is wrapped in an
 * enumerator, so both routes hand back their result through the same added parameter. The
 * clipboard object has to outlive these steps, because the data pointer they use is borrowed from
 * it.
 */
#include "pastespc.h"

#include <new>
#include <string>
#include <vector>

#include "afx/oledataobject.h"
#include "afx/oledlg.h"
#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdlibrary.h"
#include "com/ref.h"
#include "core/uarrenum.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "embedrt/embedrt.h"
#include "resfile/utf8.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(PasteSpecialCmd, VexMsgTarget, CLSID_PasteSpecialCmd, kPasteSpecialProgId)

namespace {

constexpr char kRoutineSource[] = "dcx\\copy\\pastespc";
constexpr int kEntryChars = 260;

// The line comes in as an argument because __LINE__ written here would name this line and not the
// place that failed.
HRESULT ReportRoutine(HRESULT hr, int line) { return HRerr(hr, nullptr, kRoutineSource, line); }

std::wstring ResourceText(UINT id) {
  HINSTANCE resources = nullptr;
  CmdFrameGetResourceHandle(&resources);
  wchar_t text[kEntryChars] = L"";
  // LoadString writes at most 259 characters and a terminating null. When the string is not found,
  // text stays empty from its initialiser, so the callers join an empty piece instead of failing.
  LoadString(resources, id, text, kEntryChars);
  return text;
}

// The application's title; empty when the application does not tell it.
std::wstring ApplicationTitle() {
  com::Ref<IVexApplicationInfo> application;
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo2, application.put_void())) || !application ||
      !application->GetName())
    return {};
  // The conversion makes a string of its own while application still holds the object that the
  // name was read from.
  return resfile::Utf8ToWideLossy(application->GetName());
}

// A text cut to the entry buffers' 260 characters.
std::wstring EntryText(std::wstring text) {
  // A text of 260 characters becomes 259, which leaves room for a terminating null; one of 259
  // passes unchanged.
  if (text.size() >= kEntryChars) text.resize(kEntryChars - 1);
  return text;
}

// What the routine decided to make of the dialog's choice.
struct PasteChoice {
  UINT selection = 0;
  CLIPFORMAT format = 0;
};

HRESULT CreateObject(CreateLumenOleObjectFunction create, IUnknown* document, IVexView* view, IDataObject* data,
                     OleCreationMode mode, com::Ref<IUnknown>& made) {
  made.reset();
  OleCreationDescriptor descriptor{};
  descriptor.mode = mode;
  descriptor.source = data;
  HRESULT hr = create(document, view, descriptor, IID_IUnknown, made.put_void());
  // These two codes say that the data does not come in a usable form. They go back unreported
  // because PasteSpecialRoutine turns them into S_FALSE; other failures are reported here.
  if (FAILED(hr) && hr != DV_E_TYMED && hr != DV_E_FORMATETC) ReportRoutine(hr, __LINE__);
  return hr;
}

// The engine's own elements from the data object; S_OK with them in *added.
HRESULT PasteNative(IVexDataTransfer* transfer, IDataObject* data, CLIPFORMAT format, UINT serviceFormat,
                    IEnumUnknown** added) {
  // The service format has a call of its own. The only other format AskUser lets through as a
  // native choice is the named one, so no third case is needed.
  HRESULT hr = format == serviceFormat ? transfer->PasteServiceFormat(data, 0, added)
                                       : transfer->PasteNamedFormat(data, added);
  if (FAILED(hr)) return hr;
  // The enumerator is rewound so that the caller reads from the first element. A failed rewind is
  // reported but does not fail the paste, since the transfer has already succeeded.
  if (*added && FAILED(hr = (*added)->Reset())) ReportRoutine(hr, __LINE__);
  return S_OK;
}

HRESULT OneElementEnumerator(IUnknown* element, IEnumUnknown** out) {
  using Enumerator = ArrayEnumerator<IEnumUnknown, IUnknown*>;
  IUnknown** array = Enumerator::AllocateArray(1);
  if (!array) return E_OUTOFMEMORY;
  array[0] = element;
  // The array needs a reference of its own, because the caller's made gives up its reference when
  // the routine returns.
  element->AddRef();
  return Enumerator::CreateHandingOut(
      IID_IEnumUnknown, nullptr, array, 1, [](IUnknown** item) { (*item)->AddRef(); },
      [](IUnknown** to, IUnknown** from) {
        *to = *from;
        if (*to) (*to)->AddRef();
        return S_OK;
      },
      [](IUnknown** item) {
        if (*item) (*item)->Release();
        *item = nullptr;
      },
      out);
}

// The dialog over the clipboard: the native entry first (the service format, else the named
// one, when offered), then the standard formats. S_FALSE when the user did not press OK.
HRESULT AskUser(COleDataObject& clipboard, UINT serviceFormat, UINT namedFormat, PasteChoice& choice) {
  const std::wstring title = ApplicationTitle();
  const std::wstring name = EntryText(title + ResourceText(IDS_NATIVE_FORMAT_NAME));
  const std::wstring result =
      EntryText(ResourceText(IDS_NATIVE_RESULT_BEFORE) + title + ResourceText(IDS_NATIVE_RESULT_AFTER));
  COlePasteSpecialDialog dialog(PSF_SELECTPASTE, clipboard.GetIDataObject(FALSE));
  UINT native = 0;
  // At most one native entry is offered, even when the clipboard has both formats, so the choice
  // can be checked below against the single value in native.
  if (clipboard.IsDataAvailable(static_cast<CLIPFORMAT>(serviceFormat))) native = serviceFormat;
  else if (clipboard.IsDataAvailable(static_cast<CLIPFORMAT>(namedFormat))) native = namedFormat;
  if (native != 0)
    dialog.AddFormat(ContentFormat(static_cast<CLIPFORMAT>(native), TYMED_ISTORAGE), name.c_str(), result.c_str(),
                     OLEUIPASTE_PASTE);
  dialog.AddStandardFormats(TRUE);
  dialog.m_ps.dwFlags = PSF_DISABLEDISPLAYASICON;
  if (dialog.DoModal() != IDOK) return S_FALSE;
  choice.selection = dialog.GetSelectionType();
  choice.format = dialog.GetSelectedFormat().cfFormat;
  // The dialog answers pasteOther for a format outside the standard kinds, so the format must also
  // match the entry added above. Zero matches no case in Make, which then returns S_OK with
  // nothing made.
  if (choice.selection == COlePasteSpecialDialog::pasteOther && (native == 0 || choice.format != native))
    choice.selection = 0;  // no native entry was chosen: nothing to make
  return S_OK;
}

// Makes what the user chose; the object embedrt made, or the native paste's elements.
HRESULT Make(const PasteChoice& choice, CreateLumenOleObjectFunction create, IUnknown* document, IVexView* view,
             IDataObject* data, IVexDataTransfer* transfer, UINT serviceFormat, com::Ref<IUnknown>& made,
             IEnumUnknown** added) {
  switch (choice.selection) {
    case COlePasteSpecialDialog::pasteLink: return CreateObject(create, document, view, data, kOleLinkData, made);
    case COlePasteSpecialDialog::pasteNormal: return CreateObject(create, document, view, data, kOleEmbedData, made);
    case COlePasteSpecialDialog::pasteStatic:
      return CreateObject(create, document, view, data, kOleStaticPicture, made);
    case COlePasteSpecialDialog::pasteOther:
      // When the native paste fails, its error is dropped and the same data is tried as an
      // embedded object. The caller sees the result of that second try.
      if (SUCCEEDED(PasteNative(transfer, data, choice.format, serviceFormat, added))) return S_OK;
      return CreateObject(create, document, view, data, kOleEmbedData, made);
    default: return S_OK;
  }
}

}  // namespace

HRESULT PasteSpecialRoutine(IUnknown* document, IUnknown* /*reserved*/, IVexView* view, IEnumUnknown** added) {
  if (!added) return E_POINTER;
  *added = nullptr;
  // Registering a name that already exists returns the same id, so a repeated run adds nothing
  // new. The ids of these three are not needed here, unlike that of the named format below.
  for (const char* format : {"Embed Source", "Link Source", "Embedded Object"}) RegisterClipboardFormatA(format);
  const UINT namedFormat = RegisterClipboardFormatA("Marlo2D");
  if (!document) return E_POINTER;
  com::Ref<IVexDataTransfer> transfer;
  HRESULT hr = document->QueryInterface(IID_IVexDataTransfer, transfer.put_void());
  if (FAILED(hr)) return ReportRoutine(hr, __LINE__);
  UINT serviceFormat = 0;
  if (FAILED(hr = transfer->GetNativeFormat(&serviceFormat))) return ReportRoutine(hr, __LINE__);
  COleDataObject clipboard;
  if (!clipboard.AttachClipboard()) return E_OUTOFMEMORY;
  // FALSE leaves the reference with clipboard, so data must not be released here and is valid only
  // while clipboard lives.
  IDataObject* data = clipboard.GetIDataObject(FALSE);
  PasteChoice choice;
  if (AskUser(clipboard, serviceFormat, namedFormat, choice) != S_OK) return S_FALSE;
  CmdLibrary library(kEmbedrtLibrary);
  auto create = library.Export<CreateLumenOleObjectFunction>(kCreateLumenOleObject);
  if (!create) return S_OK;  // no creation library: nothing is made, the native choice included
  // Declared after library, so made drops its reference before library is destroyed.
  com::Ref<IUnknown> made;
  hr = Make(choice, create, document, view, data, transfer.get(), serviceFormat, made, added);
  // A native paste fills *added itself and leaves made empty; only an object from the creation
  // library still needs its enumerator.
  if (made && SUCCEEDED(hr)) hr = OneElementEnumerator(made.get(), added);
  if (hr == DV_E_TYMED || hr == DV_E_FORMATETC) return S_FALSE;
  return hr;
}

HRESULT PasteSpecialCmd::MakePasted(IEnumUnknown** added) {
  // S_FALSE is a success code, so a cancelled dialog ends as S_OK with *added still null, and only
  // failure codes reach Report.
  const HRESULT hr = PasteSpecialRoutine(m_pDocument, nullptr, m_pView, added);
  return FAILED(hr) ? Report(hr) : S_OK;
}
