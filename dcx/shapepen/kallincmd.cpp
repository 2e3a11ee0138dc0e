/*
 * Places straight lines from clicks, typed lengths and angles or free-hand strokes, and lets each
 * clicked line start where the last one ended. The input handlers record points and locks and then
 * call Transition; the other methods judge from that state whether a temporary line can be built,
 * shown or committed. Index 0 of the point, placed, tracked and holder arrays belongs to the start
 * and index 1 to the end. A tracked point merely follows the pointer, a placed one has been fixed.
 * Typed values act on the temporary line as relationships whose ids must be dropped together with
 * it.
 */
#include "kallincmd.h"

#include <cmath>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "kalzonemark.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "prefkeeper/prefstessel.h"
#include "shapeids.h"
#include "solvekit/relationship_kinds.h"
#include "verbframe/kaldyncurves.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalribbon.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/messages.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

using solvekit::CLSID_ConnectRelation;
using solvekit::CLSID_HorizontalRelation;
using solvekit::CLSID_VerticalRelation;
using solvekit::IID_ConnectRelation;
using solvekit::IID_HorizontalRelation;
using solvekit::IID_VerticalRelation;

IMPLEMENT_KAL_PLACE_COMMAND(KalLineCmd, CLSID_KalLineCmd, kLineProgId)

IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalLineCmd)

KalLineCmd::~KalLineCmd() = default;

void KalLineCmd::CmdInit() { KalPlace::CmdInit(); }

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalLineCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kAnswered);
  if (FAILED(hr)) return hr;
  m_resetting = false;
  m_committingStroke = false;
  // SetState picks prompts by position: index 2 is for a stroke, the first two go with the start
  // and end steps, so this order must be kept.
  LoadOwnPrompts({IDS_LINE_FIRST_POINT, IDS_LINE_END_POINT, IDS_LINE_FREEFORM});
  KalPrefsTessel prefs;
  if (FAILED(hr = prefs.GetShowRelationship(KalPrefsTessel::TslConnect, &m_showConnect))) return REPORT(hr);
  if (FAILED(hr = prefs.GetShowRelationship(KalPrefsTessel::TslHorizontalVertical, &m_showHorizontalVertical)))
    return REPORT(hr);
  hr = BuildPlacementRibbons(IDD_STANDARD_OPEN, IDD_LINE_RIBBON, CLSID_KalLineCmd, ValueFields());
  if (FAILED(hr)) return REPORT(hr);
  // Set here because InitState, which also runs between the lines of a chain, does not start a new
  // chain.
  m_firstOfChain = true;
  InitState();
  return SetState();
}

HRESULT KalLineCmd::OnIdle(LONG count) { return IdleShowingLiveValues(count); }

