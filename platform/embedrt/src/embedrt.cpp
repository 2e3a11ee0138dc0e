// The creation library: a frame element made in the document from a creation descriptor.
#include "embedrt/embedrt.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "com/guid.h"
#include "com/olereg.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/document.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/picture.h"
#include "drawcore/picture_file.h"
#include "drawcore/view_interfaces.h"
#include "resfile/utf8.h"
#include "storage/data_transfer.h"
#include "storage/object_descriptor.h"
#include "storage/storage.h"
#include "win/api.h"
#include "win/host.h"

namespace {

constexpr double kInch = 0.0254;  // model units are metres

// Both hold their last setting until EmbedrtSetTestMode is called again, and they apply to every
// creation in the process.
EmbedrtTestMode g_testMode = EmbedrtTestMode::kNormal;
DWORD g_testStatus = 0;

// What one creation is to become: the function for the mode fills it in and CreateLumenOleObject
// builds the frame from it. The inch defaults stand where no size can be told, and linkPath stays
// empty for anything but a link. After a failure it may be half filled and is simply dropped.
struct Made {
  drawcore::OleFrame::Object object;
  double width = kInch;
  double height = kInch;
  std::wstring linkPath;
};

// The mode alone decides how the untyped source is read: as a wide string, as a class id, or, for
// every other mode, not at all. A null source gives an empty text.
std::wstring SourceText(const OleCreationDescriptor& descriptor) {
  if (!descriptor.source) return L"";
  switch (descriptor.mode) {
    case kOleLinkFile:
    case kOleEmbedFile:
      return static_cast<const wchar_t*>(descriptor.source);
    case kOleNewObject:
      return com::FormatGuid(*static_cast<const CLSID*>(descriptor.source));
    default:
      return L"dataObject";
  }
}

void RecordDescriptor(const OleCreationDescriptor& descriptor) {
  win::Event event;
  event.type = "oleCreate";
  event.flags = descriptor.mode;
  event.text = SourceText(descriptor);
  event.answer = static_cast<int>(descriptor.flags);
  // Or-ing the words leaves x at zero only when all nine are zero; which of them was set can't be
  // told from it.
  for (std::uint32_t word : descriptor.reserved) event.x |= word;
  win::Host::Current().Events().Append(std::move(event));
}

std::optional<std::string> ReadFile(const std::wstring& path) {
  std::error_code error;
  const std::filesystem::path file(resfile::WideToUtf8Lossy(path));
  // Checked before opening, because opening a named pipe could wait for a writer. The overload
  // with an error code answers false for a missing path instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file inserts nothing and sets only the string stream's fail bit, so the result is an
  // empty string and not nullopt.
  bytes << in.rdbuf();
  return bytes.str();
}

// Whether the path's extension names a picture.
bool NamedAsPicture(const std::wstring& path) {
  for (const wchar_t* extension : {L".png", L".jpg", L".jpeg", L".bmp", L".gif"})
    if (path.ends_with(extension)) return true;
  return false;
}

// Whether the picture reader's refusal stands: every one but of a file that is no picture (of
// no known format, or starting like one without a header that reads and not named as a
// picture), which is embedded or linked as a file.
bool RefusedAsPicture(const drawcore::PictureCheck& check, const std::wstring& path) {
  switch (check.fault) {
    case drawcore::PictureFault::None:
    case drawcore::PictureFault::NotAPicture: return false;
    // A claimed width means that a header was read, so the file is a picture that went wrong.
    // Without one the name decides: the same unreadable bytes are refused as "a.bmp" but taken as
    // a plain file as "a.txt".
    case drawcore::PictureFault::Damaged: return check.claimedWidth > 0 || NamedAsPicture(path);
    default: return true;
  }
}

// The user hears why the file is refused.
HRESULT Refuse(const drawcore::PictureCheck& check, const std::wstring& path) {
  // The box is modal, so the creation returns only once the user has closed it. The temporary text
  // lives until the call ends.
  MessageBox(nullptr, drawcore::PictureRefusal(check, path).c_str(), L"Insert Object", MB_OK | MB_ICONEXCLAMATION);
  switch (check.fault) {
    case drawcore::PictureFault::NotFound:
    case drawcore::PictureFault::NotAFile:
    case drawcore::PictureFault::Unreadable: return STG_E_FILENOTFOUND;
    default: return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  }
}

// Serves the two file modes and also LinkFromData, which builds a descriptor of its own for a
// linked file.
HRESULT FromFile(const OleCreationDescriptor& descriptor, Made& made) {
  if (!descriptor.source) return E_INVALIDARG;
  const std::wstring path = static_cast<const wchar_t*>(descriptor.source);
  drawcore::PictureFile picture = drawcore::ReadPictureFile(resfile::WideToUtf8Lossy(path));
  if (RefusedAsPicture(picture.check, path)) return Refuse(picture.check, path);
  // With picture info the bytes already read are taken over. Without it the file passed as no
  // picture, and ReadFile fetches its contents. Only the bytes are moved out; the info in check is
  // still needed for the size below.
  std::optional<std::string> bytes = picture.check.info ? std::move(picture.bytes) : ReadFile(path);
  if (!bytes) return STG_E_FILENOTFOUND;
  made.object.fromFile = true;
  made.object.label = std::filesystem::path(path).filename().wstring();
  if (const std::optional<drawcore::PictureInfo>& info = picture.check.info) {
    // A picture 192 pixels wide at 96 per inch becomes 2 inches, 0.0508 model units. Other files
    // keep the inch box from Made.
    made.width = info->width / drawcore::kPicturePixelsPerInch * kInch;
    made.height = info->height / drawcore::kPicturePixelsPerInch * kInch;
  }
  // A link keeps only the path, and the bytes read above served for the check and the size. An
  // embedded file takes them into the document.
  if (descriptor.mode == kOleLinkFile) {
    made.object.content = drawcore::OleFrame::Content::LinkedFile;
    made.object.itemFlags = kVexOleItemLinked;
    made.linkPath = path;
  } else {
    made.object.content = drawcore::OleFrame::Content::EmbeddedFile;
    made.object.bytes = drawcore::OleFrame::Share(std::move(*bytes));
  }
  return S_OK;
}

// ---- Data objects (paste special) --------------------------------------------------------------

CLIPFORMAT Registered(const wchar_t* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name)); }

