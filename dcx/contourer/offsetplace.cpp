// The offset command's geometry: the selection read as one curve list, the distance and side
// from the pointer, the offset and its dynamics, and the commit that makes the new elements
// and connects consecutive pieces.
#include <cmath>
#include <utility>
#include <vector>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/eng.h"
#include "drawcore/relation_interfaces.h"
#include "offset.h"
#include "offsetmsg.h"
#include "planar/memory.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// BuildOffsetCurves treats a distance smaller than this in size as no offset and shows it as
// impossible, even when the curves were built.
constexpr double kOffsetSmallest = 1.1920928955078125e-7;

// Frees the temporary curve copies of a gathering.
void OffsetFreeRefs(std::vector<G2dCurveRef>& refs) {
  for (G2dCurveRef& ref : refs) {
    int status = 0;
    G2dCurveRefFree(&ref, &status);
  }
  refs.clear();
}

}  // namespace

// Ends in one of three ways: a failure code, S_OK with *refused set to 1, or S_OK with the source
// ready or the selection empty. Callers must check both values. The curve copies in refs belong to
// this method, so each way out after they are made frees them.
HRESULT PlaceOffset::GatherSelectionCurves(int* refused) {
  *refused = 0;
  // The cheap way out during pointer moves: an unchanged source is neither read nor built again.
  if (m_ui.m_geometry.KeepsUnchangedSource()) return S_OK;
  std::vector<com::Ref<IUnknown>> selected = m_ui.SelectedElements();
  if (selected.empty()) {
    m_ui.m_geometry.Free();
    return S_OK;
  }
  std::vector<G2dCurveRef> refs;
  std::vector<OffsetRecordReader> readers;
  int closedCount = 0;
  HRESULT hr = S_OK;
  for (const com::Ref<IUnknown>& element : selected) {
    OffsetElementCurve curve;
    if (SUCCEEDED(hr)) hr = curve.Load(element.get(), true, false);
    // An element without a curve kind is skipped without an error, so refs can end up shorter than
    // the selection.
    if (SUCCEEDED(hr) && curve.kind) {
      G2dCurveRef ref{};
      hr = curve.CopyTo(&ref);
      if (SUCCEEDED(hr)) refs.push_back(ref), readers.push_back(std::move(curve.reader));
      closedCount += curve.IsClosed() ? 1 : 0;
    }
  }
  if (FAILED(hr)) {
    OffsetFreeRefs(refs);
    m_ui.m_geometry.Free();
    return REPORT(hr);
  }
  // Each element is asked for its record alone at the next moves only when each gave a curve.
  if (refs.size() != selected.size()) readers.clear();
  // The curves equal those the source was built from, so the built list stays and only the readers
  // are renewed.
  if (m_ui.m_geometry.KeepsSourceOf(refs)) {
    m_ui.m_geometry.KeepSource(refs, std::move(readers));
    OffsetFreeRefs(refs);
    return S_OK;
  }
  m_ui.m_geometry.Free();
  int connected = 1, usable = 0;
  // A closed curve can be offset only alone: a circle with a line gives a count of 1 among 2
  // elements and is refused before any list is built.
  bool refuse = selected.size() > 1 && closedCount > 0;
  if (!refuse) {
    hr = m_ui.m_geometry.BuildSourceList(refs, &connected);
    refuse = SUCCEEDED(hr) && !connected && refs.size() >= 2;
  }
  if (!refuse && SUCCEEDED(hr)) {
    hr = m_ui.m_geometry.SourceUsable(&usable);
    refuse = SUCCEEDED(hr) && !usable;
    if (refuse) m_ui.m_geometry.Free();
  }
  if (SUCCEEDED(hr) && !refuse) m_ui.m_geometry.KeepSource(refs, std::move(readers));
  OffsetFreeRefs(refs);
  return EndGathering(hr, refuse, refused);
}

// Rounds the distance down to whole steps: with a step of 0.5, a pointer 1.7 away gives trunc(3.4)
// = 3 steps, so 1.5. Closer than one step, the previous distance stays. The sign is dropped here
// because UpdateSidePoint settles the side.
HRESULT PlaceOffset::DistanceFromPointer(POINT device) {
  double d = 0.0;
  HRESULT hr = PointerDistance(device, &d);
  if (hr != S_OK) return SUCCEEDED(hr) ? S_OK : hr;
  const double steps = std::trunc(std::fabs(d) / m_dStep);
  if (steps == 0.0) return S_OK;
  m_dDistance = steps * m_dStep;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  return S_OK;
}