// The ribbon follows the line's angle and length where they are not locked.
void KalLineCmd::ShowLiveValues() {
  if (!m_pLineGeometry || !m_pValueRibbon) return;
  double value = 0.0;
  if (m_angleField.present && !m_angle.locked && SUCCEEDED(m_pLineGeometry->GetAngle(&value)))
    m_pValueRibbon->SetDoubleValue(m_angleField.id, value, 0);
  if (m_lengthField.present && !m_length.locked && SUCCEEDED(m_pLineGeometry->GetLength(&value)))
    m_pValueRibbon->SetDoubleValue(m_lengthField.id, value, 0);
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalLineCmd::InitState() {
  KalPlace::InitState();
  m_angle.value = m_length.value = 0.0;
  m_angle.locked = m_length.locked = false;
  m_step = Step::StartPoint;
  m_zone.Init();
  // This only forgets the ids and deletes no relationship; DeleteTempRelationships is the method
  // that removes them one by one.
  m_length.relationshipId = m_angle.relationshipId = m_startRelationshipId = m_zoneTangentId = 0;
  ForgetInput(m_placed, m_tracked, m_point);
  if (m_pValueRibbon) {
    if (m_angleField.present) m_pValueRibbon->SetDoubleLockValue(m_angleField.id, m_angle.value, m_angle.locked, 0);
    if (m_lengthField.present) m_pValueRibbon->SetDoubleLockValue(m_lengthField.id, m_length.value, m_length.locked, 1);
  }
  return S_OK;
}

HRESULT KalLineCmd::SetState() {
  // The step follows from m_placed[0] alone, so ContinueChain only has to mark the start as placed
  // to make the command ask for an end point.
  m_step = m_placed[0] ? Step::EndPoint : Step::StartPoint;
  if (m_bShowPrompts) SetPrompt(m_bStrokeActive ? m_prompts[2] : m_prompts[Index()]);
  return S_OK;
}

HRESULT KalLineCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (!m_tracked[Index()]) return S_OK;
  int status = 0;
  // With both values locked the line is fully known except for its start, which still follows the
  // pointer. It is rebuilt at the new start on each pass, before sensing runs.
  if (m_length.locked && m_angle.locked && !m_placed[0]) {
    G2dLineFromPointAngleLength(&m_line.line, &m_point[0], m_angle.value, m_length.value, &status);
    if (status) return REPORT(E_FAIL);
    if (m_pLineGeometry) m_pLineGeometry->SetLine(&m_line.line);
  }
  SensingHelper()->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[Index()], Index());
  if (m_pLineGeometry) {
    // The record is read back from the element so that what is drawn and committed matches the
    // line after sensing. Once a tangent has been taken, the solved line may have a different
    // start, so both points and the zone's anchor are taken from it.
    m_pLineGeometry->GetLine(&m_line.line);
    if (m_zone.TangentTaken()) {
      G2dLineEndPoints(&m_line.line, &m_point[0], &m_point[1], &status);
      if (status) return REPORT(E_FAIL);
      m_zone.ResetPoint(m_point[0]);
    }
  }
  return S_OK;
}

int KalLineCmd::ReadyForDynamics() {
  // A line can be shown once its start is tracked and its end is either tracked or given by both
  // locks. A single lock is not enough: with only the length locked and no end tracked,
  // ShowDynamics draws a plain preview instead.
  bool ready = !m_committingStroke && m_tracked[0] && (m_tracked[1] || (m_length.locked && m_angle.locked)) &&
               (!m_zone.IsOn() || m_zone.GetState() != KalTanPrepZone::kStop);
  if (ready) return 1;
  if (m_pTempElement) {
    // The relationships and the sensing target refer to the temporary element, so they are let go
    // before the element itself is dropped.
    DeleteTempRelationships();
    SensingHelper()->SetTarget(nullptr);
    ElementCleanup();
  }
  return 0;
}

HRESULT KalLineCmd::BuildGeometry() {
  int status = 0;
  if (m_committingStroke) {
    m_line = m_ffRecord;
    int valid = 0;
    G2dLineIsValid(&m_line.line, &valid, &status);
    if (status) return REPORT(E_FAIL);
    return valid ? S_OK : E_INVALIDARG;
  }
  // Only when both values are locked do they define the line here. A single locked value is left
  // to the relationship that CreateElement adds, and the line is first built through the two
  // points.
  if (m_length.locked && m_angle.locked) {
    G2dLineFromPointAngleLength(&m_line.line, &m_point[0], m_angle.value, m_length.value, &status);
  } else {
    // Coinciding points give no line. This happens in ordinary pointer movement, so it is returned
    // without a report, unlike a failure of the geometry calls.
    if (NumPoints2dEqual(m_point[0], m_point[1])) return E_INVALIDARG;
    G2dLineFromPoints(&m_line.line, &m_point[0], &m_point[1], &status);
  }
  return status ? REPORT(E_FAIL) : S_OK;
}

