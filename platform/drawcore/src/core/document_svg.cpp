// The picture of a document's drawing.
#include <cstdio>
#include <map>

#include "drawcore/document.h"
#include "drawcore/drawn_symbology.h"

namespace drawcore {

namespace {

// The dash patterns of the dash styles the documents offer, in stroke widths of one pixel.
const char* DashArrayOf(const std::wstring& dash) {
  static const std::map<std::wstring, const char*> kPatterns = {
      {L"Dash", "6 3"},          {L"Dot", "1 3"},           {L"Dash Dot", "6 3 1 3"},
      {L"Dash Dot Dot", "6 3 1 3 1 3"}, {L"Long Dash", "12 4"}, {L"Center", "12 3 3 3"},
      {L"Phantom", "12 3 3 3 3 3"}, {L"Hidden", "4 2"},     {L"Border", "8 3 8 3 1 3"}};
  auto found = kPatterns.find(dash);
  return found == kPatterns.end() ? nullptr : found->second;
}

std::string StrokeOf(const Symbology& symbology) {
  char text[160];
  COLORREF c = symbology.color & 0xFFFFFF;
  // Width 0 is the thinnest line the device can draw: one pixel whatever the zoom.
  if (symbology.width > 0)
    std::snprintf(text, sizeof text, "stroke=\"#%02x%02x%02x\" stroke-width=\"%g\" ", GetRValue(c), GetGValue(c),
                  GetBValue(c), symbology.width);
  else
    std::snprintf(text, sizeof text, "stroke=\"#%02x%02x%02x\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\" ",
                  GetRValue(c), GetGValue(c), GetBValue(c));
  std::string stroke = text;
  if (const char* pattern = DashArrayOf(symbology.dashName))
    stroke += std::string("stroke-dasharray=\"") + pattern + "\" ";
  else if (symbology.styleName == L"Dashed") stroke += "stroke-dasharray=\"6 3\" ";
  else if (symbology.styleName == L"Dotted") stroke += "stroke-dasharray=\"1 3\" ";
  return stroke;
}

}  // namespace

std::string Document::SvgDrawing() const {
  DrawnSymbology drawn(*this);
  std::string svg;
  for (const Element* element : Elements()) {
    if (element->IsHidden()) continue;
    svg += "    " + element->SvgShape(StrokeOf(drawn.Of(*element))) + "\n";
  }
  return svg;
}

}  // namespace drawcore
