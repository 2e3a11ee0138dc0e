// The document site library as its caller loads it: by name, the site got for a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "afx/oledlg.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/testing/picturefiles.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "embedrt/embedrt.h"
#include "embedsite/embedsite.h"
#include "shell/moduletest.h"
#include "shell/paperfilessessiontest.h"
#include "shell/sessiontest.h"
#include "storage/storage.h"
#include "win/api.h"

namespace {

using drawcore::testing::Png;

// Copies a string the callee allocated and frees it with CoTaskMemFree, so the pointer must not be
// used after the call. Null gives "", and CoTaskMemFree accepts null as well.
std::string Taken(LPSTR text) {
  std::string copy = text ? text : "";
  CoTaskMemFree(text);
  return copy;
}

// Loads embedrt, which makes frames, and embedsite, which serves the document's site, and calls
// both through exports found by name. Each test then works on the session's document through
// `links`, the link container interface of that document's site.
class embedsite_Site : public shell::testing::PaperFilesSessionTest {
 protected:
  embedsite_Site() : PaperFilesSessionTest("embedsite_test") {}
  void SetUp() override {
    PaperFilesSessionTest::SetUp();
    embedrt = LoadLibraryA(kEmbedrtLibrary);
    embedsite = LoadLibraryA(kEmbedsiteLibrary);
    ASSERT_TRUE(embedrt && embedsite);
    create = reinterpret_cast<CreateLumenOleObjectFunction>(GetProcAddress(embedrt, kCreateLumenOleObject));
    setMode = reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(embedrt, kEmbedrtSetTestMode));
    getSite = reinterpret_cast<EmbGetDocumentSiteFunction>(GetProcAddress(embedsite, kEmbGetDocumentSite));
    ASSERT_TRUE(create && setMode && getSite);
    // The site belongs to this one document. A test that opens another document has to call
    // SiteAgain before it uses `links`.
    ASSERT_EQ(getSite(Doc()->Identity(), IID_IUnknown, site.put_void()), S_OK);
    ASSERT_EQ(site->QueryInterface(IID_IVexLinkContainer, links.put_void()), S_OK);
  }
  void TearDown() override {
    // The order matters: releasing an interface runs code inside embedsite, so both references go
    // before the library is freed.
    links.reset();
    site.reset();
    // Undoes the mode a test may have set in embedrt. `setMode` points into that library, so the
    // call has to come before FreeLibrary.
    setMode(EmbedrtTestMode::kNormal, 0);
    FreeLibrary(embedsite);
    FreeLibrary(embedrt);
    PaperFilesSessionTest::TearDown();
  }
  // Hides the base method to give the path as wide text, the form the creation descriptor takes.
  // Writing a name a second time replaces the file, which is how tests change a link's source.
  std::wstring WriteFile(const std::string& name, const std::string& bytes) {
    return std::filesystem::path(PaperFilesSessionTest::WriteFile(name, bytes)).wstring();
  }
  // A frame of the file, linked or embedded; its element id.
  DWORD Frame(const std::wstring& path, bool linked = true) {
    // The descriptor holds only a pointer to the path's characters, so `path` has to live until
    // `create` returns.
    OleCreationDescriptor descriptor{linked ? kOleLinkFile : kOleEmbedFile, path.c_str(), kOleFileCreationFlags, {}};
    com::Ref<IUnknown> frame;
    EXPECT_EQ(create(Doc()->Identity(), session->DocumentView()->Identity(), descriptor, IID_IUnknown,
                     frame.put_void()),
              S_OK);
    // Relies on a new frame being added as the document's last top-level element, so the id has to
    // be read right after creation. Elements use LONG ids and the link interface DWORD ones, hence
    // the casts here and in Geometry.
    return static_cast<DWORD>(Doc()->Elements().back()->Id());
  }
  std::vector<DWORD> Links() {
    std::vector<DWORD> listed;
    // Passing 0 asks for the first link and an answer of 0 ends the list, so 0 can't be the id of
    // a link.
    for (DWORD link = links->GetNextLink(0); link != 0; link = links->GetNextLink(link)) listed.push_back(link);
    return listed;
  }
  // The frame's dump entry's geometry, wherever the frame sits (inside groups too).
  nlohmann::json Geometry(DWORD link) {
    drawcore::Element* element = Doc()->FindElement(static_cast<LONG>(link));
    // An unknown id gives a null JSON value; a test that then reads a number from it fails with an
    // exception instead of comparing a wrong size.
    if (!element) return {};
    nlohmann::json entry;
    element->WriteDump(entry);
    return entry["geometry"];
  }
  // Groups that many of the top-level elements last in drawing order. A failed ASSERT leaves only
  // this helper, so the test itself runs on after it.
  void Group(int frontmost) {
    std::string error;
    ASSERT_TRUE(session->MakeGroup(frontmost, &error)) << error;
  }
  // The site of the session's document as it is now (after an open, the new document's).
  void SiteAgain() {
    links.reset();
    site.reset();
    ASSERT_EQ(getSite(Doc()->Identity(), IID_IUnknown, site.put_void()), S_OK);
    ASSERT_EQ(site->QueryInterface(IID_IVexLinkContainer, links.put_void()), S_OK);
  }
  // A failed call is reported and gives 0, which is neither OLEUPDATE_ALWAYS (1) nor
  // OLEUPDATE_ONCALL (3), so a later comparison fails too.
  DWORD Options(DWORD link) {
    DWORD options = 0;
    EXPECT_EQ(links->GetLinkUpdateOptions(link, &options), S_OK);
    return options;
  }

