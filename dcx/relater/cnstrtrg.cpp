/*
 * Supplies the shared steps of the relationship commands: waking and sleeping, holding picks,
 * reading what was sensed, and committing. A picked graphic arrives in m_pPickedGraphic and is
 * turned into an IUnknown identity that a command keeps until its relationship is built. Key point
 * commands instead run a sensing step into a holder, then read that holder through SensedKeyPoint
 * or SensedNothing. Both ways end in CommitRelationship, which builds, checks, solves, renews the
 * undo step and drops the picks, in that order. The prompts must be loaded before ShowPrompt or
 * ShowCannotAdd is used.
 */
#include "cnstrtrg.h"

#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/relation_interfaces.h"
#include "prefkeeper/prefscolor.h"
#include "relaterids.h"
#include "verbframe/vexappmessage.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(ConstraintTarget, KalPickTarget)

namespace {

constexpr COLORREF kGreyBackground = 0x808080;
constexpr int kFirstZone = 3;
constexpr int kLastZone = 12;
constexpr HRESULT kCannotAdd = static_cast<HRESULT>(0x80040210);

}  // namespace

ConstraintTarget::ConstraintTarget() : KalPickTarget(KalListOpeningClick::kPicksNothing) {}

HRESULT ConstraintTarget::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pSelectSet && FAILED(hr = m_pSelectSet->Clear())) return REPORT(hr);
  return S_OK;
}

HRESULT ConstraintTarget::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = WakeUpPicking())) return hr;
  COLORREF background = 0;
  if (FAILED(hr = KalPrefsColor().GetColor(0, &background))) return REPORT(hr);
  // Cursor ids are offset by the tolerance zone, with a second set for a grey background: zone 5
  // gives 143 on grey and 133 otherwise.
  const UINT cursor = m_nToleranceZone + (background == kGreyBackground ? 138 : 128);
  const bool zoneHasCursor = m_nToleranceZone >= kFirstZone && m_nToleranceZone <= kLastZone;
  // The multiple-hit table starts at zone 3, so zone 5 reads entry 2. A zone outside 3 to 12 uses
  // the normal cursor for both states, which keeps the index inside the table.
  m_pause.SetCursors(cursor, zoneHasCursor ? kMultipleHitCursors[m_nToleranceZone - kFirstZone] : cursor);
  if (FAILED(hr = m_pause.ShowNormalCursor())) return REPORT(hr);
  return S_OK;
}

HRESULT ConstraintTarget::Sleep(LONG flags) {
  HRESULT hr = KalMsgTarget::Sleep(flags);
  if (FAILED(hr)) return REPORT(hr);
  // Picks survive a temporary sleep and are dropped only on the final one. ClearPicks is virtual,
  // so a derived command's own picks go too.
  if (flags & kVexFinalSleep) ClearPicks();
  return S_OK;
}

HRESULT ConstraintTarget::ClearPicks() {
  m_pPickedGraphic.reset();
  m_hoverHighlight.Clear(1);
  m_selectedDisplay.Clear(1);
  m_locator.ClearHighlight();
  return DrawDynamicLists();
}

HRESULT ConstraintTarget::ElementPicked() { return E_NOTIMPL; }

void ConstraintTarget::RestartPicks() { ClearPicks(); }

// ---- What the commands share -----------------------------------------------------------------

HRESULT ConstraintTarget::ShowPrompt(int index) {
  if (index < 0 || index >= m_nPrompts) return E_INVALIDARG;
  return SetPrompt(m_prompts[index]);
}

void ConstraintTarget::ElementPair::Reset() {
  a.reset();
  b.reset();
  aPicked = bPicked = false;
}

// The flags, not the references, decide which place is free. Once both are set a further pick
// answers 0 and changes neither element, though the highlights are still cleared.
int ConstraintTarget::TakePairPick(ElementPair& pair) {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  if (!m_pPickedGraphic) return 0;
  if (!pair.aPicked) {
    pair.a = TakePickedElement();
    ShowPicked(pair.a.get(), false);
    pair.aPicked = true;
    return 1;
  }
  if (pair.bPicked) return 0;
  pair.b = TakePickedElement();
  ShowPicked(pair.b.get(), true);
  pair.bPicked = true;
  return 2;
}

