/*
 * Carries out copy, cut and paste and ranks the clipboard formats that can be pasted. Copy and cut
 * share the ClipCmd template, which finds the clipboard interface behind the view's select set and
 * leaves the one differing call to each command's Transfer. Paste goes through the document's data
 * transfer instead.
 */
#include "copycmd.h"

#include <new>
#include <vector>

#include "com/ref.h"
#include "copyformats.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "win/api.h"

UINT g_cfEmbedSource = RegisterClipboardFormatA("Embed Source");
UINT g_cfEmbeddedObject = RegisterClipboardFormatA("Embedded Object");
UINT g_cfLinkSource = RegisterClipboardFormatA("Link Source");
UINT g_cfCustomLinkSource = RegisterClipboardFormatA("Custom Link Source");
UINT g_cfObjectDescriptor = RegisterClipboardFormatA("Object Descriptor");
UINT g_cfLinkSourceDescriptor = RegisterClipboardFormatA("Link Source Descriptor");

// The order is a ranking, with the document's native format last. The list may contain 0 when
// there is no native format, so users of it must skip zeros.
std::vector<UINT> PasteFormats(UINT native) {
  return {g_cfEmbedSource, g_cfEmbeddedObject, g_cfLinkSource, g_cfCustomLinkSource, g_cfObjectDescriptor,
          g_cfLinkSourceDescriptor, CF_METAFILEPICT, CF_ENHMETAFILE, CF_DIB, CF_BITMAP, CF_TEXT, native};
}

UINT FirstPasteFormat(UINT native) {
  for (UINT format : PasteFormats(native))
    if (format != 0 && IsClipboardFormatAvailable(format)) return format;
  return 0;
}

IMPLEMENT_VEX_COMMAND(CopyCmd, VexMsgTarget, CLSID_CopyCmd, kCopyProgId)
IMPLEMENT_VEX_COMMAND(CutCmd, VexMsgTarget, CLSID_CutCmd, kCutProgId)
IMPLEMENT_VEX_COMMAND(PasteCmd, VexMsgTarget, CLSID_PasteCmd, kPasteProgId)

HRESULT CopyCmd::Transfer(IVexSelectSetClipboard* clipboard) { return clipboard->CopySelection(); }

HRESULT CutCmd::Transfer(IVexSelectSetClipboard* clipboard) { return clipboard->CutSelection(); }

namespace {

// The active container a view shows.
HRESULT ActiveContainer(IUnknown* view, IUnknown** container) {
  com::Ref<IVexView> shown;
  HRESULT hr = view ? view->QueryInterface(IID_IVexView, shown.put_void()) : E_POINTER;
  if (FAILED(hr)) return hr;
  return shown->GetContainer(IID_IUnknown, reinterpret_cast<void**>(container));
}

}  // namespace

template <class Cmd>
HRESULT ClipCmd<Cmd>::WakeUp(LONG flags) {
  VexMsgTarget::WakeUp(flags);
  return this->RunInKeptUndoGroup([this] {
    if (!this->m_pView) return this->Report(E_POINTER);
    com::Ref<IVexSelectSetHost> host;
    com::Ref<IVexSelectSetClipboard> clipboard;
    HRESULT hr = this->m_pView->QueryInterface(IID_IVexSelectSetHost, host.put_void());
    if (SUCCEEDED(hr)) hr = host->QueryInterface(IID_IVexSelectSetClipboard, clipboard.put_void());
    if (SUCCEEDED(hr)) hr = Cmd::Transfer(clipboard.get());
    return FAILED(hr) ? this->Report(hr) : S_OK;
  });
}

template <class Cmd>
BOOL ClipCmd<Cmd>::ValidViewType(IUnknown* view) {
  BOOL valid = VexMsgTarget::ValidViewType(view);
  if (!valid || !view || !this->m_pView) return valid;
  com::Ref<IUnknown> identity;
  com::Ref<IUnknown> own;
  view->QueryInterface(IID_IUnknown, identity.put_void());
  this->m_pView->QueryInterface(IID_IUnknown, own.put_void());
  // COM guarantees a stable pointer only for IUnknown, so both views are asked for it before they
  // are compared. The same view needs no look at containers.
  if (identity.get() == own.get()) return valid;
  com::Ref<IUnknown> theirs, ours;
  HRESULT hr = ActiveContainer(view, theirs.put());
  if (SUCCEEDED(hr)) hr = ActiveContainer(this->m_pView, ours.put());
  // When a container cannot be obtained the failure is reported, but the base class's answer
  // stands and the view is not rejected.
  if (FAILED(hr)) {
    this->Report(hr);
    return valid;
  }
  return theirs.get() == ours.get() ? valid : FALSE;
}

// The member bodies are in this source file, so both instantiations are made here for other files
// to link against.
template class ClipCmd<CopyCmd>;
template class ClipCmd<CutCmd>;

HRESULT PasteCmd::MakePasted(IEnumUnknown** added) {
  com::Ref<IVexDataTransfer> transfer;
  HRESULT hr = m_pDocument->QueryInterface(IID_IVexDataTransfer, transfer.put_void());
  if (FAILED(hr)) return Report(hr);
  hr = transfer->PasteFromClipboard(m_pDocument, 0, m_pView, 0, added);
  // This result is turned into success, so S_OK does not tell the caller that anything was added.
  if (hr == DV_E_TYMED) return S_OK;  // nothing on the clipboard to paste
  return FAILED(hr) ? Report(hr) : S_OK;
}
