// The node commands: one click on the selected B-spline curve edits it at the click, as one
// undo step; the node found there becomes current and the command ends. A command derives
// from KalNodeCommand<itself> and gives (DECLARE_KAL_NODE_COMMAND declares all but the edit)
//
//   kPrompt    the prompt shown until the click
//   kUndoText  the name of the step
//   HRESULT EditAt(const tagGPosition2d& at)   the command's edit at the clicked point
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "cmdframe/kalcommandimpl.h"
#include "reshapeids.h"
#include "kalcrvspt.h"

template <class Cmd>
class KalNodeCommand : public KalCurveSupport {
 public:
  KalNodeCommand() = default;
  explicit KalNodeCommand(IUnknown* outer) : KalCurveSupport(outer) {}
  ~KalNodeCommand() override { ReleaseDragObjects(); }

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = KalCurveSupport::Init(document, view, arguments);
    if (FAILED(hr)) return hr;
    return InitForClick(Cmd::kPrompt);
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalCurveSupport::WakeUp(flags);
    if (FAILED(hr)) return hr;
    WakeForClick(Cmd::kUndoText);
    return InitState();
  }

 protected:
  using CommandBase = KalNodeCommand;

  void OnLButtonUp(UINT /*flags*/, CPoint point) {
    if (SUCCEEDED(DCToModel(POINT{point.x, point.y}, &m_at))) {
      m_clicked = true;
      static_cast<Cmd&>(*this).EditAt(m_at);
    }
    FinishClick();
  }
};

// The head of a node command's class: DECLARE_KAL_COMMAND on the template, its message map
// (the click) and what the template reads of it (kPrompt, kUndoText). What follows it is
// private.
#define DECLARE_KAL_NODE_COMMAND(Cmd, source, prompt, undoText) \
  DECLARE_KAL_COMMAND(Cmd, KalNodeCommand, source)              \
  DECLARE_MESSAGE_MAP()                                         \
                                                                \
 private:                                                       \
  static constexpr UINT kPrompt = prompt;                       \
  static constexpr UINT kUndoText = undoText;
// The run-time class, constructors, destructor and message map (the click) of a node command.
#define IMPLEMENT_KAL_NODE_COMMAND(Cmd, clsid, progId)       \
  IMPLEMENT_KAL_COMMAND(Cmd, KalCurveSupport, clsid, progId) \
  BEGIN_MESSAGE_MAP(Cmd, KalCurveSupport)                    \
  ON_WM_LBUTTONUP()                                          \
  END_MESSAGE_MAP()                                          \
  Cmd::~Cmd() = default;
