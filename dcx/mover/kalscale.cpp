/*
 * Scales the selected elements through a step machine: after gathering come an origin, then a
 * scale point, with a reference step in between when the reference length is zero. Mouse moves and
 * clicks, typed values and unlocked fields all end up in the same few members: origin, point,
 * factor, step and reference. GetTransform builds the matrix from the factor and origin alone, so
 * preview and commit depend on those being current. A click or typed factor that completes the
 * input only sets m_bCommitPending; Commit then wraps the base's commit so the ribbon fields keep
 * their contents.
 */
#include "kalscale.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/numberformat_interfaces.h"
#include "control/vexscalarcombobox.h"
#include "moverids.h"
#include "planar/lines.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalScaleCmd, ManipulateTarget, CLSID_KalScaleCmd, kScaleProgId)

BEGIN_MESSAGE_MAP(KalScaleCmd, ManipulateTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

namespace {

// The tolerance is absolute, about 1.2e-7, so a step or factor of 1e-8 counts as zero.
bool Significant(double value) { return std::fabs(value) > FLT_EPSILON; }

constexpr int kFeedbackPixels = 10;

}  // namespace

KalScaleCmd::KalScaleCmd() = default;

KalScaleCmd::~KalScaleCmd() = default;

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalScaleCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // The ribbon must exist before anything below, as the decimals, the reference length and
  // ResetInput all write to its fields. Step and factor are plain numbers; only the reference
  // carries a length unit.
  HRESULT hr = InitManipulation(kScale, false, document, view, arguments, IDD_SCALE_RIBBON,
                                {{IDC_SCALE_STEP, VexRibbon::kNumber},
                                 {IDC_SCALE_FACTOR, VexRibbon::kNumber},
                                 {IDC_SCALE_REFERENCE, UOM_TYPE_LENGTH}});
  if (FAILED(hr)) return hr;
  LONG decimals = 2;
  if (FAILED(hr = PlainNumberDecimals(document, &decimals))) return REPORT(hr);
  for (UINT field : {IDC_SCALE_STEP, IDC_SCALE_FACTOR}) SetScalarDecimals(field, decimals);
  // The order follows the Step enum, because UpdatePrompt uses the step's number as the index into
  // m_prompts.
  static constexpr UINT kPromptIds[] = {IDS_PROMPT_GATHER, IDS_PROMPT_SCALE_ORIGIN, IDS_PROMPT_SCALE_POINT,
                                        IDS_PROMPT_SCALE_REFERENCE};
  if (FAILED(hr = LoadPrompts(4, kPromptIds, m_prompts))) return REPORT(hr);
  // Step and reference get their values before ResetInput, which copies both into the ribbon but
  // sets neither.
  m_dStep = 0.0;
  DefaultReferenceLength();
  // While this flag is set ResetInput leaves the ribbon alone, so it has to be down for the first
  // fill.
  m_bInCommit = false;
  ResetInput();
  // Cleared here and not in ResetInput, so an origin once given stays defined when the input
  // starts again.
  m_bOriginDefined = false;
  return S_OK;
}

// The factor and the step are plain numbers: the document says how many decimals they show.
HRESULT KalScaleCmd::PlainNumberDecimals(IUnknown* document, LONG* decimals) {
  com::Ref<IVexNumberFormat> format = COM_QUERY_AS(IVexNumberFormat, document);
  if (!format) return E_NOINTERFACE;
  return format->GetDecimals(1, decimals);
}

// The factor and the step are plain numbers, shown with the given decimals.
void KalScaleCmd::SetScalarDecimals(UINT field, int decimals) {
  // The wrapper is attached to the ribbon's existing control just long enough to set its format;
  // it is detached before the local object goes out of scope.
  VexScalarComboBox combo;
  if (!m_pValueRibbon || !combo.SubclassDlgItem(field, m_pValueRibbon.get())) return;
  combo.SetToDoubleControl(decimals);
  combo.UnsubclassWindow();
}

