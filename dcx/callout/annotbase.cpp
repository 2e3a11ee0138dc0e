/*
 * Holds the settings, sensed points and display of a callout element while it is being placed, and
 * passes ribbon choices on to it. Init adds the active style's terminator to the defaults; WakeUp
 * opens an undo group and binds both displays to the view; Sleep cleans up and closes the group.
 * Pointer input enters at SensePoint, which locates first and then has SenseCurrentPoint evaluate
 * into the slot m_index picks. The height, text and line reactions reach the element through its
 * faces, so TakeFaces has to run before they can change more than the members.
 */
#include "annotbase.h"

#include <functional>
#include <vector>

#include "annotrib.h"
#include "annstyle.h"
#include "basekit/errors.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "daxutil/ustyle.h"
#include "prefkeeper/prefsannotation.h"
#include "prefkeeper/prefstessel.h"
#include "resfile/utf8.h"
#include "verbframe/kalmodify.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexsensingclasses.h"
#include "win/api.h"

namespace {

// One annotation preference: load keeps the member's default when the read fails.
struct AnnotatePreference {
  std::function<void()> load;
  std::function<HRESULT()> save;
};

using AnnotateIntGet = HRESULT (KalPrefsAnnotation::*)(int*) const;
using AnnotateIntSet = HRESULT (KalPrefsAnnotation::*)(int);

// The two closures hold prefs by reference and the member by address, so a row must not outlive
// either. Passing getter and setter as member pointers lets one function build the row of any int
// preference.
AnnotatePreference AnnotateIntKey(KalPrefsAnnotation& prefs, int* member, int fallback, AnnotateIntGet get,
                                  AnnotateIntSet set) {
  return {[&prefs, member, fallback, get] {
            if (FAILED((prefs.*get)(member))) *member = fallback;
          },
          [&prefs, member, set] { return (prefs.*set)(*member); }};
}

// A switch kept as the preference's 0 or 1.
AnnotatePreference AnnotateSwitchKey(KalPrefsAnnotation& prefs, bool* member, bool fallback, AnnotateIntGet get,
                                     AnnotateIntSet set) {
  return {[&prefs, member, fallback, get] {
            // Read through a local because the getter fills an int and the member is a bool. A
            // stored 2 loads as true and goes back as 1 at the next save.
            int stored = 0;
            *member = SUCCEEDED((prefs.*get)(&stored)) ? stored != 0 : fallback;
          },
          [&prefs, member, set] { return (prefs.*set)(*member ? 1 : 0); }};
}

}  // namespace

IMPLEMENT_DYNAMIC(AnnotateBase, KalPlace)

AnnotateBase::AnnotateBase(AnnotateKeys preferences, UINT undoText)
    : m_preferences(preferences), m_undoText(undoText) {}

AnnotateBase::~AnnotateBase() { ReleaseFaces(); }

// These values repeat the member initializers in the class and the fallbacks in
// ExchangePreferences, so a changed default has to be changed in all three places.
void AnnotateBase::CmdInit() {
  KalPlace::CmdInit();
  m_height = 2.0;
  m_text.clear();
  m_leaderLine = true;
  m_breakLine = m_chain = false;
  m_sides = 3;
  m_lengthRatio = 2;
  m_terminatorType = 1;
  m_shape = 1;
  m_autoShape = m_directionLock = m_connectLock = m_startLock = false;
  // The element being placed is shown as it is built: sensing looks past it.
  if (IVexSensingClasses* classes = m_pSMHelper->SensingClasses()) classes->SetClassMode(1);
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT AnnotateBase::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalPlace::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  InitState();
  return ReadStyleTerminator();
}

HRESULT AnnotateBase::WakeUp(LONG flags) {
  // A group that fails to open is reported but does not stop the wake-up. A failure of
  // KalPlace::WakeUp does, before either display is attached to the view.
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) REPORT(hr);
  if (FAILED(hr = KalPlace::WakeUp(flags))) return REPORT(hr);
  if (FAILED(KalPrefsTessel().GetToleranceZone(&m_toleranceZone))) m_toleranceZone = kVexDefaultToleranceZone;
  m_highlight.AttachView(m_pView, 1);
  m_dynamics.AttachView(m_pView, 1);
  return S_OK;
}

