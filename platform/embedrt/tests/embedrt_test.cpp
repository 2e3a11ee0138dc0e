// The creation library as its callers load it: by name, for one creation at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "com/guid.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/testing/picturefiles.h"
#include "drawcore/views/view.h"
#include "embedrt/embedrt.h"
#include "shell/sessiontest.h"
#include "storage/data_transfer.h"
#include "storage/object_descriptor.h"
#include "storage/storage.h"
#include "storage/testing/clipboard_fill.h"
#include "storage/testing/transfer_helpers.h"
#include "win/api.h"

namespace {

using shell::testing::SessionTest;
using storage::testing::ClipboardWith;

// Calls the creation function through the loaded library and checks the status it returns, the
// frame it hands back and what the document then holds. The fixture loads the library, finds its
// two exports and makes a temporary folder for source files; the tests then pass file paths, a
// class id or clipboard data to Create, mostly from tables of cases. Geometry is read as JSON from
// the document's last oleFrame element, because frames made by earlier cases stay in the document.
// The session's "oleCreate" events show what a creation recorded, and the failure tests end by
// checking that no oleFrame was left.
VEX_IID(CLSID_TestSketchPad, 8A6F3E10-1B2C-4D3E-9F40-5A6B7C8D9E01);

// Frame references are locals of the test bodies, so they are released before TearDown frees the
// library. The export pointers are valid only between SetUp and that FreeLibrary.
class EmbedrtCreation : public SessionTest {
 protected:
  void SetUp() override {
    // 800 x 600 pixels at 0.0005 a pixel from origin 0, 0 put the centre at 400 * 0.0005 = 0.2 and
    // 300 * 0.0005 = 0.15, the origin the file test expects. Changing these numbers changes that
    // expectation.
    view = {800, 600, 0.0005, 0.0, 0.0};
    SessionTest::SetUp();
    library = LoadLibraryA(kEmbedrtLibrary);
    ASSERT_NE(library, nullptr);
    create = reinterpret_cast<CreateLumenOleObjectFunction>(GetProcAddress(library, kCreateLumenOleObject));
    setMode = reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(library, kEmbedrtSetTestMode));
    // A failed ASSERT here keeps the test body from running, so the tests can call both pointers
    // without checking them.
    ASSERT_TRUE(create && setMode);
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes whole.
    folder = std::filesystem::temp_directory_path() / ("embedrt_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    FreeLibrary(library);
    std::filesystem::remove_all(folder);
    SessionTest::TearDown();
  }
  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // path is handed back for the library to open. Binary mode keeps the byte count exact, which the
  // "bytes" checks rely on.
  std::wstring WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).wstring();
  }
  // What source points to depends on the mode: a wide path for the file modes, a CLSID for a new
  // object, an IDataObject for the data modes. It is passed untyped, so a mismatch between mode
  // and source would compile. The pointer that comes back is asked for as IVexOleFrame; other
  // interfaces have to be queried from it.
  HRESULT Create(std::uint32_t mode, const void* source, IUnknown** out) {
    OleCreationDescriptor descriptor{mode, source, mode == kOleNewObject ? 0u : kOleFileCreationFlags, {}};
    return create(static_cast<IVexDocument*>(Doc()), session->DocumentView()->Identity(), descriptor,
                  IID_IVexOleFrame, reinterpret_cast<void**>(out));
  }

  HMODULE library = nullptr;
  CreateLumenOleObjectFunction create = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
  std::filesystem::path folder;
};

// At 96 pixels per inch this is 1 x 0.5 inch, hence the 0.0254 x 0.0127 metres in the tables
// below.
const std::string kPng = drawcore::testing::Png(96, 48);

