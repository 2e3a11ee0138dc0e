/*
 * Carries a placement command from user input to a stored element. Transition runs the step
 * functions in order, and a command supplies its own behaviour in place of the mostly empty
 * defaults here. MakePermanent leaves the stored element in m_pLastPlaced, from where
 * CommitAndTellClient takes it and reports it to the client. The temporary element and constraints
 * last until a reset, a right click or the final sleep clears them. Outside callers configure
 * ribbons, prompts and the client through the nested Placement part, which forwards to the command
 * object.
 */
#include "verbframe/kalplace.h"

#include <utility>

#include "afx/targetref.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexribbon.h"

#include "verbframe/kalffhelper.h"
#include "verbframe/kalsmhelper.h"

IMPLEMENT_DYNAMIC(KalPlace, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalPlace, KalMsgTarget)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(KalPlace, KalMsgTarget)
  INTERFACE_PART(KalPlace, IID_IVexPlacementCommand, Placement)
  INTERFACE_PART(KalPlace, IID_IVexKeypointEdit, KeyPoints)
END_INTERFACE_MAP()

KalPlace::KalPlace() { Construct(); }

KalPlace::KalPlace(IUnknown* outer) : KalMsgTarget(outer) { Construct(); }

// Both constructors come through here, so the two helpers exist before any other method runs;
// later calls use them without a null test.
void KalPlace::Construct() {
  m_pSMHelper = std::make_unique<KalSMHelper>();
  m_pFFHelper = std::make_unique<KalFFHelper>();
}

// The temporary element is deleted from the engine as well as released, while the last placed one
// is only released, since it has been stored and must outlive the command.
KalPlace::~KalPlace() {
  if (m_pTempElement) {
    EngDeleteObject(m_pTempElement);
    m_pTempElement->Release();
  }
  if (m_pLastPlaced) m_pLastPlaced->Release();
}

// ---- Engine protocol ---------------------------------------------------------------------------

HRESULT KalPlace::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  // An unreadable preference counts as 0 and does not stop the command from starting; a failed
  // tolerance update is ignored in the same way.
  if (FAILED(KalPrefsTessel().GetDrivingDimensions(&m_bDrivingDimensions))) m_bDrivingDimensions = 0;
  UpdateLocateTolerance();
  return S_OK;
}

HRESULT KalPlace::Sleep(LONG flags) {
  // A temporary sleep keeps the half-built element and its constraints, so the command can go on
  // after WakeUp. Only the final sleep discards them.
  if (flags & kVexFinalSleep) {
    ElementCleanup();
    ConstraintCleanup();
  }
  return KalMsgTarget::Sleep(flags);
}

HRESULT KalPlace::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (SUCCEEDED(hr)) UpdateLocateTolerance();
  return hr;
}

HRESULT KalPlace::OnIdle(LONG count) {
  HRESULT hr = KalMsgTarget::OnIdle(count);
  if (SUCCEEDED(hr) && m_pView) m_pSMHelper->OnIdle(m_pView);
  return hr;
}

HRESULT KalPlace::SetView(IUnknown* view) {
  // Kept only for comparison: the base call may replace m_pGraphicView, and the tolerance depends
  // on the view it was converted in.
  IVexGraphicView* before = m_pGraphicView;
  HRESULT hr = KalMsgTarget::SetView(view);
  if (SUCCEEDED(hr) && m_pGraphicView != before) UpdateLocateTolerance();
  return hr;
}

// Turns the preferred zone from device units into model units through the current view, falling
// back to the default zone if the preference can't be read. If the conversion fails, the earlier
// tolerance stays in force.
HRESULT KalPlace::UpdateLocateTolerance() {
  int zone = kVexDefaultToleranceZone;
  if (FAILED(KalPrefsTessel().GetToleranceZone(&zone))) zone = kVexDefaultToleranceZone;
  double tolerance = 0.0;
  HRESULT hr = DCToModel(static_cast<double>(zone), &tolerance);
  if (SUCCEEDED(hr)) m_dLocateTolerance = tolerance;
  return hr;
}

// ---- State operations ------------------------------------------------------------------------------

void KalPlace::CmdInit() { EnableAutomation(); }

HRESULT KalPlace::InitState() { return S_OK; }

// Runs one step of the command. The first failure returns at once, so SetState is reached only
// when each earlier step succeeded. With the defaults in this class both readiness tests give 0,
// and the step is just Evaluate followed by SetState.
HRESULT KalPlace::Transition() {
  HRESULT hr = Evaluate();
  if (FAILED(hr)) return hr;
  if (ReadyForDynamics()) {
    if (FAILED(hr = CreateElement())) return hr;
    if (FAILED(hr = DoFeedBack())) return hr;
  } else if (m_bDynamicsDrawn && m_pRelNotifier) {
    m_pRelNotifier->DynamicsStopped();
  }
  // Asked after CreateElement, so the answer can depend on the element just built.
  if (ReadyForCommit() && FAILED(hr = CommitAndTellClient())) return hr;
  return SetState();
}

