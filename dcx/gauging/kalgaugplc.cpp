// KalGauging's placement states: what a click, a pointer move, an idle call, the pause timer,
// the right button and the keys do while elements are located and the dimension follows the
// pointer.
#include <algorithm>
#include <iterator>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "com/ref.h"
#include "drawcore/relation_interfaces.h"
#include "gaugingids.h"
#include "kaldimrib.h"
#include "kalgauging.h"
#include "verbframe/messages.h"
#include "verbframe/vexsensingclasses.h"
#include "win/api.h"

namespace {

// The two flags have the values of MK_SHIFT and MK_CONTROL, because OnMouseMove stores the
// message's flags in m_keyFlags unchanged while OnKeyDown sets these bits itself. Both sources
// must agree for MoveTempDimension to read them.
constexpr UINT kGaugingShiftFlag = 4;
constexpr UINT kGaugingCtrlFlag = 8;
constexpr LONG kGaugingPlainMove = 0;
constexpr LONG kGaugingShiftMove = 1;
constexpr LONG kGaugingCtrlMove = 2;

// Compares COM identities, since two interface pointers to one object need not be equal. An empty
// first identity gives false, so two nulls do not count as the same object.
bool IsSameObject(IUnknown* a, IUnknown* b) {
  const com::Ref<IUnknown> identity = com::IdentityOf(a);
  return identity && identity.get() == com::IdentityOf(b).get();
}

}  // namespace

bool KalGauging::IsDimension(IUnknown* element) { return static_cast<bool>(COM_QUERY_AS(IVexDimension, element)); }

// ---- Reset and state ------------------------------------------------------------------------

HRESULT KalGauging::SetRelationshipClasses() {
  IVexSensingClasses* classes = m_smHelper.SensingClasses();
  if (!classes) return S_OK;
  // The set is rebuilt from empty, so classes added for an earlier step do not linger. A
  // preference that cannot be read counts as switched off, and with relationship sensing off the
  // set stays empty.
  classes->ForgetClasses();
  if (!m_senseRelationships) return S_OK;
  int shown = 0;
  if (SUCCEEDED(m_prefsTessel.GetShowRelationship(1, &shown)) && shown) classes->AddClass(solvekit::CLSID_ConnectRelation);
  if (m_mode != kModeDistance) return S_OK;
  if (SUCCEEDED(m_prefsTessel.GetShowRelationship(0, &shown)) && shown) classes->AddClass(solvekit::CLSID_SensedRelation0);
  if (SUCCEEDED(m_prefsTessel.GetShowRelationship(3, &shown)) && shown) classes->AddClass(solvekit::CLSID_ConnectRelation);
  return S_OK;
}

// Angle mode hands its second element on to m_previousElement, so that it outlives the reset; the
// other modes drop it. The branch depends on m_mode, so the mode must be settled before this is
// called.
void KalGauging::ReleaseInputs() {
  if (m_mode == kModeAngle) {
    m_previousElement = std::move(m_element2);
    m_element1.reset();
  } else {
    m_previousElement.reset();
    m_element1.reset();
    m_element2.reset();
  }
  m_element3.reset();
  // The anchors hold plain pointers rather than com::Ref members, so their references have to be
  // given up by hand here.
  for (DimensionAnchor* anchor : {&m_anchor1, &m_anchor2}) {
    ReleaseAndClear(anchor->element);
    ReleaseAndClear(anchor->secondElement);
  }
}

// Brings the command back to its first input. The mode and the m_pointTaken flags are put back
// before UpdateState, which derives the step from them. The temporary dimension is not touched
// here; ClearFeedback deletes it.
HRESULT KalGauging::ResetPlacement() {
  SetRelationshipClasses();
  // A located element has turned kModeSmart into one of the sub-kinds, so the general mode is
  // restored and the next element can choose again.
  if (m_mode <= kModeSmartDiameter) {
    m_mode = kModeSmart;
    m_dimensionKind = kDimKindLength;
    DeriveShownStyleValues();
  }
  // TakeSecondInput may have switched the angle command to three points. Undoing that before
  // ReleaseInputs means that a three-point placement also keeps its second element as
  // m_previousElement.
  if (m_mode == kModeAngleThreePoints) m_mode = kModeAngle;
  m_keyPoint1 = m_keyPoint2 = -1;
  m_hasDirection = false;
  m_elementType = GUID_NULL;
  std::fill(std::begin(m_pointTaken), std::end(m_pointTaken), false);
  m_constraintHelper.Release();
  m_pause.TakeDeferredHover();  // a hover waiting for idle is dropped
  ReleaseInputs();
  m_smHelper.Clear();
  HRESULT hr = UpdateState();
  if (FAILED(hr)) return hr;
  int remember = 1;
  // Read again on each reset because ProcessClick forces the flag on after a B-spline, and that
  // must last for one placement only. If the read fails, the flag keeps its value.
  if (SUCCEEDED(m_prefsTessel.GetRememberRelationship(kDimRememberKind, &remember)))
    m_noRememberRelationships = !remember;
  m_jogPending = false;
  RefreshRibbon();
  DisableSubKindButtons();
  return SetLocateFilter();
}