// Files: a picture is as large as its pixels at 96 per inch, at the view's centre; embedding
// keeps the bytes, linking the path; anything else is an inch box with its name.
TEST_F(EmbedrtCreation, FilesBecomeFramesOfTheirNaturalSizeAtTheViewCentre) {
  const std::wstring picture = WriteFile("pic.png", kPng), text = WriteFile("notes.txt", "hello");
  struct Case {
    std::uint32_t mode;
    std::wstring path;
    const char* content;
    double width, height;
    // The stored byte count: the whole file when embedding ("hello" gives 5), 0 when linking,
    // since a link keeps just the path.
    long bytes;
    bool linked;
  } cases[] = {
      {kOleEmbedFile, picture, "embeddedFile", 0.0254, 0.0127, static_cast<long>(kPng.size()), false},
      {kOleLinkFile, picture, "linkedFile", 0.0254, 0.0127, 0, true},
      {kOleEmbedFile, text, "embeddedFile", 0.0254, 0.0254, 5, false},
  };
  for (const Case& c : cases) {
    com::Ref<IUnknown> frame;
    ASSERT_EQ(Create(c.mode, c.path.c_str(), frame.put()), S_OK);
    ASSERT_TRUE(frame);
    // The newest frame is the last one, so this reads the frame the current case has just made.
    nlohmann::json made = Elements("oleFrame").back()["geometry"];
    EXPECT_EQ(made["content"], c.content);
    EXPECT_NEAR(made["size"][0].get<double>(), c.width, 1e-12);
    EXPECT_NEAR(made["size"][1].get<double>(), c.height, 1e-12);
    EXPECT_EQ(made["bytes"], c.bytes);
    EXPECT_EQ(made["link"] != "", c.linked);
    EXPECT_NEAR(made["origin"][0].get<double>(), 0.2, 1e-9) << "the view's centre";
    EXPECT_NEAR(made["origin"][1].get<double>(), 0.15, 1e-9);
    // Tests this one bit; other placement flags may be set without failing the case.
    EXPECT_EQ(made["placementFlags"].get<long>() & 0x400000, 0x400000);
  }
  std::vector<win::Event> recorded = session->Events().OfType("oleCreate");
  ASSERT_EQ(recorded.size(), 3u);
  // Index 1 is the second case, the link, so the text must be that picture's path.
  EXPECT_EQ(recorded[1].flags, 0u);
  EXPECT_EQ(recorded[1].text, picture);
  EXPECT_EQ(recorded[1].answer, 0x10022);
}

// A new object is a 2 x 1.5 inch box named by its class's user type.
TEST_F(EmbedrtCreation, ANewObjectIsABoxNamedByItsUserType) {
  std::string error;
  // RegSetValue writes the default value of the class's CLSID key, where the user type is looked
  // up. The size argument is ignored for REG_SZ, so 0 is fine.
  RegSetValue(HKEY_CLASSES_ROOT, (L"CLSID\\" + com::FormatGuid(CLSID_TestSketchPad)).c_str(), REG_SZ, L"Sketch Pad", 0);
  com::Ref<IUnknown> frame;
  ASSERT_EQ(Create(kOleNewObject, &CLSID_TestSketchPad, frame.put()), S_OK);
  nlohmann::json made = Elements("oleFrame").back()["geometry"];
  EXPECT_EQ(made["label"], "Sketch Pad");
  // 2 * 0.0254 = 0.0508 and 1.5 * 0.0254 = 0.0381.
  EXPECT_NEAR(made["size"][0].get<double>(), 0.0508, 1e-12);
  EXPECT_NEAR(made["size"][1].get<double>(), 0.0381, 1e-12);
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, frame.get());
  com::Ref<IVexOleItem> item;
  ASSERT_EQ(ole->GetOleItem(item.put()), S_OK);
  DWORD flags = 0;
  item->GetItemFlags(&flags);
  // An exact comparison: a new object is editable and carries no other flag, the linked one
  // included.
  EXPECT_EQ(flags, kVexOleItemEditable);
}

// Bytes for either descriptor format, the object's or the link source's. Extents are in hundredths
// of a millimetre, so 5000 stands for 0.05 metres; the default 0 x 0 gives no size and leads to
// the inch box.
std::string Descriptor(const std::wstring& userType, const std::wstring& source, LONG width = 0, LONG height = 0) {
  storage::ObjectDescriptor descriptor;
  descriptor.clsid = CLSID_TestSketchPad;
  descriptor.fullUserTypeName = userType;
  descriptor.sourceOfCopy = source;
  descriptor.width = width;
  descriptor.height = height;
  return storage::testing::DescriptorBytes(descriptor);
}

// A device-independent bitmap of 4 x 2 pixels, 24 bits each, rows padded to 4 bytes.
std::string SmallDib() {
  // A 40-byte header and two rows of 4 * 3 = 12 bytes, already a multiple of 4, so no padding is
  // added: 64 bytes in all. The zero fill leaves the compression field at uncompressed and the
  // pixels black.
  std::string dib(40 + 2 * 12, '\0');
  // Header size, width and height, the first three 32-bit fields, at offsets 0, 4 and 8.
  const std::uint32_t fields[] = {40, 4, 2};
  for (int i = 0; i < 3; ++i) std::memcpy(&dib[4 * i], &fields[i], 4);
  dib[12] = 1;   // planes
  dib[14] = 24;  // bits per pixel
  return dib;
}

