// Whether the active sheet view shows a sheet of the document's background group: commands
// that draw on a working sheet refuse while it does. E_POINTER when the application has no
// active sheet view; otherwise the first failure, which the caller reports.
#pragma once

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/view_interfaces.h"

inline HRESULT CmdShownSheetIsBackground(IUnknown* document, bool* background) {
  *background = false;
  com::Ref<IVexApplicationService> app;
  com::Ref<IVexSheetView> view;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, app.put_void())) || !app) return E_POINTER;
  HRESULT hr = app->GetActiveView(IID_IVexSheetView, view.put_void());
  if (FAILED(hr) || !view) return view ? hr : E_POINTER;
  LONG sheetId = 0;
  if (FAILED(hr = view->GetShownSheetId(&sheetId))) return hr;
  com::Ref<IVexDrawingDocument> drawing = COM_QUERY_AS(IVexDrawingDocument, document, &hr);
  com::Ref<IVexSheetCollection> sheets;
  if (FAILED(hr) || FAILED(hr = drawing->GetSheetCollection(IID_IVexSheetCollection, sheets.put_void()))) return hr;
  com::Bstr group;
  if (FAILED(hr = sheets->GetGroupOfShownSheet(sheetId, group.put()))) return hr;
  VARIANT_BOOL inBackground = VARIANT_FALSE;
  if (FAILED(hr = sheets->IsBackgroundGroup(group.get(), &inBackground))) return hr;
  *background = inBackground != VARIANT_FALSE;
  return S_OK;
}