HRESULT KalGauging::SetLocateFilter() {
  // Dimensions can be located only as the first input, and only where group creation is enabled
  // and the mode can build on one. The array's order matters: a count of 1 passes geometry alone,
  // a count of 2 adds dimensions.
  const bool dimensionsToo = m_state == GaugingStep::kFirstInput && IsGroupCreationEnabled() &&
                             (m_mode == kModeAngle || m_mode >= kModeDistance);
  const IID filters[2] = {IID_IVexGeometry2d, IID_IVexDimension};
  HRESULT hr = m_hoverLocate.SetInterfaceArray(dimensionsToo ? 2 : 1, filters);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalGauging::ShowStatePrompt() {
  int prompt = kPromptFirstInput;
  switch (m_state) {
    case GaugingStep::kFirstInput:
      // The conditions run from the narrowest range to the widest. A mode up to kModeSmartAngle
      // also satisfies the kModeSmart test, so swapping the two would hide kPromptPickElement.
      prompt = m_mode == kModeCoordinate        ? kPromptOrigin
               : m_mode <= kModeSmartAngle      ? kPromptPickElement
               : m_mode <= kModeSmart           ? kPromptPickSmart
                                                : kPromptFirstInput;
      break;
    case GaugingStep::kSecondInput: prompt = m_mode == kModeCoordinate ? kPromptPlaceOrigin : kPromptSecondInput; break;
    // In coordinate mode the second step places the origin dimension, so the element asked for in
    // the third step is the user's second one.
    case GaugingStep::kThirdInput: prompt = m_mode == kModeCoordinate ? kPromptSecondInput : kPromptThirdInput; break;
    case GaugingStep::kPlacement: prompt = m_mode <= kModeSmart && m_jogPending ? kPromptPlaceJog : kPromptPlace; break;
    case GaugingStep::kJog: prompt = kPromptJogPoint; break;
  }
  return SetPrompt(m_prompts[prompt]);
}

// Derives the step from m_mode and the m_pointTaken flags: entries 0 to 2 are the inputs, 3 the
// placement and 4 the jog point. It is called repeatedly within one step, so work meant for
// entering a step is guarded by a test of the old m_state, which must come before the assignment.
HRESULT KalGauging::UpdateState() {
  IVexSensingClasses* classes = m_smHelper.SensingClasses();
  auto enterPlacement = [&](int from) {
    if (m_state != GaugingStep::kPlacement && classes) classes->ForgetClasses();
    // Seeds the placement point with the last input point, so the dimension has a position before
    // the pointer moves. With two inputs taken, m_points[3] starts as m_points[1]. Doing this on
    // later calls would pull the dimension back from the pointer.
    if (m_state != GaugingStep::kPlacement) m_points[3] = m_points[from];
    m_state = GaugingStep::kPlacement;
  };
  auto addShown = [&](int kind, REFCLSID relationClass) {
    int shown = 0;
    if (classes && SUCCEEDED(m_prefsTessel.GetShowRelationship(kind, &shown)) && shown) classes->AddClass(relationClass);
  };
  if (m_mode <= kModeSmart) {
    // The flags are tested from the latest step back, since the earlier ones stay set. In the
    // smart modes one input is enough: entry 0 leads straight to placement, entry 3 to the jog
    // point.
    if (m_pointTaken[3]) {
      if (m_state != GaugingStep::kJog) {
        addShown(6, solvekit::CLSID_AlignRelation6);
        addShown(7, solvekit::CLSID_AlignRelation7);
      }
      m_state = GaugingStep::kJog;
    } else if (!m_pointTaken[0]) {
      m_state = GaugingStep::kFirstInput;
    } else if (m_state != GaugingStep::kPlacement) {
      enterPlacement(0);
      // This may change m_mode from kModeSmart to a sub-kind, so the ribbon is refreshed after it.
      if (m_mode == kModeSmart) SetSubKindButtonsForElement();
      RefreshRibbon();
    }
  } else if (m_mode == kModeCoordinate) {
    if (m_pointTaken[3]) {
      if (m_state != GaugingStep::kJog) {
        addShown(6, solvekit::CLSID_AlignRelation6);
        addShown(7, solvekit::CLSID_AlignRelation7);
        if (classes) classes->ConsiderElement(m_element1.get());
      }
      m_state = GaugingStep::kJog;
    } else if (m_pointTaken[2]) {
      enterPlacement(2);
    } else if (m_pointTaken[1]) {
      if (m_state != GaugingStep::kThirdInput) {
        m_points[2] = m_points[1];
        addShown(1, solvekit::CLSID_ConnectRelation);
      }
      m_state = GaugingStep::kThirdInput;
    } else if (!m_pointTaken[0]) {
      // Only the first pick moves on from here. If it was an existing dimension, the state is
      // kThirdInput while entry 1 is still false, and later calls match no branch and leave that
      // state alone until entry 2 is taken.
      m_state = GaugingStep::kFirstInput;
    } else if (m_state == GaugingStep::kFirstInput) {
      // An existing dimension already serves as the origin, so the step that places one is
      // skipped. The point of the pick is copied to the entry that the new step uses.
      if (IsDimension(m_element1.get())) {
        m_state = GaugingStep::kThirdInput;
        m_points[2] = m_points[0];
        addShown(1, solvekit::CLSID_ConnectRelation);
      } else {
        m_state = GaugingStep::kSecondInput;
        m_points[1] = m_points[0];
        if (classes) classes->ForgetClasses();
      }
    }
  } else {
    // Two inputs suffice here except for an angle through three points. That mode can be set by
    // the second pick itself, in which case the same call to UpdateState asks for the third input
    // instead of starting placement.
    if (!m_pointTaken[1]) {
      m_state = m_pointTaken[0] ? GaugingStep::kSecondInput : GaugingStep::kFirstInput;
    } else if (m_mode == kModeAngleThreePoints && !m_pointTaken[2]) {
      m_state = GaugingStep::kThirdInput;
    } else {
      enterPlacement(m_pointTaken[2] ? 2 : 1);
    }
  }
  // The filter and the prompt both depend on m_state, so they follow the transition.
  SetLocateFilter();
  return ShowStatePrompt();
}

// The smart command offers the sub-kinds the located element has and chooses one.
void KalGauging::SetSubKindButtonsForElement() {
  struct Offer {
    const GUID* type;
    bool buttons[4];
    int mode;
  };
  // The columns follow the order of kSubKindButtons, and the last value is the sub-kind to start
  // with. A line enables the first two buttons and starts as kModeSmartLength; a circle enables
  // the last two and starts as kModeSmartDiameter. A type with no row leaves the buttons and the
  // mode as they were.
  static const Offer kOffers[] = {{&IID_IVexLine2d, {true, true, false, false}, kModeSmartLength},
                                  {&IID_IVexArc2d, {true, true, true, true}, kModeSmartRadius},
                                  {&IID_IVexCircle2d, {false, false, true, true}, kModeSmartDiameter},
                                  {&IID_IVexBsplineCurve2d, {false, false, true, false}, kModeSmartRadius},
                                  {&IID_IVexEllipse2d, {false, false, true, false}, kModeSmartRadius}};
  for (const Offer& offer : kOffers) {
    if (*offer.type != m_elementType) continue;
    for (int i = 0; i < 4; ++i)
      if (CWnd* button = MainControl(kSubKindButtons[i])) button->EnableWindow(offer.buttons[i]);
    // The mode changes only if its button exists, so without that control the command stays in the
    // mode it had.
    if (MainControl(kSubKindButtons[offer.mode])) m_mode = offer.mode;
    return;
  }
}

// ---- Feedback -------------------------------------------------------------------------------

HRESULT KalGauging::ClearFeedback() {
  m_locateHilite.Clear(0);
  m_dimensionHilite.Clear(0);
  m_selectedDisplay.Clear(0);
  m_hoverLocate.ClearHighlight();
  if (m_tempDimension) {
    // The temporary dimension is an object in the model, so dropping the reference is not enough
    // to take it off the drawing. If the deletion fails, that is reported and the reference is
    // dropped all the same.
    HRESULT hr = EngDeleteObject(m_tempDimension.get());
    if (FAILED(hr)) REPORT(hr);
    m_tempDimension.reset();
  }
  m_smHelper.Clear();
  m_smHelper.ClearBitmap();
  return DrawDynamicLists();
}

void KalGauging::ShowSelected(IUnknown* element) {
  if (element) m_selectedDisplay.AddElement(element, 1);
}

HRESULT KalGauging::RenewDimensionHighlight() {
  if (!m_tempDimension) return S_OK;
  m_dimensionHilite.Clear(0);
  short members = 0;
  // Coordinate mode skips the question and highlights the dimension as a whole. A failed
  // HasMembers leaves 0, which takes the same path. Otherwise the members are highlighted one by
  // one, and a member that cannot be fetched is passed over.
  if (m_mode != kModeCoordinate) m_tempDimension->HasMembers(&members);
  if (!members) return m_dimensionHilite.AddElement(m_tempDimension.get(), 1);
  LONG count = 0;
  m_tempDimension->GetMemberCount(&count);
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IUnknown> member;
    if (FAILED(m_tempDimension->GetMember(i, member.put())) || !member) continue;
    m_dimensionHilite.AddMember(member.get(), 1);
    m_dimensionHilite.AddElement(member.get(), 1);
  }
  return S_OK;
}