// Paste special's modes: an embedded object from "Embed Source", a link from what the link
// descriptor names, a static picture from the first picture format; each as the file modes
// make it, sized by the picture, else the descriptor's extent, else an inch.
TEST_F(EmbedrtCreation, DataObjectsBecomeEmbeddedLinkedAndStaticFrames) {
  const UINT embed = RegisterClipboardFormat(CF_EMBEDSOURCE_NAME), object = RegisterClipboardFormat(CF_OBJECTDESCRIPTOR_NAME);
  const UINT link = RegisterClipboardFormat(CF_LINKSOURCE_NAME), linkDescriptor = RegisterClipboardFormat(CF_LINKSRCDESCRIPTOR_NAME);
  const UINT png = RegisterClipboardFormat(L"PNG");
  const std::wstring picture = WriteFile("linked.png", kPng);
  const std::string pictureName = (folder / "linked.png").string();
  // The first case offers both a picture and a 9000 x 9000 extent, and the picture's size wins.
  // "native" is no picture, so its descriptor's 5000 x 2500 gives 0.05 x 0.025. The static bitmap
  // is expected to take 14 + 64 bytes: the DIB with a 14-byte bitmap file header in front.
  struct Case {
    const char* name;
    std::uint32_t mode;
    // Order counts: in the static bitmap case the DIB stands before the PNG and is the one used,
    // while the text ahead of it is passed over. Text entries are built with an explicit length so
    // that their terminating zero is kept.
    std::vector<std::pair<UINT, std::string>> clipboard;
    const char* content;
    double width, height;
    long bytes;
    // The label is the user type if there is one, else the source name, as with "plan.vxd". A
    // linked file takes its file name instead, "linked.png" and not "Picture".
    std::string label, link;
  } cases[] = {
      {"embedded picture", kOleEmbedData, {{embed, kPng}, {object, Descriptor(L"Sketch Pad", L"", 9000, 9000)}},
       "embeddedFile", 0.0254, 0.0127, static_cast<long>(kPng.size()), "Sketch Pad", ""},
      {"embedded object sized by its descriptor", kOleEmbedData,
       {{CF_TEXT, std::string("text\0", 5)}, {embed, "native"}, {object, Descriptor(L"", L"plan.vxd", 5000, 2500)}},
       "embeddedFile", 0.05, 0.025, 6, "plan.vxd", ""},
      {"linked file", kOleLinkData, {{link, "moniker"}, {linkDescriptor, Descriptor(L"Picture", picture)}},
       "linkedFile", 0.0254, 0.0127, 0, "linked.png", pictureName},
      {"linked item", kOleLinkData, {{link, "moniker"}, {linkDescriptor, Descriptor(L"Drawing", L"plan.vxd!42")}},
       "linkedFile", 0.0254, 0.0254, 0, "plan.vxd!42", "plan.vxd!42"},
      {"static bitmap", kOleStaticPicture, {{CF_TEXT, std::string("x\0", 2)}, {CF_DIB, SmallDib()}, {png, kPng}},
       "staticPicture", 4 / 96.0 * 0.0254, 2 / 96.0 * 0.0254, 14 + 64, "", ""},
      {"static PNG", kOleStaticPicture, {{png, kPng}}, "staticPicture", 0.0254, 0.0127,
       static_cast<long>(kPng.size()), "", ""},
  };
  for (const Case& c : cases) {
    com::Ref<IDataObject> data = ClipboardWith(c.clipboard);
    com::Ref<IUnknown> frame;
    ASSERT_EQ(Create(c.mode, data.get(), frame.put()), S_OK) << c.name;
    nlohmann::json made = Elements("oleFrame").back()["geometry"];
    EXPECT_EQ(made["content"], c.content) << c.name;
    EXPECT_NEAR(made["size"][0].get<double>(), c.width, 1e-12) << c.name;
    EXPECT_NEAR(made["size"][1].get<double>(), c.height, 1e-12) << c.name;
    EXPECT_EQ(made["bytes"], c.bytes) << c.name;
    EXPECT_EQ(made["label"], c.label) << c.name;
    EXPECT_EQ(made["link"], c.link) << c.name;
    DWORD flags = 0;
    COM_QUERY_AS(IVexOleItem, frame.get())->GetItemFlags(&flags);
    // Frames embedded from data carry no flags, unlike the new object above, which is editable.
    EXPECT_EQ(flags, c.mode == kOleLinkData ? kVexOleItemLinked : 0u) << c.name;
  }
  // A data object has no path to record, so the event carries this fixed word instead.
  EXPECT_EQ(session->Events().OfType("oleCreate").back().text, L"dataObject");
}

