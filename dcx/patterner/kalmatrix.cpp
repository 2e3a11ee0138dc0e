/*
 * Supplies what pattern commands share: measuring the selection, previewing the pattern, following
 * the pointer and making the copies. The first WakeUp gathers the selection, lets SetupPattern fit
 * the box and ribbon to it, and shows the pattern through RefreshPattern. OnFinish merely sets
 * m_bCommit and stops the command; the final Sleep calls RefreshPattern again, which then goes to
 * CommitPattern instead of ShowPattern. CopyPattern copies the select set cell by cell, adapts
 * copied relationships that a turn would break, and moves each cell into place. Quarter-turned
 * lines wait in m_toVertical and m_toHorizontal until the cells are done.
 */
#include "kalmatrix.h"

#include <cmath>

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "com/runtime.h"
#include "daxutil/UGRAPH2D.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "patternerids.h"
#include "picturex/picturex.h"
#include "planar/curves.h"
#include "planar/rects.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(KalMatrix, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalMatrix, KalMsgTarget)
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The preview's timer on the view: while it runs, Escape held down ends the command.
constexpr UINT_PTR kPreviewTimer = 0x6E55;
// In milliseconds, so a held Escape is noticed within about a quarter of a second.
constexpr UINT kPreviewPeriod = 250;
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kFirstZone = 3;
constexpr int kLastZone = 12;
constexpr DWORD kCopyRegister = 0x10000000;
// The relationship kinds a turn adapts.
constexpr LONG kHorizontalLine = 0;
constexpr LONG kVerticalLine = 1;
constexpr LONG kHorizontalPoints = 19;
constexpr LONG kVerticalPoints = 20;

// These kinds refer to the drawing's axes, not just to other elements, so turning the copies can
// make them false. The value -1, used when no kinds are known, is not among them.
bool IsAxisKind(LONG kind) {
  return kind == kHorizontalLine || kind == kVerticalLine || kind == kHorizontalPoints || kind == kVerticalPoints;
}

// Gives an empty reference for a null object or a missing interface, so callers test the result
// instead of an HRESULT. The iid must be that of I, since put_void carries no type to check it
// against.
template <class I>
com::Ref<I> QueryAs(IUnknown* object, REFIID iid) {
  com::Ref<I> face;
  if (object) object->QueryInterface(iid, face.put_void());
  return face;
}

// Two interface pointers to one COM object may differ, but its IUnknown pointer is the same each
// time, so that is what gets compared. Two nulls do not count as the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
  com::Ref<IUnknown> left = QueryAs<IUnknown>(a, IID_IUnknown), right = QueryAs<IUnknown>(b, IID_IUnknown);
  return left && left.get() == right.get();
}

HWND ViewWindow(IVexView* view) {
  HWND window = nullptr;
  if (view) view->GetWindow(&window);
  return window;
}