// The bytes of one format of the data object, asked for in global memory.
HRESULT FormatBytes(IDataObject* data, CLIPFORMAT format, std::string* bytes) {
  FORMATETC asked = ContentFormat(format, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&asked, &medium);
  if (FAILED(hr)) return hr;
  // A source may succeed and still answer in another medium. That medium belongs to the caller by
  // then, so it is released before the refusal.
  if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
    ReleaseStgMedium(&medium);
    return DV_E_TYMED;
  }
  const char* at = static_cast<const char*>(GlobalLock(medium.hGlobal));
  // Copied out while locked, since releasing the medium may free the block. The length is what
  // GlobalSize reports, which can be more than the source asked for. A block that can't be locked
  // gives an empty string.
  bytes->assign(at ? at : "", at ? GlobalSize(medium.hGlobal) : 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return S_OK;
}

// The object descriptor the data object carries in the named format, if it carries one that reads.
std::optional<storage::ObjectDescriptor> DescriptorOf(IDataObject* data, const wchar_t* formatName) {
  std::string bytes;
  if (FAILED(FormatBytes(data, Registered(formatName), &bytes))) return std::nullopt;
  // UnpackObjectDescriptor reads from a global block, so the bytes go into one of our own, which
  // is freed whether or not they unpack.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return std::nullopt;
  // A movable block of zero bytes has no memory to lock, so nothing is copied for empty data.
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  storage::ObjectDescriptor descriptor;
  const HRESULT hr = storage::UnpackObjectDescriptor(block, &descriptor);
  GlobalFree(block);
  if (FAILED(hr)) return std::nullopt;
  return descriptor;
}

constexpr double kHimetric = 1e-5;  // a descriptor's extent is in hundredths of a millimetre

