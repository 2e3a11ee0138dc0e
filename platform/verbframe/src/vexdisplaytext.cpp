/*
 * Measures text labels, keeps those shown in a view, and writes them as SVG or JSON.
 * DisplayStrings turns heights in points into pixels, measures each label with the same face that
 * is later drawn, and enters the object in a shared list while it has labels. ShownIn reads that
 * list for one view and feeds both outputs. Label positions are device pixels and are converted to
 * model coordinates only when the SVG is written.
 */
#include "verbframe/vexdisplaytext.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/xml_text.h"
#include "render/font_set.h"
#include "render/text_measure.h"
#include "resfile/utf8.h"
#include "verbframe/displaydump.h"
#include "vexidentity.h"
#include "vexlivedisplays.h"

namespace {

std::vector<VexDisplayText*>& ShownTextLists() {
  static std::vector<VexDisplayText*> lists;
  return lists;
}

// A point is 1/72 inch and the view is taken at 96 pixels per inch, so 9 points make 12 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr COLORREF kSelectionText = RGB(255, 255, 255);
constexpr COLORREF kSelectionBack = RGB(51, 153, 255);

render::FontFace FaceOf(const wchar_t* font) {
  // A null font name stands for the default family.
  return render::FontFace{font ? resfile::WideToUtf8Lossy(font) : std::string(render::kDefaultFamily)};
}

double PixelsOf(double points) { return points * kPixelsPerPoint; }

void MeasureLabel(const std::wstring& text, const wchar_t* font, double points, double* height, double* width) {
  const double pixels = PixelsOf(points);
  const render::FontFace face = FaceOf(font);
  *width = render::RunWidth(face, text, pixels);
  *height = render::FaceMetrics(face, pixels).LineHeight();
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

}  // namespace

VexDisplayText::~VexDisplayText() { Forget(); }

void VexDisplayText::Forget() { std::erase(ShownTextLists(), this); }

HRESULT VexDisplayText::SetStyleUnits(LONG units) {
  // Other units are refused and leave the stored setting as it was.
  if (units != 13) return E_INVALIDARG;
  m_nStyleUnits = units;
  return S_OK;
}

HRESULT VexDisplayText::SetGeometryUnits(LONG units) {
  m_nGeometryUnits = units;
  return S_OK;
}

HRESULT VexDisplayText::GetTextSize(const wchar_t* text, const tagGPosition2d&, const wchar_t* font, double height,
                                    double, int, int, int, int, int, double* outHeight, double* outWidth) const {
  if (!text || !outHeight || !outWidth) return E_POINTER;
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(height > 0.0)) return E_INVALIDARG;
  MeasureLabel(text, font, height, outHeight, outWidth);
  return S_OK;
}

HRESULT VexDisplayText::DisplayStrings(IUnknown* view, LONG, int count, const wchar_t* const* texts,
                                       const wchar_t* const* fonts, const tagGPosition2d* positions,
                                       const double* heights, const int*, const int*, const COLORREF* textColours,
                                       const COLORREF* backColours) {
  if (count < 0) return E_INVALIDARG;
  if (!view || (count > 0 && (!texts || !positions || !heights || !textColours || !backColours))) return E_POINTER;
  // Labels are built aside and moved in at the end, so a bad height in a later one leaves the
  // earlier showing untouched.
  std::vector<Label> labels;
  for (int i = 0; i < count; ++i) {
    if (!(heights[i] > 0.0)) return E_INVALIDARG;
    // A null text becomes an empty label and a null font an empty name, which SvgOfShown reads as
    // the default family.
    Label label{texts[i] ? texts[i] : L"", fonts && fonts[i] ? fonts[i] : L"", positions[i], 0.0, 0.0,
                PixelsOf(heights[i]), textColours[i], backColours[i]};
    MeasureLabel(label.text, fonts ? fonts[i] : nullptr, heights[i], &label.height, &label.width);
    labels.push_back(std::move(label));
  }
  m_labels = std::move(labels);
  m_pView = VexIdentity(view);
  // Leaving first avoids a double entry, and an object without labels stays off the list.
  Forget();
  if (!m_labels.empty()) ShownTextLists().push_back(this);
  return S_OK;
}