// The copier's copy of a relationship among the selection. A dimension is copied as an
// element and found as one; a relationship is found among those of its first member's copy
// as the one of its kind over the copies of its members.
HRESULT FindCopiedRelationship(IVexObjectCopier* copier, IUnknown* relationship, com::Ref<IUnknown>* copy) {
  if (copier->GetCopy(relationship, copy->put(), nullptr) == S_OK) return S_OK;
  solvekit::RelationshipSpec spec;
  if (!solvekit::DescribeRelationship(relationship, &spec) || spec.members.empty()) return S_FALSE;
  std::vector<com::Ref<IUnknown>> memberCopies;
  for (const solvekit::RelationshipMember& member : spec.members) {
    com::Ref<IUnknown> memberCopy;
    // A member without a copy lies outside the selection, so the relationship cannot have been
    // copied among the copies. S_FALSE tells the callers to pass on to the next one.
    if (copier->GetCopy(member.element, memberCopy.put(), nullptr) != S_OK) return S_FALSE;
    memberCopies.push_back(std::move(memberCopy));
  }
  LONG count = 0;
  IUnknown** related = nullptr;
  HRESULT hr = RelGetElementRelationships(memberCopies.front().get(), &count, &related, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  hr = S_FALSE;
  for (LONG i = 0; i < count && hr == S_FALSE; ++i) {
    solvekit::RelationshipSpec candidate;
    if (!solvekit::DescribeRelationship(related[i], &candidate) || candidate.kind != spec.kind ||
        candidate.members.size() != spec.members.size())
      continue;
    bool same = true;
    // Members must agree in order, in key point and in element. A relationship from the copy of A
    // to the copy of B does not match one listed from B to A, nor one that holds another key point
    // of A.
    for (size_t m = 0; m < spec.members.size() && same; ++m)
      same = candidate.members[m].keyPoint == spec.members[m].keyPoint &&
             SameObject(candidate.members[m].element, memberCopies[m].get());
    if (same) {
      *copy = com::Ref<IUnknown>(related[i]);
      hr = S_OK;
    }
  }
  RelFreeRelationshipLists(count, related, nullptr, 0, nullptr, nullptr);
  return hr;
}

// A copied driving dimension stops driving: it follows its copied geometry.
HRESULT SwitchOffDriving(IUnknown* copy) {
  com::Ref<IVexDimension> dimension = QueryAs<IVexDimension>(copy, IID_IVexDimension);
  // S_FALSE means no dimension, which the callers treat as nothing to do. A dimension that is not
  // driving comes back with S_OK and unchanged.
  if (!dimension) return S_FALSE;
  VARIANT_BOOL driving = VARIANT_FALSE;
  HRESULT hr = dimension->GetDriving(&driving);
  if (FAILED(hr) || driving != VARIANT_TRUE) return hr;
  return dimension->SetDriving(VARIANT_FALSE);
}

}  // namespace

// The solver's two lists around the select set: the relationships among its elements and
// the related objects that tie it to the rest of the drawing.
struct KalMatrix::Lists {
  // RelGetSetRelationships fills these in CopyPattern. Entry i of kinds describes entry i of
  // relationships, and likewise for the related pair.
  LONG count = 0;
  IUnknown** relationships = nullptr;
  LONG* kinds = nullptr;
  LONG relatedCount = 0;
  IUnknown** related = nullptr;
  LONG* relatedKinds = nullptr;

  // Frees the arrays on whichever path CopyPattern returns. The struct is handed on by reference,
  // because a plain copy would free the same arrays a second time.
  ~Lists() { RelFreeRelationshipLists(count, relationships, kinds, relatedCount, related, relatedKinds); }
  // True as soon as one entry is an axis relationship or a dimension. CopyCells asks this once
  // before its loop, so a selection with neither skips the adapting in each cell.
  static bool Adaptable(LONG n, IUnknown** objects, const LONG* types) {
    for (LONG i = 0; i < n; ++i)
      if ((types && IsAxisKind(types[i])) || QueryAs<IVexDimension>(objects[i], IID_IVexDimension)) return true;
    return false;
  }
  bool Adaptable() const {
    return Adaptable(count, relationships, kinds) || Adaptable(relatedCount, related, relatedKinds);
  }
};

// No derived part exists yet while this constructor runs, and the qualified name makes plain that
// the base's CmdInit is the one called.
KalMatrix::KalMatrix() { KalMatrix::CmdInit(); }

KalMatrix::~KalMatrix() { ReleaseTurnedLines(); }

// ---- What a pattern command supplies (the base's answers) --------------------------------------

HRESULT KalMatrix::CmdInit() {
  // These fill m_prompts[0] to m_prompts[2]; the fourth slot holds the text for an empty
  // selection, loaded by SetPatternTexts.
  static constexpr UINT kPrompts[] = {IDS_PATTERN_PROMPT_SETUP, IDS_PATTERN_PROMPT_BUSY, IDS_PATTERN_PROMPT_DONE};
  HRESULT hr = LoadPrompts(3, kPrompts, m_prompts);
  if (FAILED(hr)) return REPORT(hr);
  m_range = {};
  m_centre = {};
  m_width = m_height = 0.0;
  m_bCommit = m_bSensingShown = m_bInMouseMove = false;
  if (FAILED(hr = m_sensing.SetPlacementMode(1))) return REPORT(hr);
  if (FAILED(hr = m_sensing.Initialize())) return REPORT(hr);
  return S_OK;
}

HRESULT KalMatrix::SetupPattern() {
  HRESULT hr = ComputePatternBox();
  if (FAILED(hr)) return hr;
  m_sensing.Clear();
  return UpdateRibbon();
}

