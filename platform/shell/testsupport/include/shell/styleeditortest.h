// The base of tests of a style editor module: the editor created by its class id and driven
// through IStyleEditor, its sheet answered by the scripted user, in a session whose document
// holds the styles it edits, read back through the document's calls for the style type.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "style/styleeditor.h"

namespace shell::testing {

class StyleEditorTest : public SessionTest {
 protected:
  // The document's calls that hand out a style of the type by its name, and the active one.
  using NamedStyleCall = HRESULT (*)(IUnknown* document, LPCOLESTR name, IUnknown** style);
  using ActiveStyleCall = HRESULT (*)(IUnknown* document, IUnknown** style);

  StyleEditorTest(const CLSID& editorClass, NamedStyleCall named, ActiveStyleCall active)
      : editorClass_(editorClass), named_(named), active_(active) {}
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(CoCreateInstance(editorClass_, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor, editor.put_void()), S_OK);
  }
  void TearDown() override {
    editor = {};
    SessionTest::TearDown();
  }
  IUnknown* Document() { return Doc()->Identity(); }
  void AnswerSheet(std::vector<Step> steps) { shell::testing::AnswerSheet(*session, std::move(steps)); }
  // The style of a name (the active one when two bear it); null when there is none.
  com::Ref<IUnknown> StyleNamed(const std::wstring& name) {
    com::Ref<IUnknown> style;
    named_(Document(), name.c_str(), style.put());
    return style;
  }
  com::Ref<IUnknown> ActiveStyle() {
    com::Ref<IUnknown> style;
    EXPECT_EQ(active_(Document(), style.put()), S_OK);
    return style;
  }

  com::Ref<IStyleEditor> editor;

 private:
  CLSID editorClass_;
  NamedStyleCall named_;
  ActiveStyleCall active_;
};

}  // namespace shell::testing
