/*
 * Removes the piece of an element that lies between its crossings with neighbouring elements.
 * Hover picks the element under the pointer, has it find the piece among the cutters and keeps
 * both for a click. A stroke keeps only points ordered along its path and looks up element,
 * cutters and piece again at each one, because every trim can change what the next point meets.
 * Both ways end in TrimPiece, which trims between taking and settling the element's relationships.
 */
#include "kaltrmcmd.h"

#include "clipperids.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "strokespt.h"
#include "trimrels.h"
#include "verbframe/vexappmessage.h"
#include "waitcur.h"
#include "win/api.h"

HRESULT ShowChangeRefused(KalTrimMsgTarget* command) {
  return VexShowCommandMessage(*command, IDS_CHANGE_REFUSED, MB_ICONINFORMATION);
}

IMPLEMENT_KAL_COMMAND_CMDINIT(KalTrimCmd, KalTrimMsgTarget, CLSID_KalTrimCmd, kTrimProgId)

BEGIN_MESSAGE_MAP(KalTrimCmd, KalTrimMsgTarget)
END_MESSAGE_MAP()

KalTrimCmd::~KalTrimCmd() {
  // Freed through the element that made it, while m_pPicked still holds its reference.
  if (m_pPicked) m_pPicked->FreePiece(&m_pPiece);
}

// ---- Hover --------------------------------------------------------------------------------

int KalTrimCmd::ShownChange() { return m_pPicked ? 1 : 0; }

HRESULT KalTrimCmd::HitShown(const tagGPosition2d* point, double tolerance, int* hit) {
  return m_pPicked->HitPiece(point, tolerance, m_pPiece, hit);
}

