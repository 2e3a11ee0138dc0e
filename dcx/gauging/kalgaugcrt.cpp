// KalGauging's dimension creation: the placement function chosen by mode, element class and
// sub-kind, the ribbon's settings handed to the new dimension, the commit that makes each
// dimension one undo step, and the tests the placement states use around them.
#include <cstdio>
#include <cstring>
#include <string>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "gaugingids.h"
#include "kalgauging.h"
#include "planar/ellipses.h"
#include "prefkeeper/prefsdimension.h"
#include "planar/records.h"
#include "resfile/utf8.h"
#include "win/api.h"

namespace {

constexpr int kGroupCreationKeySize = 512;
// Read once per process: -1 not yet, else 0 or 1.
int g_groupCreationCache = -1;

// The reference from the query is a temporary and is released at once, so this is a pure test for
// an interface.
bool Answers(IUnknown* element, REFIID iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); }

}  // namespace

// The registry value says "disable" and the result says "enabled", so it is inverted: 0 gives 1,
// anything else gives 0. A missing key, a missing value or one that is not four bytes long leaves
// the default of 1 and still returns S_OK.
HRESULT ReadDimensionBehavior(const char* keyPath, int* enabled) {
  if (!keyPath || !enabled) return E_INVALIDARG;
  *enabled = 1;
  const std::wstring path = resfile::Utf8ToWideLossy(keyPath);
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return S_OK;
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof(value);
  if (::RegQueryValueEx(key, L"DisableGroupCreation", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      size == sizeof(value))
    *enabled = value == 0 ? 1 : 0;
  ::RegCloseKey(key);
  return S_OK;
}

BOOL IsGroupCreationEnabled() {
  static constexpr char kSource[] = "dcx\\gauging\\kalgauging";
  // Once the cache holds 0 or 1 the registry is not read again, so a change to the value takes
  // effect in the next process.
  if (g_groupCreationCache == 0 || g_groupCreationCache == 1) return g_groupCreationCache;
  IVexApplicationInfo* application = nullptr;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, reinterpret_cast<void**>(&application));
  if (FAILED(hr)) {
    // These two codes are expected from a host without the interface and go unreported. The cache
    // is left alone, so a later call asks the application again.
    if (hr != E_NOTIMPL && hr != E_NOINTERFACE) REPORT(hr);
    return TRUE;
  }
  CLSID clsid{};
  LPOLESTR progId = nullptr;
  int answer = 1;
  char path[kGroupCreationKeySize] = {};
  if (FAILED(hr = application->GetClassId(&clsid)) || FAILED(hr = ProgIDFromCLSID(clsid, &progId))) {
    // An application without a program id has no key to read: group creation stays on, and
    // the lookup is not repeated at every element located.
    REPORT(hr);
    g_groupCreationCache = 1;
  } else if (FAILED(hr = prefkeeper::FormatDimensionBehaviorPath(resfile::WideToUtf8Lossy(progId).c_str(), path,
                                                                  sizeof(path)))) {
    REPORT(hr);  // a program id too long for the key: group creation stays on
  } else if (SUCCEEDED(hr = ReadDimensionBehavior(path, &answer))) {
    g_groupCreationCache = answer == 1 ? 1 : 0;
  }
  // The paths above meet here, so the program id and the application are released after failures
  // too. answer is still 1 unless ReadDimensionBehavior changed it.
  if (progId) CoTaskMemFree(progId);
  application->Release();
  return answer;
}

// ---- Classification -------------------------------------------------------------------------