// ---- Input ------------------------------------------------------------------------------------

// The element of the sensed relationship's index-th member, or none.
bool KalGauging::SensedElement(int index, IUnknown** element, LONG* keyPoint) const {
  com::Ref<IUnknown> sensed;
  if (FAILED(m_constraintHelper.GetConstraints(sensed.put(), nullptr)) || !sensed) return false;
  auto tied = COM_QUERY_AS(IVexRelationshipElements, sensed.get());
  com::Ref<IEnumVexParticipants> each;
  if (!tied || FAILED(tied->EnumElements(each.put())) || !each) return false;
  for (int i = 0; i <= index; ++i) {
    // The outputs are written on each pass. If index is 1 and there is just one member, element
    // already points to member 0 when false is returned, so callers must go by the return value.
    // The pointer handed out carries no reference of its own.
    tagVexRELPARTICIPANT member{};
    ULONG fetched = 0;
    if (each->Next(1, &member, &fetched) != S_OK || fetched != 1 || !member.element) return false;
    // The relationship holder keeps the element: the enumeration's reference is not kept.
    member.element->Release();
    *element = member.element;
    *keyPoint = member.keyPoint;
  }
  return true;
}

// Whether element at keyPoint is an input already taken (the first, and with secondToo the
// second).
bool KalGauging::RepeatsInput(IUnknown* element, LONG keyPoint, bool secondToo) const {
  // A key point of -1 means the element was picked as a whole, which is never a repeat here. The
  // key point must match as well as the object, so an element taken at key point 0 can be taken
  // again at key point 1.
  if (keyPoint != -1 && keyPoint == m_keyPoint1 && IsSameObject(element, m_element1.get())) return true;
  return secondToo && keyPoint != -1 && keyPoint == m_keyPoint2 && IsSameObject(element, m_element2.get());
}

