/*
 * Keeps the relationships around a select set consistent while its elements are transformed.
 * Gather fetches the solver's lists, TreatRelated and Adapt delete, replace or switch off what the
 * transform would contradict, and Restore afterwards rebuilds what was put aside. Between those
 * calls the waiting lines and dimensions sit in three arrays that own a reference to each object.
 * Restore has to run before the next Gather or Free, as both empty these arrays. AddMirrorSymmetry
 * works apart from the lists, pairing copies with their sources through the copy map.
 */
#include "maniprel.h"

#include <cmath>
#include <numbers>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/gcopymap.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexselectsetwalk.h"

#define VEX_SOURCE_PATH "dcx/mover/maniptrg"

namespace {

// The type codes the commit treats; every other relationship only has its dimension checked.
constexpr LONG kHorizontalLine = 0;
constexpr LONG kVerticalLine = 1;
constexpr LONG kHorizontalPoints = 19;
constexpr LONG kVerticalPoints = 20;
constexpr LONG kOffset = 46;
// The manipulation kinds (ManipulateTarget::Kind).
constexpr int kMoveKind = 0;
constexpr int kRotateKind = 1;
constexpr int kMirrorKind = 2;

// In radians and absolute: 1.57075 is within 0.0001 of a quarter turn (1.570796), 1.5709 is not.
constexpr double kTurnTolerance = 0.0001;

bool Near(double angle, double turn) { return std::abs(angle - turn) < kTurnTolerance; }

// Clearing the array keeps a later call from releasing the same references again.
void ReleaseEach(std::vector<IUnknown*>& objects) {
  for (IUnknown* object : objects) object->Release();
  objects.clear();
}

// The first two participants of a relationship (either may stay empty), with references.
HRESULT FirstParticipants(IUnknown* relationship, tagVexRELPARTICIPANT first[2], ULONG* fetched) {
  *fetched = 0;
  com::Ref<IVexRelationship> r;
  HRESULT hr = relationship->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(r.put()));
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IEnumVexParticipants> participants;
  if (FAILED(hr = r->EnumParticipants(participants.put()))) return REPORT(hr);
  // Fewer than two participants is still success, so callers must go by the fetched count. They
  // also release the elements they get.
  hr = participants->Next(2, first, fetched);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

}  // namespace

ManipRelationships::~ManipRelationships() { Free(); }

// Meant for angles from zero to a full turn; nothing is normalised here. An angle such as 30
// degrees sets neither flag, and that is the case in which horizontal and vertical are both lost.
ManipRelationships::Turn ManipRelationships::ClassifyTurn(double angle) {
  const double pi = std::numbers::pi;
  return {Near(angle, pi / 2) || Near(angle, 3 * pi / 2), angle < kTurnTolerance || Near(angle, pi) || Near(angle, 2 * pi)};
}

HRESULT ManipRelationships::Gather(IVexSelectSet* set, bool moving) {
  // Drops the previous lists together with anything still waiting for Restore.
  Free();
  // Both functions take the same arguments, so only the choice of list depends on whether the set
  // itself moves.
  auto lists = moving ? RelGetMovedSetRelationships : RelGetSetRelationships;
  HRESULT hr = lists(set, &m_nCount, &m_ppRelationships, &m_pTypes, &m_nRelatedCount, &m_ppRelated, &m_pExtra);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The flag reports that the object is a dimension, even one that was not driving. TreatRelated
// relies on that to delete only the other objects.
HRESULT ManipRelationships::SwitchOffDimension(IUnknown* object, bool* switched) {
  *switched = false;
  com::Ref<IVexDimension> dimension;
  if (FAILED(object->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(dimension.put())))) return S_OK;
  *switched = true;
  VARIANT_BOOL driving = VARIANT_FALSE;
  HRESULT hr = dimension->GetDriving(&driving);
  if (FAILED(hr)) return REPORT(hr);
  // A dimension that was not driving is not noted, or Restore would turn it into a driving one.
  if (driving != VARIANT_TRUE) return S_OK;
  if (FAILED(hr = dimension->SetDriving(VARIANT_FALSE))) return REPORT(hr);
  // The array needs a reference of its own, separate from the one in the solver's list.
  object->AddRef();
  m_dimensions.push_back(object);
  return S_OK;
}

