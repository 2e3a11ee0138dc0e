/*
 * Gives the symbol commands their undo text and their view of the selection. LoadUndoText asks the
 * virtual GetUndoTextId for an id and loads it from the module's resources, so a command without
 * an override gets E_NOTIMPL back.
 */
#include "symbcmdroot.h"

#include <new>

#include "stampverbsapp.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(SymbolCommandRoot, VexMsgTarget)

int SymbolCommandRoot::GetResourceHandle(HINSTANCE* out) { return SUCCEEDED(GetSymbolResourceHandle(out)) ? 1 : 0; }

HRESULT SymbolCommandRoot::GetUndoTextId(int*) { return E_NOTIMPL; }

HRESULT SymbolCommandRoot::LoadUndoText(GUserText& text) {
  HINSTANCE resources = nullptr;
  HRESULT hr = GetSymbolResourceHandle(&resources);
  if (FAILED(hr)) return hr;
  int id = 0;
  const HRESULT answer = GetUndoTextId(&id);
  if (FAILED(answer)) return answer;
  try {
    if (FAILED(text.LoadStringResource(resources, static_cast<UINT>(id)))) return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return answer;
}

std::vector<com::Ref<IUnknown>> SymbolCommandRoot::SelectedAnswering(REFIID iid) const {
  std::vector<com::Ref<IUnknown>> found;
  VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& item) {
    com::Ref<IUnknown> face;
    // The queried face serves only as a test; the element itself is kept, so callers query again
    // for the interface they need.
    if (SUCCEEDED(item->QueryInterface(iid, face.put_void()))) found.push_back(item);
  });
  return found;
}
