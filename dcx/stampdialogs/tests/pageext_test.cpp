// The property page extensions as the shell and the engine use them: made by class id through
// the registry, initialised with dropped files or a document, asked for their pages, and the
// pages worked by the scripted user in the shell's sheet.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "afx/shellext.h"
#include "basekit/appcache.h"
#include "com/runtime.h"
#include "drawcore/page_extension_interfaces.h"
#include "drawcore/symbol_information.h"
#include "prefkeeper/prefhelper.h"
#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "stampdialogsfixture.h"
#include "symbol/symbinfo.h"
#include "symbol/symboldoc.h"
#include "win/file_answers.h"

namespace stampdialogs_testing {
namespace {

// The class ids are written out here instead of being taken from the module, so an id that changes
// there makes these tests fail.
VEX_IID(kBehaviorPageExt, 09136673-9021-11D0-822B-080036790B02);
VEX_IID(kInfoPageExt, 02A6FBD0-F7DF-11CE-9A17-0800364E6302);
VEX_IID(kHomePageExt, E5D828C0-4E20-11D0-A1D6-080036F1DB02);
// No class of the module has this id; it serves to see a request refused.
VEX_IID(kForeignClass, 11111111-2222-3333-4444-555555555555);

// Control numbers as the page templates use them: kPageGrid to kPageValue belong to the
// information page, kReadOnlyCopies to the behaviour page, kHomeFolder and kBrowse to the home
// folder page.
constexpr int kPageGrid = 0xE900;
constexpr int kPageAdd = 1002;
constexpr int kPageDelete = 1003;
constexpr int kPageName = 1004;
constexpr int kPageType = 1005;
constexpr int kPageValue = 1006;
constexpr int kReadOnlyCopies = 1047;
constexpr int kHomeFolder = 1043;
constexpr int kBrowse = 1044;

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNow = HRESULT (*)();

// Gives each test a session with registered modules, the module's two COM entry points and a
// folder of its own. A test queues the steps of the scripted user before it opens a sheet and
// reads the look steps afterwards, counted backwards: Looked(0) is the last look, Looked(1) the
// one before it.
class StampdialogsPageExt : public StampDialogsSession {
 protected:
  void SetUp() override {
    StampDialogsSession::SetUp();
    // Make relies on this: CoCreateInstance finds the classes through their registration.
    session->RegisterModules();
    // Fetched by exported name, as COM itself finds them, so a missing export stops each test
    // here.
    getClassObject = reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<CanUnloadNow>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
  }
  void TearDown() override {
    // Takes back failures armed with FailEngineCall before the session is torn down, also when a
    // test ended early at a failed assertion.
    drawcore::ClearEngineFailures();
    StampDialogsSession::TearDown();
  }

  // The result holds the one reference the test owns. In a call such as AddPagesOf(Make(id).get())
  // it is gone at the end of the statement, so a page that stays has to hold the object itself.
  com::Ref<IUnknown> Make(REFCLSID clsid) {
    com::Ref<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void()), S_OK);
    return object;
  }
  // An empty path plays the user who cancels the folder dialog.
  void AnswerFolder(const std::wstring& path) { session->QueueAnswer(win::FileDialogAnswer(path)); }

