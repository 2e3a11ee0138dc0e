// The first question of a command module's VexDllCommandActive: whether the object the
// engine hands it is a view that shows a container. S_OK when it does; S_FALSE when there is
// no object or its view shows none; the failure when the object is no view or the view fails
// otherwise (the caller reports it and answers disabled).
#pragma once

#include "com/ref.h"
#include "drawcore/view_interfaces.h"

inline HRESULT CmdViewShowsContainer(IUnknown* object) {
  if (!object) return S_FALSE;
  com::Ref<IVexView> view;
  HRESULT hr = object->QueryInterface(IID_IVexView, view.put_void());
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> container;
  hr = view->GetContainer(IID_IUnknown, container.put_void());
  if (container) return S_OK;
  return FAILED(hr) && hr != E_FAIL ? hr : S_FALSE;
}
