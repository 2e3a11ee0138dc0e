#include "verbframe/vexdisplaybitmap.h"

#include <algorithm>

#include "basekit/errors.h"
#include "com/unknown.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "verbframe/displaydump.h"
#include "win/api.h"

namespace {

std::vector<VexDisplayBitmap*>& ShownBitmapLists() {
  static std::vector<VexDisplayBitmap*> lists;
  return lists;
}

// What a handle that names no bitmap answers (E_HANDLE).
constexpr HRESULT kDeletedBitmap = static_cast<HRESULT>(0x80070006L);

IUnknown* BitmapViewIdentity(IUnknown* view) {
  IUnknown* identity = nullptr;
  if (!view || FAILED(view->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return view;
  identity->Release();
  return identity;
}

}  // namespace

VexDisplayBitmap::~VexDisplayBitmap() { Forget(); }

void VexDisplayBitmap::Forget() { std::erase(ShownBitmapLists(), this); }

HRESULT VexDisplayBitmap::DisplayBitmaps(IUnknown* view, LONG /*mode*/, const HBITMAP* bitmaps, const POINT* points,
                                         int count, const HBITMAP*, const int*, const SIZE*, const int* justifications,
                                         const COLORREF*, const COLORREF*, const COLORREF*) {
  if (count < 0) return E_INVALIDARG;
  if (!view || (count > 0 && (!bitmaps || !points))) return E_POINTER;
  HRESULT hr = S_OK;
  std::vector<Shown> shown;
  for (int i = 0; i < count; ++i) {
    const resfile::Image* image = win::ImageOf(bitmaps[i]);
    if (!image) {
      hr = HRerr(kDeletedBitmap, L"no such bitmap", __FILE__, __LINE__);
      continue;
    }
    shown.push_back({image->name, points[i], justifications ? justifications[i] : 0});
  }
  m_shown = std::move(shown);
  m_pView = BitmapViewIdentity(view);
  Forget();
  if (!m_shown.empty()) ShownBitmapLists().push_back(this);
  return hr;
}

HRESULT VexDisplayBitmap::ClearElements(IUnknown* /*view*/, LONG /*mode*/) {
  m_shown.clear();
  Forget();
  return S_OK;
}

std::vector<VexDisplayBitmap::Shown> VexDisplayBitmap::ShownIn(IUnknown* view) {
  std::vector<Shown> shown;
  view = BitmapViewIdentity(view);
  for (const VexDisplayBitmap* list : ShownBitmapLists())
    if (!view || list->m_pView == view) shown.insert(shown.end(), list->m_shown.begin(), list->m_shown.end());
  return shown;
}

namespace {

nlohmann::json BitmapsJson() {
  nlohmann::json shown = nlohmann::json::array();
  for (const VexDisplayBitmap::Shown& s : VexDisplayBitmap::ShownIn(static_cast<IUnknown*>(verbframe::DisplayDumpView())))
    shown.push_back({{"name", resfile::WideToUtf8Lossy(s.name)}, {"x", s.at.x}, {"y", s.at.y},
                     {"justification", s.justification}});
  return shown;
}

const bool bitmapsRegistered = verbframe::RegisterDisplayEntry("bitmaps", BitmapsJson);

}  // namespace