  // A symbol file whose information holds the properties given (name, type, value).
  std::wstring SymbolFile(const std::vector<std::array<const wchar_t*, 3>>& properties, const char* name = "part.sym") {
    // Builds the document in memory, gives it the properties in the order listed, saves it and
    // returns the path of the file.
    const std::wstring file = (folder / name).wstring();
    auto* document = drawcore::Document::Create(L"Part");
    com::Ref<IUnknown> information;
    EXPECT_EQ(CreateSymbolInformation(document->Identity(), information.put()), S_OK);
    for (const auto& [property, type, value] : properties) {
      AttrDef definition{};
      EXPECT_EQ(GetPropertyType(type, &definition), S_OK);
      EXPECT_EQ(SetSymbolInformationPropertyFF(information.get(), property, definition, value), S_OK);
    }
    com::Ref<IStorage> storage;
    // Opened for exclusive use, so the file becomes free for a page only when the storage is
    // released at the end of this function.
    EXPECT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, storage.put()),
              S_OK);
    EXPECT_EQ(static_cast<IPersistStorage*>(document)->Save(storage.get(), FALSE), S_OK);
    EXPECT_EQ(storage->Commit(0), S_OK);
    information.reset();
    document->Identity()->Release();
    return file;
  }
  // The file's properties as "name=value;..." in their order.
  static std::wstring FileProperties(const std::wstring& file) {
    // Opens the file anew, so the result is what was really saved and not what a page holds. The
    // two bracketed texts keep an unreadable file and one without information apart from an empty
    // list. Names beginning with "_" are listed too, unlike in the page's grid.
    com::Ref<IUnknown> manager;
    com::Ref<IStorage> storage;
    BYTE readOnly = 0;
    if (FAILED(GetPersistMgrInNamedDocument(file.c_str(), manager.put(), storage.put(), &readOnly))) return L"<unread>";
    com::Ref<IUnknown> information;
    if (GetSymbolInformation(manager.get(), IID_IUnknown, information.put_void()) != S_OK) return L"<none>";
    LONG count = 0;
    GetCountOfSymbolInformationPropertiesFF(information.get(), &count);
    std::wstring listed;
    for (LONG i = 0; i < count; ++i) {
      std::wstring name, value;
      GetSymbolInformationPropertyNameAtIndexFF(information.get(), i, &name);
      GetSymbolInformationPropertyFF(information.get(), name, &value);
      listed += name + L"=" + value + L";";
    }
    return listed;
  }
  // Comparing bytes is stricter than comparing properties: it also shows a file rewritten with the
  // same contents in another layout.
  static std::string Bytes(const std::wstring& file) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The shell's sheet of one symbol file with the information page, worked by the steps; the
  // message boxes it raises are answered OK.
  INT_PTR ShellSheet(const std::wstring& file, std::vector<Step> steps, int messageBoxes = 0) {
    CShellPropertySheet sheet;
    EXPECT_EQ(sheet.AddExtension(kInfoPageExt, {file}), S_OK);
    // Steps and box answers must be queued before DoModal, which does not return until the sheet
    // is closed.
    AnswerSheet(std::move(steps));
    for (int i = 0; i < messageBoxes; ++i) AnswerMessageBox(IDOK);
    return sheet.DoModal();
  }

  GetClassObject getClassObject = nullptr;
  CanUnloadNow canUnloadNow = nullptr;
  shell::testing::TempFolder temp{"pageext"};
  // Members are initialised in the order they are declared, so temp has to stay above this one.
  const std::filesystem::path folder = temp.Path();
};