// Takes the element either from what was sensed or from m_pickedGraphic. An unusable pick returns
// S_OK before m_pointTaken[0] is set, so the click has no effect and the command keeps waiting for
// its first input.
HRESULT KalGauging::TakeFirstInput() {
  const LONG sensed = m_constraintTypes[0];
  const bool fromSensing = sensed == kVexSensedKeyPoint || (m_mode == kModeDistance && sensed == kVexSensedOnTwoElements);
  IUnknown* element = m_pickedGraphic.get();
  LONG keyPoint = m_keyPoint1;
  if (fromSensing && !SensedElement(0, &element, &keyPoint)) return S_OK;
  GUID type{};
  if (!element || !ClassifyElement(element, &type)) return S_OK;
  m_elementType = type;
  m_element1 = com::IdentityOf(element);
  // TakeSecondInput and RepeatsInput read -1 as a pick of the whole element, so a directly picked
  // graphic must not keep an earlier key point.
  m_keyPoint1 = fromSensing ? keyPoint : -1;
  if (m_mode >= kModeAngle && (fromSensing || !IsDimension(element))) ShowSelected(element);
  if (m_mode == kModeDistance && sensed == kVexSensedOnTwoElements) {
    m_anchor1.element = IdentityOf(element);
    IUnknown* second = nullptr;
    LONG secondKey = -1;
    GUID secondType{};
    // The second element is optional. If it is missing or of an unsupported type, the anchor keeps
    // its first element and the input still counts.
    if (SensedElement(1, &second, &secondKey) && ClassifyElement(second, &secondType)) {
      m_anchor1.secondElement = IdentityOf(second);
      ShowSelected(second);
    }
  }
  m_pointTaken[0] = true;
  HRESULT hr = UpdateState();
  // Remembered for TakeSecondInput, which uses it to decide between an angle of two elements and
  // one through three points.
  if (m_mode == kModeAngle) m_hasDirection = HasDirection(m_element1.get());
  return hr;
}

// Turns the dragged origin dimension into the command's first element. The reference moves to
// m_element1 without a deletion, so the dimension stays in the model, and with m_tempDimension
// empty UpdateDynamics can later create the next one.
HRESULT KalGauging::TakeOriginPlacement() {
  m_pointTaken[1] = true;
  if (m_tempDimension) {
    m_element1 = com::IdentityOf(m_tempDimension.get());
    m_tempDimension.reset();
  }
  m_dimensionHilite.Clear(1);
  Calculate();
  HRESULT hr = RecordUndoStep();
  if (FAILED(hr)) return REPORT(hr);
  return UpdateState();
}

