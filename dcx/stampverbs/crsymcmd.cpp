/*
 * Turns a click into a symbol file whose origin is the point clicked. Mouse moves keep m_origin
 * current and marker circles are drawn about it; the left button fixes the point, calls Save
 * directly and stops the command, so the commit steps inherited from the placement base stay
 * empty. Save asks for a path, measures the selection, has the document render it into a storage
 * and copies that into a transacted file. m_origin links the two halves: the pointer handlers set
 * it, and the file's symbol position is written from it.
 */
#include "crsymcmd.h"

#include <algorithm>
#include <cstdint>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalproperties.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_format.h"
#include "drawcore/persist_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "paperlite/paperlite.h"
#include "planar/ellipses.h"
#include "prefkeeper/prefscolor.h"
#include "stampverbsapp.h"
#include "stampverbsids.h"
#include "symbol/symbolplace.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_KAL_PLACE_COMMAND(CreateSymbolCMD, CLSID_CreateSymbolCMD, kSymbolOriginProgId)

BEGIN_MESSAGE_MAP(CreateSymbolCMD, KalPlace)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// STGM_TRANSACTED holds all changes back until the file's Commit, which WriteSymbolFile relies on;
// STGM_CREATE lets the new file replace one of the same name.
constexpr DWORD kSymbolFileMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_NONE | STGM_READWRITE;
// Structured storage opens a stream inside a storage only with exclusive sharing.
constexpr DWORD kVersionStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr double kInnerMarkerPixels = 5.0;

// An object that joins the select set for the time of a save and leaves it on every path.
class SelectedForSave {
 public:
  SelectedForSave(IVexSelectSet* selectSet, IUnknown* object) : selectSet_(selectSet), object_(object) {
    // Only S_OK counts as having joined. After any other answer, S_FALSE for example, the
    // destructor leaves the set alone, so an object that this guard did not add is not taken out.
    added_ = object_ && selectSet_->Add(object_.get()) == S_OK;
  }
  ~SelectedForSave() {
    if (added_) selectSet_->Remove(object_.get());
  }
  SelectedForSave(const SelectedForSave&) = delete;
  SelectedForSave& operator=(const SelectedForSave&) = delete;

 private:
  // Held without a reference: the select set has to outlive this guard, while the object is kept
  // alive by its own reference.
  IVexSelectSet* selectSet_;
  com::Ref<IUnknown> object_;
  bool added_ = false;
};

// The rendered document's "DocVersion2": its first two words stay, the third says the file
// is a symbol. A rendering without the stream is left as it is.
HRESULT MarkAsSymbolFile(IStorage* file) {
  com::Ref<IStream> version;
  HRESULT hr = file->OpenStream(drawcore::kVersionStream, nullptr, kVersionStreamMode, 0, version.put());
  if (hr == STG_E_FILENOTFOUND) return S_OK;
  if (FAILED(hr)) return hr;
  LARGE_INTEGER kindOffset{};
  // Two 32-bit words of 4 bytes each come before the kind, so it starts at byte 8.
  kindOffset.QuadPart = 8;
  if (FAILED(hr = version->Seek(kindOffset, STREAM_SEEK_SET, nullptr))) return hr;
  const std::uint32_t kind = drawcore::kSymbolFile;
  ULONG written = 0;
  if (FAILED(hr = version->Write(&kind, sizeof kind, &written))) return hr;
  // A stream can report success and still take fewer bytes than asked, so a short write is turned
  // into an error here.
  if (written != sizeof kind) return STG_E_MEDIUMFULL;
  return version->Commit(STGC_DEFAULT);
}

}  // namespace

CreateSymbolCMD::~CreateSymbolCMD() = default;

void CreateSymbolCMD::CmdInit() { KalPlace::CmdInit(); }

HRESULT CreateSymbolCMD::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  const UINT prompt = IDS_SYMBOL_ORIGIN_PROMPT;
  LoadPrompts(1, &prompt, &m_prompt);
  KalPrefsColor colours;
  // An unreadable colour preference does not stop the command; the markers are then red.
  if (FAILED(colours.GetColor(1, &m_crHighlight))) m_crHighlight = RGB(255, 0, 0);
  return InitState();
}