// Each object is made by its factory directly, without the registry, and must answer for the
// interfaces its page kind supports. The references end with each pass of the loop, so the module
// must be free to unload after it.
TEST_F(StampdialogsPageExt, TheServerHandsOutAFactoryPerPageExtensionAndCountsLocks) {
  for (const GUID* clsid : {&kBehaviorPageExt, &kInfoPageExt, &kHomePageExt}) {
    com::Ref<IClassFactory> factory;
    ASSERT_EQ(getClassObject(*clsid, IID_IClassFactory, factory.put_void()), S_OK);
    com::Ref<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IShellPropSheetExt, object.put_void()), S_OK);
    com::Ref<IUnknown> shellInit;
    // Compares two truths: the interface is there exactly when the class is the information page.
    EXPECT_EQ(object->QueryInterface(IID_IShellExtInit, shellInit.put_void()) == S_OK, clsid == &kInfoPageExt)
        << "only the information page takes files from the shell";
    EXPECT_EQ(object->QueryInterface(IID_IVexPageExtensionInit, nullptr), E_INVALIDARG);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "an object lives";
  }
  EXPECT_EQ(canUnloadNow(), S_OK);
  // Starts as a non-null pointer, so the null found afterwards proves that the failed call cleared
  // it.
  void* none = this;
  EXPECT_EQ(getClassObject(kForeignClass, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(getClassObject(kInfoPageExt, IID_IShellExtInit, &none), E_NOINTERFACE);

  com::Ref<IClassFactory> factory;
  ASSERT_EQ(getClassObject(kHomePageExt, IID_IUnknown, factory.put_void()), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "a lock is held";
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  // An unlock without a lock is refused, and the next line shows that the count did not slip below
  // zero.
  EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
  // The factory is still held here, so by this expectation a factory alone does not keep the
  // module loaded, while the object and the lock above did.
  EXPECT_EQ(canUnloadNow(), S_OK);
}

// An object that aggregates a page extension: it owns the count the extension's interfaces
// forward to.
class CountingOuter : public IUnknown {
 public:
  // Knows IUnknown alone, so a request the extension forwards for it comes back with the address
  // of this object.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown ? this : nullptr;
    if (*out) AddRef();
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Never deletes: the object lives on the test's stack.
  ULONG Release() override { return --refs; }
  // Starts with the test's own reference, so a count of 2 means that one interface has been handed
  // out.
  ULONG refs = 1;
};

TEST_F(StampdialogsPageExt, AnAggregatedExtensionForwardsToItsOuterObject) {
  com::Ref<IClassFactory> factory;
  ASSERT_EQ(getClassObject(kBehaviorPageExt, IID_IClassFactory, factory.put_void()), S_OK);
  CountingOuter outer;
  IUnknown* inner = nullptr;
  // COM lets an aggregated object be created through IUnknown only, because the outer object needs
  // the inner one's own unknown; another interface is refused.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IShellPropSheetExt, reinterpret_cast<void**>(&inner)), E_NOINTERFACE);
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  IShellPropSheetExt* pages = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&pages)), S_OK);
  EXPECT_EQ(outer.refs, 2u) << "the interface counts on the outer object";
  IUnknown* back = nullptr;
  // Identity under aggregation: asked for IUnknown, an interface of the inner object must lead to
  // the outer one.
  ASSERT_EQ(pages->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back, static_cast<IUnknown*>(&outer));
  // The outer count went from 1 to 2 with pages and to 3 with back; the two releases bring it down
  // to 1 again.
  back->Release();
  pages->Release();
  EXPECT_EQ(outer.refs, 1u);
  // The outer object has its count back, but inner still holds the extension, and that is what
  // keeps the module loaded.
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  inner->Release();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(StampdialogsPageExt, PagesNeedATargetExceptTheHomeFolderAndALivePageKeepsTheModule) {
  {
    // The block ends the sheet and its pages before the module is asked whether it can unload.
    CShellPropertySheet sheet;
    for (const GUID* clsid : {&kBehaviorPageExt, &kInfoPageExt})
      EXPECT_EQ(sheet.AddPagesOf(Make(*clsid).get()), E_UNEXPECTED) << "not initialised";
    EXPECT_EQ(sheet.PageCount(), 0);
    EXPECT_EQ(sheet.AddPagesOf(Make(kHomePageExt).get()), S_OK);
    // A refused extension leaves the sheet as it was: the home folder page stays its one page.
    EXPECT_EQ(sheet.AddPagesOf(Make(kBehaviorPageExt).get()), E_UNEXPECTED);
    ASSERT_EQ(sheet.PageCount(), 1);
    EXPECT_EQ(sheet.Page(0)->m_psp.pszTemplate, 133u);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "the page holds its object";
  }
  EXPECT_EQ(canUnloadNow(), S_OK);

  {
    CShellPropertySheet refusing;
    // The sheet turns down the page it is offered, yet the extension still answers S_OK; the page
    // count shows the refusal.
    refusing.RefusePages(true);
    EXPECT_EQ(refusing.AddPagesOf(Make(kHomePageExt).get()), S_OK);
    EXPECT_EQ(refusing.PageCount(), 0);
  }
  EXPECT_EQ(canUnloadNow(), S_OK) << "a refused page takes its reference to the object along";
}

