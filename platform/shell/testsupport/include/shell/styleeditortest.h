// The base of tests of a style editor module: the editor created by its class id and driven
// through IStyleEditor, its sheet answered by the scripted user, in a session whose document
// holds the styles it edits.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "com/ref.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "style/styleeditor.h"

namespace shell::testing {

class StyleEditorTest : public SessionTest {
 protected:
  explicit StyleEditorTest(const CLSID& editorClass) : editorClass_(editorClass) {}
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

  com::Ref<IStyleEditor> editor;

 private:
  CLSID editorClass_;
};

}  // namespace shell::testing