HRESULT CreateSymbolCMD::WakeUp(LONG flags) {
  HRESULT hr = KalPlaceCommand::WakeUp(flags);
  if (FAILED(hr)) return hr;
  return SetState();
}

HRESULT CreateSymbolCMD::OnIdle(LONG count) { return KalPlace::OnIdle(count); }

HRESULT CreateSymbolCMD::GetProperties(LONG* first, LONG* second) {
  return KalTellProperties(first, second, kVexInteractiveCommand, 0);
}

// ---- State ------------------------------------------------------------------------------------

HRESULT CreateSymbolCMD::InitState() {
  KalPlace::InitState();
  // With no point yet, Evaluate does nothing and ReadyForDynamics answers 0; the first mouse move
  // or click that finds the views ready sets the flag.
  m_bPointValid = false;
  return S_OK;
}

HRESULT CreateSymbolCMD::SetState() { return SetPrompt(m_prompt); }

HRESULT CreateSymbolCMD::Evaluate() {
  if (!m_bPointValid) return S_OK;
  // m_origin is passed by address, so the sensing can change the point as well as fill m_holder.
  // Later steps should read m_origin and not the raw mouse position.
  return SensingHelper()->Evaluate(m_pView, m_pDocument, &m_origin, &m_holder, 0);
}

int CreateSymbolCMD::ReadyForDynamics() { return m_bPointValid ? 1 : 0; }
// Answers 0 throughout, since the result of this command is a file and not an element in the
// document. OnLButtonUp calls Save itself, and the creation and commit steps below have nothing to
// do.
int CreateSymbolCMD::ReadyForCommit() { return 0; }
HRESULT CreateSymbolCMD::CommitToDataBase() { return S_OK; }
HRESULT CreateSymbolCMD::CreateElement() { return S_OK; }
HRESULT CreateSymbolCMD::BuildGeometry() { return S_OK; }
HRESULT CreateSymbolCMD::ElementCleanup() { return S_OK; }

HRESULT CreateSymbolCMD::ConstraintCleanup() {
  SensingHelper()->Clear();
  // The holder is released together with the helper's findings, so no reference to a sensed
  // element is kept past the cleanup.
  m_holder.Release();
  return S_OK;
}

HRESULT CreateSymbolCMD::DoFeedBack() {
  HRESULT hr = DrawFeedBack();
  // Set only when the drawing succeeded; ShowDynamics clears it again when it erases.
  if (SUCCEEDED(hr)) m_bFeedbackShown = true;
  return hr;
}

// Two circles about the origin, 5 and 15 pixels across, in the highlight colour.
HRESULT CreateSymbolCMD::ShowDynamics(bool erase) {
  if (erase) {
    m_bFeedbackShown = false;
    return m_pView ? m_dynamics.ClearElements(m_pView, 1) : S_OK;
  }
  double inner = 0.0;
  // The size is converted from pixels to model units at each drawing, so the markers look equally
  // large at every zoom: at 0.1 units per pixel, inner is 0.5 and the outer circle uses 1.5.
  if (FAILED(DCToModel(kInnerMarkerPixels, &inner))) return REPORT(E_FAIL);
  tagGCurve2d circles[2] = {};
  int status = 0;
  G2dEllipseFromCenterAxes(&m_origin, 3 * inner, 3 * inner, 0.0, &circles[0].ellipse, &status);
  // The second circle is built only when the first succeeded, so the one check of status below
  // covers both.
  if (!status) G2dEllipseFromCenterAxes(&m_origin, inner, inner, 0.0, &circles[1].ellipse, &status);
  if (status) return REPORT(E_FAIL);
  const unsigned char kinds[2] = {G2D_KIND_ELLIPSE, G2D_KIND_ELLIPSE};
  const int styles[2] = {0, 0}, weights[2] = {1, 1};
  const COLORREF colours[2] = {m_crHighlight, m_crHighlight};
  return m_dynamics.DisplayElements(m_pView, 1, circles, kinds, 2, styles, weights, colours);
}