HRESULT KalGauging::TakeSecondInput() {
  const LONG sensed = m_constraintTypes[1];
  const bool fromSensing = sensed == kVexSensedKeyPoint || (m_mode == kModeDistance && sensed == kVexSensedOnTwoElements);
  IUnknown* element = m_pickedGraphic.get();
  LONG keyPoint = -1;
  if (fromSensing) {
    if (!SensedElement(0, &element, &keyPoint)) return S_OK;
    if (RepeatsInput(element, keyPoint, false)) return S_OK;
  }
  if (!element) return S_OK;
  // Decides whether the angle needs a third point. After a line picked as a whole the test fails
  // and two inputs are enough. After a key point, a second key point gives three points, while a
  // directly picked element with a direction keeps the two-input angle. If the first element is a
  // dimension, the mode never switches.
  if (m_mode == kModeAngle && m_axis == kAxisImplicit && (!m_hasDirection || m_keyPoint1 != -1)) {
    bool threePoints = true;
    if (!fromSensing) {
      m_hasDirection = HasDirection(element);
      threePoints = !m_hasDirection;
    }
    if (threePoints && !IsDimension(m_element1.get())) m_mode = kModeAngleThreePoints;
  }
  m_element2 = com::IdentityOf(element);
  m_keyPoint2 = keyPoint;
  // With a third input to come, the elements taken so far stay marked; otherwise placement is next
  // and the marks are removed.
  if (m_mode == kModeAngleThreePoints) ShowSelected(element);
  else m_selectedDisplay.Clear(1);
  if (m_mode == kModeDistance && sensed == kVexSensedOnTwoElements) {
    m_anchor2.element = IdentityOf(element);
    IUnknown* second = nullptr;
    LONG secondKey = -1;
    GUID secondType{};
    if (SensedElement(1, &second, &secondKey) && ClassifyElement(second, &secondType))
      m_anchor2.secondElement = IdentityOf(second);
  }
  m_pointTaken[1] = true;
  return UpdateState();
}

HRESULT KalGauging::TakeThirdInput() {
  IUnknown* element = nullptr;
  LONG keyPoint = -1;
  if (m_constraintTypes[2] == kVexSensedKeyPoint) {
    // Both earlier inputs are checked, so the third point cannot coincide with either by element
    // and key point.
    if (!SensedElement(0, &element, &keyPoint) || RepeatsInput(element, keyPoint, true)) return S_OK;
  } else {
    GUID type{};
    element = m_pickedGraphic.get();
    if (!element || !ClassifyElement(element, &type)) return S_OK;
  }
  if (m_mode == kModeAngleThreePoints) {
    if (COM_QUERY_AS(IVexLine2d, element)) return S_OK;
  }
  m_element3 = com::IdentityOf(element);
  m_selectedDisplay.Clear(1);
  m_pointTaken[2] = true;
  return UpdateState();
}

// Stores what was sensed before the switch, because the input methods read m_constraintTypes to
// choose their source. OnLButtonDown calls it directly, or OnSelectionControlClick does once a
// pick list was needed.
HRESULT KalGauging::ProcessClick() {
  m_locateHilite.Clear(0);
  m_hoverLocate.ClearHighlight();
  LONG second = kVexSensedNothing;
  if (TakesInput()) m_constraintHelper.GetConstraintsType(&m_constraintTypes[InputIndex()], &second);
  HRESULT hr = S_OK;
  switch (m_state) {
    case GaugingStep::kFirstInput: hr = TakeFirstInput(); break;
    case GaugingStep::kSecondInput: hr = m_mode == kModeCoordinate ? TakeOriginPlacement() : TakeSecondInput(); break;
    case GaugingStep::kThirdInput: hr = TakeThirdInput(); break;
    default:
      m_selectedDisplay.Clear(1);
      // A click in placement or jog needs no element. Marking the point is enough, and
      // UpdateDynamics below then finds the input complete or moves on to the jog point.
      m_pointTaken[InputIndex()] = true;
      break;
  }
  // A B-spline turns remembering off whatever the preference says; ResetPlacement reads the
  // preference again.
  if (!m_noRememberRelationships && m_elementType == IID_IVexBsplineCurve2d) m_noRememberRelationships = true;
  DrawDynamicLists();
  if (SUCCEEDED(hr)) hr = UpdateDynamics();
  // A picked graphic is valid for a single click. Left in place, it could be taken as the next
  // input.
  m_pickedGraphic.reset();
  return hr;
}

HRESULT KalGauging::HighlightCandidate() {
  m_locateHilite.Clear(0);
  LONG second = kVexSensedNothing;
  // Placement and jog have no entry of their own for the sensed type, so higher indices share
  // entry 2.
  const int state = std::min(InputIndex(), 2);
  m_constraintHelper.GetConstraintsType(&m_constraintTypes[state], &second);
  const bool locating = TakesInput() && !(m_mode == kModeCoordinate && m_state == GaugingStep::kSecondInput);
  if (locating && m_constraintTypes[state] == kVexSensedKeyPoint) {
    IUnknown* element = nullptr;
    LONG keyPoint = -1;
    GUID type{};
    if (SensedElement(0, &element, &keyPoint) && ClassifyElement(element, &type)) {
      // The smart modes take a single element, so comparing the object is enough. The others also
      // compare the key point, and the angle modes check against both earlier inputs.
      const bool repeated = m_mode <= kModeSmart ? IsSameObject(element, m_element1.get())
                                                 : RepeatsInput(element, keyPoint, m_mode == kModeAngle ||
                                                                                       m_mode == kModeAngleThreePoints);
      // The hover highlight goes even for a repeat, so that a point which a click would refuse
      // shows no highlight.
      m_hoverLocate.ClearHighlight();
      if (!repeated) m_locateHilite.AddElement(element, 0);
    }
  } else if (locating && m_mode == kModeDistance && m_constraintTypes[state] == kVexSensedOnTwoElements) {
    for (int i = 0; i < 2; ++i) {
      IUnknown* element = nullptr;
      LONG keyPoint = -1;
      GUID type{};
      if (SensedElement(i, &element, &keyPoint) && ClassifyElement(element, &type)) m_locateHilite.AddElement(element, 0);
    }
  }
  if (m_state == GaugingStep::kJog) m_smHelper.SetupFeedBack(m_pView);
  m_smHelper.ShowConstraintBitmaps(m_pView);
  return DrawDynamicLists();
}

