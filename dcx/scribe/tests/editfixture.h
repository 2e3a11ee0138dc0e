// Text boxes placed by the text placement command (characters 5 units high), then that
// command stopped: the tests select the boxes and edit them with the in-place edit command,
// the modify text command or the select tool.
#pragma once

#include <string>
#include <vector>

#include "com/ref.h"
#include "style/style.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/select_set.h"
#include "scribefixture.h"
#include "scribeids.h"

namespace scribe_testing {


class EditSession : public TextSession {
 protected:
  // A finished box at (x, y) holding text; the placement command goes on.
  IUnknown* PlaceBox(double x, double y, const std::wstring& text) {
    Click(x, y);
    Chars(text);
    RightClick(x, y);
    std::vector<IUnknown*> boxes = BoxElements();
    return boxes.empty() ? nullptr : boxes.back();
  }
  // The document's text boxes in drawing order (no references).
  std::vector<IUnknown*> BoxElements() {
    std::vector<IUnknown*> boxes;
    for (drawcore::Element* element : Doc()->Elements())
      if (drawcore::TextBox* box = drawcore::TextBox::From(element->Identity())) boxes.push_back(box->Identity());
    return boxes;
  }
  void Select(std::initializer_list<IUnknown*> elements) {
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
  }
  std::string BoxText(size_t index = 0) { return Text(Boxes()[index]); }
  nlohmann::json FirstFormat(size_t index = 0) { return Boxes()[index]["geometry"]["runs"][0]["format"]; }
  // A model point on the first line of a box at (x, y), nearest to the caret before index.
  static std::pair<double, double> CharAt(double x, double y, const std::wstring& text, size_t index) {
    return {x + Width(text.substr(0, index)) + Width(text.substr(index, 1)) / 4, y - LineHeight() / 2};
  }
  // A ribbon button pressed, or a point of the view clicked.
  using TextSession::Press;
  void Press(std::pair<double, double> at) { Click(at.first, at.second); }
  std::string Running() { return session->ActiveCommandName(); }
  bool UndoGroupOpen() { return Doc()->IsUndoGroupOpen() == S_OK; }
  // Whether the active text style is the style of that name.
  bool IsActiveStyle(const wchar_t* name) {
    com::Ref<IUnknown> active, named;
    HGetActiveTextStyle(DocumentUnknown(), active.put());
    HGetTextStyle(DocumentUnknown(), name, named.put());
    return active && active.get() == named.get();
  }
  IUnknown* DocumentUnknown() { return static_cast<IVexPersistManager*>(Doc()); }
  VexRibbon* MainRibbon() { return VexRibbon::AwakeWith(IDC_TEXT_STYLE); }
};

}  // namespace scribe_testing