HRESULT KalLineCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr)) return hr;
  if (FAILED(hr = CreateTempElement(PixCreateLine, &m_line.line, IID_IVexLineGeometry, m_pLineGeometry))) return hr;
  IUnknown* element = m_pTempElement;
  // Key point 0 is the line's start and 1 its end. The angle and length relationships below pass
  // -1, as they concern no single key point.
  m_holder[0].ReplaceTarget(element, 0);
  m_holder[1].ReplaceTarget(element, 1);
  if (m_committingStroke) return FreeFormHelper()->CreateFFConstr(element, &m_ffRecord, m_pDocument, m_pView,
                                                                  SensingHelper());
  KalSMHelper* sensing = SensingHelper();
  sensing->SetTarget(element);
  if (m_angle.locked) sensing->AddTempConstraint(solvekit::kTempAngle, element, -1, m_angle.value, &m_angle.relationshipId);
  if (m_length.locked) sensing->AddTempConstraint(solvekit::kTempLength, element, -1, m_length.value, &m_length.relationshipId);
  // The start is held by one of two means: in an active tangent zone through its holder, together
  // with the tangency, otherwise by fixing key point 0 once it has been placed. A start that is
  // still being tracked is not fixed, so a line with both values locked can move with the pointer.
  if (m_zone.IsZoneActive()) {
    m_zone.PlaceConstraints(sensing, element);
    sensing->AddTempConstraint(solvekit::kTempHolder, &m_holder[0], &m_startRelationshipId);
    sensing->AddTempConstraint(solvekit::kTempHolderTangent, &m_holder[0], &m_zoneTangentId);
  } else if (m_placed[0]) {
    sensing->AddTempConstraint(solvekit::kTempFixed, element, 0, &m_startRelationshipId);
  }
  return S_OK;
}

HRESULT KalLineCmd::ShowDynamics(bool erase) {
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  KalDynamicsCurves curves;
  if (m_pTempElement) {
    curves.Add(m_line, G2D_KIND_LINE, 0, 1, m_crElement);
  } else if (m_step == Step::StartPoint && m_length.locked && m_tracked[0]) {
    tagGCurve2d preview{};
    tagGPosition2d toward{m_point[0].x + 1.0, m_point[0].y};
    int status = 0;
    G2dLineFromPointToward(&preview.line, &m_point[0], &toward, m_length.value, &status);
    if (status) return REPORT(E_FAIL);
    curves.Add(preview, G2D_KIND_LINE, 0, 1, m_crElement);
  }
  if (m_zone.IsOn()) {
    if (!AddTangentZoneMark(curves, m_zone, m_point[0], m_dLocateTolerance, m_crConstruction)) return REPORT(E_FAIL);
  }
  return curves.Show(m_dynamics, m_pView);
}

int KalLineCmd::ReadyForCommit() {
  if (m_committingStroke) return 1;
  // With both values locked the click for the start is enough to commit; otherwise both ends must
  // have been placed.
  return m_placed[0] && (m_placed[1] || (m_length.locked && m_angle.locked)) ? 1 : 0;
}

HRESULT KalLineCmd::CommitToDataBase() {
  HRESULT hr = Commit();
  // The cleanup runs whether or not the commit succeeded. After a failure the start stays placed
  // and only the end is given up, so that another end can be clicked.
  LetGoOfPlaced(m_pLineGeometry);
  SensingHelper()->Clear();
  if (FAILED(hr)) m_placed[1] = false;
  return hr;
}

HRESULT KalLineCmd::Commit() {
  if (!m_pView || !m_pDocument || !m_pTempElement || !m_pLineGeometry) return REPORT(E_POINTER);
  // The key is read before the commit, so releasing it meanwhile does not change the outcome.
  // Holding it leaves out the connection between this line and the next.
  bool altHeld = VexKeyHeld(VK_MENU);
  if (!m_bMakePermanent) {
    InitState();
    return S_OK;
  }
  IUnknown* element = m_pTempElement;
  HRESULT hr = CommitPlacement(element);
  if (FAILED(hr)) return hr;
  if (m_committingStroke) {
    InitState();
    return S_OK;
  }
  ContinueChain();
  // ContinueChain leaves the start tracked only if it took over the end point, so a chain that has
  // just closed makes no connection here. Key point 1 is the end of the line just placed.
  if (m_tracked[0] && m_showConnect && !altHeld)
    m_holder[0].CreateConstraint(CLSID_ConnectRelation, &m_point[0], element, 1, IID_ConnectRelation);
  return S_OK;
}