HRESULT ConstraintTarget::LoadCommandPrompts(const UINT* ids, int count) {
  m_nPrompts = count;
  // When the ids lack IDS_CANNOT_ADD, std::find answers the end and the index equals count;
  // ShowCannotAdd then falls back to prompt 0.
  m_nCannotAddPrompt = static_cast<int>(std::find(ids, ids + count, IDS_CANNOT_ADD) - ids);
  HRESULT hr = LoadPrompts(m_nPrompts, ids, m_prompts);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A completing pick ignores element, since it only empties the display.
void ConstraintTarget::ShowPicked(IUnknown* element, bool completes) {
  if (completes) m_selectedDisplay.Clear(1);
  else m_selectedDisplay.AddElement(element, 1);
}

// COM guarantees equal pointers for one object only between its IUnknown identities, so both sides
// are converted before comparing. Null entries in held are skipped, which lets callers pass picks
// that are not made yet.
bool ConstraintTarget::Holds(IUnknown* candidate, std::initializer_list<IUnknown*> held) {
  com::Ref<IUnknown> identity = com::IdentityOf(candidate);
  for (IUnknown* h : held)
    if (h && com::IdentityOf(h).get() == identity.get()) return true;
  return false;
}

com::Ref<IUnknown> ConstraintTarget::TakePickedElement() const {
  if (!m_pPickedGraphic) return nullptr;
  return com::IdentityOf(m_pPickedGraphic.get());
}

HRESULT ConstraintTarget::ViewContainer(IUnknown** container) const {
  *container = nullptr;
  if (!m_pView) return E_POINTER;
  return m_pView->GetContainer(IID_IVexGraphicContainer, reinterpret_cast<void**>(container));
}

// Two kinds of failure part here. A refusal by the solver (kCannotAdd) still runs through to the
// restart, so the user begins with fresh picks; other builder failures return early, before the
// undo step and picks are touched.
HRESULT ConstraintTarget::CommitRelationship(UINT undoId, const Builder& build, const std::function<void()>& resetPicks,
                                             IUnknown* container) {
  com::Ref<IUnknown> target(container);
  HRESULT hr = container ? S_OK : ViewContainer(target.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> made;
  hr = build(target.get(), made.put());
  // Remembered separately because hr is overwritten by the calls below, while the message is due
  // only at the end.
  const bool cannotAdd = hr == kCannotAdd;
  if (FAILED(hr) && !cannotAdd) return REPORT(hr);
  if (made) {
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, made.get());
    // Starts as satisfied, so an object that does not offer IVexRelationship is kept rather than
    // deleted.
    LONG satisfied = 1;
    if (relationship && FAILED(hr = relationship->IsSatisfied(&satisfied))) return REPORT(hr);
    if (!satisfied && FAILED(hr = DeleteGraphic(made.get()))) return REPORT(hr);
  }
  // A failed solve is reported but does not stop the restart; otherwise the finished relationship
  // would stay in the open undo step with its picks still held.
  if (FAILED(hr = Calculate())) REPORT(hr);
  RestartUndoRecording(0, undoId);
  ClearPicks();
  resetPicks();
  if (cannotAdd) ShowCannotAdd();
  return S_OK;
}

void ConstraintTarget::ShowCannotAdd() {
  const GUserText& text = m_prompts[m_nCannotAddPrompt < m_nPrompts ? m_nCannotAddPrompt : 0];
  VexShowAppMessage(IDS_CANNOT_ADD, text.c_str(), MB_ICONINFORMATION);
}

// ---- Key point sensing -------------------------------------------------------------------------

void ConstraintTarget::SenseAt(KalSMHelper& sensing, KalConstraintHelper& holder, tagGPosition2d* point, LONG slot,
                               CPoint device) {
  // The device point is converted first because Evaluate works on the model point, which also
  // stays with the caller in *point.
  DCToModel(device, point);
  sensing.RestoreBitmap();
  sensing.Locate(m_pView, device, 1);
  sensing.Evaluate(m_pView, m_pDocument, point, &holder, slot);
}

// Takes no device point: it evaluates again at the model point the caller already holds in *point.
void ConstraintTarget::SenseAtIdle(KalSMHelper& sensing, KalConstraintHelper& holder, tagGPosition2d* point, LONG slot) {
  sensing.RestoreBitmap();
  sensing.OnIdle(m_pView);
  sensing.Evaluate(m_pView, m_pDocument, point, &holder, slot);
}

void ConstraintTarget::ShowSensed(KalSMHelper& sensing, const KalConstraintHelper& holder, IUnknown* skip,
                                  LONG skipKeyPoint) {
  m_hoverHighlight.Clear(1);
  IUnknown* element = nullptr;
  LONG keyPoint = -1;
  if (SensedKeyPoint(holder, &element, &keyPoint)) {
    m_locator.ClearHighlight();
    // Both the element and the key point index must match to suppress the highlight, so another
    // key point of the skipped element is still shown.
    if (!(skip && Holds(element, {skip}) && keyPoint == skipKeyPoint)) m_hoverHighlight.AddElement(element, 1);
  }
  sensing.ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
}

void ConstraintTarget::InitializeSensing(KalSMHelper& sensing) {
  sensing.Initialize();
  sensing.SensingClasses()->SetClassMode(1);
}

HRESULT ConstraintTarget::ResetSensingClasses(KalSMHelper& sensing, bool connect, bool withZone) {
  IVexSensingClasses* classes = sensing.SensingClasses();
  classes->ForgetClasses();
  // The command's own zone is the starting value and stands if the preference call leaves it
  // unchanged.
  int zone = m_nToleranceZone;
  if (withZone) m_sensingPrefs.GetToleranceZone(&zone);
  // Without connect the class list stays empty after ForgetClasses.
  HRESULT hr = connect ? classes->AddClass(solvekit::CLSID_ConnectRelation) : S_OK;
  if (FAILED(hr)) return REPORT(hr);
  if (withZone) classes->SetTolerance(&zone);
  return S_OK;
}

bool ConstraintTarget::SensedKeyPoint(const KalConstraintHelper& holder, IUnknown** element, LONG* keyPoint) {
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  holder.GetConstraintsType(&first, &second);
  IUnknown* elements[2] = {};
  LONG keyPoints[2] = {-1, -1};
  // Only the first sensed type counts. On false the caller's element and keyPoint are not written,
  // so callers initialize them.
  if (first != kVexSensedKeyPoint || SensedElements(holder, elements, keyPoints) < 1) return false;
  *element = elements[0];
  *keyPoint = keyPoints[0];
  return true;
}

int ConstraintTarget::SensedElements(const KalConstraintHelper& holder, IUnknown* elements[2], LONG keyPoints[2]) {
  com::Ref<IUnknown> relationship;
  if (FAILED(holder.GetConstraints(relationship.put(), nullptr)) || !relationship) return 0;
  com::Ref<IVexRelationshipElements> tied = COM_QUERY_AS(IVexRelationshipElements, relationship.get());
  com::Ref<IEnumVexParticipants> each;
  if (!tied || FAILED(tied->EnumElements(each.put()))) return 0;
  int count = 0;
  tagVexRELPARTICIPANT item{};
  ULONG fetched = 0;
  while (count < 2 && each->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    elements[count] = item.element;
    keyPoints[count++] = item.keyPoint;
    // Next hands out a counted reference. It is given back at once, so the returned pointers are
    // valid only while the holder keeps its relationship; a caller that stores one must take its
    // own reference.
    item.element->Release();  // the holder keeps it
  }
  return count;
}

// Stricter than a false SensedKeyPoint: a sensed type other than a key point, in either place,
// also makes this false.
bool ConstraintTarget::SensedNothing(const KalConstraintHelper& holder) {
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  holder.GetConstraintsType(&first, &second);
  return first == kVexSensedNothing && second == kVexSensedNothing;
}