BOOL KalGauging::ClassifyElement(IUnknown* element, GUID* type) {
  *type = GUID_NULL;
  // Modes numbered below kModeSmart classify nothing, and *type is already GUID_NULL for them.
  if (!element || m_mode < kModeSmart) return FALSE;
  const GUID* candidates[] = {&IID_IVexLine2d, &IID_IVexArc2d,  &IID_IVexCircle2d,
                              &IID_IVexBsplineCurve2d, &IID_IVexEllipse2d, &IID_IVexPoint2d, &IID_IVexDimension};
  // The count cuts the list from its end. Five stops after the ellipse, six admits points, and
  // seven admits existing dimensions, which is allowed only while group creation is on. The first
  // interface answered wins, so the order of the candidates matters: an element answering both the
  // arc and the ellipse interface is an arc at first.
  size_t count = m_mode == kModeSmart ? 5 : (IsGroupCreationEnabled() ? 7 : 6);
  for (size_t i = 0; i < count; ++i) {
    if (!Answers(element, *candidates[i])) continue;
    *type = *candidates[i];
    break;
  }
  // An arc may belong to an ellipse that is no circle, and then it is reclassified. In smart mode
  // such an arc gets kDimKindRadius from ResolveSubKind and so ends in
  // PixPlaceEllipseAxisDimension, not in the radius function.
  if (*type == IID_IVexArc2d) {
    const auto arc = COM_QUERY_AS(IVexArc2d, element);
    G2dArc record{};
    HRESULT hr = arc ? arc->GetCurve(&record) : E_NOINTERFACE;
    if (FAILED(hr)) {
      REPORT(hr);
    } else {
      int circle = 1;
      int status = 0;
      // The cast relies on an arc record beginning with the fields of an ellipse record. If the
      // test reports a status, or the curve could not be read, the element stays an arc.
      G2dEllipseIsCircle(reinterpret_cast<const G2dEllipse*>(&record), &circle, &status);
      if (status == 0 && !circle) *type = IID_IVexEllipse2d;
    }
  }
  return *type != GUID_NULL;
}

// Maps mode and element class to the dimension's sub-kind, 0 and FALSE meaning that the mode has
// nothing for the element. A circle in smart length mode gives 0, for example. In smart mode a
// B-spline falls to kDimKindRadius, which PlaceOneElementDimension then turns into a curve
// dimension.
BOOL KalGauging::ResolveSubKind(const GUID& type, short* kind) const {
  const bool line = type == IID_IVexLine2d;
  const bool arc = type == IID_IVexArc2d;
  const bool circle = type == IID_IVexCircle2d;
  short result = 0;
  switch (m_mode) {
    case kModeSmartLength: result = line ? kDimKindLength : arc ? kDimKindArcLength : 0; break;
    case kModeSmartAngle: result = line ? kDimKindAngle : arc ? kDimKindSweep : 0; break;
    case kModeSmartRadius: result = kDimKindRadius; break;
    case kModeSmartDiameter: result = arc ? kDimKindArcDiameter : circle ? kDimKindCircleDiameter : 0; break;
    case kModeSmart: result = line ? kDimKindLength : circle ? kDimKindCircleDiameter : kDimKindRadius; break;
    case kModeAngle:
    case kModeAngleThreePoints: result = kDimKindAngle; break;
    default: result = kDimKindLength; break;
  }
  *kind = result;
  return result != 0;
}

// An element that answers both the ellipse and the circle interface is excluded, since a circle
// has no axis that could give a direction.
bool KalGauging::HasDirection(IUnknown* element) {
  return Answers(element, IID_IVexLine2d) ||
         (Answers(element, IID_IVexEllipse2d) && !Answers(element, IID_IVexCircle2d));
}

// Returns nonzero to accept the element. The switch settles existing dimensions by mode first, and
// a return from it skips the tests below for elements already taken. What falls out of the switch
// must be neither of the first two inputs and must be something ClassifyElement knows.
int DimensionLocateFilter(void* context, IUnknown* element) {
  auto* command = static_cast<KalGauging*>(context);
  if (!command || !element) return 0;
  LONG first = kVexSensedNothing;
  LONG second = kVexSensedNothing;
  if (FAILED(command->m_constraintHelper.GetConstraintsType(&first, &second))) return 0;
  const auto dimension = COM_QUERY_AS(IVexDimension, element);
  LONG kind = 0;
  if (dimension) dimension->GetDimensionType(&kind);
  const bool isDimension = static_cast<bool>(dimension);
  // An element the click could not take is refused here too (below): a rectangle is then
  // offered as its side under the pointer.
  switch (command->m_mode) {
    case kModeAngle:
      if (isDimension) return IsAngularDimKind(kind);
      break;
    case kModeDistance:
      if (isDimension) return kind == kDimKindLength;
      break;
    // Three-point mode works on points, so anything but a line is accepted, including an element
    // that already serves as an input.
    case kModeAngleThreePoints: return !Answers(element, IID_IVexLine2d);
    case kModeSymDiameter:
      if (isDimension) return kind == kDimKindSymDiameter;
      break;
    case kModeCoordinate:
      // While the second input is sought a dimension is not judged by its kind here; it goes on to
      // the general tests below.
      if (command->m_state != GaugingStep::kSecondInput && isDimension) return kind == kDimKindCoordinate;
      break;
    default: break;
  }
  // The inputs are compared by pointer, which holds only between COM identities, so the element's
  // own identity is fetched first.
  const com::Ref<IUnknown> identity = com::IdentityOf(element);
  const bool taken =
      identity && (identity.get() == command->m_element1.get() || identity.get() == command->m_element2.get());
  if (taken) return 0;
  GUID type{};
  return command->ClassifyElement(element, &type) ? 1 : 0;
}