// Two files and no file at all both end in E_FAIL, while a missing data object is told apart by
// E_POINTER. Only the single file leads to a page.
TEST_F(StampdialogsPageExt, TheShellHandsTheInformationPageOneFileOnly) {
  const std::wstring file = SymbolFile({{L"Maker", L"Text", L"Acme"}});
  CShellPropertySheet two;
  EXPECT_EQ(two.AddExtension(kInfoPageExt, {file, file}), E_FAIL);
  EXPECT_EQ(two.PageCount(), 0);
  CShellPropertySheet none;
  EXPECT_EQ(none.AddExtension(kInfoPageExt, {}), E_FAIL);
  com::Ref<IShellExtInit> init;
  ASSERT_EQ(Make(kInfoPageExt)->QueryInterface(IID_IShellExtInit, init.put_void()), S_OK);
  EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_POINTER);
  CShellPropertySheet one;
  EXPECT_EQ(one.AddExtension(kInfoPageExt, {file}), S_OK);
  EXPECT_EQ(one.PageCount(), 1);
  EXPECT_EQ(session->Events().OfType("shellPage").back().text, L"Information");
  // The expected program id is worked out from the engine's class id, so the test does not depend
  // on how the application is registered.
  CLSID application{};
  LPOLESTR progId = nullptr;
  ASSERT_EQ(EngGetApplicationClsid(&application), S_OK);
  ASSERT_EQ(ProgIDFromCLSID(application, &progId), S_OK);
  EXPECT_EQ(CachedApplicationProgId(), progId) << "basekit serves the application's settings";
  // ProgIDFromCLSID allocates the text with the COM task allocator and leaves freeing it to the
  // caller.
  CoTaskMemFree(progId);
}

TEST_F(StampdialogsPageExt, TheShellPageListsEditsAndSavesTheFileKeepingHiddenProperties) {
  const std::wstring file =
      SymbolFile({{L"Maker", L"Text", L"Acme"}, {L"_kept", L"Integer", L"7"}, {L"Count", L"Integer", L"4"}});
  // Changes Count from 4 to 5, then adds Weight as a new row; the looks before and after show the
  // grid at both ends.
  EXPECT_EQ(ShellSheet(file, {LookStep(kPageGrid), ChooseStep(kPageName, L"Count"), TypeStep(kPageValue, L"5"),
                              TypeStep(kPageName, L"Weight"), ChooseStep(kPageType, L"Currency"), TypeStep(kPageValue, L"2.5"),
                              PressStep(kPageAdd), LookStep(kPageGrid), PressStep(IDHELP), PressStep(IDOK)}),
            IDOK);
  ASSERT_FALSE(session->Events().OfType("help").empty());
  EXPECT_EQ(session->Events().OfType("help").back().textId, 158);
  EXPECT_EQ(Looked(1).caption, L"Maker\tText\tAcme\nCount\tInteger\t4");
  EXPECT_EQ(Looked(0).caption, L"Maker\tText\tAcme\nCount\tInteger\t5\nWeight\tCurrency\t2.5");
  // Rows count from 0, so the third row is 2.
  EXPECT_EQ(Looked(0).y, 2) << "the added row is selected";
  // The hidden property never showed in the grid but is still in the file. It was made second and
  // now comes first, with the listed ones following in grid order.
  EXPECT_EQ(FileProperties(file), L"_kept=7;Maker=Acme;Count=5;Weight=2.5;");
}

TEST_F(StampdialogsPageExt, AScriptShowsTheShellSheetOfAFileAndStopsWhereNoPageComes) {
  const std::wstring file = SymbolFile({{L"Count", L"Integer", L"4"}});
  const std::string path = std::filesystem::path(file).string();
  // The script names controls by number: 1004 is kPageName and 1006 is kPageValue. The answer line
  // comes first because the sheet is already modal when the second line runs.
  std::istringstream script("answer sheet choose 1004 Count type 1006 \"6\" press OK\n"
                            "shellproperties {02A6FBD0-F7DF-11CE-9A17-0800364E6302} \"" + path + "\"\n");
  std::ostringstream errors;
  EXPECT_EQ(shell::ScriptPlayer(*session, "pages.txt", errors).PlayText(script), shell::ScriptPlayer::kDone)
      << errors.str();
  const win::Event shown = session->Events().OfType("shellProperties").back();
  EXPECT_EQ(shown.hr, S_OK);
  EXPECT_EQ(shown.answer, IDOK);
  EXPECT_EQ(shown.text, file);
  EXPECT_EQ(FileProperties(file), L"Count=6;");

  // No answer is queued here: two files are refused before a sheet could open, and the script must
  // not report that it is done.
  std::istringstream two("shellproperties {02A6FBD0-F7DF-11CE-9A17-0800364E6302} a.sym b.sym\n");
  std::ostringstream twoErrors;
  EXPECT_NE(shell::ScriptPlayer(*session, "pages.txt", twoErrors).PlayText(two), shell::ScriptPlayer::kDone);
  EXPECT_EQ(session->Events().OfType("shellProperties").back().hr, E_FAIL);
}

