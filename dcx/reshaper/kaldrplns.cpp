/*
 * Drops one line string per call and, when the preference asks for it, connects the resulting
 * lines end to start. DropOne reads whether the string is closed before dropping it and passes
 * that to ConnectPieces, which takes the lines from the select set, since Drop itself hands none
 * back.
 */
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
#include "verbframe/vexselectsetwalk.h"

namespace {

// The active sheet's element container (application, sheet view, shown sheet); null when
// a step of the way is missing.
com::Ref<IUnknown> ActiveSheetContainer() {
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexSheetView> sheetView;
  com::Ref<IVexSheet> sheet;
  com::Ref<IUnknown> container;
  // The chain stops at the first step that fails or gives null, so no later call goes through a
  // null pointer.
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
  // Asked before Drop, while the element is still a string; one that does not answer
  // IVexLineString counts as open.
  if (SUCCEEDED(element->QueryInterface(IID_IVexLineString, string.put_void())) && string &&
      FAILED(hr = string->IsClosed(&closed)))
    return REPORT(hr);
  if (FAILED(hr = geometry->Drop())) return REPORT(hr);
  *dropped = true;
  // A failure from here on still fails the whole step, although the string is already dropped: the
  // caller looks at the result before it looks at dropped.
  int remember = 0;
  if (FAILED(hr = KalPrefsTessel().GetRememberRelationship(KalPrefsTessel::TslConnect, &remember))) return REPORT(hr);
  return remember ? ConnectPieces(closed != 0) : S_OK;
}

HRESULT KalDropLineStringCmd::ConnectPieces(bool closed) {
  com::Ref<IUnknown> container = ActiveSheetContainer();
  VexSelection pieces;
  HRESULT hr = VexSelectedElements(m_pSelectSet, &pieces);
  if (FAILED(hr)) return REPORT(hr);
  if (pieces.empty()) return S_OK;
  // Point 1 is a line's end and point 0 a line's start. Lines A, B and C give A1-B0 and B1-C0; a
  // closed string adds C1-A0 below.
  for (size_t i = 1; i < pieces.size(); ++i)
    if (FAILED(hr = RelAddConnectPoints(pieces[i - 1].get(), 1, pieces[i].get(), 0, container.get(), nullptr, 0)))
      return REPORT(hr);
  if (closed && FAILED(hr = RelAddConnectPoints(pieces.back().get(), 1, pieces.front().get(), 0, container.get(), nullptr, 0)))
    return REPORT(hr);
  return S_OK;
}
