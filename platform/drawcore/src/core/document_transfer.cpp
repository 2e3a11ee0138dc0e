// Clipboard transfer of a document's graphics.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clipboard_store.h"
#include "com/bstr.h"
#include "com/unknown_enum.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "resfile/utf8.h"
#include "win/dragdrop_answers.h"
#include "win/host.h"
#include "win/windows.h"

namespace drawcore {
namespace {

// The text a data object gives: CF_UNICODETEXT, else CF_TEXT (UTF-8); empty when none.
std::wstring TextOf(IDataObject* data) {
  std::wstring text;
  // The wide form is tried first; if the object gives it, the narrow one is not asked for, even
  // when the wide text is empty.
  FORMATETC wide = ContentFormat(CF_UNICODETEXT, TYMED_HGLOBAL);
  FORMATETC narrow = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  if (SUCCEEDED(data->GetData(&wide, &medium))) {
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal));
    // The block may lack an ending null or be larger than its text, so its size bounds the search:
    // 12 bytes with a 2-byte wchar_t give at most 6 characters.
    if (chars) text.assign(chars, wcsnlen(chars, GlobalSize(medium.hGlobal) / sizeof(wchar_t)));
    GlobalUnlock(medium.hGlobal);
  } else if (SUCCEEDED(data->GetData(&narrow, &medium))) {
    const auto* chars = static_cast<const char*>(GlobalLock(medium.hGlobal));
    if (chars) text = resfile::Utf8ToWideLossy(std::string(chars, strnlen(chars, GlobalSize(medium.hGlobal))));
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return text;
}

// Empty when data is null or offers no IDataObject; the callers turn that into E_INVALIDARG.
com::Ref<IDataObject> DataObjectOf(IUnknown* data) {
  com::Ref<IDataObject> object;
  if (data) data->QueryInterface(IID_IDataObject, object.put_void());
  return object;
}

// The model point at the centre of the view's window (the origin when there is no view).
tagGPosition2d ViewCentre(IUnknown* view) {
  View* shown = View::From(view);
  if (!shown) return {0.0, 0.0};
  tagGPosition2d centre{};
  // Half the width and height is the centre in device units: a window of 800 by 600 gives the
  // point 400, 300, which is then turned into model units.
  shown->Transform().DeviceToModel(shown->Transform().Width() / 2.0, shown->Transform().Height() / 2.0, &centre.x,
                                   &centre.y);
  return centre;
}

// Returns a reference the caller must release or adopt.
TextBox* TextBoxAt(const tagGPosition2d& origin, const std::wstring& text) {
  TextBox* box = TextBox::Create(origin);
  BSTR chars = SysAllocString(text.c_str());
  box->SetText(chars);
  SysFreeString(chars);
  return box;
}

}  // namespace

HRESULT Document::GetNativeFormat(UINT* format) {
  if (!format) return E_POINTER;
  *format = ClipboardStore::ServiceFormat();
  return S_OK;
}

// Takes the engine's own elements if the clipboard has them, else its text. document may be null,
// but if given it must be this one.
HRESULT Document::PasteFromClipboard(IUnknown* document, LONG, IUnknown* view, LONG, IEnumUnknown** added) {
  if (!added) return E_POINTER;
  *added = nullptr;
  if (document && Document::From(document) != this) return E_INVALIDARG;
  com::Ref<IDataObject> clipboard;
  if (HRESULT hr = OleGetClipboard(clipboard.put()); FAILED(hr)) return hr;
  std::vector<Element*> copies = ClipboardStore::Get().TakeFrom(clipboard.get());
  if (!copies.empty()) return AddCopies(nullptr, std::move(copies), added);
  return PasteText(clipboard.get(), view, added);
}