// ---- Creation ---------------------------------------------------------------------------------

tagGPosition KalGauging::InputPoint(int index) const { return {m_points[index].x, m_points[index].y, 0.0}; }

// The placement calls take this flag beside the input's point: 1 when something was sensed there,
// 0 for a free point.
LONG KalGauging::InputFlag(int index) const { return m_constraintTypes[index] != kVexSensedNothing ? 1 : 0; }

// Sub-kind and element class must both fit, so m_dimensionKind has to be resolved from the current
// m_elementType beforehand, as CreateDimension does. kDimKindRadius serves four classes: arcs,
// circles, B-splines and ellipses have a function each.
HRESULT KalGauging::PlaceOneElementDimension(IUnknown** dimension) {
  const GUID& type = m_elementType;
  IUnknown* e = m_element1.get();
  switch (m_dimensionKind) {
    case kDimKindLength:
      if (type == IID_IVexLine2d) return PixPlaceLineLengthDimension(nullptr, e, 0, 0, 0, 0, 1, dimension, 0);
      break;
    case kDimKindRadius:
      if (type == IID_IVexArc2d) return PixPlaceRadiusDimension(nullptr, e, 0, 0, 0, 0, dimension);
      if (type == IID_IVexCircle2d) return PixPlaceCircleDimension(nullptr, e, 0, 0, 0, 0, dimension);
      if (type == IID_IVexBsplineCurve2d) return PixPlaceCurveDimension(nullptr, e, 0, 0, 0, 0, dimension);
      if (type == IID_IVexEllipse2d) return PixPlaceEllipseAxisDimension(nullptr, e, 0, 0, 0, 0, dimension);
      break;
    case kDimKindAngle:
      if (type == IID_IVexLine2d) return PixPlaceLineAngleDimension(nullptr, e, 0, 0, 0, 0, dimension, 0);
      break;
    case kDimKindArcDiameter:
      if (type == IID_IVexArc2d) return PixPlaceArcDiameterDimension(nullptr, e, 0, 0, 0, 0, dimension);
      break;
    case kDimKindCircleDiameter:
      if (type == IID_IVexCircle2d) return PixPlaceCircleDiameterDimension(nullptr, e, 0, 0, 0, 0, dimension);
      break;
    case kDimKindArcLength:
      if (type == IID_IVexArc2d) return PixPlaceArcLengthDimension(nullptr, e, 0, 0, 0, 0, dimension);
      break;
    case kDimKindSweep:
      if (type == IID_IVexArc2d) return PixPlaceSweepDimension(nullptr, e, 0, 0, 0, 0, dimension, 0);
      break;
    default: break;
  }
  return S_OK;  // a sub-kind without a function for the element places nothing
}

HRESULT KalGauging::PlaceAnchoredDistance(LONG axis, IUnknown* axisElement, IUnknown** dimension) {
  struct Input {
    DimensionAnchor* anchor;
    IUnknown* element;
    int index;
  } inputs[] = {{&m_anchor1, m_element1.get(), 0}, {&m_anchor2, m_element2.get(), 1}};
  for (const Input& input : inputs) {
    input.anchor->point = input.anchor->point2 = InputPoint(input.index);
    input.anchor->flag = 0;
    // An anchor that already has an element keeps it, with flag 0 and just its points renewed. An
    // empty one takes a counted reference to the input's element, which GiveBackLastInput later
    // releases, and the flag sensed at that input.
    if (input.anchor->element) continue;
    if (input.element) input.element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&input.anchor->element));
    input.anchor->flag = InputFlag(input.index);
  }
  return PixPlaceAnchoredDistanceDimension(nullptr, &m_anchor1, &m_anchor2, 0, 0, 0, 0, axis, axisElement, dimension, 0);
}