// ---- Dynamics ---------------------------------------------------------------------------------

BOOL KalGauging::IsInputComplete() {
  // A jog point always completes the input. A placement point does so unless a jog is pending and
  // the dimension still asks for its point. If the dimension cannot answer, the input counts as
  // complete, so the command does not wait for a jog point.
  if (m_pointTaken[4]) return TRUE;
  if (!m_pointTaken[3]) return FALSE;
  if (!m_jogPending) return TRUE;
  if (!m_tempDimension) return FALSE;
  short needed = 0;
  if (FAILED(m_tempDimension->GetJogPointNeeded(&needed))) return TRUE;
  return needed == 0;
}

HRESULT KalGauging::MoveTempDimension() {
  if (!m_tempDimension) return S_OK;
  // Shift takes precedence: with both keys down m_keyFlags holds 12, the first test succeeds and
  // the Ctrl move is not considered.
  const LONG flag = (m_keyFlags & kGaugingShiftFlag) ? kGaugingShiftMove
                    : (m_keyFlags & kGaugingCtrlFlag) ? kGaugingCtrlMove
                                                      : kGaugingPlainMove;
  if (m_state == GaugingStep::kJog && !m_pGraphicView) return REPORT(E_POINTER);
  const tagGPosition2d& at = m_points[InputIndex()];
  // In the jog step the placement stays and only the jog follows m_points[4]. Before it, a pending
  // jog selects PlaceBeforeJog, which takes no modifier flag.
  HRESULT hr = m_state == GaugingStep::kJog   ? m_tempDimension->PlaceJog(m_pGraphicView, m_points[4].x, m_points[4].y, 0, 0, flag)
               : m_jogPending ? m_tempDimension->PlaceBeforeJog(m_pGraphicView, at.x, at.y)
                              : m_tempDimension->PlaceAt(m_pGraphicView, at.x, at.y, 0, 0, flag);
  if (FAILED(hr)) return REPORT(hr);
  RenewDimensionHighlight();
  return DrawDynamicLists();
}

// The common end of moves, clicks and modifier keys: it creates the temporary dimension once the
// step needs one, moves it, commits it when the input is complete and then updates the state. A
// failed creation or commit returns before UpdateState.
HRESULT KalGauging::UpdateDynamics() {
  bool created = false;
  if (!m_tempDimension &&
      (IsInputComplete() || m_state >= GaugingStep::kPlacement || (m_mode == kModeCoordinate && m_state == GaugingStep::kSecondInput))) {
    created = true;
    HRESULT hr = CreateDimension();
    if (FAILED(hr)) return hr;
    MoveTempDimension();
    RefreshRibbon();
    if (m_tempDimension) {
      MoveTempDimension();
      double value = 0.0;
      m_tempDimension->GetValue(&value);
      m_ribbon->SetDoubleValue(IDC_DIM_VALUE, value, 0);
      m_dimensionFlag = 0;
      EnableCheck(IDC_DIM_FLAG, m_mode == kModeAngle || m_mode == kModeAngleThreePoints, false);
      if (CWnd* axis = MainControl(IDC_DIM_AXIS)) axis->EnableWindow(FALSE);
    }
  }
  if (IsInputComplete()) {
    // A dimension created in this call has already been moved above, so only an older one is moved
    // here.
    if (!created) MoveTempDimension();
    HRESULT hr = CommitDimension();
    if (FAILED(hr)) return hr;
  } else if (!created) {
    MoveTempDimension();
  }
  return UpdateState();
}

// ---- Messages ---------------------------------------------------------------------------------