HRESULT AnnotateBase::Sleep(LONG flags) {
  // The result is dropped, so a preference that cannot be written does not hold up the rest of the
  // shutdown.
  if (flags & kVexFinalSleep) ExchangePreferences(m_preferences, AnnotateExchange::kSave);
  // Kept aside so that the steps below run even after a failure. At the end it takes precedence
  // over the result of KalPlace::Sleep.
  HRESULT hr = ElementCleanup();
  m_highlight.Clear(1);
  RestoreBitmap();
  HRESULT slept = KalPlace::Sleep(flags);
  if (FAILED(slept)) REPORT(slept);
  CloseUndoGroup();
  return FAILED(hr) ? hr : slept;
}

// Goes back to the first point with both slots unplaced. The coordinates in m_point keep their old
// values, so m_valid has to be consulted before they are used.
HRESULT AnnotateBase::InitState() {
  KalPlace::InitState();
  m_index = 0;
  m_valid[0] = m_valid[1] = false;
  m_sensedType[0] = m_sensedType[1] = -1;
  return S_OK;
}

HRESULT AnnotateBase::ConstraintCleanup() {
  m_pSMHelper->Clear();
  m_sensedAt[0].Release();
  m_sensedAt[1].Release();
  return S_OK;
}

void AnnotateBase::ShowTemporaryElement() {
  if (!m_pTempElement) return;
  m_dynamics.EraseElement(m_pTempElement, 0);
  m_dynamics.AddElement(m_pTempElement, 1);
}

void AnnotateBase::HandOverCommitted(IUnknown* element) {
  m_dynamics.Clear(1);
  if (IVexSensingClasses* classes = m_pSMHelper->SensingClasses(); classes && element)
    classes->ConsiderElement(element);
}

// ---- Sensing ---------------------------------------------------------------------------------

HRESULT AnnotateBase::SenseCurrentPoint() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // There are two slots: an m_index of 1 picks the second, and any other value, such as 2, picks
  // the first, so the arrays are not overrun.
  const int index = m_index == 1 ? 1 : 0;
  HRESULT hr = m_pSMHelper->Evaluate(m_pView, m_pDocument, &m_point[index], &m_sensedAt[index], -1);
  if (FAILED(hr)) return REPORT(hr);
  const auto& sensed = m_sensedAt[index].Relationships();
  // Of several relationships the first one gives the type. A failed Evaluate returns before this
  // line, and the slot then keeps its earlier type.
  m_sensedType[index] = sensed.empty() ? -1 : sensed.front().type;
  return hr;
}

HRESULT AnnotateBase::SensePoint(POINT device, LONG move) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // Has to come before Locate: otherwise the element being built, which follows the pointer, could
  // be found and the point would snap to its own element.
  m_pSMHelper->SetLocateUnknowns(m_pTempElement);
  HRESULT hr = m_pSMHelper->Locate(m_pView, device, move);
  if (FAILED(hr)) return REPORT(hr);
  hr = SenseCurrentPoint();
  m_bDynamicsDrawn = TRUE;
  return hr;
}

// ---- Preferences -----------------------------------------------------------------------------

