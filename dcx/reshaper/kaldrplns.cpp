#include "kaldrplns.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "kaldrplnsids.h"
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

IMPLEMENT_VEX_COMMAND(KalDropLineStringCmd, KalMsgTarget, CLSID_KalDropLineStringCmd, kDropLineStringProgId)

BEGIN_MESSAGE_MAP(KalDropLineStringCmd, KalMsgTarget)
END_MESSAGE_MAP()

KalDropLineStringCmd::KalDropLineStringCmd() { CmdFrameLockModule(); }

KalDropLineStringCmd::KalDropLineStringCmd(IUnknown* outer) : KalMsgTarget(outer) { CmdFrameLockModule(); }

KalDropLineStringCmd::~KalDropLineStringCmd() { CmdFrameUnlockModule(); }

int KalDropLineStringCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalDropLineStringCmd::GetProperties(LONG* kind, LONG* flags) {
  if (!kind || !flags) return E_INVALIDARG;
  *kind = 1;
  *flags = 0;
  return S_OK;
}

HRESULT KalDropLineStringCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pSelectSet) return S_OK;
  com::Ref<IUnknown> container = ActiveSheetContainer();
  LONG count = 0;
  com::Ref<IEnumUnknown> selected;
  if (FAILED(hr = m_pSelectSet->GetCount(&count))) return REPORT(hr);
  if (count == 0 || FAILED(m_pSelectSet->Enumerate(selected.put())) || !selected) return S_OK;
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_DROP_LINE_STRING, 0))) return REPORT(hr);
  bool dropped = false;
  hr = DropSelected(selected.get(), count, container.get(), &dropped);
  if (FAILED(hr)) {
    EndUndoRecording(1);  // nothing half-dropped stays
    return hr;
  }
  if (dropped && FAILED(hr = Calculate())) REPORT(hr);
  HRESULT ended = EndUndoRecording(dropped ? 0 : 1);
  return FAILED(ended) ? REPORT(ended) : hr;
}

HRESULT KalDropLineStringCmd::DropSelected(IEnumUnknown* selected, LONG count, IUnknown* container, bool* dropped) {
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IUnknown> element;
    HRESULT hr = selected->Next(1, element.put(), nullptr);
    if (FAILED(hr)) return REPORT(hr);
    if (hr != S_OK || !element) break;
    if (FAILED(hr = DropOne(element.get(), container, dropped))) return hr;
  }
  return S_OK;
}

HRESULT KalDropLineStringCmd::DropOne(IUnknown* element, IUnknown* container, bool* dropped) {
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
  return remember ? ConnectPieces(container, closed != 0) : S_OK;
}

HRESULT KalDropLineStringCmd::ConnectPieces(IUnknown* container, bool closed) {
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
    if (FAILED(hr = RelAddConnectPoints(previous.get(), 1, line.get(), 0, container, nullptr, 0))) return REPORT(hr);
    previous = line;
  }
  if (closed && FAILED(hr = RelAddConnectPoints(previous.get(), 1, first.get(), 0, container, nullptr, 0)))
    return REPORT(hr);
  return S_OK;
}