void KalGauging::OnMouseMove(UINT flags, CPoint point) {
  const POINT last = m_pause.Pointer();
  if (m_pause.PickListOpen()) return;
  // Windows can send a move with an unchanged position, and sensing again would be wasted. A
  // change in the flags alone still passes, because it can alter how the dimension is placed.
  if (flags == m_keyFlags && point.x == last.x && point.y == last.y) return;
  m_keyFlags = flags;
  m_pause.SetPointer(point);
  const int state = InputIndex();
  // The point is stored under the current step's index, where Evaluate and MoveTempDimension below
  // read it.
  if (FAILED(DCToModel(point, &m_points[state]))) return;
  m_smHelper.Restore();
  const bool originPlacement = m_mode == kModeCoordinate && m_state == GaugingStep::kSecondInput;
  if (m_state == GaugingStep::kPlacement && (m_mode == kModeSmartLength || m_mode == kModeSmartRadius || m_mode == kModeSmartDiameter ||
                       m_mode == kModeDistance || m_mode == kModeSymDiameter)) {
    m_smHelper.Evaluate(m_pView, m_pDocument, &m_points[3], &m_constraintHelper, 0);
  } else if (originPlacement) {
    m_smHelper.Evaluate(m_pView, m_pDocument, &m_points[1], &m_constraintHelper, 0);
  } else if (m_state == GaugingStep::kJog || TakesInput()) {
    m_smHelper.Locate(m_pView, point, 1);
    m_smHelper.Evaluate(m_pView, m_pDocument, &m_points[state], &m_constraintHelper, 0);
    m_pause.DropPickListCursor();
    m_pause.Cancel();
    // A deferred hover is not located here; OnIdle does it and restarts the pause timer then.
    if (!m_pause.DeferHover()) {
      m_hoverLocate.MoveLocate(m_pView, point);
      m_pause.Restart();
    }
    m_justClicked = false;
    // Reads m_constraintHelper, so it has to follow Evaluate.
    HighlightCandidate();
  }
  UpdateDynamics();
}

HRESULT KalGauging::OnIdle(LONG count) {
  const POINT pointer = m_pause.Pointer();
  if (m_pause.PickListOpen()) return 1;
  // The idle work is done once per pointer position; without this test it would repeat on each
  // idle call while the pointer rests.
  if (pointer.x == m_idlePoint.x && pointer.y == m_idlePoint.y) return 1;
  m_idlePoint = pointer;
  m_smHelper.Restore();
  if (TakesInput()) {
    m_smHelper.OnIdle(m_pView);
    m_smHelper.Evaluate(m_pView, m_pDocument, &m_points[InputIndex()], &m_constraintHelper, 0);
    if (m_pause.TakeDeferredHover()) {
      m_hoverLocate.MoveLocate(m_pView, pointer);
      m_pause.Restart();
    }
    HighlightCandidate();
  }
  // The button's position equals the mode's number, so mode 2 checks the third button. In a mode
  // above 3 none is checked.
  for (int i = 0; i < 4; ++i)
    if (CWnd* button = MainControl(kSubKindButtons[i]))
      button->SendMessage(BM_SETCHECK, m_mode == i ? BST_CHECKED : BST_UNCHECKED);
  return 1;
}

// A click on a sensed key point, or in the distance command where two elements meet, takes
// its input from what was sensed: the elements meeting there must not open the pick list.
bool KalGauging::TakenBySensing() const {
  if (!TakesInput()) return false;
  LONG first = kVexSensedNothing;
  LONG second = kVexSensedNothing;
  // If the sensed type cannot be read, the click goes through the ordinary pick.
  if (FAILED(m_constraintHelper.GetConstraintsType(&first, &second))) return false;
  return first == kVexSensedKeyPoint || (m_mode == kModeDistance && first == kVexSensedOnTwoElements);
}

void KalGauging::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  const GaugingStep stateBefore = m_state;
  if (TakesInput()) {
    m_pause.Cancel();
    // The click itself is where the input is taken, whatever the last move sensed.
    DCToModel(point, &m_points[InputIndex()]);
    m_smHelper.Locate(m_pView, point, 0);
    m_smHelper.Evaluate(m_pView, m_pDocument, &m_points[InputIndex()], &m_constraintHelper, 0);
    // Emptied first, so that a click on nothing, or one taken by sensing, does not reuse an older
    // pick.
    m_pickedGraphic.reset();
    if (!TakenBySensing()) {
      com::Ref<IUnknown> first;
      HRESULT hr = KalPauseClickFirst(m_pause, m_hoverLocate, m_pView, point, &first);
      if (FAILED(hr)) {
        REPORT(hr);
        return;
      }
      if (first) m_pickedGraphic = com::IdentityOf(first.get());
    }
  } else {
    DCToModel(point, &m_points[InputIndex()]);
  }
  // The click was ambiguous and the pick list is now open. No input is taken yet;
  // OnSelectionControlClick finishes the click with the chosen entry.
  if (m_pause.PickListOpen()) {
    m_locateHilite.Clear(0);
    m_smHelper.Clear();
    DrawDynamicLists();
    return;
  }
  ProcessClick();
  m_justClicked = true;
  // Set only by the click that completes the first input. Starting from an existing dimension
  // makes OnRButtonUp roll the last step back instead of just closing the undo group.
  if (stateBefore == GaugingStep::kFirstInput && m_state != GaugingStep::kFirstInput) m_rollbackOnRestart = IsDimension(m_element1.get());
}