HRESULT AnnotateBase::ExchangePreferences(AnnotateKeys which, AnnotateExchange direction) {
  KalPrefsAnnotation prefs;
  using P = KalPrefsAnnotation;
  std::vector<AnnotatePreference> keys;
  if (which == AnnotateKeys::kBalloon) {
    keys = {
        AnnotateSwitchKey(prefs, &m_leaderLine, true, &P::GetBalloonLeaderLine, &P::SetBalloonLeaderLine),
        AnnotateSwitchKey(prefs, &m_breakLine, false, &P::GetBalloonBreakLine, &P::SetBalloonBreakLine),
        AnnotateSwitchKey(prefs, &m_chain, false, &P::GetBalloonChain, &P::SetBalloonChain),
        {[&] {
           if (FAILED(prefs.GetBalloonHeight(&m_height))) m_height = 2.0;
         },
         [&] { return prefs.SetBalloonHeight(m_height); }},
        {[&] {
           char* text = nullptr;
           // A read can succeed and still give a null pointer, which must not be assigned to a
           // std::string; both cases end in an empty text.
           m_text = SUCCEEDED(prefs.GetBalloonText(&text)) && text ? text : "";
           // Freed after m_text has taken its copy. CoTaskMemFree accepts null, so a failed read
           // needs no branch of its own.
           CoTaskMemFree(text);
         },
         [&] { return prefs.SetBalloonText(m_text.c_str()); }},
        AnnotateIntKey(prefs, &m_shape, 1, &P::GetBalloonShape, &P::SetBalloonShape),
        AnnotateIntKey(prefs, &m_sides, 3, &P::GetBalloonSides, &P::SetBalloonSides),
        AnnotateIntKey(prefs, &m_lengthRatio, 2, &P::GetBalloonLengthRatio, &P::SetBalloonLengthRatio),
    };
  } else {
    // The first row shares m_terminatorType with ReadStyleTerminator, so whichever of the two runs
    // later decides the terminator.
    keys = {
        AnnotateIntKey(prefs, &m_terminatorType, 1, &P::GetLeaderTerminatorType, &P::SetLeaderTerminatorType),
        AnnotateSwitchKey(prefs, &m_breakLine, false, &P::GetLeaderLeaderLine, &P::SetLeaderLeaderLine),
        AnnotateSwitchKey(prefs, &m_autoShape, false, &P::GetLeaderAutoShapeConnectionBehavior,
                       &P::SetLeaderAutoShapeConnectionBehavior),
        AnnotateSwitchKey(prefs, &m_directionLock, false, &P::GetLeaderAlongBreakLineDirectionLock,
                       &P::SetLeaderAlongBreakLineDirectionLock),
        AnnotateSwitchKey(prefs, &m_connectLock, false, &P::GetLeaderConnectObjectAttachmentLock,
                       &P::SetLeaderConnectObjectAttachmentLock),
        AnnotateSwitchKey(prefs, &m_startLock, false, &P::GetLeaderStartObjectAttachmentLock,
                       &P::SetLeaderStartObjectAttachmentLock),
    };
  }
  // A save follows the order of the list and leaves earlier rows written: if the balloon height
  // fails, the three switches before it are stored, while text, shape, sides and length ratio are
  // not.
  for (const AnnotatePreference& key : keys) {
    if (direction == AnnotateExchange::kLoad) {
      key.load();
    } else if (HRESULT hr = key.save(); FAILED(hr)) {
      return REPORT(hr);
    }
  }
  return S_OK;
}

// The terminator of the active dimension style: byte terminatorType of its record.
HRESULT AnnotateBase::ReadStyleTerminator() {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  LONG active = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &active, 1))) return REPORT(hr);
  com::Ref<IUnknown> style;
  // Success with a null style counts as a failure too; E_FAIL is used then because hr itself would
  // still say success.
  if (FAILED(hr = librarian->GetStyleByKey(active, style.put())) || !style) return REPORT(FAILED(hr) ? hr : E_FAIL);
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return REPORT(hr);
  DimensionStyleData record{};
  if (FAILED(hr = data->GetData(&record))) return REPORT(hr);
  m_terminatorType = record.terminatorType;
  return S_OK;
}

// ---- Faces -----------------------------------------------------------------------------------

void AnnotateBase::TakeFaces(IUnknown* element) {
  // The old faces go first, so a null element leaves the three empty. m_located is not a face of
  // the element and survives here, whereas ReleaseFaces drops it as well.
  m_balloon.reset();
  m_leader.reset();
  m_format.reset();
  if (!element) return;
  m_balloon = com::Ref<IVexBalloon>::Adopt(ElementAs<IVexBalloon>(element, IID_IVexBalloon));
  m_leader = com::Ref<IVexLeader>::Adopt(ElementAs<IVexLeader>(element, IID_IVexLeader));
  m_format = com::Ref<IVexDimensionFormat>::Adopt(ElementAs<IVexDimensionFormat>(element, IID_IVexDimensionFormat));
}

