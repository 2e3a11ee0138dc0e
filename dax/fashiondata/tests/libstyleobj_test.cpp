// A frame style's automation object as clients use it: its settings, values, name and class
// word, and the module's entry points.
#include <gtest/gtest.h>

#include "fashionfixture.h"
#include "shell/serverexports.h"

namespace fashiontest {
namespace {

class fashiondata_Style : public FashionFixture {};

// Each case writes through the automation property and reads back twice, once from the engine
// style by flag value and once from the property. A value kept on one side alone would therefore
// fail.
TEST_F(fashiondata_Style, SettingsFollowTheLowWordOfWhatIsPutAndReadAsTrue) {
  com::Ref<IDispatch> style = AddStyle(L"Frame");
  com::Ref<ILibraryStyle> main = Main(style.get());
  ASSERT_TRUE(main);
  com::Ref<IVexFrameStyle> engine = COM_QUERY_AS(IVexFrameStyle, EngineStyle(L"Frame").get());
  struct Case {
    const char* given;
    shell::testing::Arg value;
    bool on;
  };
  // The low 16 bits decide: 0x10000 & 0xFFFF is 0, so that case reads false, while 0x10001 leaves
  // 1 and reads true.
  const Case cases[] = {{"VARIANT_TRUE", -1, true}, {"1", 1, true}, {"0x10000: low word zero", 0x10000, false},
                        {"0x10001", 0x10001, true}, {"0", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ASSERT_EQ(Put(style.get(), L"Setting29", c.value), S_OK);
    // A start value that is neither 0 nor 1 makes the false cases fail if GetSetting returns S_OK
    // without writing its result.
    int on = -5;
    // 0x20000000 is 1 << 29, the bit behind Setting29.
    ASSERT_EQ(engine->GetSetting(0x20000000, &on), S_OK);
    EXPECT_EQ(on != 0, c.on);
    EXPECT_EQ(Get(style.get(), L"Setting29").value.boolVal, c.on ? VARIANT_TRUE : VARIANT_FALSE);
  }
  // The raw 1 put here must come back as VARIANT_TRUE, which is -1, so the getter normalises
  // instead of echoing.
  ASSERT_EQ(main->put_Setting16(1), S_OK);
  VARIANT_BOOL read = 0;
  ASSERT_EQ(main->get_Setting16(&read), S_OK);
  EXPECT_EQ(read, VARIANT_TRUE);
  int other = 1;
  ASSERT_EQ(engine->GetSetting(0x00020000 << 0, &other), E_INVALIDARG) << "no property reaches bit 0x20000";
}

TEST_F(fashiondata_Style, APutIsAnnouncedRecomputedAndUndoneAsOneStep) {
  com::Ref<IDispatch> style = AddStyle(L"Frame");
  com::Ref<ILibraryStyle> main = Main(style.get());
  // Ends the step that holds the adding of the style, so that the put below gets its own step and
  // Undo leaves the style in place.
  ASSERT_EQ(EngPrepareUndoStepEnd(static_cast<IVexPersistManager*>(Doc()), 0, 0), S_OK);
  const size_t steps = UndoSteps();
  // Adding the style may already have logged these calls, so the test compares differences and not
  // totals.
  const size_t announced = EngineCalls("EngNotifyModify"), recomputed = EngineCalls("EngRecompute");
  ASSERT_EQ(main->put_Setting22(VARIANT_TRUE), S_OK);
  EXPECT_EQ(EngineCalls("EngNotifyModify"), announced + 1);
  EXPECT_EQ(EngineCalls("EngRecompute"), recomputed + 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(UndoSteps(), steps);
  VARIANT_BOOL on = VARIANT_TRUE;
  ASSERT_EQ(main->get_Setting22(&on), S_OK);
  EXPECT_EQ(on, VARIANT_FALSE);
  EXPECT_TRUE(EngineStyle(L"Frame")) << "only the put was undone";
  ASSERT_EQ(main->put_FirstValue(7), S_OK);
  LONG value = 0;
  ASSERT_EQ(main->get_FirstValue(&value), S_OK);
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(Undo());
  ASSERT_EQ(main->get_FirstValue(&value), S_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(fashiondata_Style, TheClassWordOfAnUnattachedObjectIsZeroWithoutAnEngineCall) {
  com::Ref<ILibraryStyle> loose;
  ASSERT_EQ(CoCreateInstance(CLSID_LibraryStyleObject, nullptr, CLSCTX_INPROC_SERVER, IID_ILibraryStyle, loose.put_void()),
            S_OK);
  // Taken after the object is created, so that just get_ClassWord is measured.
  const size_t calls = drawcore::EngineCallLog().size();
  LONG word = -1;
  ASSERT_EQ(loose->get_ClassWord(&word), S_OK);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(drawcore::EngineCallLog().size(), calls);
  com::Ref<ILibraryStyle> attached = Main(AddStyle(L"Frame").get());
  ASSERT_EQ(attached->get_ClassWord(&word), S_OK);
  // Data1 is unsigned and the property is a signed LONG; the cast compares the bits, also for ids
  // with the top bit set.
  EXPECT_EQ(static_cast<DWORD>(word), CLSID_FrameStyle.Data1);
}

TEST_F(fashiondata_Style, NamesAreReadAndRenamedThroughTheLibrarian) {
  com::Ref<ILibraryStyle> first = Main(AddStyle(L"First").get());
  AddStyle(L"Second");
  EXPECT_EQ(first->get_Name(nullptr), E_INVALIDARG);
  // "second" differs from the existing "Second" in case alone, so the refusal below also shows
  // that style names are compared without case.
  com::Bstr renamed{std::wstring(L"Renamed")}, taken{std::wstring(L"second")};
  ASSERT_EQ(first->put_Name(renamed.get()), S_OK);
  EXPECT_EQ(NameOf(first.get()), L"Renamed");
  EXPECT_EQ(first->put_Name(taken.get()), E_INVALIDARG) << "the librarian's answer";
  EXPECT_EQ(NameOf(first.get()), L"Renamed");
}

TEST_F(fashiondata_Style, TheModuleServesItsTwoClassesAndRefusesOtherQuestions) {
  shell::testing::ServerModuleExports exports("fashiondata.dax", shell::testing::ServerModuleExports::Open::LoadingIt);
  auto get = exports.getClassObject;
  ASSERT_TRUE(get);
  // A marker that is never dereferenced: it must survive the refused interface, which shows that
  // the interface is checked before the out pointer is written.
  void* untouched = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(get(CLSID_LibraryStyleObject, IID_IDispatch, &untouched), E_NOINTERFACE);
  EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1234));
  void* factory = nullptr;
  EXPECT_EQ(get(CLSID_FrameStyle, IID_IClassFactory, &factory), E_FAIL);
  EXPECT_EQ(factory, nullptr);
  for (const CLSID* served : {&CLSID_LibraryStylesCollection, &CLSID_LibraryStyleObject}) {
    ASSERT_EQ(get(*served, IID_IClassFactory, &factory), S_OK);
    auto* classFactory = static_cast<IClassFactory*>(factory);
    com::Ref<IUnknown> made;
    EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IUnknown, made.put_void()), S_OK);
    // The factory is held by a raw pointer, so it is released by hand. A count of 0 while made
    // still lives shows that the created object keeps no reference to its factory.
    EXPECT_EQ(classFactory->Release(), 0u);
  }
}

}  // namespace
}  // namespace fashiontest