HRESULT KalLineCmd::CommitRelationships() {
  if (m_committingStroke) return S_OK;
  const bool altHeld = VexKeyHeld(VK_MENU);
  LONG t0 = -1, t1 = -1, t2 = -1, t3 = -1;
  // The sensed kinds have to be read before the loop below releases the holders. If either end
  // already sensed horizontal or vertical, adding the same relationship again would duplicate it.
  m_holder[0].GetConstraintsType(&t0, &t1);
  m_holder[1].GetConstraintsType(&t2, &t3);
  bool aligned = false;
  for (LONG t : {t0, t1, t2, t3}) aligned = aligned || t == kVexSensedHorizontal || t == kVexSensedVertical;
  // Once permanent, what the holders sensed must not follow them to the next line.
  for (KalConstraintHelper& holder : m_holder) {
    holder.Commit(m_pView, 0);
    holder.Release();
  }
  if (m_zone.TangentTaken()) {
    com::Ref<IUnknown> tangent;
    m_zone.Commit(m_pView, SensingHelper(), tangent.put());
  }
  if (m_pLineGeometry && m_showHorizontalVertical && !aligned && !altHeld) return AddHorizontalOrVertical();
  return S_OK;
}

HRESULT KalLineCmd::AddHorizontalOrVertical() {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  m_pLineGeometry->GetStartPoint(&x0, &y0);
  m_pLineGeometry->GetEndPoint(&x1, &y1);
  // S_FALSE stands for a slanted line that needs no relationship, and it ends as S_OK. A line from
  // (0,0) to (5,0) becomes horizontal, one from (0,0) to (0,5) vertical, and one from (0,0) to
  // (5,2) gets nothing.
  HRESULT hr = S_FALSE;
  if (std::fabs(y0 - y1) < NumZeroTolerance())
    hr = m_holder[0].CreateConstraint(CLSID_HorizontalRelation, m_pTempElement, -1, IID_HorizontalRelation);
  else if (std::fabs(x0 - x1) < NumZeroTolerance())
    hr = m_holder[0].CreateConstraint(CLSID_VerticalRelation, m_pTempElement, -1, IID_VerticalRelation);
  if (hr == S_OK) {
    m_holder[0].Commit(m_pView, 0);
    m_holder[0].Release();
  }
  return SUCCEEDED(hr) ? S_OK : REPORT(hr);
}