void AnnotateBase::ReleaseFaces() {
  m_balloon.reset();
  m_leader.reset();
  m_format.reset();
  m_located.reset();
}

// ---- Ribbon ----------------------------------------------------------------------------------

HRESULT AnnotateBase::MakeRibbon(UINT dialogId, afx::TargetRef<AnnotateRibbon>& ribbon) {
  ribbon = AnnotateRibbon::Make(m_pDocument, this, dialogId);
  return ribbon->IsBuilt() ? S_OK : E_FAIL;
}

AnnotateRibbon* AnnotateBase::Ribbon() const { return dynamic_cast<AnnotateRibbon*>(m_pValueRibbon.get()); }

void AnnotateBase::SetCheck(UINT id, int on) {
  // Controls can be reached only once the ribbon has a window. An id the current dialog lacks is
  // skipped below, so shared code may name controls of either command.
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  if (CWnd* box = m_pValueRibbon->GetDlgItem(id)) box->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

void AnnotateBase::EnableControl(UINT id, bool enabled) {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  if (CWnd* control = m_pValueRibbon->GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

CWnd* AnnotateBase::StyleCombo() const {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return nullptr;
  if (CWnd* combo = m_pValueRibbon->GetDlgItem(IDC_BALLOON_STYLE)) return combo;
  return m_pValueRibbon->GetDlgItem(IDC_LEADER_STYLE);
}

HRESULT AnnotateBase::SelectStyle() {
  CWnd* combo = StyleCombo();
  if (!combo) return REPORT(E_OUTOFMEMORY);
  return AnnotateStyleCombo::ApplyStyleChoice(m_pDocument, CLSID_DimensionStyle, combo);
}

HRESULT AnnotateBase::CreateStyleFromName() {
  CWnd* combo = StyleCombo();
  if (!combo) return REPORT(E_OUTOFMEMORY);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  HRESULT hr = AnnotateStyleCombo::AddStyleFromText(m_pDocument, CLSID_DimensionStyle, combo, resources);
  // A refused name: the box shows the active style again.
  if (hr == S_FALSE) AnnotateStyleCombo::FillStyleCombo(m_pDocument, CLSID_DimensionStyle, combo);
  return hr;
}

HRESULT AnnotateBase::ApplyHeight() {
  if (m_balloon) return m_balloon->SetHeight(m_height);
  return S_OK;
}

HRESULT AnnotateBase::ApplyText() {
  CWnd* edit = m_pValueRibbon && m_pValueRibbon->GetSafeHwnd() ? m_pValueRibbon->GetDlgItem(IDC_BALLOON_TEXT) : nullptr;
  if (!edit) return REPORT(E_OUTOFMEMORY);
  wchar_t buffer[256] = {};
  // The count includes the terminator, so at most 255 characters are taken and longer text is cut.
  edit->GetWindowText(buffer, 256);
  // Stored before the balloon is looked at, so the text is remembered even while no element
  // exists. The balloon gets the wide text, the member its UTF-8 form.
  m_text = resfile::WideToUtf8Lossy(buffer);
  if (!m_balloon) return S_OK;
  BSTR text = SysAllocString(buffer);
  HRESULT hr = m_balloon->SetText(text);
  SysFreeString(text);
  return hr;
}

HRESULT AnnotateBase::ToggleLeaderLine() {
  m_leaderLine = !m_leaderLine;
  if (m_leader) return m_leader->SetLeaderLine(m_leaderLine);
  return S_OK;
}

HRESULT AnnotateBase::ToggleBreakLine() {
  m_breakLine = !m_breakLine;
  if (m_leader) return m_leader->SetBreakLine(m_breakLine);
  return S_OK;
}

HRESULT AnnotateBase::ToggleChain() {
  m_chain = !m_chain;
  return S_OK;
}