// The exchange empties m_pLastPlaced whether or not the commit worked, so an element can't be
// reported again by a later commit. The local Ref takes over the reference added in MakePermanent
// and drops it on return. A commit that stored nothing succeeds without telling the client.
HRESULT KalPlace::CommitAndTellClient() {
  HRESULT hr = CommitToDataBase();
  com::Ref<IUnknown> placed = com::Ref<IUnknown>::Adopt(std::exchange(m_pLastPlaced, nullptr));
  if (SUCCEEDED(hr) && placed && m_pClient) m_pClient->ElementPlaced(placed.get());
  return hr;
}

// The element must offer IVexLinearSymbology even when announce is false; otherwise this returns
// before the recalculation and the notifier call.
HRESULT KalPlace::CompletePlacement(IUnknown* element, BOOL announce) {
  if (!element) return E_POINTER;
  HRESULT hr = S_OK;
  com::Ref<IVexLinearSymbology> symbology = COM_QUERY_AS(IVexLinearSymbology, element, &hr);
  if (FAILED(hr)) return hr;
  if (announce) symbology->ElementPlaced(0);
  // Let go early, so this function holds no symbology reference during Calculate or the notifier
  // call.
  symbology.reset();
  Calculate();
  if (m_pRelNotifier) m_pRelNotifier->ElementCommitted(element);
  return S_OK;
}

int KalPlace::ReadyForCommit() { return 0; }

int KalPlace::ReadyForDynamics() { return 0; }

HRESULT KalPlace::CommitToDataBase() { return S_OK; }

HRESULT KalPlace::SetState() { return S_OK; }

HRESULT KalPlace::DoFeedBack() { return DrawDynamicLists(); }

HRESULT KalPlace::CreateElement() { return S_OK; }

HRESULT KalPlace::BuildGeometry() { return S_OK; }

// The show flags and any client ribbon settings must be in place before this call, because they
// are read only while the ribbons are being built.
HRESULT KalPlace::BuildPlacementRibbons(UINT standardDialog, UINT valueDialog, REFCLSID command,
                                        std::span<const ValueField> fields) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  if (m_bShowStdRibbon) MakeStandardRibbon(standardDialog);
  if (!m_bShowValueRibbon) return S_OK;
  // Without a client dialog, the command's own dialog is used and each field is marked present
  // under its own id. With one, the ids and present marks set earlier are left alone.
  if (!m_bClientRibbon) {
    m_pRibbonDocument = m_pDocument;
    m_hRibbonResources = resources;
    m_nRibbonDialog = valueDialog;
    for (const ValueField& field : fields) *field.id = field.ownId, *field.present = 1;
  }
  VexRibbon* ribbon = SetValueRibbon(afx::TargetRef<VexRibbon>::Adopt(
      new VexRibbon(m_pRibbonDocument, this, m_nRibbonDialog, m_hRibbonResources, nullptr)));
  // The ribbon is already stored in m_pValueRibbon at this point, so after a failure it stays
  // there until it is replaced or released.
  if (!ribbon->IsBuilt()) return E_FAIL;
  HRESULT hr = S_OK;
  // Fields not marked present are skipped, which lets a client dialog leave out some of the
  // command's fields.
  for (const ValueField& field : fields)
    if (*field.present && FAILED(hr = ribbon->AddEditField(*field.id, field.unitType))) return hr;
  // The client hears of the ribbon last, once its edit fields are in, and can make the whole build
  // fail by returning an error.
  if (m_pClient && FAILED(hr = m_pClient->RibbonMade(command, ribbon))) return hr;
  return S_OK;
}

// Each kind is an index into fields. With three fields, kinds {2, 0} and ids {501, 502} give the
// third field id 501 and the first id 502, and leave the second untouched. If a kind is repeated,
// the last id wins.
void KalPlace::TakeClientFields(IUnknown* document, LONG count, const LONG* kinds, const UINT* ids,
                                std::span<const ValueField> fields) {
  if (com::Ref<IVexDocument> vexDocument = COM_QUERY_AS(IVexDocument, document))
    m_pRibbonDocument = vexDocument.get();  // kept without a reference
  for (LONG i = 0; i < count; ++i) {
    // A kind outside the table, such as -1 or 3 for three fields, is passed over without an error;
    // the sign is tested first because the cast would turn -1 into a huge index.
    if (kinds[i] < 0 || static_cast<size_t>(kinds[i]) >= fields.size()) continue;
    const ValueField& field = fields[static_cast<size_t>(kinds[i])];
    *field.id = ids[i];
    *field.present = 1;
  }
}