// A derived command has to replace those of these it reaches. Without its own CreateRibbon Init
// fails, without UpdateRibbon the base's SetupPattern fails, and without CommitPattern a finish
// makes no copies. ShowPattern and BuildPatternDynamics succeed by default, which just means no
// preview.
HRESULT KalMatrix::FitToPoints() { return E_FAIL; }
HRESULT KalMatrix::CreateRibbon() { return E_FAIL; }
HRESULT KalMatrix::UpdateRibbon() { return E_FAIL; }
HRESULT KalMatrix::CommitPattern() { return E_FAIL; }
HRESULT KalMatrix::ShowPattern() { return S_OK; }
HRESULT KalMatrix::BuildPatternDynamics() { return S_OK; }

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalMatrix::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pDocument) return REPORT(E_FAIL);
  return CreateRibbon();
}

HRESULT KalMatrix::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (m_undoText) OpenUndoGroup();
  // Set before the selection is measured, because ComputePatternBox and NearPoints both compare
  // against it.
  m_tolerance = NumZeroTolerance();
  KalPrefsColor colours;
  colours.GetColor(1, &m_highlight);
  colours.GetColor(0, &m_background);
  ChooseCursor();
  if (HWND window = ViewWindow(m_pView)) ::SetTimer(window, kPreviewTimer, kPreviewPeriod, nullptr);
  // A later wake restores the undo group, colours, cursor and timer, and leaves the gathered
  // selection and the pattern as they were.
  if (!(flags & kVexFirstWake)) return S_OK;
  if (FAILED(hr = GatherSelection())) return hr;
  // The text comes from SetPatternTexts, which a command must have called by now. S_FALSE reports
  // that the command has ended without a pattern.
  if (m_count == 0) {
    win::MessageBoxWithId(nullptr, static_cast<long>(m_emptyText), m_prompts[3].c_str(), L"", MB_TASKMODAL);
    EndCommand();
    return S_FALSE;
  }
  m_sensing.Initialize();
  if (FAILED(hr = SetupPattern())) return hr;
  return RefreshPattern();
}

HRESULT KalMatrix::Sleep(LONG flags) {
  if (HWND window = ViewWindow(m_pView)) ::KillTimer(window, kPreviewTimer);
  m_sensing.RestoreBitmap();
  m_sensing.Clear();
  DrawDynamicLists();
  m_constraint.Release();
  // The commit runs here, inside the undo group that is closed further down. If the user did not
  // finish, this only shows the pattern once more, and the next line clears it from the view.
  if ((flags & kVexFinalSleep) && m_count > 0) RefreshPattern();
  if ((flags & kVexFinalSleep) && m_pView) m_dynamics.ClearElements(m_pView, 1);
  HRESULT hr = KalMsgTarget::Sleep(flags);
  if (m_undoText) CloseUndoGroup(0);
  return hr;
}

HRESULT KalMatrix::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalMsgTarget::Draw(view, dc, flags);
  m_sensing.ClearBitmap();
  return hr;
}

HRESULT KalMatrix::OnIdle(LONG count) {
  if (!m_pView) return REPORT(E_POINTER);
  m_sensing.OnIdle(m_pView);
  return 1;
}

void KalMatrix::OnTimer(UINT_PTR id) {
  if (VexKeyHeld(VK_ESCAPE)) EndCommand();
}

void KalMatrix::OnFinish() {
  // Nothing is copied yet; the flag makes the RefreshPattern call in the final Sleep commit
  // instead of preview.
  m_bCommit = true;
  EndCommand();
}

void KalMatrix::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

// An id of 0 clears the prompt. If the text cannot be loaded, the prompt now showing stays.
void KalMatrix::ShowPrompt(UINT id) {
  if (!id) {
    ClearPrompt();
    return;
  }
  GUserText prompt;
  if (SUCCEEDED(LoadPrompts(1, &id, &prompt))) SetPrompt(prompt);
}

// Puts the given value back into the field in place of the refused one and beeps; -1 asks Windows
// for the simple beep. The value goes back locked unless unlock is set.
void KalMatrix::ValueRefused(UINT field, double shown, bool unlock) {
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(field, shown, unlock ? FALSE : TRUE, 0);
  MessageBeep(static_cast<UINT>(-1));
}