HRESULT KalLineCmd::PlaceDrivingDimensions() {
  IUnknown* line = m_pTempElement;
  // Each entry joins a value's lock flag and temporary relationship id with the function that
  // makes its permanent dimension.
  HRESULT hr = DimensionLockedValues({
      {m_length.locked, &m_length.relationshipId,
       [line](IUnknown* container, IUnknown** dimension) {
         return PixPlaceLineLengthDimension(container, line, 0, 0, 0, 0, 1, dimension, 0);
       }},
      {m_angle.locked, &m_angle.relationshipId,
       [line](IUnknown* container, IUnknown** dimension) {
         return PixPlaceLineAngleDimension(container, line, 0, 0, 0, 0, dimension, 0);
       }},
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The next line starts at the end of the one just placed, unless that end closes the chain
// on its own start.
void KalLineCmd::ContinueChain() {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  m_pLineGeometry->GetStartPoint(&x0, &y0);
  m_pLineGeometry->GetEndPoint(&x1, &y1);
  // InitState writes to the value fields; the flag makes OnValueEntered ignore values that arrive
  // meanwhile, which would otherwise lock the next line.
  m_resetting = true;
  InitState();
  m_resetting = false;
  tagGPosition2d start{x0, y0}, end{x1, y1};
  bool take = true;
  // The first line only records where the chain began. For lines (0,0) to (4,0), (4,0) to (4,3)
  // and (4,3) to (0,0), the third end equals the recorded start, so the next line begins a new
  // chain with a start of its own.
  if (m_firstOfChain) {
    m_chainStart = start;
    m_firstOfChain = false;
  } else if (NumPoints2dEqual(end, m_chainStart)) {
    m_firstOfChain = true;
    take = false;
  }
  if (!take) return;
  m_point[0] = end;
  m_placed[0] = m_tracked[0] = true;
  // Without this, a move at the place of the last click could be dropped as a repeat and the new
  // line would not be tracked.
  m_lastPointer.ForgetPlace();
}

HRESULT KalLineCmd::ElementCleanup() {
  DropTempElement(m_pLineGeometry);
  return S_OK;
}

HRESULT KalLineCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  m_length.relationshipId = m_angle.relationshipId = m_startRelationshipId = m_zoneTangentId = 0;
  m_holder[0].Release();
  m_holder[1].Release();
  return S_OK;
}

void KalLineCmd::DeleteTempRelationships() {
  KalSMHelper* sensing = SensingHelper();
  // An id of 0 means that no such relationship exists.
  for (ULONG* id : {&m_startRelationshipId, &m_zoneTangentId, &m_length.relationshipId, &m_angle.relationshipId})
    if (*id) sensing->DeleteTempConstraint(id);
}

// ---- Pointer input ---------------------------------------------------------------------------------

void KalLineCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  // A stroke can begin only while nothing has been fixed: no start placed and no value locked.
  if (!m_placed[0] && !m_length.locked && !m_angle.locked && m_bAllowFreeForm) {
    StartStroke(flags, point, &Current(), &m_holder[Index()], Index());
    m_bStrokeActive = TRUE;
  }
  Transition();
}

void KalLineCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  const tagGPosition2d model = FollowPointer(flags, point);
  if (!m_bStrokeActive) {
    m_tracked[Index()] = true;
    if (m_zone.IsOn()) m_zone.CheckMouseMove(SensingHelper(), model, m_pTempElement, m_dLocateTolerance);
    // In this state the temporary line is taken down with its relationships. The end's holder is
    // released, but the start's is only detached from the line, because CreateElement passes it on
    // again for the tangency.
    if (m_pTempElement && m_zone.GetState() == KalTanPrepZone::kStop) {
      SensingHelper()->Clear();
      m_length.relationshipId = m_angle.relationshipId = m_startRelationshipId = m_zoneTangentId = 0;
      m_holder[0].ReplaceTarget(nullptr, -1);
      m_holder[1].Release();
      ElementCleanup();
    }
  }
  Transition();
}

IMPLEMENT_KAL_PLACE_BUTTON_UP(KalLineCmd)

HRESULT KalLineCmd::HandleButtonUp(UINT flags, POINT device) {
  int handled = 0;
  // The release may end a stroke instead of being a click; if the stroke was handled, no point may
  // be placed as well.
  EndStroke(flags, Current(), kVexStrokeLine, m_committingStroke, true, &handled);
  if (handled) return S_OK;
  tagGPosition2d click{};
  DCToModel(device, &click);
  Current() = click;
  m_tracked[Index()] = m_placed[Index()] = true;
  SensingHelper()->Locate(m_pView, device, 0);
  Evaluate();
  // A line of no length is refused: the end is no longer placed, the start stays, and the user can
  // click again.
  if (m_step == Step::EndPoint && NumPoints2dEqual(m_point[0], m_point[1])) {
    Beep();
    m_placed[1] = false;
  }
  // Evaluate gives the current point to the sensing helper, which may move it, so the clicked
  // position is put back. The step still names the point just clicked, and only a start can open
  // the tangent zone.
  Current() = click;
  if (m_step == Step::StartPoint) m_zone.CheckButtonUp(&m_holder[0], click);
  return Transition();
}

void KalLineCmd::ResetAfterRightClick() {
  // Only the start and the chain are forgotten here; typed values keep their locks.
  m_tracked[0] = m_placed[0] = false;
  m_firstOfChain = true;
  m_step = Step::StartPoint;
}

// ---- Typed values ------------------------------------------------------------------------------------

LRESULT KalLineCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (m_resetting || !m_pValueRibbon) {
    if (!m_resetting && m_lengthField.present && fieldId == m_lengthField.id) Beep();
    return 0;
  }
  double value = 0.0;
  if (FAILED(m_pValueRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value))) return 0;
  if (m_angleField.present && fieldId == m_angleField.id) return TypedAngle(value);
  if (m_lengthField.present && fieldId == m_lengthField.id) return TypedLength(value);
  return 0;
}

