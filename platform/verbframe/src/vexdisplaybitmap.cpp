/*
 * Keeps the bitmaps a display shows in a view and writes them out as SVG squares or as JSON for
 * the display dump. DisplayBitmaps replaces the object's marks as a whole and enters the object in
 * a shared list, where it stays while it has marks. ShownIn reads that list for one view, and both
 * the SVG and the JSON are built from its result.
 */
#include "verbframe/vexdisplaybitmap.h"

#include <algorithm>
#include <cstdio>

#include "basekit/errors.h"
#include "com/ref.h"
#include "com/unknown.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/xml_text.h"
#include "numerics/numerics.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "verbframe/displaydump.h"
#include "vexidentity.h"
#include "vexlivedisplays.h"
#include "win/api.h"

namespace {

// A function-local static is built at first use, so the list is ready whenever a display first
// needs it.
std::vector<VexDisplayBitmap*>& ShownBitmapLists() {
  static std::vector<VexDisplayBitmap*> lists;
  return lists;
}

// What a handle that names no bitmap answers (E_HANDLE).
constexpr HRESULT kDeletedBitmap = static_cast<HRESULT>(0x80070006L);


}  // namespace

VexDisplayBitmap::~VexDisplayBitmap() { Forget(); }

void VexDisplayBitmap::Forget() { std::erase(ShownBitmapLists(), this); }

HRESULT VexDisplayBitmap::DisplayBitmaps(IUnknown* view, LONG /*mode*/, const HBITMAP* bitmaps, const POINT* points,
                                         int count, const HBITMAP*, const int*, const SIZE*, const int* justifications,
                                         const COLORREF*, const COLORREF* second, const COLORREF*) {
  if (count < 0) return E_INVALIDARG;
  if (!view || (count > 0 && (!bitmaps || !points))) return E_POINTER;
  HRESULT hr = S_OK;
  std::vector<Shown> shown;
  for (int i = 0; i < count; ++i) {
    const resfile::Image* image = win::ImageOf(bitmaps[i]);
    if (!image) {
      // A bad handle does not stop the rest: the other bitmaps are still shown and the call
      // returns this error at the end. If no handle is good, the earlier marks are replaced by
      // nothing.
      hr = HRerr(kDeletedBitmap, L"no such bitmap", __FILE__, __LINE__);
      continue;
    }
    Shown mark{image->name, points[i], justifications ? justifications[i] : 0, *image, std::nullopt};
    // Colours come in pairs per bitmap and the later one of each pair is taken: bitmap 0 reads
    // entry 1, bitmap 2 reads entry 5. The array must therefore hold 2 * count entries.
    if (second) mark.colour = second[2 * i + 1];
    shown.push_back(std::move(mark));
  }
  m_shown = std::move(shown);
  m_pView = VexIdentity(view);
  // Leaving the list before joining it again prevents a double entry and puts the latest showing
  // last.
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
  return VexShownInView(ShownBitmapLists(), view, &VexDisplayBitmap::m_pView, &VexDisplayBitmap::m_shown);
}

namespace {

// The opaque pixels of one shown bitmap as squares of the view's pixel size.
std::string BitmapSvg(IVexGraphicView* view, const VexDisplayBitmap::Shown& mark, double pixel) {
  const resfile::Image& image = mark.image;
  // With justification 5 the point is the bitmap's middle: a bitmap 16 wide at x 100 starts at 92,
  // and one 15 wide at 93, since the half is rounded down. Other values take the point as the top
  // left corner.
  const bool centred = mark.justification == 5;
  const POINT corner{mark.at.x - (centred ? image.width / 2 : 0), mark.at.y - (centred ? image.height / 2 : 0)};
  std::string svg;
  char text[200];
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const std::uint32_t argb = image.pixels[static_cast<size_t>(row * image.width + column)];
      // Only fully transparent pixels are left out; a partly transparent one is drawn solid.
      if ((argb >> 24) == 0) continue;
      const POINT device{corner.x + column, corner.y + row};
      tagGPosition model{};
      // One failed conversion drops the pixels of the whole bitmap, which leaves its group empty.
      if (FAILED(view->DCToModel(&device, &model))) return {};
      // A given colour replaces that of each drawn pixel, so the image then serves as a mask.
      const COLORREF colour = mark.colour ? *mark.colour : RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
      std::snprintf(text, sizeof text, "      <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#%02x%02x%02x\" stroke=\"none\"/>\n",
                    model.x, model.y - pixel, pixel, pixel, GetRValue(colour), GetGValue(colour), GetBValue(colour));
      svg += text;
    }
  }
  return svg;
}

}  // namespace

std::string VexDisplayBitmap::SvgOfShown(IUnknown* view, double pixel) {
  com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
  if (!graphic) return {};
  std::string svg;
  for (const Shown& mark : ShownIn(view))
    svg += "    <g class=\"bitmap\" data-name=\"" + drawcore::XmlText(mark.name) + "\">\n" +
           BitmapSvg(graphic.get(), mark, pixel) + "    </g>\n";
  return svg;
}

namespace {

nlohmann::json BitmapsJson() {
  nlohmann::json shown = nlohmann::json::array();
  for (const VexDisplayBitmap::Shown& s : VexDisplayBitmap::ShownIn(static_cast<IUnknown*>(verbframe::DisplayDumpView())))
    shown.push_back({{"name", resfile::WideToUtf8Lossy(s.name)}, {"x", s.at.x}, {"y", s.at.y},
                     {"justification", s.justification}});
  return shown;
}

// The initialiser runs when the program's statics are set up, which registers the entry without an
// explicit call.
const bool bitmapsRegistered = verbframe::RegisterDisplayEntry("bitmaps", BitmapsJson);

}  // namespace