TEST_F(StampdialogsPageExt, AFileThatCanOnlyBeReadIsListedNotEditedAndNotWritten) {
  const std::wstring file = SymbolFile({{L"Maker", L"Text", L"Acme"}});
  com::Ref<IStorage> holder;
  // Held open for the whole test. Denying others write access leaves the page nothing but reading.
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, holder.put()), S_OK);
  const std::string before = Bytes(file);
  EXPECT_EQ(ShellSheet(file, {LookStep(kPageGrid), LookStep(kPageName), LookStep(kPageType), LookStep(kPageValue), PressStep(IDOK)}),
            IDOK);
  // Looks run backwards: the grid was looked at first and is number 3; the name, type and value
  // controls are 2, 1 and 0.
  EXPECT_EQ(Looked(3).caption, L"Maker\tText\tAcme");
  for (size_t back = 0; back < 3; ++back) EXPECT_EQ(Looked(back).answer, 0) << "editing disabled";
  EXPECT_EQ(Bytes(file), before);
}

TEST_F(StampdialogsPageExt, AWriteFailingDuringApplyLeavesTheFileAsItWas) {
  const std::wstring file =
      SymbolFile({{L"Maker", L"Text", L"Acme"}, {L"Count", L"Integer", L"4"}, {L"Size", L"Text", L"L"}});
  const std::string before = Bytes(file);
  // Armed after SymbolFile, which makes the same engine call to build the file and would otherwise
  // meet the failure itself.
  drawcore::FailEngineCall("SetSymbolInformationPropertyFF", E_FAIL, 1);
  // The sheet still closes with IDOK, so the failure shows in the file and the reported errors,
  // not in this result.
  EXPECT_EQ(ShellSheet(file, {ChooseStep(kPageName, L"Count"), TypeStep(kPageValue, L"9"), PressStep(IDOK)}), IDOK);
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(FileProperties(file), L"Maker=Acme;Count=4;Size=L;");
  EXPECT_GT(Errors(), 0u) << "the failure is reported";
}

// Here the page works on a live document, not on a file that can simply be left unsaved, so
// properties already changed have to be restored in place.
TEST_F(StampdialogsPageExt, AWriteFailingDuringAnEngineApplyPutsThePropertiesBack) {
  com::Ref<IUnknown> information;
  ASSERT_EQ(CreateSymbolInformation(Document(), information.put()), S_OK);
  for (const auto& [name, value] : {std::pair{L"Maker", L"Acme"}, {L"Size", L"L"}, {L"_kept", L"x"}}) {
    AttrDef text{};
    ASSERT_EQ(GetPropertyType(L"Text", &text), S_OK);
    ASSERT_EQ(SetSymbolInformationPropertyFF(information.get(), name, text, value), S_OK);
  }
  com::Ref<IUnknown> object = Make(kInfoPageExt);
  com::Ref<IVexPageExtensionInit> init;
  ASSERT_EQ(object->QueryInterface(IID_IVexPageExtensionInit, init.put_void()), S_OK);
  ASSERT_EQ(init->Initialize(0, Document()), S_OK);
  // Armed once the three properties are set, since setting them uses the same call.
  drawcore::FailEngineCall("SetSymbolInformationPropertyFF", E_FAIL, 1);
  {
    CShellPropertySheet sheet;
    ASSERT_EQ(sheet.AddPagesOf(object.get()), S_OK);
    AnswerSheet({ChooseStep(kPageName, L"Size"), TypeStep(kPageValue, L"XL"), PressStep(IDOK)});
    EXPECT_EQ(sheet.DoModal(), IDOK);
  }
  // Reads the information object the test already holds. The extension object is still alive at
  // this point, so the properties must be back without waiting for its undo step to end.
  std::wstring listed;
  LONG count = 0;
  GetCountOfSymbolInformationPropertiesFF(information.get(), &count);
  for (LONG i = 0; i < count; ++i) {
    std::wstring name, value;
    GetSymbolInformationPropertyNameAtIndexFF(information.get(), i, &name);
    GetSymbolInformationPropertyFF(information.get(), name, &value);
    listed += name + L"=" + value + L";";
  }
  // Values and order are both as set up, the hidden property included.
  EXPECT_EQ(listed, L"Maker=Acme;Size=L;_kept=x;");
  EXPECT_GT(Errors(), 0u) << "the failure is reported";
}