// Sizes the frame by the picture the bytes hold, else by the descriptor's extent; an inch
// box when neither tells.
void SizeFromContent(const std::string& bytes, const std::optional<storage::ObjectDescriptor>& descriptor, Made& made) {
  // The picture goes first because its pixels give the size directly. An extent counts only when
  // both sides are positive: 2540 * 1e-5 = 0.0254, one inch.
  if (std::optional<drawcore::PictureInfo> picture = drawcore::ReadPictureInfo(bytes)) {
    made.width = picture->width / drawcore::kPicturePixelsPerInch * kInch;
    made.height = picture->height / drawcore::kPicturePixelsPerInch * kInch;
  } else if (descriptor && descriptor->width > 0 && descriptor->height > 0) {
    made.width = descriptor->width * kHimetric;
    made.height = descriptor->height * kHimetric;
  }
}

// Mode 5: the object's "Embed Source" bytes, held as an embedded file's are; the object
// descriptor names its class and type.
HRESULT EmbedFromData(IDataObject* data, Made& made) {
  std::string bytes;
  HRESULT hr = FormatBytes(data, Registered(CF_EMBEDSOURCE_NAME), &bytes);
  if (FAILED(hr)) return hr;
  // The descriptor is optional, unlike the bytes: without it the object is still embedded, with no
  // class id or label set here.
  const std::optional<storage::ObjectDescriptor> descriptor = DescriptorOf(data, CF_OBJECTDESCRIPTOR_NAME);
  SizeFromContent(bytes, descriptor, made);
  if (descriptor) {
    made.object.classId = descriptor->clsid;
    made.object.label = !descriptor->fullUserTypeName.empty() ? descriptor->fullUserTypeName : descriptor->sourceOfCopy;
  }
  made.object.content = drawcore::OleFrame::Content::EmbeddedFile;
  made.object.bytes = drawcore::OleFrame::Share(std::move(bytes));
  return S_OK;
}

// Mode 1: a link to the source the "Link Source" names; its descriptor carries the source's
// display name. A file is linked as a linked file is (its picture and size); an item inside
// a file ("path!item") is an inch box labelled with the name.
HRESULT LinkFromData(IDataObject* data, Made& made) {
  FORMATETC link = ContentFormat(Registered(CF_LINKSOURCE_NAME), TYMED_HGLOBAL | TYMED_ISTREAM);
  // This only asks whether a link is offered; the link data itself isn't fetched. S_FALSE means no
  // but counts as success, so it is turned into an error that the caller's FAILED test catches.
  if (HRESULT hr = data->QueryGetData(&link); hr != S_OK) return FAILED(hr) ? hr : DV_E_FORMATETC;
  const std::optional<storage::ObjectDescriptor> descriptor = DescriptorOf(data, CF_LINKSRCDESCRIPTOR_NAME);
  if (!descriptor || descriptor->sourceOfCopy.empty()) return DV_E_FORMATETC;
  const std::wstring& name = descriptor->sourceOfCopy;
  // A name without "!" is taken as the path of a file.
  if (name.find(L'!') == std::wstring::npos) {
    // The descriptor borrows the name's characters. They outlive the call, and FromFile makes its
    // own copy of the path.
    const OleCreationDescriptor file{kOleLinkFile, name.c_str(), kOleFileCreationFlags, {}};
    return FromFile(file, made);
  }
  // An item inside a file isn't opened or checked here; its name serves as both label and link,
  // and the size stays at an inch.
  made.object.content = drawcore::OleFrame::Content::LinkedFile;
  made.object.itemFlags = kVexOleItemLinked;
  made.object.classId = descriptor->clsid;
  made.object.label = name;
  made.linkPath = name;
  return S_OK;
}

// The picture formats a static picture is made from, best first.
bool IsPictureFormat(CLIPFORMAT format) {
  return format == CF_DIB || format == Registered(L"PNG") || format == Registered(L"JFIF") ||
         format == Registered(L"GIF");
}