HRESULT KalGauging::PlaceDimension(LONG axis, IUnknown* axisElement, IUnknown** dimension) {
  const tagGPosition p1 = InputPoint(0);
  const tagGPosition p2 = InputPoint(1);
  const tagGPosition p3 = InputPoint(2);
  switch (m_mode) {
    case kModeAngle: {
      HRESULT hr = PixPlaceAngleDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element2.get(), &p2, InputFlag(1), 0, 0,
                                          0, 0, m_axis, dimension, 0);
      // E_FAIL gets one more try with the element held before the present first one. The move
      // empties m_previousElement, so the same fallback cannot be used twice, and m_element1 stays
      // replaced even if the second call fails.
      if (hr != E_FAIL || !m_previousElement) return hr;
      m_element1 = std::move(m_previousElement);
      return PixPlaceAngleDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element2.get(), &p2, InputFlag(1), 0, 0, 0, 0,
                                    m_axis, dimension, 0);
    }
    case kModeDistance:
      // One anchor with an element is enough to choose the anchored call; PlaceAnchoredDistance
      // then fills the other from its input.
      if (!m_anchor1.element && !m_anchor2.element)
        return PixPlaceDistanceDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element2.get(), &p2, InputFlag(1), 0, 0,
                                         0, 0, axis, axisElement, dimension);
      return PlaceAnchoredDistance(axis, axisElement, dimension);
    case kModeAngleThreePoints:
      return PixPlaceAngularDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element2.get(), &p2, InputFlag(1),
                                      m_element3.get(), &p3, InputFlag(2), 0, 0, 0, 0, dimension, 0);
    case kModeSymDiameter:
      return PixPlaceSymmetricDiameterDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element2.get(), &p2, InputFlag(1),
                                                0, 0, 0, 0, axis, axisElement, dimension);
    case kModeCoordinate:
      // The same mode places two things: with just the first input taken it is the origin, later a
      // coordinate measured from element 1 to element 3.
      if (m_state == GaugingStep::kSecondInput)
        return PixPlaceCoordinateOriginDimension(nullptr, m_element1.get(), 0, 0, InputFlag(0), &p1, 0, 0, axis, axisElement,
                                                 dimension);
      // The flag beside element 3 is the one sensed at input 2, as the engine is handed it.
      return PixPlaceCoordinateDimension(nullptr, m_element1.get(), &p1, InputFlag(0), m_element3.get(), &p3, InputFlag(1), 0, 0,
                                         0, 0, dimension);
    default: return PlaceOneElementDimension(dimension);
  }
}

// Makes the temporary dimension from the inputs taken so far: old feedback goes first, then the
// sub-kind and the axis are settled, the dimension is placed, and the ribbon's settings are
// applied to it. CommitDimension later turns it into an undo step.
HRESULT KalGauging::CreateDimension() {
  LONG axis = m_axis;
  IUnknown* axisElement = nullptr;
  com::Ref<IUnknown> dimension;
  HRESULT hr = ClearFeedback();
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = Calculate())) return REPORT(hr);
  // The result is not tested: a sub-kind of 0 makes PlaceOneElementDimension place nothing, and
  // the modes with their own placement call do not use it.
  ResolveSubKind(m_elementType, &m_dimensionKind);
  if (m_mode == kModeDistance || m_mode == kModeSymDiameter || (m_mode == kModeCoordinate && m_state == GaugingStep::kSecondInput)) {
    if (FAILED(KalPrefsDimension().GetAxisElement(&axisElement))) axisElement = nullptr;
    // Axis mode kAxisElement needs a stored element. Without one this placement uses kAxisDefault,
    // while m_axis keeps the user's choice.
    if (axis == kAxisElement && !axisElement) axis = kAxisDefault;
  }
  hr = PlaceDimension(axis, axisElement, dimension.put());
  // Released before the result is looked at, so the failure path gives the reference back too.
  ReleaseAndClear(axisElement);
  if (FAILED(hr)) return GiveBackLastInput();
  // Success without a dimension means that no function fits the element; this is no error and no
  // message is shown.
  if (!dimension) return S_OK;
  hr = dimension->QueryInterface(IID_IVexDimension, m_tempDimension.put_void());
  if (FAILED(hr)) return REPORT(hr);
  RenewDimensionHighlight();
  return ApplyRibbonSettings();
}

