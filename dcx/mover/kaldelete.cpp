/*
 * Runs the whole deletion from one posted message. WakeUp opens the undo group and posts the
 * request, WindowProc answers it by calling DeleteSelection and then stops the command, and Sleep
 * clears the prompt and closes the group. DeleteSelection works on its own list of the elements,
 * taken before it empties the select set.
 */
#include "kaldelete.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "moverids.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalDeleteCmd, VexMsgTarget, CLSID_KalDeleteCmd, kDeleteProgId)

namespace {

// The application's name, the caption of the command's message box; empty without one.
GUserText ApplicationName() {
  com::Ref<IVexApplicationInfo> info;
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo, info.put_void())) || !info) return GUserText();
  LPCSTR name = info->GetName();
  return name ? GUserText(name) : GUserText();
}

}  // namespace

KalDeleteCmd::KalDeleteCmd() {
  // The order fixes the indexes in m_texts: ShowNothingSelected reads entry 2.
  static constexpr UINT kTextIds[] = {IDS_DELETE_TEXT_1, IDS_DELETE_TEXT_2, IDS_DELETE_NOTHING_SELECTED};
  HRESULT hr = LoadPrompts(3, kTextIds, m_texts);
  if (FAILED(hr)) REPORT(hr);
}

KalDeleteCmd::~KalDeleteCmd() = default;

HRESULT KalDeleteCmd::WakeUp(LONG flags) {
  // Opened before the request is posted, because the deletions must fall inside the group.
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = VexMsgTarget::WakeUp(flags))) return REPORT(hr);
  HWND window = nullptr;
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window)) && window) PostMessage(window, kDeleteRequest, 0, 0);
  return S_OK;
}

HRESULT KalDeleteCmd::Sleep(LONG flags) {
  ClearPrompt();
  // When nothing was selected, DeleteSelection returns early and this call ends the group.
  HRESULT hr = CloseUndoGroup();
  if (FAILED(hr)) REPORT(hr);
  return VexMsgTarget::Sleep(flags);
}

HRESULT KalDeleteCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  if (message != kDeleteRequest) return S_OK;
  if (document) SetDocument(document);
  if (view) SetView(view);
  HCURSOR previous = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  HRESULT hr = DeleteSelection();
  ::SetCursor(previous);
  // Stops the command whatever the outcome, so one start gives one attempt.
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}

HRESULT KalDeleteCmd::ShowNothingSelected() {
  GUserText caption = ApplicationName();
  win::MessageBoxWithId(nullptr, IDS_DELETE_NOTHING_SELECTED, m_texts[2].c_str(), caption.c_str(), MB_TASKMODAL | MB_OK);
  return S_OK;
}

HRESULT KalDeleteCmd::DeleteSelection() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  if (count == 0) return ShowNothingSelected();

  VexSelection elements;
  // The list must be filled before Clear, which would leave nothing to walk.
  if (FAILED(hr = VexSelectedElements(m_pSelectSet, &elements))) return REPORT(hr);
  if (FAILED(hr = m_pSelectSet->Clear())) return REPORT(hr);
  EngHoldUpdates();
  const HRESULT deleted = DeleteEach(elements);
  // No return may come between hold and release; the deletion's result is therefore kept and
  // judged later.
  EngReleaseUpdates();
  // What was deleted stays deleted as the step, also after a failure part-way: the user saw
  // it go, and closing the group as nothing done would silently bring it back.
  if (FAILED(hr = Calculate())) REPORT(hr);
  HRESULT closed = CloseUndoGroup(0);
  if (FAILED(closed)) return REPORT(closed);
  // A failed deletion outranks a failed recalculation.
  return FAILED(deleted) ? deleted : hr;
}

HRESULT KalDeleteCmd::DeleteEach(const VexSelection& elements) {
  for (const com::Ref<IUnknown>& element : elements)
    if (HRESULT hr = DeleteOne(element.get()); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT KalDeleteCmd::DeleteOne(IUnknown* element) {
  // Starts as allowed, so an element without IVexDeleteQuery can be deleted.
  LONG allow = 1;
  if (com::Ref<IVexDeleteQuery> query = COM_QUERY_AS(IVexDeleteQuery, element)) {
    HRESULT hr = query->QueryDelete(m_pSelectSet, &allow);
    if (FAILED(hr)) return REPORT(hr);
  }
  // A refusal is not a failure: the element stays and DeleteEach goes on with the next.
  if (!allow) return S_OK;
  HRESULT hr = S_OK;
  // An element that can remove itself does so; the others go through DeleteGraphic.
  if (com::Ref<IVexElementUpdate> update = COM_QUERY_AS(IVexElementUpdate, element))
    hr = update->RemoveSelf();
  else
    hr = DeleteGraphic(element);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