  HMODULE embedrt = nullptr, embedsite = nullptr;
  CreateLumenOleObjectFunction create = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
  EmbGetDocumentSiteFunction getSite = nullptr;
  com::Ref<IUnknown> site;
  com::Ref<IOleUILinkContainer> links;
};

// Both sites are asked for as IUnknown, the one interface whose pointer COM keeps the same for an
// object, so equal pointers prove it is the same site. An object that is not a document, here the
// view, is refused and leaves the result null.
TEST_F(embedsite_Site, OneSitePerDocumentWhoseBeginAndEndAreRecorded) {
  com::Ref<IUnknown> again;
  ASSERT_EQ(getSite(Doc()->Identity(), IID_IUnknown, again.put_void()), S_OK);
  EXPECT_EQ(again.get(), site.get());
  com::Ref<IVexSiteObject> object;
  ASSERT_EQ(site->QueryInterface(IID_IVexClassInfo, object.put_void()), S_OK);
  EXPECT_EQ(object->BeginLinkEdits(0), S_OK);
  EXPECT_EQ(object->EndLinkEdits(), S_OK);
  const auto begun = session->Events().OfType("siteBegin");
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_EQ(begun[0].answer, 0);
  EXPECT_EQ(session->Events().OfType("siteEnd").size(), 1u);
  com::Ref<IUnknown> none;
  EXPECT_EQ(getSite(session->DocumentView()->Identity(), IID_IUnknown, none.put_void()), E_INVALIDARG);
  EXPECT_FALSE(none);
}

// The linked frames in drawing order, each with its name, types and whether its source is
// there; embedded frames are no links.
TEST_F(embedsite_Site, ListsTheLinkedFramesInDrawingOrder) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48)), notes = WriteFile("notes.txt", "hello");
  const DWORD first = Frame(picture);
  Frame(picture, false);
  const DWORD second = Frame(notes);
  // Removed only after the frame exists: the link stays in the list, and its source is reported as
  // unavailable.
  std::filesystem::remove(folder->Path() / "notes.txt");
  EXPECT_EQ(Links(), (std::vector<DWORD>{first, second}));
  EXPECT_EQ(links->GetNextLink(second), 0u);
  struct Case {
    DWORD link;
    std::wstring name;
    const char *full, *brief;
    BOOL available;
  } cases[] = {{first, picture, "PNG Image", "PNG", TRUE}, {second, notes, "File", "File", FALSE}};
  // Selects just the first link, so the loop sees both answers for `selected`.
  Doc()->Selection()->Add(Doc()->FindElement(static_cast<LONG>(first))->Identity());
  for (const Case& c : cases) {
    LPSTR name = nullptr, full = nullptr, brief = nullptr;
    ULONG length = 0;
    // Starts at -1, neither TRUE nor FALSE, so a call that succeeds without filling the flags
    // fails the comparisons.
    BOOL available = -1, selected = -1;
    ASSERT_EQ(links->GetLinkSource(c.link, &name, &length, &full, &brief, &available, &selected), S_OK);
    const std::string path = resfile::WideToUtf8Lossy(c.name);
    EXPECT_EQ(Taken(name), path);
    // The length counts UTF-8 bytes without the terminator, and covers the whole name because
    // these links have no item part.
    EXPECT_EQ(length, path.size());
    EXPECT_EQ(Taken(full), c.full);
    EXPECT_EQ(Taken(brief), c.brief);
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(selected, c.link == first);
  }
  EXPECT_EQ(links->GetLinkSource(12345, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

// Frames inside groups are links too, listed at their group's place, however deep, and
// updated as any other.
TEST_F(embedsite_Site, ListsTheLinkedFramesInsideGroupsAtTheirGroupsPlace) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48));
  const DWORD first = Frame(picture), inner = Frame(picture), deeper = Frame(picture);
  Group(2);  // inner and deeper
  const DWORD beside = Frame(picture);
  Group(2);  // the first group and beside
  const DWORD last = Frame(picture);
  ASSERT_EQ(Doc()->Elements().size(), 3u) << "first, the outer group, last";
  EXPECT_EQ(Links(), (std::vector<DWORD>{first, inner, deeper, beside, last}));
  // Going on from the last frame of the nested group has to climb back to the outer group and find
  // `beside` there.
  EXPECT_EQ(links->GetNextLink(deeper), beside);
  WriteFile("a.png", Png(192, 96));
  ASSERT_EQ(links->UpdateLink(deeper, TRUE, FALSE), S_OK);
  // At 96 pixels to the inch, 192 pixels are 2 inches, or 0.0508 m; the 96 pixels of the first
  // picture are 0.0254 m.
  EXPECT_NEAR(Geometry(deeper)["size"][0].get<double>(), 0.0508, 1e-12);
  EXPECT_NEAR(Geometry(inner)["size"][0].get<double>(), 0.0254, 1e-12) << "only the one updated";
  ASSERT_EQ(links->CancelLink(inner), S_OK);
  EXPECT_EQ(Links(), (std::vector<DWORD>{first, deeper, beside, last}));
}