// A device-independent bitmap block as a bitmap file: the 14-byte file header in front.
std::string BitmapFileOf(const std::string& dib) {
  if (dib.size() < 40) return {};
  // Reads 32 bits, lowest byte first. The casts to unsigned char keep bytes above 0x7F from
  // spreading their sign over the higher bits. The furthest byte read is 35, within the 40 checked
  // above.
  auto word = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(dib[at + 3])) << 24;
  };
  // The bit count is 16 bits wide, so the cast drops the two bytes of the next field that word(14)
  // also reads.
  const std::uint32_t headerSize = word(0), bits = static_cast<std::uint16_t>(word(14)), colours = word(32);
  // Up to 8 bits a pixel, a colour count of zero means a full table: 8 bits give 256 * 4 = 1024
  // bytes, and the pixels start at 14 + 40 + 1024 = 1078. With 24 bits and no colours they start
  // at 54.
  const std::uint32_t palette = bits <= 8 ? (colours ? colours : 1u << bits) * 4 : colours * 4;
  const std::uint32_t offset = 14 + headerSize + palette, size = static_cast<std::uint32_t>(14 + dib.size());
  std::string file = "BM";
  // Size, a zero and the pixel offset are 12 bytes; with "BM" they make up the 14 of the header.
  for (std::uint32_t value : {size, 0u, offset})
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>((value >> shift) & 0xff);
  return file + dib;
}

// Mode 7: a static picture of the first picture format the data object offers.
HRESULT PictureFromData(IDataObject* data, Made& made) {
  com::Ref<IEnumFORMATETC> formats;
  HRESULT hr = data->EnumFormatEtc(DATADIR_GET, formats.put());
  if (FAILED(hr)) return hr;
  FORMATETC entry{};
  // The data object's own order decides, not the order of the tests in IsPictureFormat. The first
  // picture format settles the result: if it fails or doesn't read, later ones aren't tried.
  while (formats && formats->Next(1, &entry, nullptr) == S_OK) {
    if (!IsPictureFormat(entry.cfFormat)) continue;
    std::string bytes;
    if (FAILED(hr = FormatBytes(data, entry.cfFormat, &bytes))) return hr;
    // A DIB on the clipboard lacks the file header, so it gets one before being read and stored;
    // the other formats are already whole files.
    if (entry.cfFormat == CF_DIB) bytes = BitmapFileOf(bytes);
    std::optional<drawcore::PictureInfo> picture = drawcore::ReadPictureInfo(bytes);
    if (!picture) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    made.width = picture->width / drawcore::kPicturePixelsPerInch * kInch;
    made.height = picture->height / drawcore::kPicturePixelsPerInch * kInch;
    made.object.content = drawcore::OleFrame::Content::StaticPicture;
    made.object.bytes = drawcore::OleFrame::Share(std::move(bytes));
    return S_OK;
  }
  return DV_E_FORMATETC;
}

HRESULT FromData(const OleCreationDescriptor& descriptor, Made& made) {
  // The source must not be null here, which Describe has checked. An object that doesn't answer
  // IDataObject is an invalid argument.
  com::Ref<IDataObject> data =
      COM_QUERY_AS(IDataObject, static_cast<IUnknown*>(const_cast<void*>(descriptor.source)));
  if (!data) return E_INVALIDARG;
  switch (descriptor.mode) {
    case kOleLinkData: return LinkFromData(data.get(), made);
    case kOleEmbedData: return EmbedFromData(data.get(), made);
    // Describe lets only the three data modes through, so this is the static picture.
    default: return PictureFromData(data.get(), made);
  }
}

// Only describes the object by its class; no instance of the class is created here.
HRESULT NewObject(const OleCreationDescriptor& descriptor, Made& made) {
  if (!descriptor.source) return E_INVALIDARG;
  const CLSID& clsid = *static_cast<const CLSID*>(descriptor.source);
  LPOLESTR userType = nullptr;
  if (SUCCEEDED(OleRegGetUserType(clsid, 1, &userType)) && userType) {
    made.object.label = userType;
    // The string was allocated for the caller and is freed once the label has its copy.
    CoTaskMemFree(userType);
  } else {
    made.object.label = com::FormatGuid(clsid);
  }
  made.object.content = drawcore::OleFrame::Content::NewObject;
  made.object.classId = clsid;
  made.object.itemFlags = kVexOleItemEditable;
  made.width = 2 * kInch;
  made.height = 1.5 * kInch;
  return S_OK;
}