void KalGauging::OnRButtonUp(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  // Must be read before ClearFeedback, which empties m_tempDimension.
  const bool dimensionShown = static_cast<bool>(m_tempDimension);
  m_pause.Restart();
  ClearFeedback();
  ResetPlacement();
  UpdateDynamics();
  if (dimensionShown && m_rollbackOnRestart) {
    LONG stepsBefore = 0;
    // The count is taken before the group is closed, so it does not include anything that closing
    // adds.
    if (PersistManager()) PersistManager()->GetUndoCount(&stepsBefore);
    CloseUndoGroup(0);
    RollBackLastStep(stepsBefore);  // reports its own failure
  } else {
    CloseUndoGroup();
  }
  m_rollbackOnRestart = false;
  // The old group is closed on both paths above, so a new one is opened for the next placement.
  OpenUndoGroup();
}

void KalGauging::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The flags are the high word of the message's lParam, where this bit tells that the key was
  // already down. Without the test a held Shift would update the dimension again and again.
  if (flags & 0x4000) return;  // auto-repeat
  if (key == VK_RETURN || key == VK_TAB) {
    OnUpperToleranceChange();
    OnLowerToleranceChange();
    OnToleranceClassChange();
    if (key == VK_RETURN) {
      OnStyleNameTyped();
      return;
    }
  }
  if (key == VK_SHIFT) {
    // A key press brings no mouse move, so the flag is set here and the dimension reacts while the
    // pointer stands still.
    m_keyFlags |= kGaugingShiftFlag;
    UpdateDynamics();
  } else if (key == VK_CONTROL) {
    m_keyFlags |= kGaugingCtrlFlag;
    UpdateDynamics();
  }
}

void KalGauging::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_SHIFT || key == VK_CONTROL) {
    m_keyFlags = 0;
    UpdateDynamics();
  }
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

void KalGauging::OnTimer(UINT_PTR id) {
  if (!m_pause.IsPause(id)) return;
  HRESULT hr = KalPauseShowCursor(m_pause, m_hoverLocate, KalPauseCursor::kPickListOnly);
  if (FAILED(hr)) REPORT(hr);
}

LRESULT KalGauging::OnSelectionControlMove(WPARAM entry, LPARAM) {
  m_selectionIndex = static_cast<UINT>(entry);
  if (HRESULT hr = KalPickListMove(*this, m_hoverLocate, entry); FAILED(hr)) REPORT(hr);
  return 0;
}

LRESULT KalGauging::OnSelectionControlClick(WPARAM entry, LPARAM) {
  // Cleared first, because the mouse and idle handlers return at once while the list counts as
  // open.
  m_pause.SetPickListOpen(false);
  m_selectionIndex = static_cast<UINT>(entry);
  // A rectangle's side is a line, no graphic of its own.
  com::Ref<IUnknown> picked;
  HRESULT hr = m_hoverLocate.ClickOverSelectionControl(static_cast<LONG>(entry), picked.put());
  if (FAILED(hr)) REPORT(hr);
  m_pickedGraphic = picked ? com::IdentityOf(picked.get()) : com::Ref<IUnknown>();
  SetCustomCursor(m_pause.NormalCursor());
  // The chosen entry is the input, so what was sensed under the pointer is dropped; otherwise a
  // sensed key point could take precedence over m_pickedGraphic. If the pick failed,
  // m_pickedGraphic is empty and the input methods ignore the click.
  m_constraintHelper.Release();
  m_constraintTypes[std::min(InputIndex(), 2)] = kVexSensedNothing;
  ProcessClick();
  return 0;
}

// A smart sub-kind button: the dimension shown is made again in that sub-kind.
void KalGauging::OnSubKindButton(UINT id) {
  const auto* found = std::find(std::begin(kSubKindButtons), std::end(kSubKindButtons), id);
  if (found == std::end(kSubKindButtons)) return;
  // The position in kSubKindButtons is used directly as the mode, so that array and the sub-kind
  // constants must keep the same order.
  m_mode = static_cast<int>(found - std::begin(kSubKindButtons));
  if (m_tempDimension) {
    RemakeTempDimension();
    // The remade dimension has not been placed yet; this call moves it to the current point.
    UpdateDynamics();
  }
  RefreshRibbon();
}

// The inputs and m_pointTaken stay as they are, so the new dimension is built from the same picks
// under the current m_mode.
HRESULT KalGauging::RemakeTempDimension() {
  if (!m_tempDimension) return S_OK;
  HRESULT hr = EngDeleteObject(m_tempDimension.get());
  if (FAILED(hr)) REPORT(hr);
  m_tempDimension.reset();
  m_dimensionHilite.Clear(1);
  return CreateDimension();
}