// The placement call failed: the last input is given back and the user told.
HRESULT KalGauging::GiveBackLastInput() {
  Calculate();
  // The highest input present is the one given back, so the tests run from the third down to the
  // first.
  if (m_element3) {
    m_element3.reset();
    m_pointTaken[2] = false;
  } else if (m_element2) {
    m_element2.reset();
    m_pointTaken[1] = false;
    ReleaseAndClear(m_anchor2.element);
    ReleaseAndClear(m_anchor2.secondElement);
    // The first anchor's element may have been filled in by PlaceAnchoredDistance; it is kept only
    // when a second element belongs to it.
    if (!m_anchor1.secondElement) ReleaseAndClear(m_anchor1.element);
  } else {
    m_element1.reset();
    m_pointTaken[0] = false;
    for (DimensionAnchor* anchor : {&m_anchor1, &m_anchor2}) {
      ReleaseAndClear(anchor->element);
      ReleaseAndClear(anchor->secondElement);
    }
  }
  m_state = GaugingStep::kFirstInput;
  // The step follows from the unbroken run of points taken. With points 1 and 2 taken and the
  // second just given back, i = 0 sets step 1 and i = 1 ends the loop.
  for (int i = 0; i < 3 && m_pointTaken[i]; ++i) m_state = static_cast<GaugingStep>(i + 1);
  // With one point left the three-point mode returns to the plain angle mode, so that the next
  // input can again be an element.
  if (m_mode == kModeAngleThreePoints && m_state == GaugingStep::kSecondInput) m_mode = kModeAngle;
  HRESULT hr = UpdateState();
  if (FAILED(hr)) return REPORT(hr);
  // The message ends in S_OK, so a refused placement does not reach the caller of CreateDimension
  // as an error.
  return ShowCannotDimension();
}

HRESULT KalGauging::ShowCannotDimension() {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return REPORT(hr);
  wchar_t caption[260] = L"";
  hr = application->GetApplicationName(caption, 260);
  if (FAILED(hr)) return REPORT(hr);
  win::MessageBoxWithId(ViewWindow(), IDS_DIM_CANNOT_PLACE, m_prompts[kPromptCannotDimension].c_str(), caption,
                        MB_TASKMODAL | MB_ICONINFORMATION);
  return S_OK;
}

