// The module's enablement answer, asked as the engine asks it (through the command manager,
// which calls the module's export with the application, the document and the view), and
// with an application of the test's own where the engine's would not say what is needed.
#include <gtest/gtest.h>

#include <cstring>

#include "copyfixture.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/application.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "win/api.h"

namespace copy_testing {
namespace {

// An application object that reports no active view (S_FALSE), or answers no application
// service at all.
class ApplicationWithoutView final : public IVexApplicationService {
 public:
  // With service true the object answers the service but has no active view; with false it answers
  // IUnknown alone, so a query for the service fails.
  explicit ApplicationWithoutView(bool service) : service_(service) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && !(service_ && iid == IID_IVexApplicationService)) return E_NOINTERFACE;
    *out = static_cast<IVexApplicationService*>(this);
    return S_OK;
  }
  // The tests create this object on the stack, so the counts are fixed and Release never deletes
  // it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetDocumentCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetActiveDocument(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetEnvironmentName(LPOLESTR, LONG*) override { return E_NOTIMPL; }
  HRESULT GetSelectSet(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetActiveView(REFIID, void** out) override {
    *out = nullptr;
    // S_FALSE passes a SUCCEEDED test, so a caller can notice the missing view only by checking
    // the code itself or the null pointer.
    return S_FALSE;
  }
  HRESULT GetCaption(LPOLESTR, LONG) override { return E_NOTIMPL; }
  HRESULT GetDocument(LONG, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT SetActiveDocument(IUnknown*) override { return E_NOTIMPL; }
  HRESULT StartProgram(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT GetMainWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT GetApplicationName(LPOLESTR, LONG) override { return E_NOTIMPL; }
  HRESULT SetStatusPrompt(LPCSTR) override { return E_NOTIMPL; }
  HRESULT SetRendering(LONG, IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetDocumentClosingNotice(LONG*) override { return E_NOTIMPL; }
  HRESULT GetLinkRefusalMessage(LONG*) override { return E_NOTIMPL; }

 private:
  bool service_;
};

// Offers two ways to ask the same question. State goes through the session's command manager,
// while AskWith loads the module and calls its export directly, which lets a test substitute the
// application object.
class copy_Enablement : public CopySession {
 protected:
  LONG State(const CLSID& clsid, LONG menuId = 0) { return session->Commands()->CommandState(clsid, nullptr, menuId); }
  // The module's own answer, for the engine's application or one of the test's own (the
  // engine itself disables a class no factory serves yet before asking the module).
  LONG AskWith(IUnknown* application, const CLSID& clsid) {
    // engine holds the reference for the whole call, because application only borrows the pointer
    // taken from it.
    com::Ref<IUnknown> engine;
    if (!application && SUCCEEDED(EngGetApplication(IID_IUnknown, engine.put_void()))) application = engine.get();
    HMODULE module = LoadLibrary(L"copy.dcx");
    EXPECT_NE(module, nullptr);
    // The detour through void (*)() avoids the warning that some compilers give when
    // GetProcAddress's result is cast straight to an unrelated function type.
    auto active = reinterpret_cast<VexDllCommandActiveProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
    LONG state = active ? active(application, Doc()->Identity(), nullptr, clsid, nullptr, 7, 0, 0, 0) : -1;
    // The library is freed only after the call; active must not be used past this point.
    FreeLibrary(module);
    return state;
  }
  // Puts blocks of the formats on the clipboard, nothing else.
  static void Clipboard(std::initializer_list<UINT> formats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard is emptied even when formats is empty, so Clipboard({}) serves the tests as a
    // plain clear.
    EmptyClipboard();
    for (UINT format : formats) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
      // Four bytes hold the three letters and their terminating null, which exactly fills the
      // block.
      std::memcpy(GlobalLock(block), "abc", 4);
      GlobalUnlock(block);
      // Once the clipboard accepts the block, the system owns it, so it is not freed here.
      SetClipboardData(format, block);
    }
    CloseClipboard();
  }
  std::vector<win::Event> StateUpdates() { return session->Events().OfType("commandState"); }
  // The document's own format, which its data-transfer service reports.
  UINT Native() {
    UINT format = 0;
    EXPECT_EQ(Doc()->GetNativeFormat(&format), S_OK);
    return format;
  }
};

// Walks one line through the history: with no steps both commands are disabled, after the line
// only undo is enabled, and after undoing it only redo is.
TEST_F(copy_Enablement, UndoAndRedoFollowTheHistoryAndTheActiveView) {
  EXPECT_EQ(State(CLSID_UndoCmd), kVexCommandDisabled);
  EXPECT_EQ(State(CLSID_RedoCmd), kVexCommandDisabled);
  LineStep(L"Line", 0, 0, 10, 0);
  EXPECT_EQ(State(CLSID_UndoCmd), kVexCommandEnabled);
  EXPECT_EQ(State(CLSID_RedoCmd), kVexCommandDisabled);
  Doc()->Undo().Undo(1);
  EXPECT_EQ(State(CLSID_UndoCmd), kVexCommandDisabled);
  EXPECT_EQ(State(CLSID_RedoCmd), kVexCommandEnabled);

  // One step is waiting to be redone here, so the disabled answer can come only from the missing
  // view. Copy stays enabled with the same application, which shows that its answer does not need
  // a view.
  ApplicationWithoutView noView(true);
  EXPECT_EQ(AskWith(&noView, CLSID_RedoCmd), kVexCommandDisabled) << "no active view, steps or not";
  EXPECT_EQ(AskWith(&noView, CLSID_CopyCmd), kVexCommandEnabled);
}

TEST_F(copy_Enablement, PasteFollowsTheClipboardFormatsInOrderAndTheDocumentsNativeFormat) {
  struct Case {
    std::vector<UINT> formats;
    LONG paste;
  };
  // Each case puts at most one format on the clipboard, so an enabled answer proves that this
  // format is enough by itself.
  const Case cases[] = {
      {{}, kVexCommandDisabled},
      {{RegisterClipboardFormat(L"Some Other Format")}, kVexCommandDisabled},
      {{RegisterClipboardFormat(L"Embed Source")}, kVexCommandEnabled},
      {{RegisterClipboardFormat(L"Link Source Descriptor")}, kVexCommandEnabled},
      {{CF_METAFILEPICT}, kVexCommandEnabled},
      {{CF_ENHMETAFILE}, kVexCommandEnabled},
      {{CF_DIB}, kVexCommandEnabled},
      {{CF_BITMAP}, kVexCommandEnabled},
      {{CF_TEXT}, kVexCommandEnabled},
      {{CF_UNICODETEXT}, kVexCommandDisabled},  // not one of the paste formats
      {{Native()}, kVexCommandEnabled},          // the document is given
  };
  for (const Case& c : cases) {
    Clipboard({});
    ASSERT_TRUE(OpenClipboard(nullptr));
    for (UINT format : c.formats) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
      // The blocks are never filled, so the answer rests on which formats are present and not on
      // their contents.
      SetClipboardData(format, block);
    }
    CloseClipboard();
    // The message prints the format's number, or 0 for the case without formats, to tell which row
    // failed.
    EXPECT_EQ(State(CLSID_PasteCmd), c.paste) << (c.formats.empty() ? 0 : c.formats[0]);
    EXPECT_EQ(AskWith(nullptr, CLSID_PasteSpecialCmd), c.paste) << "paste special follows the paste rule";
  }
}

TEST_F(copy_Enablement, TheNativeFormatAloneEnablesPasteOnlyWithADocument) {
  Clipboard({Native()});
  HMODULE module = LoadLibrary(L"copy.dcx");
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  IUnknown* application = nullptr;
  ASSERT_EQ(EngGetApplication(IID_IUnknown, reinterpret_cast<void**>(&application)), S_OK);
  EXPECT_EQ(active(application, Doc()->Identity(), nullptr, CLSID_PasteCmd, nullptr, 0, 0, 0, 0), kVexCommandEnabled);
  // Only the document argument differs from the call before. Without a document the module has no
  // native format to compare with, so the same clipboard no longer enables paste.
  EXPECT_EQ(active(application, nullptr, nullptr, CLSID_PasteCmd, nullptr, 0, 0, 0, 0), kVexCommandDisabled);
  Clipboard({CF_TEXT});
  // Text needs no document, which shows that a null document alone does not disable paste.
  EXPECT_EQ(active(application, nullptr, nullptr, CLSID_PasteCmd, nullptr, 0, 0, 0, 0), kVexCommandEnabled);
  application->Release();
  FreeLibrary(module);
}

// The clipboard keeps its text throughout, so the change from enabled to disabled is due to
// closing the view alone.
TEST_F(copy_Enablement, PasteIsDisabledWhenTheActiveViewShowsNoContainer) {
  Clipboard({CF_TEXT});
  EXPECT_EQ(State(CLSID_PasteCmd), kVexCommandEnabled);
  session->DocumentView()->Close();  // the view leaves the document: no active view, no container
  EXPECT_EQ(State(CLSID_PasteCmd), kVexCommandDisabled);
}

TEST_F(copy_Enablement, CopyCutEditLinksAndEndOfDropAreAlwaysEnabledAndNothingIsChecked) {
  // The clipboard is emptied first, so the enabled answers cannot depend on what it holds.
  Clipboard({});
  for (const CLSID* clsid : {&CLSID_CopyCmd, &CLSID_CutCmd, &CLSID_EndDropCmd}) EXPECT_EQ(State(*clsid), kVexCommandEnabled);
  for (const CLSID* clsid : {&CLSID_CopyCmd, &CLSID_CutCmd, &CLSID_EditLinkCmd, &CLSID_EndDropCmd})
    EXPECT_EQ(AskWith(nullptr, *clsid), kVexCommandEnabled);
}

TEST_F(copy_Enablement, EachAnswerReachesTheCommandStateWithTheMenuValue) {
  LineStep(L"Line", 0, 0, 10, 0);
  // Events raised while the line was made are dropped, so the three updates counted below belong
  // to the three questions that follow.
  session->Events().Clear();
  EXPECT_EQ(State(CLSID_UndoCmd, 57643), kVexCommandEnabled);
  EXPECT_EQ(State(CLSID_RedoCmd, 57644), kVexCommandDisabled);
  EXPECT_EQ(State(CLSID_CopyCmd, 57634), kVexCommandEnabled);
  const std::vector<win::Event> updates = StateUpdates();
  // One update per question, in the order asked. The menu value comes back in textId, and the
  // class id in braces in text.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].textId, 57643);
  EXPECT_EQ(updates[0].answer, kVexCommandEnabled);
  EXPECT_EQ(updates[0].text, L"{597B14E0-BBBF-11CE-A554-08003624FC01}");
  EXPECT_EQ(updates[1].answer, kVexCommandDisabled);
  EXPECT_EQ(drawcore::Application::Get().CommandStates().at(L"{66919460-33C8-11CE-8BA4-08003624FC01}"),
            kVexCommandEnabled);
}

// Undo is asked twice, before and after the line is made, and copy once. The dump then has two
// entries and not three, with undo's later, enabled answer replacing its disabled one.
TEST_F(copy_Enablement, TheDumpKeepsTheLastAnswerPerCommandClass) {
  EXPECT_FALSE(Dump().contains("commandStates")) << "nothing answered yet";
  State(CLSID_UndoCmd);
  State(CLSID_CopyCmd);
  LineStep(L"Line", 0, 0, 10, 0);
  State(CLSID_UndoCmd);
  const nlohmann::json states = Dump()["commandStates"];
  EXPECT_EQ(states, (nlohmann::json{{"{597B14E0-BBBF-11CE-A554-08003624FC01}", kVexCommandEnabled},
                                    {"{66919460-33C8-11CE-8BA4-08003624FC01}", kVexCommandEnabled}}));
}

TEST_F(copy_Enablement, AFailingEngineQueryIsReportedAndAnsweredWithoutAStateUpdate) {
  LineStep(L"Line", 0, 0, 10, 0);
  session->Events().Clear();
  // From here the undo count query fails, although the document has a step that would otherwise
  // enable undo.
  FailEngineCall("EngGetUndoCount", kInjectedFailure);
  EXPECT_EQ(State(CLSID_UndoCmd), kVexCommandDisabled) << "a later failure disables";
  EXPECT_EQ(ErrorsFrom("EngGetUndoCount"), 1u);
  ApplicationWithoutView noService(false);
  // This failure comes earlier, when the application refuses the service, and leaves the answer at
  // enabled. The two failing queries therefore give opposite answers.
  EXPECT_EQ(AskWith(&noService, CLSID_UndoCmd), kVexCommandEnabled) << "a failing application query leaves enabled";
  EXPECT_EQ(ErrorsWith(E_NOINTERFACE), 1u);
  // Events were cleared before both questions, so an empty list shows that neither failure led to
  // a state update.
  EXPECT_TRUE(StateUpdates().empty());
}

}  // namespace
}  // namespace copy_testing