void KalMatrix::ShowValue(UINT field, double value) {
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(field, value, 0, 0);
}

bool KalMatrix::ReadTypedValue(UINT field, double* value) const {
  if (!m_pValueRibbon) return false;
  m_pValueRibbon->GetDoubleValue(field, value);
  return true;
}

// The undo text also acts as a switch: with 0, WakeUp opens no undo group and Sleep closes none.
// The ids are stored only after the text has loaded, so a failure leaves the former ones.
HRESULT KalMatrix::SetPatternTexts(UINT emptyText, UINT undoText) {
  HRESULT hr = LoadPrompts(1, &emptyText, &m_prompts[3]);
  if (FAILED(hr)) return REPORT(hr);
  m_emptyText = emptyText;
  m_undoText = undoText;
  return S_OK;
}

// Each pair is a field's control id and its unit. The first field that cannot be added ends the
// work with its error.
HRESULT KalMatrix::BuildValueRibbon(UINT dialogId, std::initializer_list<std::pair<UINT, int>> fields) {
  VexRibbon* ribbon = MakeValueRibbon(dialogId);
  for (const auto& [id, unit] : fields)
    if (HRESULT hr = ribbon->AddEditField(id, unit); FAILED(hr)) return REPORT(hr);
  return S_OK;
}

bool KalMatrix::NearPoints(const tagGPosition2d& a, const tagGPosition2d& b) const {
  return std::hypot(a.x - b.x, a.y - b.y) <= m_tolerance;
}

// The locate cursor by tolerance zone: 128 + zone, or 138 + zone on a grey background.
HRESULT KalMatrix::ChooseCursor() {
  // A zone outside 3 to 12 becomes 3, not the nearest limit, so 15 gives 3 as well. The cursor ids
  // then run from 131 to 140, or from 141 to 150 on grey, and the two ranges do not overlap.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&m_zone)) || m_zone < kFirstZone || m_zone > kLastZone)
    m_zone = kFirstZone;
  m_cursor = static_cast<UINT>((m_background == kGrey ? 138 : 128) + m_zone);
  return SetLocateCursor();
}

HRESULT KalMatrix::SetLocateCursor() { return SetCustomCursor(m_cursor); }

// ---- The selection and its box -----------------------------------------------------------------

HRESULT KalMatrix::GatherSelection() {
  m_count = 0;
  if (!m_pSelectSet) return REPORT(E_POINTER);
  HRESULT hr = m_pSelectSet->GetCount(&m_count);
  if (FAILED(hr)) return REPORT(hr);
  if (m_count == 0) return S_OK;
  VexSelection elements;
  if (FAILED(hr = VexSelectedElements(m_pSelectSet, &elements))) return REPORT(hr);
  bool first = true;
  for (const com::Ref<IUnknown>& element : elements) {
    com::Ref<IVexGraphic> graphic = QueryAs<IVexGraphic>(element.get(), IID_IVexGraphic);
    tagGBox range{};
    // An element without a range stays in the selection and is copied with it, but has no say in
    // the box.
    if (!graphic || FAILED(graphic->GetRange(&range, nullptr))) continue;
    const tagGBox2d box = NumBox2dMake(range.low.x, range.low.y, range.high.x, range.high.y);
    // The first usable range starts the box; extending a zeroed box would pull in the drawing's
    // origin. Ranges 10 to 20 and 30 to 40 give 10 to 40, not 0 to 40.
    if (first) m_range = box;
    else NumBox2dExtend(&m_range, box);
    first = false;
  }
  if (FAILED(hr = m_pSelectSet->GetCount(&m_count))) return REPORT(hr);
  return S_OK;
}