HRESULT Document::PasteText(IDataObject* data, IUnknown* view, IEnumUnknown** added) {
  const std::wstring text = TextOf(data);
  if (text.empty()) return DV_E_TYMED;
  const tagGPosition2d centre = ViewCentre(view);
  // A first box is made only to learn the height of this text, and is released without being
  // added. The real one has its origin higher in y by that height: a centre y of 5 and a height of
  // 2 give 7.
  TextBox* measured = TextBoxAt(centre, text);
  const double height = measured->BoxHeight();
  measured->Release();
  // Adopt takes over the reference from Create, so that reference is let go on return even if
  // AddObject fails.
  auto box = com::Ref<TextBox>::Adopt(TextBoxAt({centre.x, centre.y + height}, text));
  com::Ref<IUnknown> container;
  HRESULT hr = GetDefaultContainer(container.put());
  if (SUCCEEDED(hr)) hr = AddObject(box->Identity(), 0, container.get(), 0);
  if (FAILED(hr)) return hr;
  *added = com::UnknownEnum::Create({box->Identity()});
  return S_OK;
}

// The engine's own graphics from the data object in its service format, else its text as
// one text box at the centre of the document's first view.
HRESULT Document::PasteServiceFormat(IUnknown* data, LONG, IEnumUnknown** added) {
  if (!added) return E_POINTER;
  *added = nullptr;
  const com::Ref<IDataObject> object = DataObjectOf(data);
  if (!object) return E_INVALIDARG;
  std::vector<Element*> copies = ClipboardStore::Get().TakeFrom(object.get(), ClipboardStore::ServiceFormat());
  if (!copies.empty()) return AddCopies(nullptr, std::move(copies), added);
  return PasteText(object.get(), views_.empty() ? nullptr : views_.front(), added);
}

HRESULT Document::PasteNamedFormat(IUnknown* data, IEnumUnknown** added) {
  if (!added) return E_POINTER;
  *added = nullptr;
  const com::Ref<IDataObject> object = DataObjectOf(data);
  if (!object) return E_INVALIDARG;
  std::vector<Element*> copies = ClipboardStore::Get().TakeFrom(object.get());
  // No fallback to text here: without elements of the engine's own the answer is DV_E_TYMED.
  return copies.empty() ? DV_E_TYMED : AddCopies(nullptr, std::move(copies), added);
}

HRESULT Document::CanPaste() { return ClipboardStore::Get().Available() ? S_OK : S_FALSE; }

HRESULT Document::Paste(IUnknown* container, IEnumUnknown** pasted) {
  if (pasted) *pasted = nullptr;
  std::vector<Element*> copies = ClipboardStore::Get().Take();
  if (copies.empty()) return E_FAIL;
  return AddCopies(container, std::move(copies), pasted);
}

// Takes over a reference to each copy and releases it whatever the result. After the first failure
// no further copy is added, and pasted is not set. A null container means the default one.
HRESULT Document::AddCopies(IUnknown* container, std::vector<Element*> copies, IEnumUnknown** pasted) {
  com::Ref<IUnknown> target(container);
  HRESULT hr = container ? S_OK : GetDefaultContainer(target.put());
  std::vector<IUnknown*> added;
  for (Element* copy : copies) {
    if (SUCCEEDED(hr)) hr = AddObject(copy->Identity(), 0, target.get(), 0);
    if (SUCCEEDED(hr)) added.push_back(copy->Identity());
  }
  if (SUCCEEDED(hr) && pasted) *pasted = com::UnknownEnum::Create(added);
  for (Element* copy : copies) copy->Release();
  return hr;
}

HRESULT Document::CopyToClipboard(IEnumUnknown* graphics, IUnknown* view) {
  if (!graphics) return E_POINTER;
  graphics->Reset();
  std::vector<IUnknown*> items = com::Drain(graphics);
  std::vector<Element*> elements;
  for (IUnknown* item : items)
    if (Element* element = Element::From(item)) elements.push_back(element);
  HRESULT hr = elements.empty() ? S_FALSE : (ClipboardStore::Get().Put(elements) ? S_OK : E_FAIL);
  // Released only after Put, so the elements stay alive while the store reads them.
  com::ReleaseAll(items);
  return hr;
}

