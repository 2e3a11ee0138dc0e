/*
 * Keeps one number, the distance of the selected offset relationship, in step between the
 * relationship behind m_pTarget, the cached m_dDistance and the ribbon field. SetupModify reads it
 * for a selection, SetLock writes a typed value back and recalculates, and OnIdle brings a changed
 * value to the ribbon after a pointer move. Drag runs the sensing feedback from start to end.
 * m_pTarget is null before a relationship is set up and after a drag ends, so the value handlers
 * test it before use.
 */
#include "modoffset.h"

#include <cmath>
#include <new>

#include "afx/targetref.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "contourerids.h"
#include "solvekit/relationship_kinds.h"
#include "offsetrib.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(ModifyAssociativeOffset, CLSID_ModifyAssociativeOffset,
                                   kModifyAssociativeOffsetProgId)
IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(ModifyAssociativeOffset)

ModifyAssociativeOffset::~ModifyAssociativeOffset() {
  ReleaseDragObjects();
}

UINT ModifyAssociativeOffset::GetUndoResourceID(LONG changeType) {
  switch (changeType) {
    case 1:
      return IDS_UNDO_MODIFY;
    case 2:
      return IDS_UNDO_MOVE;
    case 4:
      return IDS_UNDO_CHANGE;
    case kVexModifyChangeGeometry:
      return IDS_UNDO_OFFSET_DISTANCE;
    default:
      return 0;
  }
}

// ---- Life cycle -------------------------------------------------------------------------------

HRESULT ModifyAssociativeOffset::BuildRibbons() {
  // The sensing helper's own set-up (its operation 25) is the sensing initialisation.
  m_sensing.Initialize();
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  auto* ribbon = new (std::nothrow) KalOffsetRibbon(m_pDocument, this, IDD_ASSOCIATIVE_OFFSET_RIBBON, resources);
  if (!ribbon) return REPORT(E_OUTOFMEMORY);
  SetValueRibbon(afx::TargetRef<KalOffsetRibbon>::Adopt(ribbon));
  ribbon->AddEditField(IDC_OFFSET_DISTANCE);
  ribbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  return S_OK;
}

HRESULT ModifyAssociativeOffset::InitState() {
  Initialize();
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dDistance, 1, 1);
  return S_OK;
}

// ---- The selection ----------------------------------------------------------------------------

HRESULT ModifyAssociativeOffset::SetupModify() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  // An empty selection is not an error: the handles go and S_OK is returned. A failed count takes
  // the same path but is reported.
  if (FAILED(hr) || count == 0) {
    CleanAndHideHandles();
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  bool found = false;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    if (found || FAILED(hr)) break;
    // The first element that offers IVexModifyTarget is the one edited; found ends the loop, so
    // further relationships in the selection are ignored. The count still covers the whole
    // selection: one relationship among three elements is set up with count 3 and stays inactive.
    if (auto target = com::QueryAs<IVexModifyTarget>(element.get(), IID_IVexModifyTarget)) {
      found = true;
      hr = SetUpRelationship(element.get(), count);
    }
  }
  // A lone element that is no relationship has nothing to edit here, so its handles go. With
  // several elements and no relationship among them, the handles are left as they are.
  if (!found && count == 1) CleanAndHideHandles();
  if (FAILED(hr)) {
    CleanAndHideHandles();
    return REPORT(hr);
  }
  return S_OK;
}

// The relationship edited is located in any case, so that its handle shows: active when it
// is the only selection, drawn inactive beside others.
HRESULT ModifyAssociativeOffset::SetUpRelationship(IUnknown* element, LONG count) {
  CleanupServiceObject();
  HRESULT hr = GetServiceObjectInformation(element, nullptr);
  m_bActive = count == 1;
  if (SUCCEEDED(hr)) hr = Update();
  if (FAILED(hr)) return hr;
  ReleaseDragObjects();
  m_pTarget = com::QueryAs<IVexModifyTarget>(element, IID_IVexModifyTarget);
  m_pRelationship = com::IdentityOf(element);
  // Caching the relationship's own value here gives OnIdle its baseline, so that only a later
  // change counts as a difference.
  if (FAILED(hr = m_pTarget->GetDistance(&m_dDistance))) return hr;
  int unused = 0;
  m_pTarget->GetSide(&unused);
  return S_OK;
}

HRESULT ModifyAssociativeOffset::ReleaseDragObjects() {
  m_pTarget.reset();
  m_pRelationship.reset();
  return 0;
}

HRESULT ModifyAssociativeOffset::Display() {
  HRESULT hr = m_handleDisplay.BeginHandles(m_pView, 1, 1);
  if (SUCCEEDED(hr)) Update();
  if (SUCCEEDED(hr) && !m_handles.empty())
    hr = m_handleDisplay.AddHandles(m_handles.data(), static_cast<LONG>(m_handles.size()), 7, m_handleColour,
                                    m_bActive, 1);
  // EndHandles runs even when BeginHandles or AddHandles failed; the earlier failure is then the
  // one returned.
  HRESULT ended = m_handleDisplay.EndHandles();
  if (FAILED(hr)) return REPORT(hr);
  return ended;
}

