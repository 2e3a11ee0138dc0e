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

CopyCmd::CopyCmd() = default;
CopyCmd::~CopyCmd() = default;
CutCmd::CutCmd() = default;
CutCmd::~CutCmd() = default;
PasteCmd::PasteCmd() = default;
PasteCmd::~PasteCmd() = default;

HRESULT CopyCmd::Transfer(IVexSelectSetClipboard* clipboard) { return clipboard->CopySelection(); }

HRESULT CutCmd::Transfer(IVexSelectSetClipboard* clipboard) { return clipboard->CutSelection(); }

namespace {

// The wait cursor while a command works; the previous one comes back at the end.
class WaitCursor {
 public:
  WaitCursor() : previous_(::SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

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
  HRESULT hr = this->OpenUndoGroup();
  if (FAILED(hr)) {
    this->Report(hr);
  } else if (!this->m_pView) {
    this->Report(E_POINTER);
  } else {
    WaitCursor waiting;
    com::Ref<IVexSelectSetHost> host;
    com::Ref<IVexSelectSetClipboard> clipboard;
    if (FAILED(hr = this->m_pView->QueryInterface(IID_IVexSelectSetHost, host.put_void()))) this->Report(hr);
    else if (FAILED(hr = host->QueryInterface(IID_IVexSelectSetClipboard, clipboard.put_void()))) this->Report(hr);
    else if (FAILED(hr = Cmd::Transfer(clipboard.get()))) this->Report(hr);
  }
  HRESULT closed = this->CloseUndoGroup(0);
  if (FAILED(closed)) this->Report(closed);
  return closed;
}

template <class Cmd>
BOOL ClipCmd<Cmd>::ValidViewType(IUnknown* view) {
  BOOL valid = VexMsgTarget::ValidViewType(view);
  if (!valid || !view || !this->m_pView) return valid;
  com::Ref<IUnknown> identity;
  com::Ref<IUnknown> own;
  view->QueryInterface(IID_IUnknown, identity.put_void());
  this->m_pView->QueryInterface(IID_IUnknown, own.put_void());
  if (identity.get() == own.get()) return valid;
  com::Ref<IUnknown> theirs, ours;
  HRESULT hr = ActiveContainer(view, theirs.put());
  if (SUCCEEDED(hr)) hr = ActiveContainer(this->m_pView, ours.put());
  if (FAILED(hr)) {
    this->Report(hr);
    return valid;
  }
  return theirs.get() == ours.get() ? valid : FALSE;
}

template class ClipCmd<CopyCmd>;
template class ClipCmd<CutCmd>;

HRESULT PasteCmd::WakeUp(LONG flags) {
  VexMsgTarget::WakeUp(flags);
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) Report(hr);
  else if (!m_pView || !m_pDocument) Report(E_POINTER);
  else PasteAndSelect();
  HRESULT closed = CloseUndoGroup(0);
  if (FAILED(closed)) Report(closed);
  return closed;
}

HRESULT PasteCmd::PasteAndSelect() {
  WaitCursor waiting;
  com::Ref<IVexDataTransfer> transfer;
  HRESULT hr = m_pDocument->QueryInterface(IID_IVexDataTransfer, transfer.put_void());
  if (FAILED(hr)) return Report(hr);
  com::Ref<IEnumUnknown> added;
  hr = transfer->PasteFromClipboard(m_pDocument, 0, m_pView, 0, added.put());
  if (hr == DV_E_TYMED) return S_OK;  // nothing on the clipboard to paste
  if (FAILED(hr)) return Report(hr);
  if (!added) return S_OK;
  LONG count = 0;
  for (com::Ref<IUnknown> element; added->Next(1, element.put(), nullptr) == S_OK; ++count)
    if (FAILED(hr = EngRegisterNewObject(element.get()))) return Report(hr);
  if (m_pSelectSet) {
    if (FAILED(hr = EngNotifyModify(m_pSelectSet, IID_IVexSelectSet))) return Report(hr);
    if (FAILED(hr = m_pSelectSet->Clear())) return Report(hr);
  }
  if (FAILED(hr = Calculate())) return Report(hr);
  if (FAILED(hr = SelectInContainer(added.get(), count))) return hr;
  com::Ref<IVexViewDisplay> display;
  if (SUCCEEDED(m_pView->QueryInterface(IID_IVexViewDisplay, display.put_void())) &&
      FAILED(hr = display->Redraw(nullptr, 0)))
    return Report(hr);
  return S_OK;
}

// The new elements that are members of the view's active container become the selection.
HRESULT PasteCmd::SelectInContainer(IEnumUnknown* added, LONG count) {
  com::Ref<IVexGraphicContainer> container;
  HRESULT hr = m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void());
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = EngNotifyModify(container.get(), IID_IVexGraphicContainer))) return Report(hr);
  added->Reset();
  if (count == 0 || !m_pSelectSet) return S_OK;
  std::vector<com::Ref<IVexGraphic>> kept;
  try {
    kept.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return S_OK;  // nothing is selected
  }
  for (com::Ref<IUnknown> element; added->Next(1, element.put(), nullptr) == S_OK;) {
    hr = container->Contains(element.get());
    if (FAILED(hr)) return Report(hr);
    if (hr == S_FALSE) continue;
    com::Ref<IVexGraphic> graphic;
    if (SUCCEEDED(element->QueryInterface(IID_IVexGraphic, graphic.put_void()))) kept.push_back(std::move(graphic));
  }
  if (kept.empty()) return S_OK;
  std::vector<IUnknown*> elements;
  for (const auto& graphic : kept) elements.push_back(graphic.get());
  if (FAILED(hr = m_pSelectSet->AddArray(static_cast<LONG>(elements.size()), elements.data()))) return Report(hr);
  return S_OK;
}