// ---- Pointer input -----------------------------------------------------------------------------

void CreateSymbolCMD::OnMouseMove(UINT flags, CPoint point) {
  // A repeated message with the same point and flags would only sense and redraw the same thing.
  if (point.x == m_lastPoint.x && point.y == m_lastPoint.y && flags == m_lastFlags) return;
  m_lastPoint = point;
  m_lastFlags = flags;
  if (!ViewsReady()) return;
  DCToModel(point, &m_origin);
  m_bPointValid = true;
  SensingHelper()->Locate(m_pView, point, 1);
  Transition();
}

void CreateSymbolCMD::OnLButtonUp(UINT, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  DCToModel(point, &m_origin);
  m_bPointValid = true;
  SensingHelper()->Locate(m_pView, point, 0);
  Transition();
  // Save writes m_origin into the file, so the point is set, located and passed through Transition
  // first. Its result is not looked at: the command stops after a cancelled or failed save too.
  Save();
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

void CreateSymbolCMD::OnRButtonUp(UINT, CPoint) {
  // Ends the command without saving.
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

// ---- The save ---------------------------------------------------------------------------------------

HRESULT CreateSymbolCMD::Save() {
  if (!m_pSelectSet || !m_pDocument) return S_OK;
  com::Ref<IUnknown> documentObject;
  HRESULT hr = m_pDocument->GetSelectSet(IID_IUnknown, documentObject.put_void());
  if (FAILED(hr)) return REPORT(hr);
  // The document's own object has to join before the selection is enumerated, so that the
  // enumeration is taken with it in the set. The guard takes it out again on every return below, a
  // cancelled dialog included.
  const SelectedForSave joined(m_pSelectSet, documentObject.get());
  com::Ref<IEnumUnknown> selection;
  if (FAILED(hr = m_pSelectSet->Enumerate(selection.put()))) return REPORT(hr);
  std::wstring path;
  bool cancelled = false;
  // The path is asked for before any rendering, so a cancel costs nothing. It returns hr, which is
  // then S_OK: cancelling is no error.
  if (FAILED(hr = AskForPath(&path, &cancelled)) || cancelled) return hr;
  tagGBox2d range{};
  if (FAILED(hr = SelectionRange(&range))) return hr;
  com::Ref<IStorage> rendered;
  if (FAILED(hr = Render(selection.get(), &rendered))) return hr;
  if (FAILED(hr = WriteSymbolFile(path, rendered.get(), range))) return hr;
  return Calculate();
}

// The paper library is loaded for the dialog alone and freed right after it.
HRESULT CreateSymbolCMD::AskForPath(std::wstring* path, bool* cancelled) {
  if (!LoadPaperlite()) {
    // Freed after a failed load as well, so both outcomes leave through the same release.
    FreePaperlite();
    return REPORT(E_FAIL);
  }
  HINSTANCE resources = nullptr;
  GetSymbolResourceHandle(&resources);
  GUserText title, filter;
  title.LoadStringResource(resources, IDS_SAVE_SYMBOL_TITLE);
  filter.LoadStringResource(resources, IDS_CREATE_SYMBOL);
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  wchar_t chosen[kPaperlitePathLength] = {};
  const int answer = PaperliteFileDialog(title.c_str(), folder, filter.c_str(), chosen);
  FreePaperlite();
  *cancelled = answer == kPaperliteCancelled;
  // Cancelling is a success with the flag set; the caller has to test the flag, because path is
  // left unset.
  if (*cancelled) return S_OK;
  if (answer != 0) return REPORT(E_FAIL);
  *path = chosen;
  return S_OK;
}

HRESULT CreateSymbolCMD::Render(IEnumUnknown* selection, com::Ref<IStorage>* rendered) {
  com::Ref<IVexDataTransfer> transfer;
  HRESULT hr = m_pDocument->QueryInterface(IID_IVexDataTransfer, transfer.put_void());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexApplicationService> application;
  if (FAILED(hr = EngGetApplication(IID_IVexApplicationService, application.put_void()))) return REPORT(hr);
  // Announcements held by the engine flow while the document renders; none held, none are
  // held again afterwards.
  hr = EngReleaseUpdates();
  // E_UNEXPECTED is taken to mean that nothing was held, and rendering goes on. The flag remembers
  // whether a hold was really released, so that only such a hold is put back, here on failure and
  // after the rendering.
  const bool released = SUCCEEDED(hr);
  if (FAILED(hr) && hr != E_UNEXPECTED) return REPORT(hr);
  if (FAILED(hr = application->SetRendering(1, m_pDocument))) {
    if (released) EngHoldUpdates();
    return REPORT(hr);
  }
  STGMEDIUM medium{};
  void* storage = nullptr;
  hr = transfer->RenderData(selection, &storage, &medium);
  // The hold is restored and the rendering state ended before any result is tested, so a failed
  // rendering leaves neither behind.
  const HRESULT held = released ? EngHoldUpdates() : S_OK;
  application->SetRendering(0, nullptr);
  ReleaseStgMedium(&medium);
  // The reference returned by RenderData is taken over without adding another, and only on
  // success; after a failure the pointer is ignored.
  auto owned = com::Ref<IStorage>::Adopt(SUCCEEDED(hr) ? static_cast<IStorage*>(storage) : nullptr);
  // A rendering error is reported ahead of one from restoring the hold. Either one leaves the
  // caller's storage unset.
  if (FAILED(hr) || FAILED(hr = held)) return REPORT(hr);
  *rendered = std::move(owned);
  return S_OK;
}

// The file is one transaction: nothing reaches the disk before the last step's commit, and a
// failure on the way leaves the path as it was (an earlier file whole, or none).
HRESULT CreateSymbolCMD::WriteSymbolFile(const std::wstring& path, IStorage* rendered, const tagGBox2d& range) {
  com::Ref<IStorage> file;
  HRESULT hr = StgCreateDocfile(path.c_str(), kSymbolFileMode, 0, file.put());
  if (FAILED(hr)) return REPORT(hr);
  // The copy comes first because the later steps work on its contents: MarkAsSymbolFile changes a
  // stream that arrives with it.
  if (FAILED(hr = rendered->CopyTo(0, nullptr, nullptr, file.get()))) return REPORT(hr);
  if (FAILED(hr = WriteClassStg(file.get(), CLSID_DrawingDocument))) return REPORT(hr);
  if (FAILED(hr = MarkAsSymbolFile(file.get()))) return REPORT(hr);
  if (FAILED(hr = SetSymbolPositionInStorage(file.get(), &range, &m_origin, 0))) return REPORT(hr);
  // Returning before this line releases the file uncommitted, which discards everything written to
  // it.
  if (FAILED(hr = file->Commit(STGC_OVERWRITE))) return REPORT(hr);
  return S_OK;
}

// The range of the selected elements that tell theirs, united.
HRESULT CreateSymbolCMD::SelectionRange(tagGBox2d* range) const {
  VexSelection items;
  HRESULT hr = VexSelectedElements(m_pSelectSet, &items);
  if (FAILED(hr)) return REPORT(hr);
  bool any = false;
  for (const com::Ref<IUnknown>& item : items) {
    auto update = COM_QUERY_AS(IVexElementUpdate, item.get());
    tagGBox2d box{};
    // An element that has no range to offer is left out of the box but does not stop the save.
    if (!update || FAILED(update->GetRange2d(&box.x1, &box.y1, &box.x2, &box.y2))) continue;
    // The first box replaces the caller's zeros, which would otherwise pull the range to 0,0.
    // Boxes (2,2)-(4,3) and (3,1)-(5,2) unite to (2,1)-(5,3).
    if (!any) *range = box;
    range->x1 = std::min(range->x1, box.x1), range->y1 = std::min(range->y1, box.y1);
    range->x2 = std::max(range->x2, box.x2), range->y2 = std::max(range->y2, box.y2);
    any = true;
  }
  // With no range at all the box shrinks to the origin point, so the symbol position still gets
  // defined coordinates.
  if (!any) *range = {m_origin.x, m_origin.y, m_origin.x, m_origin.y};
  return S_OK;
}