HRESULT ManipRelationships::Delete(IUnknown* relationship, IVexSelectSet* set) {
  // Taken out of the set first, so that the set does not go on holding a deleted object.
  set->Remove(relationship);
  HRESULT hr = RelDelete(relationship);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipRelationships::TreatRelated(IVexSelectSet* set) {
  for (LONG i = 0; i < m_nRelatedCount; ++i) {
    bool dimension = false;
    HRESULT hr = SwitchOffDimension(m_ppRelated[i], &dimension);
    if (SUCCEEDED(hr) && !dimension) hr = Delete(m_ppRelated[i], set);
    // Stops at the first failure; dimensions already switched off stay noted for Restore.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT ManipRelationships::Adapt(int kind, Turn turn, IVexSelectSet* set, IUnknown* container) {
  ReleaseEach(m_verticalLines);
  ReleaseEach(m_horizontalLines);
  // A move changes no direction or size, so the relationships among the elements hold as they are.
  if (kind == kMoveKind) return S_OK;
  // Scaling keeps directions, so for it horizontal and vertical relationships fall through to the
  // last branch, which touches nothing but dimensions.
  const bool turns = kind == kRotateKind || kind == kMirrorKind;
  for (LONG i = 0; i < m_nCount; ++i) {
    const LONG type = m_pTypes[i];
    IUnknown* relationship = m_ppRelationships[i];
    HRESULT hr = S_OK;
    bool ignored = false;
    if (turns && (type == kHorizontalLine || type == kVerticalLine)) {
      // After a half turn a horizontal line is still horizontal and its relationship stays. After
      // 30 or 90 degrees it is not, so the line is put aside for RestoreLines.
      if (!turn.keepsOrientation) hr = Replace(relationship, type, set, container);
    } else if (turns && (type == kHorizontalPoints || type == kVerticalPoints)) {
      // A quarter turn makes horizontally aligned points vertically aligned, so the opposite
      // relationship fits. At other angles neither fits and the relationship is only deleted.
      if (turn.quarter) hr = Replace(relationship, type, set, container);
      else if (!turn.keepsOrientation) hr = Delete(relationship, set);
    } else if (type == kOffset && kind != kRotateKind) {
      hr = Delete(relationship, set);
    } else {
      hr = SwitchOffDimension(relationship, &ignored);
    }
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// A line's relationship waits in its array for Restore; key points get the other one now.
HRESULT ManipRelationships::Replace(IUnknown* relationship, LONG type, IVexSelectSet* set, IUnknown* container) {
  tagVexRELPARTICIPANT first[2] = {};
  ULONG fetched = 0;
  HRESULT hr = FirstParticipants(relationship, first, &fetched);
  // A relationship without participants leaves nothing to build a replacement from, so it is not
  // deleted either.
  if (FAILED(hr) || fetched == 0) return hr;
  // The old relationship goes before the opposite one is added, so the two never constrain the
  // same points together.
  if (SUCCEEDED(hr = Delete(relationship, set))) {
    if (type == kHorizontalLine || type == kVerticalLine) {
      std::vector<IUnknown*>& lines = type == kHorizontalLine ? m_horizontalLines : m_verticalLines;
      lines.push_back(first[0].element);
      first[0].element = nullptr;  // the array keeps the reference
    } else if (fetched == 2) {
      auto swapped = type == kHorizontalPoints ? RelAddVerticalPoints : RelAddHorizontalPoints;
      hr = swapped(first[0].element, first[0].keyPoint, first[1].element, first[1].keyPoint, container, nullptr, 1);
      if (FAILED(hr)) REPORT(hr);
    }
  }
  // Releases what FirstParticipants handed out, also when the deletion failed. A line moved into
  // an array was set to null above and is skipped.
  for (ULONG k = 0; k < fetched; ++k)
    if (first[k].element) first[k].element->Release();
  return hr;
}

HRESULT ManipRelationships::AddMirrorSymmetry(IUnknown* axis, IVexSelectSet* copies, const GraphicCopyMap& map,
                                              IUnknown* container) {
  // Both flags are reset for each call, so an earlier mirror that could not hold does not stop
  // this one.
  m_bGoOn = true;
  m_bFirstTested = false;
  VexSelection items;
  HRESULT hr = VexSelectedElements(copies, &items);
  if (FAILED(hr)) return REPORT(hr);
  for (const com::Ref<IUnknown>& copy : items) {
    if (FAILED(hr) || !m_bGoOn) break;
    // A copy that the map has no source for is passed over.
    if (IUnknown* source = map.Lookup(copy.get())) hr = Symmetric(axis, source, copy.get(), container);
  }
  return hr;
}

// Containers are walked member by member, in parallel; elements get their relationship.
HRESULT ManipRelationships::Symmetric(IUnknown* axis, IUnknown* source, IUnknown* copy, IUnknown* container) {
  com::Ref<IVexGraphicContainer> sourceGroup, copyGroup;
  source->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(sourceGroup.put()));
  copy->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(copyGroup.put()));
  HRESULT hr = S_OK;
  // Only two groups that both have members are walked; any other pair is tied as a whole.
  if (sourceGroup && copyGroup && sourceGroup->HasMembers() == S_OK && copyGroup->HasMembers() == S_OK) {
    com::Ref<IEnumUnknown> sources, images;
    if (FAILED(hr = sourceGroup->EnumMembers(sources.put())) || FAILED(hr = copyGroup->EnumMembers(images.put())))
      return REPORT(hr);
    IUnknown *member = nullptr, *image = nullptr;
    while (SUCCEEDED(hr) && m_bGoOn && sources->Next(1, &member, nullptr) == S_OK) {
      // One image is taken per source member, so the order of both enumerations decides the pairs.
      // If the copy has fewer members, the remaining sources get no tie.
      if (images->Next(1, &image, nullptr) == S_OK) {
        hr = Symmetric(axis, member, image, container);
        image->Release();
      }
      member->Release();
    }
    return hr;
  }
  com::Ref<IUnknown> made;
  hr = RelAddSymmetric(axis, source, copy, container, made.put(), 1);
  if (hr == kRelCannotAdd) return S_OK;  // an element the solver cannot mirror stays untied
  if (FAILED(hr)) return REPORT(hr);
  // Only the first relationship actually made is tested. An element the solver refused returned
  // earlier and does not use up the test.
  if (!made || m_bFirstTested) return S_OK;
  m_bFirstTested = true;
  com::Ref<IVexRelationship> relationship;
  if (FAILED(hr = made->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(relationship.put()))))
    return REPORT(hr);
  LONG satisfied = 0;
  if (FAILED(hr = relationship->IsSatisfied(&satisfied))) return REPORT(hr);
  // Clearing this flag also ends the member loops of the calls further up and the loop in
  // AddMirrorSymmetry.
  m_bGoOn = satisfied != 0;
  if (!m_bGoOn && FAILED(hr = DeleteGraphic(made.get()))) return REPORT(hr);
  return S_OK;
}

bool ManipRelationships::HasPending() const {
  return !m_horizontalLines.empty() || !m_verticalLines.empty() || !m_dimensions.empty();
}

// After a quarter turn each former horizontal line is made vertical, and the reverse. After 30
// degrees the lines have no fixed direction, but they are still parallel to one another, so that
// is what gets recorded.
HRESULT ManipRelationships::RestoreLines(std::vector<IUnknown*>& lines, bool turnedAQuarter, bool wereHorizontal,
                                         IUnknown* container) {
  HRESULT hr = S_OK;
  if (turnedAQuarter) {
    auto turned = wereHorizontal ? RelAddVertical : RelAddHorizontal;
    for (size_t i = 0; i < lines.size() && SUCCEEDED(hr); ++i) hr = turned(lines[i], container, nullptr, 0);
  } else {
    // Each line is tied to the first one, so three lines need two relationships and a single line
    // gets none.
    for (size_t i = 1; i < lines.size() && SUCCEEDED(hr); ++i) hr = RelAddParallel(lines[0], lines[i], container, nullptr, 1);
  }
  // The references are given up on failure as well, so the lines are not tried a second time.
  ReleaseEach(lines);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipRelationships::Restore(Turn turn, IUnknown* container) {
  HRESULT hr = RestoreLines(m_horizontalLines, turn.quarter, true, container);
  if (SUCCEEDED(hr)) hr = RestoreLines(m_verticalLines, turn.quarter, false, container);
  // The dimensions are made driving again even if the lines failed. Each one is tried, and the
  // first error is the one returned.
  for (IUnknown* object : m_dimensions) {
    com::Ref<IVexDimension> dimension;
    object->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(dimension.put()));
    HRESULT set = dimension ? dimension->SetDriving(VARIANT_TRUE) : E_NOINTERFACE;
    if (FAILED(set) && SUCCEEDED(hr)) hr = REPORT(set);
  }
  ReleaseEach(m_dimensions);
  return hr;
}

void ManipRelationships::Free() {
  // Frees the solver's arrays through its own function with the counts it gave.
  RelFreeRelationshipLists(m_nCount, m_ppRelationships, m_pTypes, m_nRelatedCount, m_ppRelated, m_pExtra);
  // With counts and pointers cleared, a second Free, such as the destructor's, does not hand over
  // the same arrays again.
  m_nCount = m_nRelatedCount = 0;
  m_ppRelationships = m_ppRelated = nullptr;
  m_pTypes = m_pExtra = nullptr;
  ReleaseEach(m_horizontalLines);
  ReleaseEach(m_verticalLines);
  // This only releases the references: a dimension still waiting here stays switched off.
  ReleaseEach(m_dimensions);
}