// Starts from 0.1 and keeps that if the view has no window or the conversion fails. A client area
// of 1200 by 900 pixels gives 900 / 6 = 150 pixels, which are turned into a model length.
void KalScaleCmd::DefaultReferenceLength() {
  m_dReference = 0.1;
  HWND window = nullptr;
  RECT client{};
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window)) && window && GetClientRect(window, &client)) {
    const long pixels = std::min(client.right - client.left, client.bottom - client.top) / 6;
    double length = 0.0;
    if (SUCCEEDED(DCToModel(static_cast<double>(pixels), &length))) m_dReference = length;
  }
  double shown = 0.0;
  if (ConvertDbuToUnit(UOM_TYPE_LENGTH, m_dReference, &shown)) {
    // Rounds in display units, not in the stored ones: 37.3 shown gives trunc(149.2 + 0.5) * 0.25
    // = 37.25.
    const double quarters = std::trunc(shown * 4 + 0.5) * 0.25;
    double length = 0.0;
    // A length shown as 0.1 would round to 0, and a zero reference means "not set" to NextState
    // and FactorFromPointer, so the unrounded length stays.
    if (quarters != 0.0 && ConvertUnitToDbu(UOM_TYPE_LENGTH, quarters, &length)) m_dReference = length;
  }
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleValue(IDC_SCALE_REFERENCE, m_dReference, 0);
    m_pValueRibbon->SetCurrentFocus();
  }
}

// Returns to the origin step with factor 1 and nothing locked. The step size and the reference
// length are kept for the next round.
void KalScaleCmd::ResetInput() {
  RestartSteps(Step::kOrigin);
  m_dFactor = 1.0;
  m_bFactorLocked = m_bStepActive = m_bPointDefined = false;
  m_bDynamicsRunning = m_bCommitPending = false;
  m_sensing.Clear();
  m_holder[0].Release();
  // During a commit the members are reset but the fields still show the values just used.
  if (!m_pValueRibbon || m_bInCommit) return;
  m_pValueRibbon->SetDoubleLockValue(IDC_SCALE_STEP, m_dStep, m_bStepActive, 0);
  m_pValueRibbon->SetDoubleLockValue(IDC_SCALE_REFERENCE, m_dReference, m_bStepActive, 0);
  m_pValueRibbon->SetDoubleLockValue(IDC_SCALE_FACTOR, m_dFactor, m_bFactorLocked, 1);
}

// ---- The base's questions ----------------------------------------------------------------------

HRESULT KalScaleCmd::NextState() {
  switch (CurrentStep()) {
    case Step::kGather: LeaveGathering(Step::kOrigin, FirstStepMachine::kHidden); return S_OK;
    // With a locked factor the origin is the last input needed, so the step does not advance.
    // Otherwise a missing reference length has to be picked before a scale point can be measured
    // against it.
    case Step::kOrigin: if (!m_bFactorLocked) GoTo(m_dReference == 0.0 ? Step::kReference : Step::kPoint); return S_OK;
    // Stays here, so each further click gives another factor about the same origin.
    case Step::kPoint: return S_OK;
    case Step::kReference: if (m_dReference != 0.0) GoTo(Step::kPoint); return S_OK;
    default: return E_FAIL;
  }
}

HRESULT KalScaleCmd::UpdatePrompt() {
  if (m_bAsleep) return S_OK;
  if (CurrentStep() > Step::kReference) return E_FAIL;
  return SetPrompt(m_prompts[static_cast<int>(CurrentStep())]);
}

// At the origin step there is something to transform only if the factor was typed; in the two
// later steps the pointer supplies it.
int KalScaleCmd::IsReadyToTransform() { return (CurrentStep() == Step::kOrigin && m_bFactorLocked) || CurrentStep() == Step::kPoint || CurrentStep() == Step::kReference; }

int KalScaleCmd::HasFeedback() { return CurrentStep() == Step::kPoint || CurrentStep() == Step::kReference; }

// A point p goes to origin + factor * (p - origin): with factor 2 about (1, 1), the point (3, 1)
// lands on (5, 1). Before an origin exists the scaling is about the coordinate zero.
HRESULT KalScaleCmd::GetTransform(Transform3d* out) {
  if (!out) return E_POINTER;
  *out = NumMatrix3dFrom2d(m_bOriginDefined ? NumMatrix2dScalingAbout(m_dFactor, m_origin) : NumMatrix2dScaling(m_dFactor));
  return S_OK;
}