// A data object without what its mode needs makes nothing.
TEST_F(EmbedrtCreation, DataObjectsWithoutTheirFormatsMakeNothing) {
  const UINT embed = RegisterClipboardFormat(CF_EMBEDSOURCE_NAME), link = RegisterClipboardFormat(CF_LINKSOURCE_NAME);
  const UINT linkDescriptor = RegisterClipboardFormat(CF_LINKSRCDESCRIPTOR_NAME), png = RegisterClipboardFormat(L"PNG");
  // A link needs both its source and its descriptor, so two cases leave out one of them. PNG bytes
  // offered as an embed source do not count as a picture for the static mode. A plain path that
  // does not open is an error here, whereas the item name "plan.vxd!42" in the test before still
  // makes a frame.
  struct Case {
    const char* name;
    std::uint32_t mode;
    std::vector<std::pair<UINT, std::string>> clipboard;
    HRESULT expected;
  } cases[] = {
      {"embed without an embed source", kOleEmbedData, {{CF_TEXT, std::string("x\0", 2)}}, DV_E_FORMATETC},
      {"link without a link source", kOleLinkData, {{linkDescriptor, Descriptor(L"", L"a.png")}}, DV_E_FORMATETC},
      {"link without a descriptor", kOleLinkData, {{link, "moniker"}}, DV_E_FORMATETC},
      {"link to a file that is not there", kOleLinkData, {{link, "m"}, {linkDescriptor, Descriptor(L"", L"/no/such.png")}},
       STG_E_FILENOTFOUND},
      {"picture without a picture format", kOleStaticPicture, {{embed, kPng}}, DV_E_FORMATETC},
      {"damaged picture", kOleStaticPicture, {{png, "\x89PNG garbage"}}, HRESULT_FROM_WIN32(ERROR_INVALID_DATA)},
  };
  for (const Case& c : cases) {
    com::Ref<IDataObject> data = ClipboardWith(c.clipboard);
    com::Ref<IUnknown> frame;
    EXPECT_EQ(Create(c.mode, data.get(), frame.put()), c.expected) << c.name;
    EXPECT_FALSE(frame) << c.name;
  }
  // Checked once after the loop: a frame left behind by one of the cases would still be in the
  // document.
  EXPECT_TRUE(Elements("oleFrame").empty());
}

// Nothing is made from a path that does not open, a damaged picture, a data object, or what
// the test switch forces; the frames of a forced status carry it.
TEST_F(EmbedrtCreation, FailuresMakeNothing) {
  const std::wstring damaged = WriteFile("broken.png", "\x89PNG garbage");
  const std::wstring missing = (folder / "none.png").wstring();
  // The forced modes use the damaged file, which normally gives ERROR_INVALID_DATA, so a different
  // answer shows that the switch decided it. kEmptyResult answers S_OK with no frame: a caller has
  // to check the pointer as well as the status. The sources are raw pointers into the strings
  // above, which must outlive the table.
  struct Case {
    EmbedrtTestMode mode;
    std::uint32_t creation;
    const void* source;
    HRESULT expected;
  } cases[] = {
      {EmbedrtTestMode::kNormal, kOleEmbedFile, missing.c_str(), STG_E_FILENOTFOUND},
      {EmbedrtTestMode::kNormal, kOleEmbedFile, damaged.c_str(), HRESULT_FROM_WIN32(ERROR_INVALID_DATA)},
      {EmbedrtTestMode::kNormal, kOleStaticPicture, nullptr, E_INVALIDARG},
      {EmbedrtTestMode::kNegativeResult, kOleEmbedFile, damaged.c_str(), E_FAIL},
      {EmbedrtTestMode::kEmptyResult, kOleEmbedFile, damaged.c_str(), S_OK},
      {EmbedrtTestMode::kNoMedium, kOleEmbedFile, damaged.c_str(), DV_E_TYMED},
      {EmbedrtTestMode::kNoFormat, kOleEmbedFile, damaged.c_str(), DV_E_FORMATETC},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since the mode holds until the next call; 0 forces no item status.
    setMode(c.mode, 0);
    com::Ref<IUnknown> frame;
    EXPECT_EQ(Create(c.creation, c.source, frame.put()), c.expected);
    EXPECT_FALSE(frame);
  }
  EXPECT_TRUE(Elements("oleFrame").empty());
  // Also clears the kNoFormat mode left by the last case, without which the creation below would
  // fail.
  setMode(EmbedrtTestMode::kNormal, kVexOleStatusAbandon);
  const std::wstring picture = WriteFile("pic.png", kPng);
  com::Ref<IUnknown> frame;
  ASSERT_EQ(Create(kOleEmbedFile, picture.c_str(), frame.put()), S_OK);
  com::Ref<IVexOleItem> item = COM_QUERY_AS(IVexOleItem, frame.get());
  DWORD status = 0;
  item->GetStatus(&status);
  EXPECT_EQ(status, kVexOleStatusAbandon);
}

}  // namespace