// The setter is passed as a member pointer so that the text settings share one place that frees
// the string, whether the call succeeds or not. Failures are reported here, which is why
// ApplyRibbonSettings returns them without reporting again.
HRESULT KalGauging::SetDimensionText(HRESULT (IVexDimension::*setter)(BSTR), const GUserText& text) {
  BSTR value = ::SysAllocString(text.c_str());
  HRESULT hr = (m_tempDimension.get()->*setter)(value);
  ::SysFreeString(value);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalGauging::ApplyRibbonSettings() {
  IVexDimension* d = m_tempDimension.get();
  HRESULT hr = S_OK;
  // A jog is set on radius dimensions and on a coordinate dimension in its jog step; m_jogPending
  // notes that one was asked for.
  if (m_dimensionKind == kDimKindRadius || (m_mode == kModeCoordinate && m_state == GaugingStep::kJog)) {
    if (FAILED(hr = d->SetJog(m_jog))) return REPORT(hr);
    m_jogPending = m_jog != 0;
  }
  if (m_mode == kModeSymDiameter && FAILED(hr = d->SetHalfFull(m_halfFull))) return REPORT(hr);
  // Inspection is a flag of the dimension, not a display type it is given: the ribbon's
  // kDisplayInspection becomes kDisplayNominal plus the flag. In other cases the flag is cleared
  // explicitly.
  const bool inspection = m_displayType == kDisplayInspection;
  if (FAILED(hr = d->SetDisplayType(inspection ? kDisplayNominal : m_displayType))) return REPORT(hr);
  if (FAILED(hr = d->SetInspection(inspection ? 1 : 0))) return REPORT(hr);
  if (ShowsTolerances(m_displayType)) {
    if (FAILED(hr = SetDimensionText(&IVexDimension::SetUpperTolerance, m_upperTolerance))) return hr;
    if (FAILED(hr = SetDimensionText(&IVexDimension::SetLowerTolerance, m_lowerTolerance))) return hr;
  } else if (ShowsToleranceClass(m_displayType)) {
    if (FAILED(hr = SetDimensionText(&IVexDimension::SetToleranceClass, m_toleranceClass))) return hr;
  }
  struct Text {
    HRESULT (IVexDimension::*setter)(BSTR);
    const GUserText* text;
  } texts[] = {{&IVexDimension::SetPrefix, &m_prefix},
               {&IVexDimension::SetSuffix, &m_suffix},
               {&IVexDimension::SetSuperfix, &m_superfix},
               {&IVexDimension::SetSubfix, &m_subfix}};
  // An empty text is not sent, so the dimension keeps what it was created with.
  for (const Text& t : texts)
    if (!t.text->IsEmpty() && FAILED(hr = SetDimensionText(t.setter, *t.text))) return hr;
  return S_OK;
}

// ---- Commit -----------------------------------------------------------------------------------

HRESULT KalGauging::IsRectangleSideDimension(int* onSide) {
  if (!onSide) return E_INVALIDARG;
  *onSide = 0;
  if (!m_tempDimension) return S_OK;
  LONG count = 0;
  HRESULT hr = m_tempDimension->GetMeasuredCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  // Follows the one measured line to its owner. A dimension of two elements, an element that is no
  // line and a line without an owning object all end in S_OK with *onSide still 0; error codes are
  // kept for engine calls that fail.
  if (count != 1) return S_OK;
  com::Ref<IUnknown> measured;
  LONG keyPoint = -1;
  if (FAILED(hr = m_tempDimension->GetMeasured(1, measured.put(), &keyPoint))) return REPORT(hr);
  auto info = COM_QUERY_AS(IVexClassInfo, measured.get());
  CLSID clsid{};
  if (!info || FAILED(info->GetClassId(&clsid)) || clsid != CLSID_Line2d) return S_OK;
  LONG value = 0;
  if (FAILED(hr = info->GetOwnerRecord(&value))) return REPORT(hr);
  VexOwnerRecord record{};
  hr = EngGetOwnerRecord(value, 1, &record);
  // Having no owner record is the ordinary answer for a free-standing line, so it must not be
  // reported as a failure.
  if (hr == VEX_E_NO_OWNER_RECORD) return S_OK;
  if (FAILED(hr)) return REPORT(hr);
  if (record.kind != kVexOwnedByObject) return S_OK;
  LONG ownerId = 0;
  // The id is copied out of the record's bytes instead of being read through a cast pointer, which
  // avoids alignment and aliasing trouble.
  std::memcpy(&ownerId, record.ownerId, sizeof(ownerId));
  com::Ref<IVexPersistManager> manager;
  if (FAILED(hr = EngGetObjectDocument(measured.get(), manager.put()))) return REPORT(hr);
  com::Ref<IUnknown> owner;
  if (FAILED(hr = manager->GetRecordOwner(ownerId, IID_IUnknown, reinterpret_cast<void**>(owner.put()))))
    return REPORT(hr);
  auto ownerInfo = COM_QUERY_AS(IVexClassInfo, owner.get());
  CLSID ownerClass{};
  if (ownerInfo && SUCCEEDED(ownerInfo->GetClassId(&ownerClass)) && ownerClass == CLSID_Rectangle2d) *onSide = 1;
  return S_OK;
}

HRESULT KalGauging::CommitDimension() {
  HRESULT hr = S_OK;
  if (m_tempDimension && m_driving && !m_noRememberRelationships) {
    // A dimension on a rectangle's side is committed without being made driving; others become
    // driving when the command is set to it and relationships are remembered.
    int onSide = 0;
    if (FAILED(hr = IsRectangleSideDimension(&onSide))) return REPORT(hr);
    if (!onSide && FAILED(hr = m_tempDimension->SetDriving(VARIANT_TRUE))) return REPORT(hr);
  }
  com::Ref<IUnknown> kept;
  // The identity has to be taken before m_tempDimension is reset below, as it is the reference
  // that carries the dimension past the reset.
  if (m_tempDimension && m_mode >= kModeAngle && IsGroupCreationEnabled()) kept = com::IdentityOf(m_tempDimension.get());
  m_tempDimension.reset();
  // The chain stops at the first failure. Recording comes last, once the feedback is gone and the
  // placement is reset, so the step is not recorded if the clean-up fails.
  if (FAILED(hr = Calculate()) || FAILED(hr = ClearFeedback()) || FAILED(hr = ResetPlacement()) ||
      FAILED(hr = RecordUndoStep()))
    return REPORT(hr);
  if (!kept) return S_OK;
  // The dimension just committed is handed to ProcessClick as if the user had picked it, so the
  // next one can continue from it. The constraint helper is released first, so that nothing it
  // held from the last real click goes along.
  m_pickedGraphic = std::move(kept);
  m_constraintHelper.Release();
  return ProcessClick();
}
