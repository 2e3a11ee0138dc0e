// The module's numbered exports: the object factory answers (1, 2), the command state (3)
// and the two layer dialogs (4, 5) that the layer bar and the groups command open.
#include "afx/modstate.h"
#include "afx/olemsgfilter.h"
#include "afx/winapp.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "layersdlg.h"
#include "lgrpdlg.h"
#include "tiergroupsexp.h"
#include "tiergroupsids.h"
#include "win/api.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out);
STDAPI DllCanUnloadNow();

namespace {

// Whether the main frame shows a bar (with an id) titled as the layer bar; the first bar with
// that title decides.
bool LayerBarShown() {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return false;
  CString title;
  if (!title.LoadString(AfxGetResourceHandle(), IDS_LAYER_BAR_TITLE)) return false;
  for (CControlBar* bar : frame->ControlBars()) {
    if (!bar || !bar->m_hWnd || bar->GetDlgCtrlID() == 0) continue;
    CString text;
    bar->GetWindowText(text);
    if (text == title) return (bar->GetStyle() & WS_VISIBLE) != 0;
  }
  return false;
}
}  // namespace

// 0 without a view showing a container; 3 while the layer bar is shown, else 1.
extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* view, REFCLSID, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto shown = COM_QUERY_AS(IVexView, view);
  if (!shown) return kVexCommandDisabled;
  com::Ref<IUnknown> container;
  if (FAILED(shown->GetContainer(IID_IUnknown, container.put_void())) || !container) return kVexCommandDisabled;
  return LayerBarShown() ? kVexCommandEnabledChecked : kVexCommandEnabled;
}

// The layers dialog for the view of the document: 1 after OK, else 0 (also when it could not
// be set up, which is reported).
extern "C" VEX_DLLEXPORT int InvokeLayersDialog(HINSTANCE resources, IUnknown* document, IUnknown* view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CmdResourceScope current(resources);
  LayersDlg dialog(resources ? resources : AfxGetResourceHandle(), nullptr);
  if (FAILED(dialog.SetUp(document, view))) return 0;
  COleMessageFilter* filter = AfxOleGetMessageFilter();
  filter->BeginBusyState();
  const INT_PTR result = dialog.DoModal();
  filter->EndBusyState();
  return result == IDOK ? 1 : 0;
}

// The layer groups dialog for the document's active sheet, parented to the main window: 1
// after OK, else 0 (also when it could not be set up, which is reported). Not editable: the
// dialog can not be cancelled.
extern "C" VEX_DLLEXPORT int InvokeGroupsDialog(HINSTANCE resources, IUnknown* document, IUnknown*, BOOL editable) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CmdResourceScope current(resources);
  LayerGroupsDlg dialog(resources ? resources : AfxGetResourceHandle(), editable != FALSE, EngGetMainFrame());
  if (FAILED(dialog.SetUp(document))) return 0;
  return dialog.DoModal() == IDOK ? 1 : 0;
}

VEX_EXPORT_ORDINAL(1, DllGetClassObject)
VEX_EXPORT_ORDINAL(2, DllCanUnloadNow)
VEX_EXPORT_ORDINAL(3, VexDllCommandActive)
VEX_EXPORT_ORDINAL(4, InvokeLayersDialog)
VEX_EXPORT_ORDINAL(5, InvokeGroupsDialog)