HRESULT KalMatrix::ComputePatternBox() {
  m_centre = {(m_range.x1 + m_range.x2) / 2, (m_range.y1 + m_range.y2) / 2};
  m_width = m_range.x2 - m_range.x1;
  m_height = m_range.y2 - m_range.y1;
  const bool flatX = m_width <= m_tolerance, flatY = m_height <= m_tolerance;
  if (flatX && flatY) {
    m_width = m_height = kDegenerateBoxTolerances * m_tolerance;
  } else if (flatX) {
    m_width = m_height;
  } else if (flatY) {
    m_height = m_width;
  }
  // The box about the centre, widened where the range is flat (by its exact size, so that a
  // box of a point is exactly the square of 100 tolerances).
  const tagGPosition2d origin{m_centre.x - m_width / 2, m_centre.y - m_height / 2};
  int status = 0;
  G2dRectFromOriginSize(&m_previewBox, &origin, m_width, m_height, 0.0, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

// ---- Preview -----------------------------------------------------------------------------------

HRESULT KalMatrix::RefreshPattern() {
  // During a pointer move the cursor is left alone, so it does not flicker between the hourglass
  // and the locate cursor at each step.
  HCURSOR previous = m_bInMouseMove ? nullptr : ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  HRESULT hr = S_OK;
  if (m_bCommit) {
    hr = CommitPattern();
    // Only a commit changes the document, so the preview needs no recalculation.
    if (SUCCEEDED(hr)) Calculate();
  } else {
    hr = ShowPattern();
  }
  if (!m_bInMouseMove) {
    ::SetCursor(previous);
    SetLocateCursor();
  }
  return hr;
}

HRESULT KalMatrix::RedrawPattern() {
  // The display is redrawn even when building failed, and the caller still gets the build's
  // result.
  HRESULT hr = BuildPatternDynamics();
  DrawDynamicLists();
  return hr;
}

HRESULT KalMatrix::ShowSensing(int show) {
  if (show) {
    m_sensing.RestoreBitmap();
    m_sensing.OnIdle(m_pView);
    m_sensing.ShowConstraintBitmaps(m_pView);
    DrawDynamicLists();
  }
  m_bSensingShown = true;
  return S_OK;
}

HRESULT KalMatrix::MovedBox(const tagGMatrix2d& m, tagGCurve2d* box) const {
  // Works on a copy of m_previewBox, so each position is reached from the original box and
  // rounding does not build up from one to the next.
  box->rect = m_previewBox;
  int status = 0;
  G2dCurveTransform(box, G2D_KIND_RECT, &m, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

HRESULT KalMatrix::ShowCurves(const std::vector<tagGCurve2d>& curves, const std::vector<unsigned char>& kinds) {
  if (!m_pView) return REPORT(E_POINTER);
  // An empty list takes the old preview off the view. Otherwise kinds must have as many entries as
  // curves, because the display reads the arrays side by side.
  if (curves.empty()) return m_dynamics.ClearElements(m_pView, 1);
  const std::vector<int> styles(curves.size(), 1), weights(curves.size(), 0);
  const std::vector<COLORREF> colours(curves.size(), m_highlight);
  HRESULT hr = m_dynamics.DisplayElements(m_pView, 1, curves.data(), kinds.data(), static_cast<int>(curves.size()),
                                          styles.data(), weights.data(), colours.data());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

bool KalMatrix::TakePointerMove(CPoint point, tagGPosition2d* model, int holder) {
  // Drops a repeated move at the same device point before the costlier work. False means there is
  // nothing new to show, and model is then left unwritten.
  if (m_lastDevice.Known() && m_lastDevice.x == point.x && m_lastDevice.y == point.y) return false;
  m_lastDevice.Remember(0, point);
  tagGPosition2d at{};
  if (FAILED(DCToModel(point, &at))) return false;
  if (m_bLastModelKnown && NearPoints(at, m_lastModel)) return false;
  Calculate();
  m_sensing.RestoreBitmap();
  if (SUCCEEDED(m_sensing.Locate(m_pView, point, 1)))
    m_sensing.Evaluate(m_pView, m_pDocument, &at, &m_constraint, holder);
  // Evaluate may have changed the point, so the test is made again. While the pointer wanders
  // about one snapped point, the device points differ but the result does not, and the caller is
  // spared a redraw.
  if (m_bLastModelKnown && NearPoints(at, m_lastModel)) return false;
  m_lastModel = at;
  m_bLastModelKnown = true;
  *model = at;
  return true;
}

// ---- The copies --------------------------------------------------------------------------------

HRESULT KalMatrix::CopyPattern(int count, const double* dx, const double* dy, const double* angle,
                               const tagGPosition2d* turnCentre) {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  // dx and dy need count entries each, as does angle unless it is null, which means the copies are
  // moved without turning. A null turnCentre stands for the centre of the selection's box.
  Lists lists;
  HRESULT hr = RelGetSetRelationships(m_pSelectSet, &lists.count, &lists.relationships, &lists.kinds,
                                      &lists.relatedCount, &lists.related, &lists.relatedKinds);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexObjectCopier> copier;
  if (SUCCEEDED(hr = PrepareCopier(&copier))) hr = CopyCells(copier.get(), lists, count, dx, dy, angle, turnCentre ? *turnCentre : m_centre);
  // The select set is the source of each cell, so it can be emptied only after the last one. The
  // postponed relationships follow, once the cells are in place.
  if (SUCCEEDED(hr) && FAILED(hr = m_pSelectSet->Clear())) REPORT(hr);
  if (SUCCEEDED(hr)) hr = RestoreTurnedRelationships();
  ReleaseTurnedLines();
  if (FAILED(hr)) {
    // Nothing of a pattern that failed part-way stays: the document is as before the finish.
    RestartUndoGroup();
  }
  return hr;
}

// The copier maps the document and its root container onto themselves: the copies land
// beside their sources.
HRESULT KalMatrix::PrepareCopier(com::Ref<IVexObjectCopier>* copier) {
  // The first selected element stands for the whole selection: its document and its container are
  // the ones mapped.
  const com::Ref<IUnknown> first = VexFirstSelected(m_pSelectSet);
  if (!first) return REPORT(E_FAIL);
  com::Ref<IVexPersistManager> persist;
  HRESULT hr = S_OK;
  if (FAILED(hr = EngGetObjectDocument(first.get(), persist.put()))) return REPORT(hr);
  com::Ref<IVexDocument> document = QueryAs<IVexDocument>(persist.get(), IID_IVexDocument);
  com::Ref<IVexGraphicContainer> root;
  if (FAILED(hr = GetDocumentGraphics(first.get(), root.put()))) return hr;
  hr = VexCoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                           copier->put_void());
  if (FAILED(hr)) return REPORT(hr);
  // Falls back on the persist manager itself where the document interface is not offered.
  IUnknown* documentTarget = document ? static_cast<IUnknown*>(document.get()) : persist.get();
  if (FAILED(hr = (*copier)->MapTarget(documentTarget, documentTarget, 0))) return REPORT(hr);
  if (FAILED(hr = (*copier)->MapTarget(root.get(), root.get(), 0))) return REPORT(hr);
  return S_OK;
}

HRESULT KalMatrix::CopyCells(IVexObjectCopier* copier, Lists& lists, int count, const double* dx, const double* dy,
                             const double* angle, const tagGPosition2d& turnCentre) {
  const bool adaptable = lists.Adaptable();
  com::Ref<IUnknown> series;
  HRESULT hr = S_OK;
  // A count of 0 makes no copies and succeeds.
  for (int i = 0; i < count && SUCCEEDED(hr); ++i) {
    com::Ref<IEnumUnknown> sources;
    // An enumerator is used up by one pass, so each cell gets a fresh one over the same selection.
    if (FAILED(hr = m_pSelectSet->Enumerate(sources.put()))) return REPORT(hr);
    if (FAILED(hr = EngCopyObjects(sources.get(), copier, series.inout(), 0))) return REPORT(hr);
    // The series runs through the cells and is closed once, after the last copy and before that
    // cell's copies are registered.
    if (i == count - 1 && FAILED(hr = EngEndCopies(series.get()))) return REPORT(hr);
    if (FAILED(hr = RegisterNewCopies(series.get()))) return hr;
    tagGMatrix2d m = NumMatrix2dTranslation({dx[i], dy[i]});
    // A plain move keeps horizontal, vertical and measured distances true, so only turned cells
    // are adapted. This happens before the transform, so that no copied relationship pulls against
    // the turn.
    if (angle) {
      if (adaptable && FAILED(hr = AdaptOutsideRelationships(copier, lists))) return hr;
      if (adaptable && FAILED(hr = AdaptInsideRelationships(copier, lists, angle[i]))) return hr;
      // The factors apply from left to right: centre to the origin, turn, centre back, then the
      // cell's move. With centre (5, 0), a counter-clockwise quarter turn and a move of (10, 0),
      // the point (7, 0) goes to (2, 0), (0, 2), (5, 2) and ends at (15, 2). The centre lands on
      // (15, 0), so dx and dy are the centre's displacement.
      const tagGMatrix2d turn = NumMatrix2dMultiply(
          NumMatrix2dMultiply(NumMatrix2dTranslation({-turnCentre.x, -turnCentre.y}), NumMatrix2dRotation(angle[i])),
          NumMatrix2dTranslation(turnCentre));
      m = NumMatrix2dMultiply(turn, m);
    }
    hr = TransformCopies(copier, m);
    // The copier's list holds the last cell's copies only: each cell's work, and the copying
    // of the relationships among its copies, stays the size of the selection.
    copier->Reset();
  }
  return hr;
}

// The copies made in the last cell that joined the document are announced as new.
HRESULT KalMatrix::RegisterNewCopies(IUnknown* series) {
  com::Ref<IVexObjectCopier> made = QueryAs<IVexObjectCopier>(series, IID_IVexObjectCopier);
  if (!made) return REPORT(E_NOINTERFACE);
  void* position = nullptr;
  HRESULT hr = made->GetStartPosition(&position);
  // The position turns null after the last entry, and a failed registration ends the loop as well.
  while (SUCCEEDED(hr) && position) {
    com::Ref<IUnknown> source, copy;
    DWORD flags = 0;
    if (FAILED(hr = made->GetNext(&position, source.put(), copy.put(), &flags))) break;
    if (flags & kCopyRegister) hr = EngRegisterNewObject(copy.get());
  }
  // Emptied after a failure too; on success the next cell then finds only its own copies listed.
  made->Reset();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The cell's copies move together, so the relationships among them hold as copied.
HRESULT KalMatrix::TransformCopies(IVexObjectCopier* copier, const tagGMatrix2d& m) {
  const tagGTransform3d transform = NumMatrix3dFrom2d(m);
  VexSelection sources;
  HRESULT hr = VexSelectedElements(m_pSelectSet, &sources);
  if (FAILED(hr)) return REPORT(hr);
  std::vector<com::Ref<IUnknown>> copies;
  for (const com::Ref<IUnknown>& source : sources) {
    com::Ref<IUnknown> copy;
    // Sources that were not copied, and copies that cannot be transformed, are left out instead of
    // failing the cell.
    if (copier->GetCopy(source.get(), copy.put(), nullptr) != S_OK) continue;
    if (QueryAs<IVexTransformable>(copy.get(), IID_IVexTransformable)) copies.push_back(std::move(copy));
  }
  // Bare pointers for the call below; the references in copies keep the elements alive until it
  // returns.
  std::vector<IUnknown*> graphics;
  for (const auto& copy : copies) graphics.push_back(copy.get());
  return TransformGraphics(graphics, &transform);
}

HRESULT KalMatrix::AdaptInsideRelationships(IVexObjectCopier* copier, const Lists& lists, double angle) {
  // A half turn leaves a horizontal line horizontal, so its relationship stays. A quarter turn
  // makes it vertical, so the relationship is exchanged. A turn of 30 degrees makes it neither, so
  // the relationship is deleted. Copied dimensions stop driving whatever the angle.
  const NumTurnClass turn = NumClassifyTurn(angle);
  for (LONG i = 0; i < lists.count; ++i) {
    com::Ref<IUnknown> copy;
    HRESULT hr = FindCopiedRelationship(copier, lists.relationships[i], &copy);
    if (FAILED(hr)) return REPORT(hr);
    if (hr == S_FALSE) continue;
    const LONG kind = lists.kinds ? lists.kinds[i] : -1;
    if (IsAxisKind(kind)) {
      if (turn.quarter) hr = TurnRelationship(copy.get(), kind);
      else if (!turn.keepsAxes && FAILED(hr = RelDelete(copy.get()))) REPORT(hr);
    } else if (FAILED(hr = SwitchOffDriving(copy.get()))) {
      REPORT(hr);
    }
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT KalMatrix::AdaptOutsideRelationships(IVexObjectCopier* copier, const Lists& lists) {
  for (LONG i = 0; i < lists.relatedCount; ++i) {
    com::Ref<IUnknown> copy;
    HRESULT hr = FindCopiedRelationship(copier, lists.related[i], &copy);
    if (FAILED(hr)) return REPORT(hr);
    if (hr == S_FALSE) continue;
    // A copy turned away from its source cannot be expected to keep the source's ties to the rest
    // of the drawing. Dimensions stay but only measure; other relationships are deleted.
    hr = QueryAs<IVexDimension>(copy.get(), IID_IVexDimension) ? SwitchOffDriving(copy.get()) : RelDelete(copy.get());
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

HRESULT KalMatrix::TurnRelationship(IUnknown* copy, LONG kind) {
  HRESULT hr = S_OK;
  com::Ref<IVexRelationship> relationship = QueryAs<IVexRelationship>(copy, IID_IVexRelationship);
  com::Ref<IEnumVexParticipants> participants;
  if (!relationship || FAILED(hr = relationship->EnumParticipants(participants.put()))) return REPORT(E_FAIL);
  tagVexRELPARTICIPANT items[2] = {};
  ULONG fetched = 0;
  // A relationship between points holds two elements, one on a line holds a single one.
  const ULONG wanted = kind == kHorizontalPoints || kind == kVerticalPoints ? 2 : 1;
  hr = participants->Next(wanted, items, &fetched);
  // Ownership is taken before the result is checked, so elements already fetched are released on
  // failure too. The items start zeroed, so a slot that was not filled adopts null.
  auto first = com::Ref<IUnknown>::Adopt(items[0].element);
  auto second = com::Ref<IUnknown>::Adopt(items[1].element);
  if (FAILED(hr) || fetched != wanted) return REPORT(E_FAIL);
  // The container that owns the relationship, else the one of the element it holds (none:
  // the builders take the elements' document).
  com::Ref<IVexGraphicContainer> container;
  // The owner is looked up while the relationship still exists; after the deletion below it could
  // no longer be asked.
  if (FAILED(EngGetObjectOwner(copy, 1, IID_IVexGraphicContainer, container.put_void())))
    EngGetObjectOwner(first.get(), 1, IID_IVexGraphicContainer, container.put_void());
  if (FAILED(hr = RelDelete(copy))) return REPORT(hr);
  switch (kind) {
    // Lines are only noted here and get their new relationship in RestoreTurnedRelationships.
    // Pairs of points are related again at once, on the same key points.
    case kHorizontalLine: m_toVertical.emplace_back(first.get()); break;
    case kVerticalLine: m_toHorizontal.emplace_back(first.get()); break;
    case kHorizontalPoints:
      hr = RelAddVerticalPoints(first.get(), items[0].keyPoint, second.get(), items[1].keyPoint, container.get(),
                                nullptr, 0);
      break;
    case kVerticalPoints:
      hr = RelAddHorizontalPoints(first.get(), items[0].keyPoint, second.get(), items[1].keyPoint, container.get(),
                                  nullptr, 0);
      break;
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The lines turned a quarter get their new relationship once the solver has put the copies
// where their remaining relationships hold them.
HRESULT KalMatrix::RestoreTurnedRelationships() {
  // Without postponed lines no extra solve is needed.
  if (m_toVertical.empty() && m_toHorizontal.empty()) return S_OK;
  EngBeginCalcGroup();
  HRESULT hr = Calculate();
  // The group is closed before the result is looked at, so a failed solve does not leave it open.
  EngEndCalcGroup();
  if (FAILED(hr)) return REPORT(hr);
  // A line without an owning container passes null, as in TurnRelationship, and the builder then
  // takes the line's own document.
  auto add = [&](const com::Ref<IUnknown>& line, bool vertical) {
    com::Ref<IVexGraphicContainer> container;
    EngGetObjectOwner(line.get(), 1, IID_IVexGraphicContainer, container.put_void());
    return vertical ? RelAddVertical(line.get(), container.get(), nullptr, 0)
                    : RelAddHorizontal(line.get(), container.get(), nullptr, 0);
  };
  for (const auto& line : m_toVertical)
    if (FAILED(hr = add(line, true))) return REPORT(hr);
  for (const auto& line : m_toHorizontal)
    if (FAILED(hr = add(line, false))) return REPORT(hr);
  return S_OK;
}

// Called after each CopyPattern, failed or not, so that lines of one pattern are not taken up by
// the next.
void KalMatrix::ReleaseTurnedLines() {
  m_toVertical.clear();
  m_toHorizontal.clear();
}