// An automatic link reads its source again when its document file opens, with nothing to
// undo; a manual one keeps what the file stored; a source that is gone leaves the frame as
// stored and is recorded. The update option is saved with the document.
TEST_F(embedsite_Site, AutomaticLinksReadTheirSourcesWhenTheDocumentOpens) {
  const DWORD automatic = Frame(WriteFile("a.png", Png(96, 48)));
  const DWORD manual = Frame(WriteFile("b.png", Png(96, 48)));
  const DWORD grouped = Frame(WriteFile("c.png", Png(96, 48)));
  Group(1);
  const std::wstring gone = WriteFile("gone.png", Png(96, 48));
  const DWORD missing = Frame(gone);
  const size_t steps = UndoSteps();
  // `manual` is left out and keeps the option a new link starts with, OLEUPDATE_ONCALL.
  for (DWORD link : {automatic, grouped, missing}) ASSERT_EQ(links->SetLinkUpdateOptions(link, OLEUPDATE_ALWAYS), S_OK);
  EXPECT_EQ(UndoSteps(), steps + 3);
  EXPECT_EQ(UndoNames().front(), L"Link Update Options");
  EXPECT_EQ(links->SetLinkUpdateOptions(automatic, OLEUPDATE_ALWAYS), S_OK);
  EXPECT_EQ(UndoSteps(), steps + 3) << "no step when nothing changes";
  const std::filesystem::path file = folder->Path() / "links.dwg2";
  std::string error;
  ASSERT_TRUE(session->SaveDocumentFile(file, &error)) << error;
  // The extra bytes follow the picture, so its size still reads as 192 by 96 while the byte count
  // shows that the whole file was taken.
  const std::string updated = Png(192, 96) + "more";
  // b.png changes as well: only then does the manual link's old width prove that opening did not
  // read its source.
  for (const char* name : {"a.png", "b.png", "c.png"}) WriteFile(name, updated);
  std::filesystem::remove(gone);
  // Drops the events so far, so that those counted below come from the opening.
  session->Events().Clear();

  ASSERT_TRUE(session->OpenDocumentFile(file, &error)) << error;
  SiteAgain();
  EXPECT_EQ(Links(), (std::vector<DWORD>{automatic, manual, grouped, missing}));
  struct Case {
    DWORD link;
    DWORD options;
    double width;
    // The file bytes the frame holds; 0 for a link that has not been read again since it was made.
    size_t bytes;
  } cases[] = {{automatic, OLEUPDATE_ALWAYS, 0.0508, updated.size()},
               {manual, OLEUPDATE_ONCALL, 0.0254, 0},
               {grouped, OLEUPDATE_ALWAYS, 0.0508, updated.size()},
               {missing, OLEUPDATE_ALWAYS, 0.0254, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Options(c.link), c.options) << c.link;
    EXPECT_NEAR(Geometry(c.link)["size"][0].get<double>(), c.width, 1e-12) << c.link;
    EXPECT_EQ(Geometry(c.link)["bytes"], c.bytes) << c.link;
  }
  const auto missed = session->Events().OfType("linkSourceMissing");
  // Just one event: the manual link's source is not looked for, and the other two automatic
  // sources exist.
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_EQ(missed[0].textId, static_cast<long>(missing));
  EXPECT_EQ(missed[0].text, gone);
  EXPECT_EQ(UndoSteps(), 0u) << "opening leaves nothing to undo";
}