HRESULT ModifyAssociativeOffset::Locate(POINT device, tagElementHandle* hit) {
  HRESULT hr = KalModify::Locate(device, hit);
  // Whatever handle the base class found, a hit on an element that offers IVexModifyTarget becomes
  // handle 0, one of the two handles that Drag treats as sensed.
  if (SUCCEEDED(hr) && hit->element && com::QueryAs<IUnknown>(hit->element, IID_IVexModifyTarget)) hit->handle = 0;
  return hr;
}

// ---- Typed values -----------------------------------------------------------------------------

HRESULT ModifyAssociativeOffset::SetLock(UINT fieldId, LONG reserved) {
  if (fieldId != IDC_OFFSET_DISTANCE) return Calculate();
  double value = 0.0;
  if (m_pValueRibbon) m_pValueRibbon->GetDoubleValue(IDC_OFFSET_DISTANCE, &value);
  // A minus sign is dropped, not refused: -0.02 is stored as 0.02 and the field is rewritten to
  // show it. A value from zero up to the tolerance becomes exactly 0.0.
  if (value < 0.0) {
    m_dDistance = -value;
    m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  } else if (value < NumZeroTolerance()) {
    m_dDistance = 0.0;
    m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, 0.0, 0);
  } else {
    m_dDistance = value;
  }
  if (!m_pTarget) return REPORT(E_POINTER);
  HRESULT hr = m_pTarget->SetDistance(m_dDistance);
  if (FAILED(hr)) return REPORT(hr);
  return Calculate();
}

LRESULT ModifyAssociativeOffset::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (fieldId != IDC_OFFSET_DISTANCE || !m_pValueRibbon) return 0;
  // Only the field changes its number. With m_dDistance at 0.01 it shows 0.0254, while the
  // relationship is given 0.01 again.
  m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, kOffsetUnlockedShown, 0);
  if (m_pTarget) m_pTarget->SetDistance(m_dDistance);
  return 0;
}

void ModifyAssociativeOffset::OnMouseMove(UINT flags, CPoint point) {
  // Only marks work for OnIdle, so many moves between two idle calls cost one read of the
  // distance.
  if (!AtLastDragPoint(POINT{point.x, point.y})) m_bIdleRefresh = true;
}

HRESULT ModifyAssociativeOffset::OnIdle(LONG count) {
  KalModify::OnIdle(count);
  if (m_pValueRibbon && m_bIdleRefresh && m_pSelectSet && m_pTarget) {
    double distance = 0.0;
    if (SUCCEEDED(m_pTarget->GetDistance(&distance)) && distance != m_dDistance) {
      m_dDistance = distance;
      m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
    }
    m_pValueRibbon->SetCurrentFocus();
  }
  // Cleared even when there was no target, so a move made before a relationship is set up is not
  // acted on later.
  m_bIdleRefresh = false;
  return 1;
}

// ---- Dragging -----------------------------------------------------------------------------------

HRESULT ModifyAssociativeOffset::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved,
                                      POINT device, const tagGPosition2d& position) {
  if (handle.element && !SameObject(handle.element, m_pLocated)) return 1;
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // Evaluate takes a pointer to the point and position is const, so it is given this copy.
  tagGPosition2d model = position;
  const bool sensed = handle.handle == 0 || handle.handle == 1;
  switch (phase) {
    case kVexHandleDragStart:
      m_nDragHandle = handle.handle;  // the later phases are given it back
      m_lastDragPoint = device;
      m_bActive = false;
      // Paired with IncrementHideKeyspotCount in the end phase; an exit added between the two
      // phases must keep the count balanced.
      m_sensing.DecrementHideKeyspotCount();
      if (sensed) m_sensing.SetTarget(handle.element);
      return S_OK;
    case kVexHandleDragMove:
      if (AtLastDragPoint(device)) return S_OK;
      if (sensed) {
        m_sensing.Locate(m_pView, device, 1);
        m_sensing.Evaluate(m_pView, m_pDocument, &model, &m_holder, handle.handle);
        m_sensing.ShowConstraintBitmaps(m_pView);
      }
      m_lastDragPoint = device;
      if (handle.handle != -1) m_sensing.RestoreBitmap();
      return S_OK;
    case kVexHandleDragEnd:
      if (sensed) {
        m_sensing.Locate(m_pView, device, 0);
        // What was sensed sets the distance; it is not kept as a relationship, which could
        // only name the offset relationship itself and would be refused.
        m_sensing.Evaluate(m_pView, m_pDocument, &model, nullptr, handle.handle);
      }
      m_sensing.IncrementHideKeyspotCount();
      ConstraintCleanup();
      ReleaseDragObjects();
      m_bActive = true;
      return S_OK;
    default:
      return KalModify::Drag(phase, handle, keys, reserved, device, position);
  }
}
