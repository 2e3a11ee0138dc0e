#include "kalfillcmd.h"

#include <cstdint>

#include "drawcore/document_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "findbound.h"
#include "kalmeasure.h"
#include "picturex/boundary.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "surveyorids.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalFillCmd, KalMsgTarget, CLSID_KalFillCmd, kFillProgId)

BEGIN_MESSAGE_MAP(KalFillCmd, KalMsgTarget)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

KalFillCmd::~KalFillCmd() = default;



HRESULT KalFillCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  const UINT prompt = IDS_AREA_PROMPT;
  if (FAILED(hr = LoadPrompts(1, &prompt, &m_prompt))) return Report(hr);
  return SetPrompt(m_prompt);
}

UINT KalFillCmd::CommandCursor() const {
  int zone = 4;
  COLORREF background = RGB(255, 255, 255);
  KalPrefsTessel().GetToleranceZone(&zone);
  KalPrefsColor().GetColor(0, &background);
  return KalMeasure::LocateCursor(zone, background);
}

HRESULT KalFillCmd::WakeUp(LONG flags) {
  HRESULT hr = WakeUpInUndoGroup(flags);
  if (FAILED(hr)) return hr;
  SetCustomCursor(CommandCursor());
  return SetPrompt(m_prompt);
}

HRESULT KalFillCmd::Sleep(LONG flags) { return SleepClosingUndoGroup(flags); }

void KalFillCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (FillAt(POINT{point.x, point.y}) == S_FALSE) MessageBeep(0xFFFFFFFF);
  SetCustomCursor(CommandCursor());
  SetPrompt(m_prompt);
}

HRESULT KalFillCmd::FillAt(POINT device) {
  SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  BoundaryResult region{};
  VexArray<BoundaryMember> members;
  HRESULT hr = FindBoundaryFromPoint(m_pView, device.x, device.y, &region, &members);
  if (hr != S_OK) return hr;
  com::Ref<IVexGraphicContainer> container;
  com::Ref<IUnknown> fill;
  if (FAILED(hr = m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void()))) Report(hr);
  else if (FAILED(hr = PixCreateBoundaryFill(container.get(), &region, 0, &members, fill.put(), 0))) Report(hr);
  ReleaseBoundaryResult(&region, &members);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = Calculate())) Report(hr);
  if (FAILED(hr = RecordUndoStep())) return Report(hr);
  return S_OK;
}