HRESULT VexDisplayText::ClearElements(IUnknown*, LONG) {
  m_labels.clear();
  Forget();
  return S_OK;
}

std::vector<VexDisplayText::Label> VexDisplayText::ShownIn(IUnknown* view) {
  return VexShownInView(ShownTextLists(), view, &VexDisplayText::m_pView, &VexDisplayText::m_labels);
}

COLORREF VexDisplayText::Resolved(COLORREF colour, bool back) {
  // The selection colour is a marker value, not a colour to draw: it becomes white for text and
  // blue for the background. Other values lose their high byte, which leaves plain RGB.
  if (colour != kVexSelectionColour) return colour & 0xFFFFFF;
  return back ? kSelectionBack : kSelectionText;
}

std::string VexDisplayText::SvgOfShown(IUnknown* view, double pixel) {
  com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
  if (!graphic) return {};
  std::string svg;
  char text[400];
  for (const Label& label : ShownIn(view)) {
    // Positions are cut to whole pixels for the conversion: 10.7 becomes 10.
    const POINT corner{static_cast<LONG>(label.at.x), static_cast<LONG>(label.at.y)};
    tagGPosition model{};
    // A label that cannot be converted is left out while the others are still written.
    if (FAILED(graphic->DCToModel(&corner, &model))) continue;
    // The group is flipped (y up): the box spans downward from the corner; the text is
    // flipped back so that it reads upright, in the face and size that measured it, its
    // baseline the face's ascent below the corner.
    const render::FontFace face = FaceOf(label.font.empty() ? nullptr : label.font.c_str());
    // The family is resolved to the one the font set really uses, so the SVG names that font
    // rather than the requested one.
    const std::string family = render::FontSet::Pinned().Resolve(face.family);
    const double ascent = render::FaceMetrics(face, label.size).ascent;
    // With the corner at y 100, a pixel size of 0.5, height 20 and ascent 16, the box starts at 90
    // and the text gets y -92. Flipped back, that is 92, a scaled ascent of 8 below the corner.
    std::snprintf(text, sizeof text,
                  "    <g class=\"label\">\n      <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\" "
                  "stroke=\"none\"/>\n      <text transform=\"scale(1 -1)\" x=\"%g\" y=\"%g\" font-family=\"%s\" "
                  "font-size=\"%g\" fill=\"%s\" stroke=\"none\">",
                  model.x, model.y - label.height * pixel, label.width * pixel, label.height * pixel,
                  Hex(Resolved(label.backColour, true)).c_str(), model.x, -model.y + ascent * pixel,
                  drawcore::XmlText(resfile::Utf8ToWideLossy(family)).c_str(), label.size * pixel,
                  Hex(Resolved(label.textColour, false)).c_str());
    // The label's own text is appended outside the fixed buffer, so its length is not bound by it.
    // XmlText escapes it for use as markup.
    svg += text + drawcore::XmlText(label.text) + "</text>\n    </g>\n";
  }
  return svg;
}

namespace {

nlohmann::json LabelsJson() {
  nlohmann::json shown = nlohmann::json::array();
  // Slots number the labels within this dump, across all display objects of the view.
  int slot = 0;
  for (const VexDisplayText::Label& label : VexDisplayText::ShownIn(static_cast<IUnknown*>(verbframe::DisplayDumpView())))
    shown.push_back({{"slot", slot++},
                     {"text", resfile::WideToUtf8Lossy(label.text)},
                     {"x", label.at.x},
                     {"y", label.at.y},
                     {"width", label.width},
                     {"height", label.height},
                     {"color", Hex(VexDisplayText::Resolved(label.textColour, false))},
                     {"background", Hex(VexDisplayText::Resolved(label.backColour, true))}});
  return shown;
}

// Registered while statics are initialised, so the dump finds the entry without a call from
// elsewhere.
const bool labelsRegistered = verbframe::RegisterDisplayEntry("labels", LabelsJson);

}  // namespace
