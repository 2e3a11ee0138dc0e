// The creation library: a frame element made in the document from a creation descriptor.
#include "embedrt/embedrt.h"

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
#include "drawcore/view_interfaces.h"
#include "resfile/utf8.h"
#include "storage/storage.h"
#include "win/api.h"
#include "win/host.h"

namespace {

constexpr double kInch = 0.0254;  // model units are metres

EmbedrtTestMode g_testMode = EmbedrtTestMode::kNormal;
DWORD g_testStatus = 0;

struct Made {
  drawcore::OleFrame::Object object;
  double width = kInch;
  double height = kInch;
  std::wstring linkPath;
};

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
  for (std::uint32_t word : descriptor.reserved) event.x |= word;
  win::Host::Current().Events().Append(std::move(event));
}

std::optional<std::string> ReadFile(const std::wstring& path) {
  std::error_code error;
  const std::filesystem::path file(resfile::WideToUtf8Lossy(path));
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A picture's header starts like one of the formats the reader knows.
bool LooksLikePicture(const std::string& bytes) {
  for (std::string_view magic : {std::string_view("\x89PNG"), std::string_view("\xff\xd8\xff"),
                                 std::string_view("GIF8"), std::string_view("BM")})
    if (bytes.compare(0, magic.size(), magic) == 0) return true;
  return false;
}

HRESULT FromFile(const OleCreationDescriptor& descriptor, Made& made) {
  if (!descriptor.source) return E_INVALIDARG;
  const std::wstring path = static_cast<const wchar_t*>(descriptor.source);
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return STG_E_FILENOTFOUND;
  made.object.fromFile = true;
  made.object.label = std::filesystem::path(path).filename().wstring();
  if (std::optional<drawcore::PictureInfo> picture = drawcore::ReadPictureInfo(*bytes)) {
    made.width = picture->width / drawcore::kPicturePixelsPerInch * kInch;
    made.height = picture->height / drawcore::kPicturePixelsPerInch * kInch;
  } else if (LooksLikePicture(*bytes) && (path.ends_with(L".png") || path.ends_with(L".jpg") ||
                                          path.ends_with(L".jpeg") || path.ends_with(L".bmp") ||
                                          path.ends_with(L".gif"))) {
    return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  }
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

HRESULT NewObject(const OleCreationDescriptor& descriptor, Made& made) {
  if (!descriptor.source) return E_INVALIDARG;
  const CLSID& clsid = *static_cast<const CLSID*>(descriptor.source);
  LPOLESTR userType = nullptr;
  if (SUCCEEDED(OleRegGetUserType(clsid, 1, &userType)) && userType) {
    made.object.label = userType;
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
  com::Ref<IVexView> shown = COM_QUERY_AS(IVexView, view);
  com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
  if (!shown || !graphic) return E_NOINTERFACE;
  HWND window = nullptr;
  HRESULT hr = shown->GetWindow(&window);
  if (FAILED(hr)) return hr;
  RECT client{};
  if (!GetClientRect(window, &client)) return E_FAIL;
  POINT middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  tagGPosition model{};
  hr = graphic->DCToModel(&middle, &model);
  *centre = {model.x, model.y};
  return hr;
}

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
      return DV_E_FORMATETC;
    default:
      return E_INVALIDARG;
  }
}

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

extern "C" VEX_DLLEXPORT HRESULT CreateLumenOleObject(IUnknown* document, IUnknown* view,
                                                     OleCreationDescriptor descriptor, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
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
  hr = target->AddMember(target->Root(), frame);
  if (SUCCEEDED(hr)) hr = frame->QueryInterface(iid, out);
  frame->Release();
  return hr;
}

extern "C" VEX_DLLEXPORT void EmbedrtSetTestMode(EmbedrtTestMode mode, DWORD status) {
  g_testMode = mode;
  g_testStatus = status;
}