// The drag of the select set out of a view: the scripted user decides where it ends (nothing
// dropped unless told). Effect 0 brings the pointer back over the view the drag left.
HRESULT Document::DragDrop(IUnknown* view, LONG* effect, IUnknown** target) {
  if (!effect) return E_POINTER;
  if (target) *target = nullptr;
  win::Host& host = win::Host::Current();
  const std::optional<win::DragDropAnswer> answer = win::TakeDragDropAnswer();
  *effect = answer ? answer->effect : 1;
  // An effect of 0 needs a view to return and a place to return it; lacking either, it becomes 1.
  if (*effect == 0 && (!view || !target)) *effect = 1;
  if (*effect == 0) {
    // Effect 0 can only have come from an answer, as the default is 1, so answer is set here.
    host.Input().cursor = answer->at;
    *target = view;
    view->AddRef();
  }
  win::Event event;
  event.type = "dragDrop";
  event.answer = static_cast<int>(*effect);
  host.Events().Append(std::move(event));
  if (*effect == 3) LeaveDropEnd(view);
  return S_OK;
}

// The elements dragged (the select set) wait for the end-drop command, which the engine
// starts when the drop's message comes back to the view.
void Document::LeaveDropEnd(IUnknown* view) {
  HWND window = nullptr;
  com::Ref<IVexView> shown;
  if (!view || FAILED(view->QueryInterface(IID_IVexView, shown.put_void())) || FAILED(shown->GetWindow(&window)))
    return;
  // Replaces what an earlier drag may have left, and holds the elements until StartDropEnd takes
  // them.
  dropDragged_.clear();
  for (IUnknown* item : selectSet_->Items()) dropDragged_.emplace_back(item);
  PostMessage(window, RegisterWindowMessage(kVexDropEndPendingMessage), 0, 0);
}

namespace {

std::vector<const VexEndDropBlock*>& LiveEndDropBlocks() {
  static std::vector<const VexEndDropBlock*> blocks;
  return blocks;
}

}  // namespace

void Document::StartDropEnd(IUnknown* view) {
  std::vector<IUnknown*> dragged;
  for (const com::Ref<IUnknown>& item : dropDragged_) dragged.push_back(item.get());
  // The enumerator is made before the list is cleared, since dragged holds bare pointers that the
  // list keeps alive.
  auto items = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create(dragged));
  // Cleared before the early return too, so a drop is handed over once even if no command starts.
  dropDragged_.clear();
  CommandManager* manager = CommandManager::Installed();
  HWND window = nullptr;
  com::Ref<IVexView> shown;
  if (!manager || FAILED(view->QueryInterface(IID_IVexView, shown.put_void())) || FAILED(shown->GetWindow(&window)))
    return;
  // The block lives on the stack and holds bare pointers, so the command must take what it needs
  // from it before this method returns. It travels as a string pointer, and handed makes its
  // address known to EngIsEndDropBlock for the same time.
  VexEndDropBlock block{Identity(), view, items.get()};
  const EndDropBlockScope handed(block);
  if (SUCCEEDED(manager->StartCommand(nullptr, &CLSID_VexEndDropCmd, reinterpret_cast<LPCOLESTR>(&block), 0)))
    PostMessage(window, kVexEndCommandMessage, 0, 0);  // after the command's own message
}

}  // namespace drawcore

EndDropBlockScope::EndDropBlockScope(const VexEndDropBlock& block) : block_(&block) {
  drawcore::LiveEndDropBlocks().push_back(block_);
}

// Takes out each entry with this address, so a block should have one scope at a time.
EndDropBlockScope::~EndDropBlockScope() { std::erase(drawcore::LiveEndDropBlocks(), block_); }

// Compares addresses only and never reads through arguments, so any pointer can be asked about, a
// real string too.
bool EngIsEndDropBlock(const void* arguments) {
  const auto& blocks = drawcore::LiveEndDropBlocks();
  return arguments && std::find(blocks.begin(), blocks.end(), arguments) != blocks.end();
}