// The centre of the view's window in the model.
HRESULT ViewCentre(IUnknown* view, tagGPosition2d* centre) {
  // One interface gives the window and the other converts its pixels to model units, so the view
  // has to answer both.
  com::Ref<IVexView> shown = COM_QUERY_AS(IVexView, view);
  com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
  if (!shown || !graphic) return E_NOINTERFACE;
  HWND window = nullptr;
  HRESULT hr = shown->GetWindow(&window);
  if (FAILED(hr)) return hr;
  RECT client{};
  if (!GetClientRect(window, &client)) return E_FAIL;
  // In client pixels: a 400 x 300 window gives (200, 150).
  POINT middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  tagGPosition model{};
  hr = graphic->DCToModel(&middle, &model);
  *centre = {model.x, model.y};
  return hr;
}

// Picks the function that fills made by mode. Modes outside the enumeration, such as 2 or 4, are
// refused, as is a data mode without a source.
HRESULT Describe(const OleCreationDescriptor& descriptor, Made& made) {
  switch (descriptor.mode) {
    case kOleLinkFile:
    case kOleEmbedFile:
      return FromFile(descriptor, made);
    case kOleNewObject:
      return NewObject(descriptor, made);
    case kOleLinkData:
    case kOleEmbedData:
    case kOleStaticPicture:
      if (!descriptor.source) return E_INVALIDARG;
      return FromData(descriptor, made);
    default:
      return E_INVALIDARG;
  }
}

// S_FALSE stands for "nothing forced" and lets the creation go on. S_OK can't serve for that, as
// it is itself the forced result of kEmptyResult.
HRESULT TestModeResult() {
  switch (g_testMode) {
    case EmbedrtTestMode::kNegativeResult: return E_FAIL;
    case EmbedrtTestMode::kEmptyResult: return S_OK;
    case EmbedrtTestMode::kNoMedium: return DV_E_TYMED;
    case EmbedrtTestMode::kNoFormat: return DV_E_FORMATETC;
    default: return S_FALSE;
  }
}

}  // namespace

// Records the request, describes the object, finds where it goes, then makes the frame and adds it
// to the document's root. Everything that can fail on the input comes before the frame exists, so
// those returns leave the document untouched.
extern "C" VEX_DLLEXPORT HRESULT CreateLumenOleObject(IUnknown* document, IUnknown* view,
                                                     OleCreationDescriptor descriptor, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Comes before the test mode and the argument checks, so refused and forced requests are in the
  // event log too.
  RecordDescriptor(descriptor);
  if (HRESULT forced = TestModeResult(); forced != S_FALSE) return forced;
  drawcore::Document* target = drawcore::Document::From(document);
  if (!target || !view) return E_INVALIDARG;
  Made made;
  HRESULT hr = Describe(descriptor, made);
  if (FAILED(hr)) return hr;
  tagGPosition2d centre{};
  if (FAILED(hr = ViewCentre(view, &centre))) return hr;
  made.object.status = g_testStatus;
  drawcore::OleFrame* frame = drawcore::OleFrame::Create(std::move(made.object), made.width, made.height, centre,
                                                         made.linkPath);
  if (!frame) return E_FAIL;
  // The frame joins the document before the caller's interface is asked for.
  hr = target->AddMember(target->Root(), frame);
  if (SUCCEEDED(hr)) hr = frame->QueryInterface(iid, out);
  // Gives up the creating reference on success and failure alike. The frame then lives by the
  // references that the document and the caller hold, and goes if neither took one.
  frame->Release();
  return hr;
}

// The status reaches a frame only in normal mode, since the other modes return before one is made.
extern "C" VEX_DLLEXPORT void EmbedrtSetTestMode(EmbedrtTestMode mode, DWORD status) {
  g_testMode = mode;
  g_testStatus = status;
}
