/*
 * Undo and redo share one path: each class hands StepCmd a table of engine functions, and WakeUp
 * asks for the count, lets StepsWanted settle how many steps to take and passes that number to
 * StepAndUpdate. The argument text kept by Init decides between a single step and the list. The
 * wait cursor set on waking stays until Sleep puts the earlier one back.
 */
#include "undocmd.h"

#include "cmdframe/cmdreport.h"
#include "control/vextoolbar.h"
#include "copyids.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "stepviews.h"
#include "win/api.h"

namespace {

// The names the engine gave, freed on every path out.
class StepNames {
 public:
  ~StepNames() {
    // The engine takes the array back together with its count, so the two are held side by side;
    // without an array there is nothing to free.
    if (names_) EngFreeStepNames(count_, names_);
  }
  LPWSTR** Put() { return &names_; }
  LONG* Count() { return &count_; }
  LPWSTR* Names() const { return names_; }
  LONG Size() const { return count_; }

 private:
  LPWSTR* names_ = nullptr;
  LONG count_ = 0;
};

}  // namespace

IMPLEMENT_DYNAMIC(StepCmd, VexMsgTarget)

IMPLEMENT_VEX_COMMAND(Undo, StepCmd, CLSID_UndoCmd, kUndoProgId)
IMPLEMENT_VEX_COMMAND(Redo, StepCmd, CLSID_RedoCmd, kRedoProgId)

Undo::Undo() : StepCmd(Direction{EngGetUndoCount, EngGetUndoNames, EngUndoSteps, 1}) {}
Undo::~Undo() = default;
Redo::Redo() : StepCmd(Direction{EngGetRedoCount, EngGetRedoNames, EngRedoSteps, 0}) {}
Redo::~Redo() = default;

HRESULT StepCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  m_arguments = arguments ? arguments : L"";
  return hr;
}

HRESULT StepCmd::Sleep(LONG flags) {
  // The list window is kept between runs and reused by StepsFromList; only the final sleep
  // destroys it.
  if (flags & kVexFinalSleep) m_stepList.DestroyWindow();
  HRESULT hr = VexMsgTarget::Sleep(flags);
  if (FAILED(hr)) REPORT(hr);
  RestoreCursor();
  return hr;
}

void StepCmd::RestoreCursor() {
  if (m_hSavedCursor) ::SetCursor(m_hSavedCursor);
  m_hSavedCursor = nullptr;
}

HRESULT StepCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pPersist) return REPORT(E_POINTER);
  HCURSOR previous = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Only the first cursor is kept. A second wake before a sleep would otherwise save the wait
  // cursor and later restore that.
  if (!m_hSavedCursor) m_hSavedCursor = previous;
  LONG count = 0;
  if (FAILED(hr = m_direction.count(m_pPersist, &count))) return REPORT(hr);
  if (count == 0) return S_OK;
  LONG steps = 0;
  // A dismissed list (S_FALSE) and zero steps both leave here, before the select sets are cleared
  // or the engine steps.
  if (FAILED(hr = StepsWanted(count, &steps)) || hr == S_FALSE || steps == 0) return hr;
  return StepAndUpdate(steps);
}

HRESULT StepCmd::StepsWanted(LONG count, LONG* steps) {
  *steps = 0;
  StepNames names;
  HRESULT hr = m_direction.names(m_pPersist, count, names.Put(), names.Count());
  if (FAILED(hr)) return REPORT(hr);
  if (!names.Names() || names.Size() == 0) return S_OK;  // nothing to step
  if (m_arguments.empty()) {
    *steps = 1;
    return S_OK;
  }
  return StepsFromList(names.Names(), names.Size(), steps);
}

// The drop-down list: every name in the engine's order, the first marked, shown under the
// toolbar button pressed last; the user's marking is the number of steps.
HRESULT StepCmd::StepsFromList(LPWSTR* names, LONG count, LONG* steps) {
  if (!m_stepList.Window() && !m_stepList.Create(EngGetMainFrame(), m_direction.listMode, 6)) return REPORT(E_FAIL);
  HWND list = m_stepList.ListBox();
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (LONG i = 0; i < count; ++i) {
    const LRESULT added = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    if (added == LB_ERRSPACE) return REPORT(E_OUTOFMEMORY);
    if (added == LB_ERR) return REPORT(E_FAIL);
  }
  SendMessage(list, LB_SETSEL, TRUE, 0);
  // With a first index not below the last, the message unmarks the range: for 5 names, 5 and 1
  // unmark entries 1 to 4 and leave entry 0 marked, which means one step.
  SendMessage(list, LB_SELITEMRANGEEX, count, 1);
  const RECT& button = VexToolBar::m_rectLast;
  if (m_stepList.DisplayList(button.left, button.bottom, button.bottom - button.top) != 1) return S_FALSE;
  *steps = static_cast<LONG>(SendMessage(list, LB_GETSELCOUNT, 0, 0));
  return *steps > 0 ? S_OK : S_FALSE;
}

HRESULT StepCmd::StepAndUpdate(LONG steps) {
  if (!m_pView) return REPORT(E_POINTER);
  HRESULT hr = ClearViewSelectSets(m_pView);
  if (FAILED(hr)) return hr;
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  // The step fills range and fuzz, which the view update needs, so a failed step updates no view.
  if (FAILED(hr = m_direction.step(m_pPersist, steps, &range, &fuzz))) return REPORT(hr);
  return UpdateViewsAfterStep(m_pPersist, range, fuzz);
}
