/*
 * Makes a picked line the symmetry axis purely by moving member names between lines. FindAxis
 * looks up the current axis by name and drops an earlier pick; ElementPicked holds the new line,
 * and Commit renames, records the undo step and runs FindAxis again. The axis is therefore read
 * back from the document, so the line just named is the one the next pick replaces. m_bLinePicked
 * is what starts a commit, and FindAxis clears it.
 */
#include "kalsyacmd.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"

IMPLEMENT_VEX_COMMAND(KalSyaCmd, ConstraintTarget, CLSID_KalSyaCmd, kSyaProgId)

BEGIN_MESSAGE_MAP(KalSyaCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kSyaPrompts[] = {IDS_PROMPT_AXIS, IDS_CANNOT_ADD};
constexpr wchar_t kSymmetricAxisName[] = L"SymmetricAxis";
constexpr wchar_t kReferenceEdgeName[] = L"ReferenceEdge";

// An engine string holder of a name, freed when it goes.
class SyaName {
 public:
  // The length goes in bytes and leaves out the terminator: the 13 characters of SymmetricAxis
  // make 26 bytes with the two-byte wchar_t of Windows.
  explicit SyaName(const wchar_t* text) { EngStringInitW(&holder_, text, std::wcslen(text) * sizeof(wchar_t)); }
  ~SyaName() { EngStringFree(&holder_); }
  SyaName(const SyaName&) = delete;
  SyaName& operator=(const SyaName&) = delete;
  const tagVexSTRING* get() const { return &holder_; }

 private:
  tagVexSTRING holder_{};
};

}  // namespace

KalSyaCmd::KalSyaCmd() {
  LoadCommandPrompts(kSyaPrompts, 2);
}

HRESULT KalSyaCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = ConstraintTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  FindAxis();
  return S_OK;
}

void KalSyaCmd::FindAxis() {
  m_pAxis.reset();
  m_pPickedLine.reset();
  m_bLinePicked = false;
  com::Ref<IVexGraphicContainer> container = COM_QUERY_AS(IVexGraphicContainer, m_pDocument);
  if (!container) return;
  SyaName name(kSymmetricAxisName);
  HRESULT hr = container->GetNamedMember(name.get(), IID_IUnknown, reinterpret_cast<void**>(&m_pAxis));
  if (FAILED(hr)) REPORT(hr);
  if (!m_pAxis) return;
  m_selectedDisplay.AddElement(m_pAxis.get(), 1);
  DrawDynamicLists();
}

HRESULT KalSyaCmd::WakeUp(LONG flags) {
  HRESULT hr = ConstraintTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = SetupLocate(Filter))) return hr;
  if (FAILED(hr = m_locator.SetInterface(IID_IVexLine2d))) return REPORT(hr);
  ShowPrompt(0);
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  return S_OK;
}

HRESULT KalSyaCmd::Sleep(LONG flags) {
  HRESULT hr = ConstraintTarget::Sleep(flags);
  // The group is closed even when the base class failed to go to sleep, and its result is still
  // returned.
  CloseUndoGroup();
  return hr;
}

HRESULT KalSyaCmd::ClearPicks() {
  m_pAxis.reset();
  m_pPickedLine.reset();
  return ConstraintTarget::ClearPicks();
}

int KalSyaCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalSyaCmd*>(command);
  return self && !Holds(candidate, {self->m_pAxis.get(), self->m_pPickedLine.get()});
}

HRESULT KalSyaCmd::ElementPicked() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  // A line already held is kept; a further click doesn't replace it. Taking a new one also removes
  // the old axis from the selected display.
  if (!m_pPickedLine && m_pPickedGraphic) {
    m_pPickedLine = TakePickedElement();
    m_selectedDisplay.Clear(1);
  }
  DrawDynamicLists();
  if (m_pPickedLine) m_bLinePicked = true;
  ApplyIfReady();
  m_pPickedGraphic.reset();
  return S_OK;
}

void KalSyaCmd::OnMouseMove(UINT flags, CPoint point) {
  ConstraintTarget::OnMouseMove(flags, point);
  ApplyIfReady();
}

void KalSyaCmd::ApplyIfReady() {
  if (m_bLinePicked) Commit();
  ShowPrompt(0);
}

// The old axis renamed, the picked line's own name taken away, then the line named the axis.
HRESULT KalSyaCmd::NameAxis(IVexGraphicContainer* container) {
  SyaName axisName(kSymmetricAxisName), edgeName(kReferenceEdgeName);
  HRESULT hr = S_OK;
  // The old axis gives up its name before the line takes it, so the two don't carry it at once.
  // With A as axis and B picked, A ends as ReferenceEdge and B as SymmetricAxis; with no axis yet,
  // this step is skipped.
  if (m_pAxis) {
    EngNotifyModify(container, IID_IVexGraphicContainer);
    if (FAILED(hr = container->ClearMemberName(m_pAxis.get()))) return REPORT(hr);
    EngNotifyModify(container, IID_IVexGraphicContainer);
    if (FAILED(hr = container->SetMemberName(m_pAxis.get(), edgeName.get()))) return REPORT(hr);
  }
  com::Ref<IVexGraphicContainer> owner;
  // A picked line whose owner can't be had as a graphic container is still named the axis, just
  // without this step.
  if (SUCCEEDED(EngGetObjectOwner(m_pPickedLine.get(), 2, IID_IVexGraphicContainer, owner.put_void())) && owner) {
    EngNotifyModify(container, IID_IVexGraphicContainer);
    if (FAILED(hr = owner->ClearMemberName(m_pPickedLine.get()))) return REPORT(hr);
  }
  EngNotifyModify(container, IID_IVexGraphicContainer);
  if (FAILED(hr = container->SetMemberName(m_pPickedLine.get(), axisName.get()))) return REPORT(hr);
  return S_OK;
}

HRESULT KalSyaCmd::Commit() {
  com::Ref<IVexGraphicContainer> container = COM_QUERY_AS(IVexGraphicContainer, m_pDocument);
  if (!container) return REPORT(E_NOINTERFACE);
  HRESULT hr = NameAxis(container.get());
  if (FAILED(hr)) return hr;
  // Reached only when the renaming went through, so a failure records no step.
  RecordUndoStep();
  ClearPicks();
  FindAxis();
  return S_OK;
}

void KalSyaCmd::OnRButtonUp(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  RestartOnRightClick(flags, point, [this] {
    // FindAxis clears m_bLinePicked, so the call after it commits nothing and only shows the
    // prompt.
    FindAxis();
    ApplyIfReady();
  });
}