// Takes the exact distance to the snapped point, without rounding to steps, so the offset can pass
// through that point.
HRESULT PlaceOffset::DistanceFromSnappedPoint(const tagGPosition2d& model) {
  if (!m_ui.m_geometry.HasSource()) return S_OK;
  tagGPosition2d foot{}, normal{};
  double d = 0.0;
  HRESULT hr = m_ui.m_geometry.Foot(model, &foot, &normal, &d);
  if (FAILED(hr)) return REPORT(hr);
  m_dDistance = std::fabs(d);
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  return S_OK;
}

HRESULT PlaceOffset::BuildOffsetCurves() {
  if (!m_ui.m_geometry.HasSource()) return S_OK;
  HRESULT hr = m_ui.m_geometry.Order();
  if (FAILED(hr)) return REPORT(hr);
  int built = 0;
  if (FAILED(hr = m_ui.m_geometry.Offset(m_dDistance, &built))) return REPORT(hr);
  ShowOffsetBuilt(built && std::fabs(m_dDistance) >= kOffsetSmallest);
  return S_OK;
}

HRESULT PlaceOffset::CommitOffset() {
  com::Ref<IUnknown> container;
  HRESULT hr = m_pView ? m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void()) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  // Updates stay held until the release below, so a failure in between must fall through to it
  // rather than return early.
  EngHoldUpdates();
  std::vector<com::Ref<IUnknown>> pieces;  // the elements of the kinds that are connected
  const G2dCurveList& result = m_ui.m_geometry.Result();
  int created = 0;
  for (int i = 0; i < result.count && SUCCEEDED(hr); ++i) {
    com::Ref<IUnknown> element;
    hr = OffsetGeometry::CreateElement(container.get(), result.curves[i], element.put());
    // A failure ends the loop through its condition, while a curve that yields no element is
    // passed over and not counted.
    if (FAILED(hr) || !element) continue;
    ++created;
    const unsigned char kind = result.curves[i].kind;
    // Line strings and rectangles are created too, but kept out of the list, so ConnectPieces
    // never ties them to a neighbour.
    if (kind != G2D_KIND_POLYLINE && kind != G2D_KIND_RECT) pieces.push_back(std::move(element));
  }
  if (SUCCEEDED(hr) && m_bRemember) hr = ConnectPieces(container.get(), pieces);
  pieces.clear();
  EngReleaseUpdates();
  EngFlushUpdates();
  // What was made before a failure is one step of its own: it is neither left open for the
  // next placement nor taken back by the final sleep after the user saw it.
  if (created || SUCCEEDED(hr)) {
    RecordUndoStep();
  }
  // Comes last because result refers to the list inside m_geometry.
  m_ui.m_geometry.Free();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// Joins each piece to the one before it at their shared end point, passing over pairs that share
// none, then tries to close the ring. Four pieces give 0-1, 1-2, 2-3 and finally 3-0. The first
// connection that fails stops the work, and those already made stay.
HRESULT PlaceOffset::ConnectPieces(IUnknown* container, const std::vector<com::Ref<IUnknown>>& held) {
  std::vector<IUnknown*> pieces;
  for (const com::Ref<IUnknown>& piece : held) pieces.push_back(piece.get());
  const size_t count = pieces.size();
  for (size_t i = 1; i < count; ++i) {
    tagGPosition2d shared{};
    if (FAILED(SharedEndPoint(pieces[i - 1], pieces[i], &shared))) continue;
    LONG previousKey = 0, pieceKey = 0;
    NearestKeyPoint(pieces[i - 1], shared, &previousKey);
    NearestKeyPoint(pieces[i], shared, &pieceKey);
    HRESULT hr = RelAddConnectPoints(pieces[i - 1], previousKey, pieces[i], pieceKey, container, nullptr, 0);
    if (FAILED(hr)) return hr;
    // Only the last piece goes on to the closing step. With two pieces, the last and first are the
    // pair just joined, so closing would connect them again.
    if (i + 1 != count || count == 2) continue;
    if (FAILED(SharedEndPoint(pieces[i], pieces[0], &shared))) continue;
    LONG firstKey = 0;
    NearestKeyPoint(pieces[i], shared, &pieceKey);
    NearestKeyPoint(pieces[0], shared, &firstKey);
    if (FAILED(hr = RelAddConnectPoints(pieces[i], pieceKey, pieces[0], firstKey, container, nullptr, 0))) return hr;
  }
  return S_OK;
}
