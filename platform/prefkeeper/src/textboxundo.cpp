// The text box defaults as one state of a document's undo history: a sheet that writes them
// inside an undo group records them first, so that undoing its step puts them back.
#include <any>
#include <string>

#include "drawcore/document.h"
#include "drawcore/undo_recorder.h"
#include "prefkeeper/prefstextbox.h"

namespace {

// One snapshot of the text box defaults. A new default needs a field here and a line in both
// SaveState and RestoreState, or undo will leave it out.
struct TextBoxDefaults {
  int horizontal = 0, vertical = 0, alignment = 0, flow = 0, border = 0, shadow = 0, fill = 0, separators = 0, type = 1;
  COLORREF borderColor = 0, fillColor = 0;
  double left = 0, right = 0, top = 0, bottom = 0, shadowOffset = 0, lineWidth = 0;
  std::wstring lineStyle;
};

class TextBoxDefaultsState final : public drawcore::UndoableState {
 public:
  // The undo recorder is given this object's address, so it is a static that outlives the call to
  // RecordForUndo.
  static TextBoxDefaultsState& Instance() {
    static TextBoxDefaultsState state;
    return state;
  }

  // Reads the defaults through the public getters into a snapshot that no longer depends on the
  // store. A field keeps its initial value where a getter writes nothing.
  std::any SaveState() const override {
    const KalPrefsTextBox p;
    TextBoxDefaults d;
    p.GetHorizontalJustification(&d.horizontal);
    p.GetVerticalJustification(&d.vertical);
    p.GetTextBoxAlignment(&d.alignment);
    p.GetFlowOri(&d.flow);
    p.GetBorder(&d.border);
    p.GetShadow(&d.shadow);
    p.GetFill(&d.fill);
    p.GetParagraphSeparators(&d.separators);
    p.GetBorderType(&d.type);
    p.GetBorderColor(&d.borderColor);
    p.GetFillColor(&d.fillColor);
    p.GetLeftMargin(&d.left);
    p.GetRightMargin(&d.right);
    p.GetTopMargin(&d.top);
    p.GetBottomMargin(&d.bottom);
    p.GetShadowOffset(&d.shadowOffset);
    p.GetBorderLineWidth(&d.lineWidth);
    BSTR name = nullptr;
    if (SUCCEEDED(p.GetBorderLineStyle(&name)) && name) d.lineStyle = name;
    // The snapshot has its own copy of the name by now, so the BSTR can go; freeing null does
    // nothing.
    SysFreeString(name);
    return d;
  }

  void RestoreState(const std::any& state) override {
    // The state must be one that SaveState made; any other type makes any_cast throw before a
    // default is changed.
    const auto& d = std::any_cast<const TextBoxDefaults&>(state);
    KalPrefsTextBox p;
    p.SetHorizontalJustification(d.horizontal);
    p.SetVerticalJustification(d.vertical);
    p.SetTextBoxAlignment(d.alignment);
    p.SetFlowOri(d.flow);
    p.SetBorder(d.border);
    p.SetShadow(d.shadow);
    p.SetFill(d.fill);
    p.SetParagraphSeparators(d.separators);
    p.SetBorderType(d.type);
    p.SetBorderColor(d.borderColor);
    p.SetFillColor(d.fillColor);
    p.SetLeftMargin(d.left);
    p.SetRightMargin(d.right);
    p.SetTopMargin(d.top);
    p.SetBottomMargin(d.bottom);
    p.SetShadowOffset(d.shadowOffset);
    p.SetBorderLineWidth(d.lineWidth);
    p.SetBorderLineStyle(d.lineStyle.c_str());
  }
};

}  // namespace

// Call this before writing the defaults, since the snapshot has to hold the old values. An object
// that is not a document gives E_INVALIDARG.
HRESULT KalPrefsTextBox::RecordForUndo(IUnknown* document) {
  drawcore::Document* owner = drawcore::Document::From(document);
  if (!owner) return E_INVALIDARG;
  // With no group open there is no step to attach the state to, so nothing is recorded and the
  // call still succeeds.
  if (owner->Undo().GroupOpen()) owner->Undo().RecordState(&TextBoxDefaultsState::Instance(), nullptr);
  return S_OK;
}
