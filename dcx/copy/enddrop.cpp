/*
 * Finishes a drag-and-drop move in two stages. Init checks the argument block and keeps its
 * document, view and dragged elements; WakeUp only posts a message to the view's window. When that
 * message comes back through WindowProc, EndDrop opens the undo group, deletes the elements the
 * engine names for removal, clears the select set if needed and recomputes. Init must have
 * succeeded first, since the later steps use the kept pointers without testing them.
 */
#include "enddrop.h"

#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(VexEndDropCmd, VexMsgTarget, CLSID_EndDropCmd, kEndDropProgId)

HRESULT VexEndDropCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // Any other argument (a text) is never read as a block.
  if (!document || !view || !EngIsEndDropBlock(arguments)) return Report(E_INVALIDARG);
  const auto* block = reinterpret_cast<const VexEndDropBlock*>(arguments);
  if (!block->document || !block->view || !block->dragged) return Report(E_INVALIDARG);
  m_pDropDocument = com::Ref<IUnknown>(block->document);
  m_pDropView = com::Ref<IUnknown>(block->view);
  m_pDragged = com::Ref<IUnknown>(block->dragged);
  // The base is set up with the block's document and view, not with the ones passed as parameters.
  HRESULT hr = VexMsgTarget::Init(block->document, block->view, arguments);
  if (FAILED(hr)) return Report(hr);
  return S_OK;
}

HRESULT VexEndDropCmd::Sleep(LONG flags) {
  HRESULT hr = VexMsgTarget::Sleep(flags);
  if (FAILED(hr)) Report(hr);
  return hr;
}

HRESULT VexEndDropCmd::WakeUp(LONG flags) {
  m_flags = static_cast<ULONG>(flags);
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  if (!m_pView) return Report(E_POINTER);
  HWND window = nullptr;
  if (FAILED(hr = m_pView->GetWindow(&window))) return Report(hr);
  if (!PostMessage(window, kEndDropMessage, 0, 0)) return Report(E_FAIL);
  return S_OK;
}

HRESULT VexEndDropCmd::WindowProc(IUnknown*, IUnknown*, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (result) *result = 0;
  if (message != kEndDropMessage) return S_FALSE;
  HRESULT hr = EndDrop();
  if (FAILED(hr)) Report(hr);
  return hr;
}

HRESULT VexEndDropCmd::EndDrop() {
  if (!m_pCmdMgr) return Report(E_POINTER);
  // Runs before the undo group opens, so a failure here can return at once with no group to close.
  HRESULT hr = m_pCmdMgr->DeliverWaitingUpdates();
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = OpenUndoGroup())) return Report(hr);
  com::Ref<IVexView> view;
  com::Ref<IVexSelectSetHost> host;
  com::Ref<IVexSelectSet> selection;
  // An else-if chain rather than early returns: once the group is open, each failure must still
  // reach CloseUndoGroup. The result is the close's, so a failed removal is reported but not
  // returned.
  if (FAILED(hr = m_pDropView->QueryInterface(IID_IVexView, view.put_void()))) Report(hr);
  else if (FAILED(hr = view->QueryInterface(IID_IVexSelectSetHost, host.put_void()))) Report(hr);
  else if (FAILED(hr = host->GetSelectSet(IID_IVexSelectSet, selection.put_void()))) Report(hr);
  else ClearAfterRemoval(selection.get());
  return CloseUndoGroup(0);
}

// The dragged elements go; a select set that held any of them is cleared once.
HRESULT VexEndDropCmd::ClearAfterRemoval(IVexSelectSet* selection) {
  bool holds = false;
  HRESULT hr = HoldsDragged(selection, &holds);
  if (SUCCEEDED(hr)) hr = RemoveDragged();
  if (SUCCEEDED(hr) && holds) {
    if (FAILED(hr = EngNotifyModify(selection, IID_IVexSelectSet))) return Report(hr);
    if (FAILED(hr = selection->Clear())) return Report(hr);
  }
  // Runs even when the select set held nothing dragged, but is skipped after a failed removal.
  if (SUCCEEDED(hr) && FAILED(hr = EngRecompute())) return Report(hr);
  return hr;
}

HRESULT VexEndDropCmd::RemoveDragged() {
  com::Ref<IEnumUnknown> removals;
  HRESULT hr = EngGetDropRemovals(m_pDragged.get(), removals.put());
  if (FAILED(hr)) return Report(hr);
  removals->Reset();
  // The first failed delete ends the loop; elements already deleted stay deleted, inside the same
  // undo group.
  for (com::Ref<IUnknown> element; removals->Next(1, element.put(), nullptr) == S_OK;)
    if (FAILED(hr = EngDeleteObject(element.get()))) return Report(hr);
  return S_OK;
}

HRESULT VexEndDropCmd::HoldsDragged(IVexSelectSet* selection, bool* holds) {
  *holds = false;
  com::Ref<IEnumUnknown> dragged;
  HRESULT hr = m_pDragged->QueryInterface(IID_IEnumUnknown, dragged.put_void());
  if (FAILED(hr)) return Report(hr);
  dragged->Reset();
  // Stops at the first hit: with three dragged elements and the second selected, the third is not
  // asked about. A failing Contains counts as not held.
  for (com::Ref<IUnknown> element; !*holds && dragged->Next(1, element.put(), nullptr) == S_OK;)
    *holds = selection->Contains(element.get()) == S_OK;
  return S_OK;
}