// The origin's cross and, once the pointer gave a scale point, the line to it.
HRESULT KalScaleCmd::DrawFeedback() {
  if (!m_bOriginDefined) return S_OK;
  // Ten pixels converted to model units, so the arms of the cross keep their size on screen at any
  // zoom.
  double h = 0.0;
  HRESULT hr = DCToModel(static_cast<double>(kFeedbackPixels), &h);
  if (FAILED(hr)) return hr;
  std::vector<std::pair<tagGPosition2d, tagGPosition2d>> ends = {
      {{m_origin.x - h, m_origin.y}, {m_origin.x + h, m_origin.y}},
      {{m_origin.x, m_origin.y - h}, {m_origin.x, m_origin.y + h}}};
  // Equal points would give a line without a direction, so then only the cross is drawn.
  const bool toPoint = CurrentStep() != Step::kOrigin && m_bPointDefined && !NumPoints2dEqual(m_origin, m_point);
  if (toPoint) ends.push_back({m_origin, m_point});
  std::vector<tagGCurve2d> curves(ends.size());
  std::vector<unsigned char> kinds(ends.size(), G2D_KIND_LINE);
  std::vector<int> styles(ends.size(), 0), weights(ends.size(), 0);
  std::vector<COLORREF> colours(ends.size(), 0);
  // The line to the pointer was pushed last, so back() gives it a style of its own and leaves the
  // cross at style 0.
  if (toPoint) styles.back() = 1;
  for (size_t i = 0; i < ends.size(); ++i) {
    int status = 0;
    G2dLineFromPoints(&curves[i].line, &ends[i].first, &ends[i].second, &status);
    if (status) return E_FAIL;
  }
  return m_feedback.DisplayElements(m_pView, 1, curves.data(), kinds.data(), static_cast<int>(curves.size()),
                                    styles.data(), weights.data(), colours.data());
}

// ---- The factor and the reference --------------------------------------------------------------

void KalScaleCmd::ShowValue(UINT field, double value) {
  if (!m_pValueRibbon) return;
  m_pValueRibbon->SetDoubleValue(field, value, 0);
  m_pValueRibbon->SetCurrentFocus();
}

// Factor = distance from origin to point over the reference length, rounded to the nearest
// multiple of the step. With distance 0.26, reference 0.1 and step 0.5: 2.6 / 0.5 + 0.5 = 5.7, cut
// to 5, gives 2.5.
void KalScaleCmd::FactorFromPointer() {
  const double distance = NumDistance2d(m_origin, m_point);
  // Without a reference length the factor falls back to 1 instead of dividing by zero.
  double factor = m_dReference != 0.0 ? distance / m_dReference : 1.0;
  if (Significant(m_dStep)) factor = std::trunc(factor / m_dStep + 0.5) * m_dStep;
  // A pointer on the origin, or one that rounds down to zero steps, would collapse the elements to
  // a point; the previous factor is kept instead.
  if (Significant(factor)) m_dFactor = factor;
  ShowValue(IDC_SCALE_FACTOR, m_dFactor);
}

void KalScaleCmd::ReferenceFromPointer() {
  // While the reference is being picked nothing is scaled yet, so the transform is held at
  // identity.
  m_dFactor = 1.0;
  m_dReference = NumDistance2d(m_origin, m_point);
  ShowValue(IDC_SCALE_REFERENCE, m_dReference);
}

// ---- Input -------------------------------------------------------------------------------------

void KalScaleCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!TakePointer(point)) return;
  ManipulateTarget::OnMouseMove(flags, point);
  tagGPosition2d model{};
  if (!TrackPivot(point, &model, &m_origin, &m_bOriginDefined)) return;
  // The click handler snaps in the same way, so a click takes the point that the preview used.
  if (CurrentStep() >= Step::kOrigin && CurrentStep() <= Step::kReference) SnapPoint(point, &model, 0);
  if (CurrentStep() == Step::kOrigin) {
    // The origin follows the pointer until the click, which lets a locked factor be previewed
    // about it.
    m_bOriginDefined = true;
    m_origin = model;
  } else if (CurrentStep() == Step::kPoint) {
    m_bPointDefined = true;
    m_point = model;
    m_bStepActive = Significant(m_dStep);
    if (m_bStepActive) {
      m_sensing.Clear();
      m_sensing.ClearBitmap();
    }
    FactorFromPointer();
  } else if (CurrentStep() == Step::kReference) {
    m_point = model;
    ReferenceFromPointer();
  }
  UpdateDynamics();
}