TEST_F(StampdialogsPageExt, DeletingARowSelectsTheNextOrNothingWhenNoneIsLeft) {
  const std::wstring file = SymbolFile({{L"A", L"Text", L"1"}, {L"B", L"Text", L"2"}});
  // The first Delete removes A and leaves B as row 0; the second removes B. Looks 5 and 4 belong
  // to the state after the first, looks 3 to 0 to the state after the second.
  EXPECT_EQ(ShellSheet(file, {ChooseStep(kPageName, L"A"), PressStep(kPageDelete), LookStep(kPageGrid), LookStep(kPageName),
                              PressStep(kPageDelete), LookStep(kPageGrid), LookStep(kPageName), LookStep(kPageAdd),
                              LookStep(kPageDelete), PressStep(IDOK)}),
            IDOK);
  EXPECT_EQ(Looked(5).caption, L"B\tText\t2");
  EXPECT_EQ(Looked(5).y, 0) << "the next row is selected";
  EXPECT_EQ(Looked(4).text, L"B");
  EXPECT_EQ(Looked(3).x, 0);
  EXPECT_EQ(Looked(3).y, -1) << "nothing selected";
  EXPECT_EQ(Looked(2).text, L"");
  // A new property can be added to the empty grid straight away. The user properties page differs
  // here: its SelectNothing turns Add off.
  EXPECT_EQ(Looked(1).answer, 1) << "Add on";
  EXPECT_EQ(Looked(0).answer, 0) << "Delete off";
  EXPECT_EQ(FileProperties(file), L"");
}

TEST_F(StampdialogsPageExt, BadNamesAndValuesAreRefusedOnTheInformationPage) {
  const std::wstring file = SymbolFile({{L"Count", L"Integer", L"4"}});
  // Each refusal comes when the focus leaves the control: choosing a type after typing "_secret"
  // raises the first box, and choosing one after typing "four" raises the second. Hence the 2
  // passed as the number of boxes to answer.
  EXPECT_EQ(ShellSheet(file,
                       {TypeStep(kPageName, L"_secret"), ChooseStep(kPageType, L"Text"), LookStep(kPageName),
                        ChooseStep(kPageName, L"Count"), TypeStep(kPageValue, L"four"),
                        ChooseStep(kPageType, L"Integer"), LookStep(kPageValue), PressStep(IDOK)},
                       2),
            IDOK);
  const std::vector<std::wstring> boxes = MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Looked(1).text, L"") << "the refused name is cleared";
  EXPECT_EQ(Looked(0).text, L"4") << "the stored value is back";
  EXPECT_EQ(FileProperties(file), L"Count=4;");
}

