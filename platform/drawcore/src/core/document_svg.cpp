// The picture of a document's drawing.
#include <cstdio>

#include "drawcore/document.h"

namespace drawcore {

namespace {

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
  if (symbology.styleName == L"Dashed") stroke += "stroke-dasharray=\"6 3\" ";
  else if (symbology.styleName == L"Dotted") stroke += "stroke-dasharray=\"1 3\" ";
  return stroke;
}

}  // namespace

std::string Document::SvgDrawing() const {
  std::string svg;
  for (const Element* element : Elements()) {
    if (element->IsHidden()) continue;
    svg += "    " + element->SvgShape(StrokeOf(element->GetSymbology())) + "\n";
  }
  return svg;
}

}  // namespace drawcore