void KalScaleCmd::OnLButtonUp(UINT flags, CPoint point) {
  ManipulateTarget::OnLButtonUp(flags, point);
  tagGPosition2d model{};
  if (!InputPoint(point, &model)) return;
  if (CurrentStep() >= Step::kOrigin && CurrentStep() <= Step::kReference) SnapPoint(point, &model, 0);
  if (CurrentStep() == Step::kOrigin) {
    // m_point may still hold a point from an earlier round; DrawFeedback must not draw a line to
    // it before the pointer moves again.
    m_bPointDefined = false;
    m_bOriginDefined = true;
    m_origin = model;
    // Typed factor plus origin is complete input, so no scale point is asked for.
    if (m_bFactorLocked) m_bCommitPending = true;
  } else if (CurrentStep() == Step::kPoint) {
    m_point = model;
    FactorFromPointer();
    m_bCommitPending = true;
  } else if (CurrentStep() == Step::kReference) {
    m_point = model;
    // A reference of zero length cannot divide the distance. Returning before AfterClick keeps the
    // command in this step for another try.
    if (NumPoints2dEqual(m_point, m_origin)) {
      MessageBeep(static_cast<UINT>(-1));
      return;
    }
    ReferenceFromPointer();
  }
  AfterClick();
}

void KalScaleCmd::ValueTyped(UINT fieldId, double value) {
  switch (fieldId) {
    case IDC_SCALE_FACTOR:
      // A zero factor is refused, and the field gets back the factor and lock state in force. A
      // negative one loses its sign below: -2 scales by 2.
      if (value == 0.0) {
        MessageBeep(static_cast<UINT>(-1));
        m_pValueRibbon->SetDoubleLockValue(IDC_SCALE_FACTOR, m_dFactor, m_bFactorLocked, 1);
        return;
      }
      m_dFactor = std::fabs(value);
      m_bFactorLocked = true;
      m_pValueRibbon->SetDoubleValue(IDC_SCALE_FACTOR, m_dFactor, 0);
      // At the scale point the origin is already fixed, so the typed factor finishes the input. At
      // the origin step it is only locked and the next click commits.
      if (CurrentStep() == Step::kPoint) m_bCommitPending = true;
      break;
    case IDC_SCALE_STEP:
      m_dStep = value;
      if (Significant(value)) {
        m_bStepActive = true;
        m_dStep = std::fabs(value);
        m_pValueRibbon->SetDoubleValue(IDC_SCALE_STEP, m_dStep, 0);
      }
      break;
    case IDC_SCALE_REFERENCE:
      m_dReference = std::fabs(value);
      if (value < 0.0) m_pValueRibbon->SetDoubleValue(IDC_SCALE_REFERENCE, m_dReference, 0);
      // Zero is how the user asks to pick the length: the command goes back from the scale point
      // to the reference step.
      if (m_dReference == 0.0 && CurrentStep() == Step::kPoint) {
        GoTo(Step::kReference);
        UpdatePrompt();
      }
      break;
    default:
      return;
  }
  if (FAILED(FollowTypedValue())) REPORT(E_FAIL);
}

LRESULT KalScaleCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  switch (fieldId) {
    // Only the lock goes; the factor keeps its value until the pointer supplies a new one.
    case IDC_SCALE_FACTOR:
      m_bFactorLocked = false;
      break;
    case IDC_SCALE_STEP:
      m_dStep = 0.0;
      m_bStepActive = false;
      m_pValueRibbon->SetDoubleValue(IDC_SCALE_STEP, 0.0, 0);
      break;
    case IDC_SCALE_REFERENCE:
      // From the scale point the length has to be picked again at once. In the origin step
      // clearing it is enough, since NextState then chooses the reference step.
      if (CurrentStep() == Step::kPoint) {
        GoTo(Step::kReference);
        UpdatePrompt();
      }
      m_dReference = 0.0;
      m_pValueRibbon->SetDoubleValue(IDC_SCALE_REFERENCE, 0.0, 0);
      break;
    default:
      return 0;
  }
  UpdateDynamics();
  return 0;
}

// ---- The commit --------------------------------------------------------------------------------

HRESULT KalScaleCmd::Commit() {
  m_bInCommit = true;  // the input starts again with the fields as the commit left them
  const HRESULT hr = CommitThenGoOn();
  m_bInCommit = false;
  // The condition groups as (FAILED(hr) || !m_bCopyMode): only a successful commit in copy mode
  // goes on, refreshing the dynamics for the next copy.
  return FAILED(hr) || !m_bCopyMode ? hr : UpdateDynamics();
}