// An update reads the file again: the frame holds its bytes and takes its picture's size,
// one undo step that undo takes back; a source that is gone changes nothing.
TEST_F(embedsite_Site, UpdateReadsTheSourceAgainAsOneUndoStep) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48));
  const DWORD link = Frame(picture);
  const size_t steps = UndoSteps();
  const std::string updated = Png(192, 96) + "more";
  WriteFile("a.png", updated);
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0254, 1e-12) << "a manual link waits for its update";
  ASSERT_EQ(links->UpdateLink(link, TRUE, FALSE), S_OK);
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0508, 1e-12);
  EXPECT_NEAR(Geometry(link)["size"][1].get<double>(), 0.0254, 1e-12);
  EXPECT_EQ(Geometry(link)["bytes"], updated.size());
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Update Link");
  EXPECT_EQ(session->Events().OfType("documentChanged").size(), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0254, 1e-12);
  // Undo takes back the bytes along with the size; a link not yet updated holds none.
  EXPECT_EQ(Geometry(link)["bytes"], 0);
  std::filesystem::remove(folder->Path() / "a.png");
  EXPECT_EQ(links->UpdateLink(link, TRUE, FALSE), STG_E_FILENOTFOUND);
  EXPECT_EQ(UndoSteps(), steps) << "no step for a failed update";
}

// A broken link keeps its picture as a static one and leaves the list; a link whose status
// marks it unbreakable stays.
TEST_F(embedsite_Site, BreakKeepsThePictureAndRefusesAnUnbreakableLink) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48));
  const DWORD link = Frame(picture);
  // Affects frames made from here on: `link` was made before and can still be broken, while `kept`
  // carries the status.
  setMode(EmbedrtTestMode::kNormal, kVexOleStatusCannotBreak);
  const DWORD kept = Frame(picture);
  EXPECT_EQ(links->CancelLink(kept), E_ACCESSDENIED);
  ASSERT_EQ(links->CancelLink(link), S_OK);
  EXPECT_EQ(Links(), std::vector<DWORD>{kept});
  nlohmann::json frame = Geometry(link);
  EXPECT_EQ(frame["content"], "staticPicture");
  EXPECT_EQ(frame["link"], "");
  // The link itself held no bytes, so breaking it has to bring the file's contents into the frame.
  EXPECT_EQ(frame["bytes"], Png(96, 48).size()) << "the picture as the file held it";
  EXPECT_EQ(frame["placementFlags"].get<long>() & 0x400000, 0x400000) << "still made from a file";
  EXPECT_EQ(UndoNames().front(), L"Break Link");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Geometry(link)["content"], "linkedFile");
  EXPECT_EQ(Links(), (std::vector<DWORD>{link, kept}));
}

// Follows one link through a change of source, a refused one, a source with an item, opening and
// the update options.
TEST_F(embedsite_Site, SetsTheSourceOpensItAndKeepsTheUpdateOptions) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48)), other = WriteFile("b.png", Png(48, 48));
  const DWORD link = Frame(picture);
  std::string name = resfile::WideToUtf8Lossy(other);
  ULONG eaten = 0;
  ASSERT_EQ(links->SetLinkSource(link, name.data(), static_cast<ULONG>(name.size()), &eaten, TRUE), S_OK);
  EXPECT_EQ(eaten, name.size());
  EXPECT_EQ(Geometry(link)["link"], name);
  EXPECT_EQ(UndoNames().front(), L"Change Link Source");
  std::string missing = name + ".gone";
  // With validation asked for (TRUE), a file that does not exist is refused.
  EXPECT_EQ(links->SetLinkSource(link, missing.data(), static_cast<ULONG>(missing.size()), &eaten, TRUE),
            MK_E_NOOBJECT);
  std::string item = name + "!Sheet 1";
  // The length covers only the file part, so "!Sheet 1" after it is taken as the item. Validation
  // succeeds although no file bears the whole name.
  ASSERT_EQ(links->SetLinkSource(link, item.data(), static_cast<ULONG>(name.size()), &eaten, TRUE), S_OK);
  EXPECT_EQ(Geometry(link)["link"], item) << "the composite's display name";
  EXPECT_EQ(links->OpenLinkSource(link), S_OK);
  const auto opened = session->Events().OfType("openLinkSource");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, resfile::Utf8ToWideLossy(item));
  DWORD options = 0;
  ASSERT_EQ(links->GetLinkUpdateOptions(link, &options), S_OK);
  // Changing the source twice has left the option of a new link as it was.
  EXPECT_EQ(options, OLEUPDATE_ONCALL);
  ASSERT_EQ(links->SetLinkUpdateOptions(link, OLEUPDATE_ALWAYS), S_OK);
  links->GetLinkUpdateOptions(link, &options);
  EXPECT_EQ(options, OLEUPDATE_ALWAYS);
  // Only the defined update options are accepted, and 7 is none of them.
  EXPECT_EQ(links->SetLinkUpdateOptions(link, 7), E_INVALIDARG);
}

}  // namespace