// The search box is the element's own range, so cutters may include elements that only come near
// it; FindPiece works out the piece from them.
HRESULT KalTrimCmd::LocateCutters(IUnknown* element, LocatedArray<IVexGraphic>& cutters) {
  HRESULT hr = S_OK;
  com::Ref<IVexElementUpdate> update = COM_QUERY_AS(IVexElementUpdate, element, &hr);
  if (FAILED(hr)) return REPORT(hr);
  tagGBox box{};
  hr = update->GetRange2d(&box.low.x, &box.low.y, &box.high.x, &box.high.y);
  if (FAILED(hr)) return REPORT(hr);
  hr = TrimLocateElements(&box, IID_IVexGeometry2d, 1, 0, 1, cutters.put(), cutters.put_count());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalTrimCmd::Hover() {
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexTrimmable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  LocatedArray<IVexGraphic> cutters;
  if (found) {
    // Takes over the located reference; found is used below on the strength of it.
    m_pPicked = com::Ref<IVexTrimmable>::Adopt(static_cast<IVexTrimmable*>(found));
    tagGPosition2d model{};
    hr = DCToModel(m_position, &model);
    if (SUCCEEDED(hr)) hr = LocateCutters(found, cutters);
    if (SUCCEEDED(hr) && cutters.size()) hr = m_pPicked->FindPiece(cutters.size(), cutters.get(), &model, &m_pPiece);
    if (SUCCEEDED(hr) && m_pPiece) hr = ShowChange(found, m_pPiece);
    if (FAILED(hr)) REPORT(hr);
  }
  if (SUCCEEDED(hr)) UpdatePrompt();
  // Without a piece the pick is dropped, so ShownChange does not report an element with nothing to
  // remove. The prompt set just above still counted that pick, which is why it is set once more.
  if (!m_pPiece) m_pPicked.reset();
  if (SUCCEEDED(hr) && !m_pPicked) UpdatePrompt();
  return hr;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalTrimCmd::ForgetShownChange() {
  // Needs a picked element; the piece goes first because it is freed through that element.
  m_pPicked->FreePiece(&m_pPiece);
  m_pPicked.reset();
}

HRESULT KalTrimCmd::ClickDone() { return m_pPicked ? CommitToDataBase() : S_OK; }

// ---- Click trim ---------------------------------------------------------------------------

HRESULT KalTrimCmd::TrimPiece(IVexTrimmable* element, void* piece, ULONG count, IVexGraphic** cutters) {
  // Take must see the element before Trim alters it, and Settle needs the cutters to place the new
  // ends. A failed or refused trim skips Settle.
  KalTrimRelations relations(m_pDocument);
  HRESULT hr = relations.Take(element);
  if (SUCCEEDED(hr)) hr = element->Trim(piece);
  if (SUCCEEDED(hr)) hr = relations.Settle(count, cutters);
  return hr;
}

HRESULT KalTrimCmd::CommitToDataBase() {
  HRESULT hr = MakeShownChange([this] {
    LocatedArray<IVexGraphic> cutters;
    // Hover's cutters were local to it, so they are located again here, before the trim changes
    // the range they are searched by.
    HRESULT located = LocateCutters(m_pPicked.get(), cutters);
    return FAILED(located) ? located : TrimPiece(m_pPicked.get(), m_pPiece, cutters.size(), cutters.get());
  });
  if (FAILED(hr)) return hr;
  UpdatePrompt();
  if (m_pSelectSet) m_pSelectSet->Clear();
  return S_OK;
}

// ---- Stroke trim --------------------------------------------------------------------------

HRESULT KalTrimCmd::StrokeDone() {
  ClipWaitCursor wait;
  VexArray<StrokeCrossing> hits;
  HRESULT hr = GatherStroke(IID_IVexTrimmable, [&](IUnknown* candidate) { return CollectStrokeHits(candidate, hits); });
  // Nothing has been trimmed yet, so there is no undo step to close.
  if (FAILED(hr)) return REPORT(hr);
  bool stopped = false, tried = false;
  int refusals = 0;
  while (hits.GetSize() > 0 && SUCCEEDED(hr)) {
    stopped = stopped || VexKeyHeld(VK_ESCAPE);  // Escape held stops the rest of the stroke
    StrokeCrossing hit = hits[0];
    hits.RemoveAt(0);
    // Skips the trim but keeps emptying the list. If Escape was held from the first hit, tried
    // stays false and no undo step is recorded.
    if (stopped) continue;
    int refused = 0;
    hr = TrimAtPoint(hit.at, &refused);
    tried = true;
    refusals += refused;
  }
  return CloseStroke(tried, refusals, hr);
}

HRESULT KalTrimCmd::CollectStrokeHits(IUnknown* candidate, VexArray<StrokeCrossing>& hits) {
  HRESULT hr = S_OK;
  // The query only tests whether the candidate can be trimmed; its reference is not kept, since
  // the element is located again at each point.
  if (!COM_QUERY_AS(IVexTrimmable, candidate, &hr)) return hr == E_NOINTERFACE ? S_OK : E_FAIL;
  std::vector<StrokeCrossing> crossings;
  hr = StrokeCrossings(m_stroke, candidate, &crossings);
  for (const StrokeCrossing& crossing : crossings) {
    // Every crossing is kept, unlike in the extend command, and sorted in along the stroke: 0.4
    // goes between 0.1 and 0.7, whichever element each came from.
    int at = 0;
    while (at < hits.GetSize() && hits[at].param <= crossing.param) ++at;
    hits.InsertAt(at, crossing);
  }
  return hr;
}

HRESULT KalTrimCmd::TrimAtPoint(const tagGPosition2d& point, int* refused) {
  *refused = 0;
  POINT device{};
  HRESULT hr = ModelToDC(point, &device);
  if (FAILED(hr)) return REPORT(hr);
  IUnknown* found = nullptr;
  // Takes the topmost trimmable element at the point as it is now, which need not be the one whose
  // crossing was recorded.
  if (FAILED(hr = TrimTopLocateElement(device, 1, IID_IVexTrimmable, 1, &found))) return REPORT(hr);
  // An earlier trim of the stroke may already have removed what was here, so an empty spot is no
  // error.
  if (!found) {
    if (m_pSelectSet) m_pSelectSet->Clear();
    return S_OK;
  }
  auto element = com::Ref<IVexTrimmable>::Adopt(static_cast<IVexTrimmable*>(found));
  LocatedArray<IVexGraphic> cutters;
  void* piece = nullptr;
  hr = LocateCutters(found, cutters);
  if (SUCCEEDED(hr) && cutters.size()) hr = element->FindPiece(cutters.size(), cutters.get(), &point, &piece);
  if (SUCCEEDED(hr) && piece) {
    hr = TrimPiece(element.get(), piece, cutters.size(), cutters.get());
    // A refusal is reported through the count and cleared as an error, so the stroke goes on to
    // its next point.
    if (hr == kVexChangeRefused) {
      *refused = 1;
      hr = S_OK;
    }
    if (SUCCEEDED(hr)) Calculate();
  }
  if (SUCCEEDED(hr) && m_pSelectSet) m_pSelectSet->Clear();
  // The piece is freed on every outcome, before element releases its reference on return.
  if (piece) element->FreePiece(&piece);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
