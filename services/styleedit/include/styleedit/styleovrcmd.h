// The command that changes a kind's active style for what is drawn next. One shot: its first
// WakeUp wakes the message target, has the kind's style editor (class Cmd::kEditorClassText,
// made by Cmd::CreateEditor) run its sheet in override mode on the active style
// (Cmd::GetActiveStyle), and ends the command. A kind that names an undo step (Cmd::kOverrideUndoText)
// runs all of it inside that step, taken back when a step of it failed, and answers the
// step's close; otherwise it answers the editor's.
//
//   class CThingStyleOverride : public StyleOverrideCommand<CThingStyleOverride> {
//     DECLARE_KAL_COMMAND(CThingStyleOverride, StyleOverrideCommand, "dcx\\thing\\thingovr")
//     static HRESULT CreateEditor(REFCLSID editorClass, IStyleEditor** editor);
//     static HRESULT GetActiveStyle(IUnknown* document, IUnknown** style);
//     static constexpr const wchar_t* kEditorClassText = ...;
//   };
#pragma once

#include "cmdframe/cmdreport.h"
#include "cmdframe/kaloneshotrep.h"
#include "com/guid.h"
#include "com/ref.h"
#include "style/styleeditor.h"
#include "verbframe/vexmsgtarget.h"

template <class Cmd>
class StyleOverrideCommand : public KalOneShotReportingInit<Cmd, VexMsgTarget> {
 public:
  using KalOneShotReportingInit<Cmd, VexMsgTarget>::KalOneShotReportingInit;

  HRESULT WakeUp(LONG flags) override {
    if constexpr (Cmd::kOverrideUndoText == nullptr) {
      const HRESULT hr = WakeAndOverride(flags);
      this->EndCommand();
      return hr;
    }
    // Not RunJoiningUndoStep: the wake-up answers the step's close, even after a failed override.
    HRESULT hr = this->BeginUndoRecording(Cmd::kOverrideUndoText, kVexUndoTransparent);
    if (FAILED(hr)) return this->Report(hr);
    hr = WakeAndOverride(flags);
    const HRESULT closed = this->EndUndoRecording(FAILED(hr) ? 1 : 0);
    this->EndCommand();
    return closed;
  }

 protected:
  using CommandBase = StyleOverrideCommand;
  static constexpr const wchar_t* kOverrideUndoText = nullptr;

 private:
  HRESULT WakeAndOverride(LONG flags) {
    HRESULT hr = VexMsgTarget::WakeUp(flags);
    return FAILED(hr) ? this->Report(hr) : OverrideActiveStyle();
  }

  HRESULT OverrideActiveStyle() {
    CLSID editorClass{};
    HRESULT hr = CLSIDFromString(Cmd::kEditorClassText, &editorClass);
    if (FAILED(hr)) return this->Report(hr);
    com::Ref<IUnknown> active;
    if (FAILED(hr = Cmd::GetActiveStyle(this->m_pDocument, active.put()))) return this->Report(hr);
    com::Ref<IStyleEditor> editor;
    if (FAILED(hr = Cmd::CreateEditor(editorClass, editor.put()))) return this->Report(hr);
    com::Ref<IUnknown> ignored;
    if (FAILED(hr = editor->OverrideStyle(active.get(), ignored.get(), this->m_pDocument))) return this->Report(hr);
    return hr;
  }
};