HRESULT KalLineCmd::TypedAngle(double value) {
  if (m_pClient) m_pClient->ValueEntered(static_cast<LONG>(m_angleField.id), value);
  LockValue(solvekit::kTempAngle, value, &m_angle.relationshipId);
  m_angle.value = value;
  m_angle.locked = true;
  return Transition();
}

HRESULT KalLineCmd::TypedLength(double value) {
  value = TakeTypedSize(m_lengthField.id, value);
  // Zero is refused for a length, though it is a valid angle. The field gets back the earlier
  // value and lock, and the client is not told.
  if (value == 0.0) {
    RefuseTypedValue(m_lengthField.id, m_length.value, m_length.locked);
    return S_OK;
  }
  if (m_pClient) m_pClient->ValueEntered(static_cast<LONG>(m_lengthField.id), value);
  LockValue(solvekit::kTempLength, value, &m_length.relationshipId);
  m_length.value = value;
  m_length.locked = true;
  return Transition();
}

// A locked value of the temporary element: its relationship changes value, or is made.
HRESULT KalLineCmd::LockValue(solvekit::TempConstraintType type, double value, ULONG* relationshipId) {
  // Without a temporary line there is nothing to constrain yet; the callers store the value and
  // CreateElement adds the relationship later.
  if (!m_pTempElement) return S_OK;
  bool locked = type == solvekit::kTempAngle ? m_angle.locked : m_length.locked;
  if (locked && *relationshipId) return SensingHelper()->SetTempConstraintValues(*relationshipId, value);
  return SensingHelper()->AddTempConstraint(type, m_pTempElement, -1, value, relationshipId);
}

LRESULT KalLineCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pGraphicView) return REPORT(E_POINTER);
  bool angle = m_angleField.present && fieldId == m_angleField.id;
  bool length = m_lengthField.present && fieldId == m_lengthField.id;
  if (!angle && !length) return 0;
  double& value = angle ? m_angle.value : m_length.value;
  bool& locked = angle ? m_angle.locked : m_length.locked;
  ULONG& id = angle ? m_angle.relationshipId : m_length.relationshipId;
  if (m_pTempElement && locked && id) SensingHelper()->DeleteTempConstraint(&id);
  value = 0.0;
  locked = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(static_cast<UINT>(fieldId), 0.0, 0, 1);
  // The locked value may have held the tracked point away from the pointer, so it goes back to the
  // last pointer position. With the start at (0,0), a length locked at 10 and the pointer at
  // (7,0), the end becomes (7,0) again.
  if (m_lastPointer.Known()) {
    tagGPosition2d last{};
    DCToModel(m_lastPointer.Point(), &last);
    if (m_tracked[1])
      m_point[1] = last;
    else if (m_tracked[0])
      m_point[0] = last;
  }
  return Transition();
}

// ---- Placement interface ------------------------------------------------------------------------------

HRESULT KalLineCmd::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) {
  KalPlace::SetTangentElement(element, point, keyPoint);
  // Whatever the start held before is replaced by a connection to the given element. The zone is
  // then told of the point just as after a click on the start, so a handed-over end behaves like
  // one the user picked.
  m_holder[0].Release();
  m_holder[0].CreateConstraint(CLSID_ConnectRelation, &point, element, keyPoint, IID_ConnectRelation);
  m_zone.CheckButtonUp(&m_holder[0], point);
  return S_OK;
}

void KalLineCmd::ResetInput() {
  m_committingStroke = false;
  m_firstOfChain = true;
}

// The value fields in the order of the kinds a client names them by.
std::array<KalPlace::ValueField, 2> KalLineCmd::ValueFields() {
  return {{{&m_lengthField.id, &m_lengthField.present, IDC_LINE_LENGTH, UOM_TYPE_LENGTH},
           {&m_angleField.id, &m_angleField.present, IDC_LINE_ANGLE, UOM_TYPE_ANGLE}}};
}
