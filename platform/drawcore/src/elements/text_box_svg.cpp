// The picture of a text box: shadow, fill and border, then each laid-out line as SVG text
// in the face the layout measured, upright on the y-up picture and turned by the box angle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <numbers>

#include "drawcore/elements/text_box.h"
#include "render/font_set.h"
#include "resfile/utf8.h"
#include "svg_path.h"
#include "drawcore/xml_text.h"
#include "terminator_svg.h"

namespace drawcore {

namespace {

std::string Colour(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::string Num(double v) { return SvgPath::Number(v); }

// The stroke-width of stroke attributes (0 when they name none).
double StrokeWidthOf(const std::string& strokeAttributes) {
  const std::string key = "stroke-width=\"";
  const size_t at = strokeAttributes.find(key);
  return at == std::string::npos ? 0.0 : std::atof(strokeAttributes.c_str() + at + key.size());
}

// A tspan per run of one format, placed at the run's own caret so the picture keeps the
// layout's advances. Lengths are in units of the line's scale.
std::string LineSpans(const TextContent& content, const TextLine& line, double unit) {
  std::string spans;
  for (long start = line.start; start < line.end;) {
    long end = start + 1;
    while (end < line.end && content.FormatIdAt(end) == content.FormatIdAt(start)) ++end;
    const CharFormat& f = content.FormatAt(start);
    std::string family = render::FontSet::Pinned().Resolve(resfile::WideToUtf8Lossy(f.fontName));
    spans += "<tspan x=\"" + Num((line.indent + line.carets[start - line.start]) / unit) + "\" font-family=\"" + family +
             "\" font-size=\"" + Num(f.size / unit) + "\" fill=\"" + Colour(f.color) + "\"";
    if (f.bold) spans += " font-weight=\"bold\"";
    if (f.italic) spans += " font-style=\"italic\"";
    if (f.underline) spans += " text-decoration=\"underline\"";
    spans += '>';
    spans += XmlText(content.Text().substr(start, end - start));
    spans += "</tspan>";
    start = end;
  }
  return spans;
}

}  // namespace

// The border in its own colour and width; a width of 0 draws as the picture's thinnest
// line, which the caller's stroke attributes give.
// The width is a paper width, drawn at the sheet's scale as every paper size is.
std::string TextBox::BorderStroke(const std::string& strokeAttributes) const {
  if (fields_.borderLineWidth > 0)
    return "stroke=\"" + Colour(fields_.borderColor) + "\" stroke-width=\"" +
           Num(PaperToModel(*this, fields_.borderLineWidth)) + "\"";
  std::string stroke = strokeAttributes;
  size_t colour = stroke.find("stroke=\"#");
  if (colour != std::string::npos) stroke.replace(colour + 8, 7, Colour(fields_.borderColor));
  return stroke;
}

// How far the border's outline stands outside the box on each side (x across, y down): its
// shape holds the box grown by half the stroke on every side, so that the stroke's inner edge
// clears everything inside the box. Rounded and cut corners, and the pointed ends of a hexagon
// or diamond, need more room than the straight sides.
tagGPosition2d TextBox::BorderGrowth(double halfStroke) const {
  const double w = BoxWidth(), h = BoxHeight(), m = std::min(w, h), s = halfStroke;
  const double arcInset = 1.0 - std::numbers::sqrt2 / 2;  // of a corner's radius, at its middle
  auto even = [](double e) { return tagGPosition2d{e, e}; };
  switch (fields_.borderType) {
    case 2:
    case 21: {
      const double c = fields_.borderType == 21 ? 0.5 : 0.2;  // the radius, of the outline's smaller side
      return even((s + c * m * arcInset) / (1 - 2 * c * arcInset));
    }
    case 3: return {(std::numbers::sqrt2 - 1) * w / 2 + std::numbers::sqrt2 * s, (std::numbers::sqrt2 - 1) * h / 2 + std::numbers::sqrt2 * s};
    case 4: {
      const double diameter = std::hypot(w + 2 * s, h + 2 * s);
      return {(diameter - w) / 2, (diameter - h) / 2};
    }
    case 8:
    case 23: {
      const double f = fields_.borderType == 8 ? 0.29 : 0.15;  // the cut, of the outline's smaller side
      return even((s + f * m / 2) / (1 - f));
    }
    case 9: return {s + 0.25 * (h + 2 * s), s};
    case 10: return {w / 2 + 2 * s, h / 2 + 2 * s};
    default: return even(s);
  }
}

// The border's outline by its type, w wide and h high, in the box's own directions from its
// top-left corner, which stands (left, up) outside the box's: rounded corners (2, and 21 a
// pill), an ellipse (3) or circle (4), an octagon (8), hexagon (9), diamond (10) or cut
// corners (23); every other type a plain rectangle.
SvgPath TextBox::BorderOutline(double w, double h, double left, double up) const {
  const double rotation = fields_.angle;
  SvgPath path;
  auto at = [&](double x, double y) { return ToModel(x - left, y + up); };
  auto polygon = [&](std::initializer_list<std::pair<double, double>> corners) {
    bool first = true;
    for (const auto& [x, y] : corners) {
      if (first) path.MoveTo(at(x, y));
      else path.LineTo(at(x, y));
      first = false;
    }
    return path.Close();
  };
  const double small = std::min(w, h);
  switch (fields_.borderType) {
    case 2:
    case 21: {
      const double r = fields_.borderType == 21 ? small / 2 : 0.2 * small;
      return path.MoveTo(at(r, 0)).LineTo(at(w - r, 0)).ArcTo(r, r, rotation, false, false, at(w, -r))
          .LineTo(at(w, r - h)).ArcTo(r, r, rotation, false, false, at(w - r, -h))
          .LineTo(at(r, -h)).ArcTo(r, r, rotation, false, false, at(0, r - h))
          .LineTo(at(0, -r)).ArcTo(r, r, rotation, false, false, at(r, 0)).Close();
    }
    case 3:
    case 4: {
      const double rx = fields_.borderType == 4 ? std::max(w, h) / 2 : w / 2;
      const double ry = fields_.borderType == 4 ? rx : h / 2;
      return path.MoveTo(at(w / 2 - rx, -h / 2)).ArcTo(rx, ry, rotation, false, false, at(w / 2 + rx, -h / 2))
          .ArcTo(rx, ry, rotation, false, false, at(w / 2 - rx, -h / 2)).Close();
    }
    case 8:
    case 23: {
      const double c = (fields_.borderType == 8 ? 0.29 : 0.15) * small;
      return polygon({{c, 0}, {w - c, 0}, {w, -c}, {w, c - h}, {w - c, -h}, {c, -h}, {0, c - h}, {0, -c}});
    }
    case 9: {
      const double c = 0.25 * h;
      return polygon({{c, 0}, {w - c, 0}, {w, -h / 2}, {w - c, -h}, {c, -h}, {0, -h / 2}});
    }
    case 10: return polygon({{w / 2, 0}, {w, -h / 2}, {w / 2, -h}, {0, -h / 2}});
    default: return polygon({{0, 0}, {w, 0}, {w, -h}, {0, -h}});
  }
}

std::string TextBox::SvgShape(const std::string& strokeAttributes) const {
  const TextLayout& layout = Layout();
  double w = BoxWidth(), h = BoxHeight();
  auto outline = [&](double dx, double dy) {
    SvgPath path;
    path.MoveTo(ToModel(dx, dy)).LineTo(ToModel(w + dx, dy)).LineTo(ToModel(w + dx, dy - h)).LineTo(ToModel(dx, dy - h)).Close();
    return path;
  };
  std::string svg;
  auto filled = [&](const SvgPath& path, COLORREF colour) {
    std::string shape = path.Element("stroke=\"none\" ");
    return shape.replace(shape.find("fill=\"none\""), 11, "fill=\"" + Colour(colour) + "\"");
  };
  if (fields_.shadow && fields_.shadowOffset > 0)
    svg += filled(outline(fields_.shadowOffset, -fields_.shadowOffset), RGB(128, 128, 128));
  if (fields_.fill || fields_.shadow) svg += filled(outline(0, 0), fields_.fill ? fields_.fillColor : RGB(255, 255, 255));
  if (fields_.border) {
    const std::string stroke = BorderStroke(strokeAttributes);
    const tagGPosition2d grow = BorderGrowth(StrokeWidthOf(stroke) / 2);
    svg += BorderOutline(w + 2 * grow.x, h + 2 * grow.y, grow.x, grow.y).Element(stroke);
  }
  // Lines flowing down read a quarter turn clockwise from the box's own direction.
  double degrees = fields_.angle * 180 / std::numbers::pi - (FlowsDown() ? 90.0 : 0.0);
  for (long p = 0; p < layout.ParagraphCount(); ++p) {
    for (const TextLine& line : layout.Paragraph(p).lines) {
      if (line.start == line.end) continue;
      // Text is drawn at a scale where its size is a few hundred units: picture programs
      // round tiny font sizes away.
      double unit = content_.FormatAt(line.start).size / 100;
      tagGPosition2d baseline = TextToBox(0, layout.ParagraphTop(p) + line.top + line.ascent);
      tagGPosition2d at = ToModel(baseline.x, baseline.y);
      svg += "<text transform=\"translate(" + Num(at.x) + " " + Num(at.y) + ") rotate(" + Num(degrees) + ") scale(" +
             Num(unit) + " " + Num(-unit) + ")\" stroke=\"none\" xml:space=\"preserve\">" + LineSpans(content_, line, unit) + "</text>";
    }
  }
  return svg;
}

}  // namespace drawcore
