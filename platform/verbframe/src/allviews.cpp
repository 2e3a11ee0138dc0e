/*
 * Runs UpdateAllViewsA on the application's documents, taken by index, and returns the first
 * failure at once, so documents after the failing one are not updated. With no documents open it
 * answers S_OK.
 */
#include "verbframe/allviews.h"

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"

HRESULT UpdateAllViews() {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return hr;
  LONG count = 0;
  if (FAILED(hr = application->GetDocumentCount(&count))) return hr;
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IVexPersistManager> document;
    if (FAILED(hr = application->GetDocument(i, IID_IVexPersistManager, document.put_void()))) return hr;
    if (FAILED(hr = UpdateAllViewsA(document.get(), nullptr, nullptr))) return hr;
  }
  return S_OK;
}
