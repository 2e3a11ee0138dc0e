// A session with fashiondata registered, and the frame style wrappers reached as automation
// clients reach them: the document's frame style collection (HGetFrameStyles) and the frame
// styles it hands out, by their main interfaces or by IDispatch names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/eng.h"
#include "fashiondata/fashionauto.h"
#include "shell/dispatchtest.h"
#include "shell/sessiontest.h"
#include "style/style.h"

namespace fashiontest {

using namespace shell::testing::automation;

class FashionFixture : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(HGetFrameStyles(Doc()->Identity(), engineStyles.put()), S_OK);
    ASSERT_EQ(engineStyles->QueryInterface(IID_ILibraryStylesCollection, styles.put_void()), S_OK);
    ASSERT_EQ(engineStyles->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
  }
  void TearDown() override {
    dispatch.reset();
    styles.reset();
    engineStyles.reset();
    SessionTest::TearDown();
  }
  com::Ref<IDispatch> AddStyle(const wchar_t* name, const wchar_t* basedOn = L"") {
    com::Bstr named{std::wstring(name)}, base{std::wstring(basedOn)};
    com::Ref<IDispatch> made;
    EXPECT_EQ(styles->Add(named.get(), base.get(), made.put()), S_OK);
    return made;
  }
  // The engine's frame style of that name (null when there is none).
  com::Ref<IUnknown> EngineStyle(const wchar_t* name) {
    com::Bstr named{std::wstring(name)};
    LONG id = 0;
    com::Ref<IUnknown> style;
    if (Librarian()->FindStyleId(named.get(), FrameStyleTypeId, &id) == S_OK) Librarian()->GetStyleByKey(id, style.put());
    return style;
  }
  static com::Ref<ILibraryStyle> Main(IUnknown* object) {
    com::Ref<ILibraryStyle> main;
    if (object) object->QueryInterface(IID_ILibraryStyle, main.put_void());
    return main;
  }
  static std::wstring NameOf(IUnknown* object) {
    BSTR name = nullptr;
    if (auto main = Main(object)) main->get_Name(&name);
    return Take(name);
  }

  com::Ref<IUnknown> engineStyles;
  com::Ref<ILibraryStylesCollection> styles;
  com::Ref<IDispatch> dispatch;
};

}  // namespace fashiontest
