#include "verbframe/kalribbon.h"

#include "verbframe/messages.h"

IMPLEMENT_DYNAMIC(KalRibbon, CDialogBar)

BEGIN_MESSAGE_MAP(KalRibbon, CDialogBar)
  ON_MESSAGE(KalStyleRibbonSelectSet, OnSelectSet)
END_MESSAGE_MAP()

KalRibbon::KalRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources)
    : m_pDocument(document), m_pCommand(command), m_nDialogId(dialogId) {
  if (resources && m_frame.CreateEx(0, nullptr, L"Ribbon", WS_OVERLAPPEDWINDOW, 0, 0, 800, 40, nullptr, nullptr) &&
      Create(resources, &m_frame, dialogId, CBRS_TOP, dialogId))
    ShowWindow(SW_HIDE);
}

KalRibbon::~KalRibbon() {
  m_pSelectSet.reset();
  if (m_hWnd) DestroyWindow();
  if (m_frame.m_hWnd) m_frame.DestroyWindow();
}

HRESULT KalRibbon::WakeUp(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = true;
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT KalRibbon::Sleep(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = false;
  ShowWindow(SW_HIDE);
  return S_OK;
}

LRESULT KalRibbon::OnSelectSet(WPARAM, LPARAM lParam) {
  m_pSelectSet = com::Ref<IVexSelectSet>(reinterpret_cast<IVexSelectSet*>(lParam));
  return 0;
}