TEST_F(StampdialogsPageExt, TheEnginePageEditsTheDocumentInOneStepThatLastsAsLongAsTheObject) {
  com::Ref<IUnknown> information;
  // Created before the extension exists and so outside its undo step; undoing that step must empty
  // the information, not remove it.
  ASSERT_EQ(CreateSymbolInformation(Document(), information.put()), S_OK);
  {
    com::Ref<IUnknown> object = Make(kInfoPageExt);
    com::Ref<IVexPageExtensionInit> init;
    ASSERT_EQ(object->QueryInterface(IID_IVexPageExtensionInit, init.put_void()), S_OK);
    // A failed call does not use up the one initialisation: the next line still succeeds.
    EXPECT_EQ(init->Initialize(0, nullptr), E_POINTER);
    ASSERT_EQ(init->Initialize(0, Document()), S_OK);
    EXPECT_TRUE(Doc()->Undo().GroupOpen());
    EXPECT_EQ(init->Initialize(0, Document()), E_UNEXPECTED) << "one step, opened once";
    // An object already tied to a document refuses files as well.
    EXPECT_EQ(CShellPropertySheet::InitializeWithFiles(object.get(), {L"other.sym"}), E_UNEXPECTED);
    CShellPropertySheet sheet;
    ASSERT_EQ(sheet.AddPagesOf(object.get()), S_OK);
    AnswerSheet({TypeStep(kPageName, L"Maker"), ChooseStep(kPageType, L"Text"), TypeStep(kPageValue, L"Acme"), PressStep(kPageAdd),
                 PressStep(IDOK)});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    std::wstring value;
    EXPECT_EQ(GetSymbolInformationPropertyFF(information.get(), L"Maker", &value), S_OK);
    EXPECT_EQ(value, L"Acme");
    EXPECT_TRUE(Doc()->Undo().GroupOpen()) << "the step lasts as long as the object";
  }
  // The block released the sheet and the last references to the object, and that closed the step.
  EXPECT_FALSE(Doc()->Undo().GroupOpen());
  const auto steps = Doc()->Undo().UndoSteps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().name, L"Symbol Properties");
  ASSERT_EQ(Doc()->Undo().Undo(1), S_OK);
  // Starts at -1, so the 0 expected below must have been written by the call.
  LONG count = -1;
  EXPECT_EQ(GetCountOfSymbolInformationPropertiesFF(information.get(), &count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(StampdialogsPageExt, TheBehaviourPageEditsWhetherPlacedCopiesAreReadOnly) {
  com::Ref<IUnknown> object = Make(kBehaviorPageExt);
  com::Ref<IVexPageExtensionInit> init;
  ASSERT_EQ(object->QueryInterface(IID_IVexPageExtensionInit, init.put_void()), S_OK);
  ASSERT_EQ(init->Initialize(0, Document()), S_OK);
  {
    CShellPropertySheet sheet;
    ASSERT_EQ(sheet.AddPagesOf(object.get()), S_OK);
    // The looks come before the tick, so they show the page as it opened: two disabled controls
    // and the enabled check box.
    AnswerSheet({LookStep(1014), LookStep(1018), LookStep(kReadOnlyCopies), TickStep(kReadOnlyCopies, true),
                 PressStep(IDOK)});
    EXPECT_EQ(sheet.DoModal(), IDOK);
  }
  EXPECT_EQ(Looked(2).answer, 0) << "the placed symbol's link kind means nothing here";
  EXPECT_EQ(Looked(1).answer, 0);
  EXPECT_EQ(Looked(0).answer, 1);
  // The result is read from the document through the engine's interface, not from the page.
  com::Ref<IVexSymbolInfoOption> option;
  com::Ref<IUnknown> information;
  ASSERT_EQ(GetSymbolInformation(Document(), IID_IUnknown, information.put_void()), S_OK);
  ASSERT_EQ(information->QueryInterface(IID_IVexSymbolInfoOption, option.put_void()), S_OK);
  // Starts false, so that true can only come from the stored option.
  VARIANT_BOOL readOnly = VARIANT_FALSE;
  EXPECT_EQ(option->GetReadOnlyCopies(&readOnly), S_OK);
  EXPECT_EQ(readOnly, VARIANT_TRUE);
}

TEST_F(StampdialogsPageExt, TheHomeFolderPageKeepsThePickedFolderLowercasedWithoutItsSeparator) {
  KalPrefHelper preferences;
  ASSERT_EQ(preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
  // The stored start value has capitals and names a file. The page shows it unchanged, so
  // lowercasing applies to a picked folder and not to what was stored before.
  ASSERT_EQ(preferences.SetPrefString(nullptr, "Browse-Home", L"C:\\Symbols\\Old\\part.sym"), S_OK);
  CShellPropertySheet sheet;
  ASSERT_EQ(sheet.AddPagesOf(Make(kHomePageExt).get()), S_OK);
  AnswerSheet({LookStep(kHomeFolder), PressStep(kBrowse), LookStep(kHomeFolder), PressStep(kBrowse),
               LookStep(kHomeFolder), PressStep(IDOK)});
  // Answers are used in the order queued: the first Browse gets the folder, the second the
  // cancelled dialog.
  AnswerFolder(L"D:\\Library\\Pumps\\");
  AnswerFolder(L"");
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(Looked(2).text, L"C:\\Symbols\\Old\\part.sym");
  EXPECT_EQ(Looked(1).text, L"d:\\library\\pumps");
  EXPECT_EQ(Looked(0).text, L"d:\\library\\pumps") << "a cancelled pick changes nothing";
  // Read back after the sheet closed with OK, which shows that the picked folder reached the
  // stored preference and not just the page.
  std::wstring home;
  EXPECT_EQ(preferences.GetPrefString(nullptr, "Browse-Home", &home), S_OK);
  EXPECT_EQ(home, L"d:\\library\\pumps");
}

}  // namespace
}  // namespace stampdialogs_testing