// Turns each locked value into a dimension in the view's container. The first failure ends the
// loop, and dimensions placed before it remain.
HRESULT KalPlace::DimensionLockedValues(std::initializer_list<LockedDimension> dimensions) {
  if (!m_pView) return E_POINTER;
  com::Ref<IUnknown> container;
  HRESULT hr = m_pView->GetContainer(IID_IUnknown, container.put_void());
  if (FAILED(hr)) return hr;
  for (const LockedDimension& value : dimensions) {
    if (!value.locked) continue;
    // The temporary constraint goes before its dimension is placed, so the two are not both
    // present for the same value.
    m_pSMHelper->DeleteTempConstraint(value.relationshipId);
    com::Ref<IUnknown> dimension;
    hr = value.place(container.get(), dimension.put());
    // A locked value is kept: the dimension drives.
    com::Ref<IVexDimension> placed = SUCCEEDED(hr) ? COM_QUERY_AS(IVexDimension, dimension.get()) : nullptr;
    // If the placed object does not offer IVexDimension, this is skipped and the loop carries on
    // with hr still a success.
    if (placed) hr = placed->SetDriving(VARIANT_TRUE);
    if (FAILED(hr)) break;
  }
  return hr;
}

// Can be called repeatedly, because the pointer is cleared after the release. The reference held
// here keeps the object alive while the engine deletes it.
HRESULT KalPlace::ElementCleanup() {
  if (!m_pTempElement) return S_OK;
  EngDeleteObject(m_pTempElement);
  m_pTempElement->Release();
  m_pTempElement = nullptr;
  return S_OK;
}

HRESULT KalPlace::ConstraintCleanup() { return m_pSMHelper->Clear(); }

// Sets handled to 1 only when an active stroke ended in a recognised curve, so a caller seeing 0
// can treat the button as an ordinary click.
HRESULT KalPlace::ProcessLButtonUp(UINT flags, POINT device, LONG kinds, LONG reserved, LONG commit, int* handled) {
  if (!handled) return E_POINTER;
  *handled = 0;
  if (!m_bStrokeActive) return S_OK;
  // Cleared before OnEnd, so a failed recognition still ends the stroke.
  m_bStrokeActive = FALSE;
  HRESULT hr = m_pFFHelper->OnEnd(flags, device, kinds, &m_ffRecord, &m_nFFKind);
  // Success codes other than S_OK mean nothing was recognised: S_FALSE, for example, returns S_OK
  // to the caller with handled still 0.
  if (hr != S_OK) return FAILED(hr) ? HRerr(hr, nullptr, __FILE__, __LINE__) : S_OK;
  *handled = 1;
  if (!commit) return S_OK;
  // The recognised curve is placed at once: the command builds its element from the
  // recognised record and commits it.
  if (FAILED(hr = CreateElement())) return hr;
  // CreateElement may succeed without making anything, so the temporary element is tested before a
  // commit is tried.
  if (m_pTempElement && ReadyForCommit() && FAILED(hr = CommitAndTellClient())) return hr;
  return SetState();
}

HRESULT KalPlace::Evaluate() { return S_OK; }

HRESULT KalPlace::GetKeyPoint(LONG index, tagGPosition* position, LONG* type) { return E_NOTIMPL; }

HRESULT KalPlace::SetKeyPoint(LONG index, const tagGPosition* position) { return E_NOTIMPL; }

// ---- Placement interface -------------------------------------------------------------------------

HRESULT KalPlace::SetShowRibbonBar(LONG standard, LONG value) {
  // Any nonzero LONG becomes TRUE, so 5 and -1 are both stored as 1.
  m_bShowStdRibbon = standard ? TRUE : FALSE;
  m_bShowValueRibbon = value ? TRUE : FALSE;
  return S_OK;
}

HRESULT KalPlace::SetShowPrompts(LONG show) {
  m_bShowPrompts = show ? TRUE : FALSE;
  return S_OK;
}

HRESULT KalPlace::SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                   const LONG* kinds, const UINT* ids) {
  // From here on BuildPlacementRibbons uses the client's document, resources and dialog in place
  // of the command's own. A ribbon already built is not changed. The field arrays are not read
  // here; TakeClientFields is what maps them.
  m_bClientRibbon = TRUE;
  m_pRibbonDocument = document;
  m_hRibbonResources = resources;
  m_nRibbonDialog = dialogId;
  return S_OK;
}

HRESULT KalPlace::SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                     const LONG* kinds, const UINT* ids) {
  return SetJRibbonBarIds(document, resources, dialogId, count, kinds, ids);
}

HRESULT KalPlace::SetAllowFreeForm(LONG allow) {
  m_bAllowFreeForm = allow ? TRUE : FALSE;
  return S_OK;
}

HRESULT KalPlace::SetInputPrompts(LONG count, const UINT* ids) {
  m_bClientPrompts = TRUE;
  return S_OK;
}

