// The document site library as its caller loads it: by name, the site got for a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "afx/oledlg.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "embedrt/embedrt.h"
#include "embedsite/embedsite.h"
#include "shell/moduletest.h"
#include "shell/sessiontest.h"
#include "storage/storage.h"
#include "win/api.h"

namespace {

std::string Png(unsigned w, unsigned h) {
  std::string png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52", 16);
  for (unsigned value : {w, h})
    for (int shift : {24, 16, 8, 0}) png += static_cast<char>((value >> shift) & 0xFF);
  return png + std::string("\x08\x02\x00\x00\x00", 5);
}

std::string Taken(LPSTR text) {
  std::string copy = text ? text : "";
  CoTaskMemFree(text);
  return copy;
}

class embedsite_Site : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    view = {800, 600, 0.0005, 0.0, 0.0};
    SessionTest::SetUp();
    folder = std::make_unique<shell::testing::TempFolder>("embedsite_test");
    embedrt = LoadLibraryA(kEmbedrtLibrary);
    embedsite = LoadLibraryA(kEmbedsiteLibrary);
    ASSERT_TRUE(embedrt && embedsite);
    create = reinterpret_cast<CreateLumenOleObjectFunction>(GetProcAddress(embedrt, kCreateLumenOleObject));
    setMode = reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(embedrt, kEmbedrtSetTestMode));
    getSite = reinterpret_cast<EmbGetDocumentSiteFunction>(GetProcAddress(embedsite, kEmbGetDocumentSite));
    ASSERT_TRUE(create && setMode && getSite);
    ASSERT_EQ(getSite(Doc()->Identity(), IID_IUnknown, site.put_void()), S_OK);
    ASSERT_EQ(site->QueryInterface(IID_IVexLinkContainer, links.put_void()), S_OK);
  }
  void TearDown() override {
    links.reset();
    site.reset();
    setMode(EmbedrtTestMode::kNormal, 0);
    FreeLibrary(embedsite);
    FreeLibrary(embedrt);
    SessionTest::TearDown();
    folder.reset();
  }
  std::wstring WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder->Path() / name, std::ios::binary) << bytes;
    return (folder->Path() / name).wstring();
  }
  // A frame of the file, linked or embedded; its element id.
  DWORD Frame(const std::wstring& path, bool linked = true) {
    OleCreationDescriptor descriptor{linked ? kOleLinkFile : kOleEmbedFile, path.c_str(), kOleFileCreationFlags, {}};
    com::Ref<IUnknown> frame;
    EXPECT_EQ(create(Doc()->Identity(), session->DocumentView()->Identity(), descriptor, IID_IUnknown,
                     frame.put_void()),
              S_OK);
    return static_cast<DWORD>(Doc()->Elements().back()->Id());
  }
  std::vector<DWORD> Links() {
    std::vector<DWORD> listed;
    for (DWORD link = links->GetNextLink(0); link != 0; link = links->GetNextLink(link)) listed.push_back(link);
    return listed;
  }
  nlohmann::json Geometry(DWORD link) {
    for (const auto& element : Elements("oleFrame"))
      if (element["id"] == link) return element["geometry"];
    return {};
  }

  std::unique_ptr<shell::testing::TempFolder> folder;
  HMODULE embedrt = nullptr, embedsite = nullptr;
  CreateLumenOleObjectFunction create = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
  EmbGetDocumentSiteFunction getSite = nullptr;
  com::Ref<IUnknown> site;
  com::Ref<IOleUILinkContainer> links;
};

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
  std::filesystem::remove(folder->Path() / "notes.txt");
  EXPECT_EQ(Links(), (std::vector<DWORD>{first, second}));
  EXPECT_EQ(links->GetNextLink(second), 0u);
  struct Case {
    DWORD link;
    std::wstring name;
    const char *full, *brief;
    BOOL available;
  } cases[] = {{first, picture, "PNG Image", "PNG", TRUE}, {second, notes, "File", "File", FALSE}};
  Doc()->Selection()->Add(Doc()->FindElement(static_cast<LONG>(first))->Identity());
  for (const Case& c : cases) {
    LPSTR name = nullptr, full = nullptr, brief = nullptr;
    ULONG length = 0;
    BOOL available = -1, selected = -1;
    ASSERT_EQ(links->GetLinkSource(c.link, &name, &length, &full, &brief, &available, &selected), S_OK);
    const std::string path = resfile::WideToUtf8Lossy(c.name);
    EXPECT_EQ(Taken(name), path);
    EXPECT_EQ(length, path.size());
    EXPECT_EQ(Taken(full), c.full);
    EXPECT_EQ(Taken(brief), c.brief);
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(selected, c.link == first);
  }
  EXPECT_EQ(links->GetLinkSource(12345, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

// An update reads the file again: the frame holds its bytes and takes its picture's size,
// one undo step that undo takes back; a source that is gone changes nothing.
TEST_F(embedsite_Site, UpdateReadsTheSourceAgainAsOneUndoStep) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48));
  const DWORD link = Frame(picture);
  const size_t steps = UndoSteps();
  WriteFile("a.png", Png(192, 96) + "more");
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0254, 1e-12) << "a manual link waits for its update";
  ASSERT_EQ(links->UpdateLink(link, TRUE, FALSE), S_OK);
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0508, 1e-12);
  EXPECT_NEAR(Geometry(link)["size"][1].get<double>(), 0.0254, 1e-12);
  EXPECT_EQ(Geometry(link)["bytes"], 33);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Update Link");
  EXPECT_EQ(session->Events().OfType("documentChanged").size(), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.0254, 1e-12);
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
  setMode(EmbedrtTestMode::kNormal, kVexOleStatusCannotBreak);
  const DWORD kept = Frame(picture);
  EXPECT_EQ(links->CancelLink(kept), E_ACCESSDENIED);
  ASSERT_EQ(links->CancelLink(link), S_OK);
  EXPECT_EQ(Links(), std::vector<DWORD>{kept});
  nlohmann::json frame = Geometry(link);
  EXPECT_EQ(frame["content"], "staticPicture");
  EXPECT_EQ(frame["link"], "");
  EXPECT_EQ(frame["bytes"], 29) << "the picture as the file held it";
  EXPECT_EQ(frame["placementFlags"].get<long>() & 0x400000, 0x400000) << "still made from a file";
  EXPECT_EQ(UndoNames().front(), L"Break Link");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Geometry(link)["content"], "linkedFile");
  EXPECT_EQ(Links(), (std::vector<DWORD>{link, kept}));
}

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
  EXPECT_EQ(links->SetLinkSource(link, missing.data(), static_cast<ULONG>(missing.size()), &eaten, TRUE),
            MK_E_NOOBJECT);
  std::string item = name + "!Sheet 1";
  ASSERT_EQ(links->SetLinkSource(link, item.data(), static_cast<ULONG>(name.size()), &eaten, TRUE), S_OK);
  EXPECT_EQ(Geometry(link)["link"], item) << "the composite's display name";
  EXPECT_EQ(links->OpenLinkSource(link), S_OK);
  const auto opened = session->Events().OfType("openLinkSource");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, resfile::Utf8ToWideLossy(item));
  DWORD options = 0;
  ASSERT_EQ(links->GetLinkUpdateOptions(link, &options), S_OK);
  EXPECT_EQ(options, OLEUPDATE_ONCALL);
  ASSERT_EQ(links->SetLinkUpdateOptions(link, OLEUPDATE_ALWAYS), S_OK);
  links->GetLinkUpdateOptions(link, &options);
  EXPECT_EQ(options, OLEUPDATE_ALWAYS);
  EXPECT_EQ(links->SetLinkUpdateOptions(link, 7), E_INVALIDARG);
}

}  // namespace
