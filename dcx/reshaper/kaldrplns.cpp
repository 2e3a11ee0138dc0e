#include "kaldrplns.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "solvekit/solvekit.h"

namespace {

// The active sheet's element container (application, sheet view, shown sheet); null when
// a step of the way is missing.
com::Ref<IUnknown> ActiveSheetContainer() {
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexSheetView> sheetView;
  com::Ref<IVexSheet> sheet;
  com::Ref<IUnknown> container;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())) && application &&
      SUCCEEDED(application->GetActiveView(IID_IVexSheetView, sheetView.put_void())) && sheetView &&
      SUCCEEDED(sheetView->GetSheet(IID_IVexSheet, sheet.put_void())) && sheet)
    sheet->GetContainer(IID_IVexGraphicContainer, container.put_void());
  return container;
}

}  // namespace

IMPLEMENT_KAL_DROP_COMMAND(KalDropLineStringCmd, CLSID_KalDropLineStringCmd, kDropLineStringProgId)

// Drops a line string into its lines and, when the preference remembers connect
// relationships, ties them; sets dropped when it was dropped.
HRESULT KalDropLineStringCmd::DropOne(IUnknown* element, bool* dropped) {
  com::Ref<IVexLineStringGeometry> geometry;
  if (FAILED(element->QueryInterface(IID_IVexLineStringGeometry, geometry.put_void())) || !geometry) return S_OK;
  LONG closed = 0;
  com::Ref<IVexLineString> string;
  HRESULT hr = S_OK;
  if (SUCCEEDED(element->QueryInterface(IID_IVexLineString, string.put_void())) && string &&
      FAILED(hr = string->IsClosed(&closed)))
    return REPORT(hr);
  if (FAILED(hr = geometry->Drop())) return REPORT(hr);
  *dropped = true;
  int remember = 0;
  if (FAILED(hr = KalPrefsTessel().GetRememberRelationship(KalPrefsTessel::TslConnect, &remember))) return REPORT(hr);
  return remember ? ConnectPieces(closed != 0) : S_OK;
}

HRESULT KalDropLineStringCmd::ConnectPieces(bool closed) {
  com::Ref<IUnknown> container = ActiveSheetContainer();
  LONG count = 0;
  com::Ref<IEnumUnknown> pieces;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (SUCCEEDED(hr)) hr = m_pSelectSet->Enumerate(pieces.put());
  com::Ref<IUnknown> first;
  if (SUCCEEDED(hr)) hr = pieces ? pieces->Next(1, first.put(), nullptr) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  if (hr != S_OK) return S_OK;
  com::Ref<IUnknown> previous = first;
  for (LONG i = 1; i < count; ++i) {
    com::Ref<IUnknown> line;
    if ((hr = pieces->Next(1, line.put(), nullptr)) != S_OK) return REPORT(FAILED(hr) ? hr : E_UNEXPECTED);
    if (FAILED(hr = RelAddConnectPoints(previous.get(), 1, line.get(), 0, container.get(), nullptr, 0))) return REPORT(hr);
    previous = line;
  }
  if (closed && FAILED(hr = RelAddConnectPoints(previous.get(), 1, first.get(), 0, container.get(), nullptr, 0)))
    return REPORT(hr);
  return S_OK;
}