HRESULT KalPlace::SetPoint(LONG index, const tagGPosition2d& point) { return S_OK; }

HRESULT KalPlace::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) { return S_OK; }

// Drops the work in progress but, unlike OnRButtonUp, neither calls InitState and SetState nor
// tells the client.
HRESULT KalPlace::ResetCommand() {
  ElementCleanup();
  ConstraintCleanup();
  return S_OK;
}

HRESULT KalPlace::SetClient(IVexPlacementCommandClient* client) {
  // Null ends the callbacks, since the code here tests m_pClient before each use.
  m_pClient = client;
  return S_OK;
}

HRESULT KalPlace::SetMakePermanent(LONG permanent) {
  // Only recorded here; the MakePermanent method below does not look at this flag.
  m_bMakePermanent = permanent ? TRUE : FALSE;
  return S_OK;
}

// ---- Services ----------------------------------------------------------------------------------------

HRESULT KalPlace::MakePermanent(IUnknown* element) {
  if (!element) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  if (!m_pPersist) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  com::Ref<IUnknown> container;
  // A container is optional: with no view, or if the lookup fails, the element is added with
  // kVexNoContainer.
  if (m_pView && FAILED(m_pView->GetContainer(IID_IUnknown, container.put_void()))) container.reset();
  HRESULT hr = m_pPersist->AddObject(element, 0, container ? container.get() : kVexNoContainer, 0);
  container.reset();
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  // Reached only after the element was added, so a failed attempt leaves the previous
  // m_pLastPlaced in place. The reference taken below is given up by CommitAndTellClient, by the
  // next call here or by the destructor.
  if (m_pLastPlaced) m_pLastPlaced->Release();
  m_pLastPlaced = element;
  element->AddRef();
  return S_OK;
}

// Restarts the command: the picture is restored and temporary work dropped before the state is set
// up anew. The client is told last, when the command is ready for input again.
void KalPlace::OnRButtonUp(UINT flags, CPoint point) {
  RestoreBitmap();
  ElementCleanup();
  ConstraintCleanup();
  InitState();
  SetState();
  if (m_pClient) m_pClient->Restarted();
}

void KalPlace::RestoreBitmap() { m_pSMHelper->Restore(); }

HRESULT KalPlace::ShowSensedFeedBack() {
  m_pSMHelper->SetupFeedBack(m_pView);
  m_pSMHelper->ShowConstraintBitmaps(m_pView);
  return DrawDynamicLists();
}

// ---- IVexPlacementCommand ------------------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(KalPlace, Placement)
HRESULT KalPlace::XPlacement::SetShowRibbonBar(LONG standard, LONG value) {
  // Yields pThis, the KalPlace object that contains this part; the part name given must match the
  // one being implemented.
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetShowRibbonBar(standard, value);
}
HRESULT KalPlace::XPlacement::SetShowPrompts(LONG show) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetShowPrompts(show);
}
HRESULT KalPlace::XPlacement::SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                               const LONG* kinds, const UINT* ids) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetJRibbonBarIds(document, resources, dialogId, count, kinds, ids);
}
HRESULT KalPlace::XPlacement::SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                                 const LONG* kinds, const UINT* ids) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetVexRibbonBarIds(document, resources, dialogId, count, kinds, ids);
}
HRESULT KalPlace::XPlacement::SetAllowFreeForm(LONG allow) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetAllowFreeForm(allow);
}
HRESULT KalPlace::XPlacement::SetInputPrompts(LONG count, const UINT* ids) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetInputPrompts(count, ids);
}
HRESULT KalPlace::XPlacement::SetPoint(LONG index, const tagGPosition2d* point) {
  // The interface takes a pointer but the command a reference, so null is answered with E_POINTER
  // before anything is dereferenced.
  METHOD_PROLOGUE(KalPlace, Placement)
  return point ? pThis->SetPoint(index, *point) : E_POINTER;
}
HRESULT KalPlace::XPlacement::SetTangentElement(IUnknown* element, const tagGPosition2d* point, LONG keyPoint) {
  // Only the point is checked; a null element is passed on for the command to judge.
  METHOD_PROLOGUE(KalPlace, Placement)
  return point ? pThis->SetTangentElement(element, *point, keyPoint) : E_POINTER;
}
HRESULT KalPlace::XPlacement::ResetCommand() {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->ResetCommand();
}
HRESULT KalPlace::XPlacement::SetClient(IVexPlacementCommandClient* client) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetClient(client);
}
HRESULT KalPlace::XPlacement::SetMakePermanent(LONG permanent) {
  METHOD_PROLOGUE(KalPlace, Placement)
  return pThis->SetMakePermanent(permanent);
}

// ---- IVexKeypointEdit: the command's moving point ---------------------------------------------------

IMPLEMENT_KEYPOINT_PART(KalPlace)
