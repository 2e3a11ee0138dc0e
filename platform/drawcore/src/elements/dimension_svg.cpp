// The picture of a dimension: extension lines, the dimension line (an arc for angles) ending
// in the record's terminators, and the value text as the record formats it, with its
// prefix, suffix, superfix, subfix and the tolerances of its display type.
//
// Sizes come from the record: its text height is a paper size, drawn at the scale of the
// document's sheet (paper length per model length), and terminators are sized by the text
// height. Text widths are the render library's.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/sheet.h"
#include "render/font_set.h"
#include "render/text_measure.h"
#include "resfile/utf8.h"
#include "svg_path.h"
#include "terminator_svg.h"
#include "drawcore/xml_text.h"

namespace drawcore {
namespace {

constexpr double kDimensionTextGap = 0.25;  // of the text height, between line and text
constexpr double kSmallTextRatio = 0.7;     // superfix, subfix and tolerances

// Where the style puts the value against the dimension line (the record's textSettingB; the
// style sheet shows any other value as in the line).
enum class TextPosition { Above = 1, InLine = 2, Below = 3, Beside = 4 };

TextPosition TextPositionOf(const DimensionStyleData& format) {
  switch (format.textSettingB) {
    case 1: return TextPosition::Above;
    case 3: return TextPosition::Below;
    case 4: return TextPosition::Beside;
    default: return TextPosition::InLine;
  }
}

std::string DimensionNumber(double value) { return SvgPath::Number(value); }

tagGPosition2d Along(const tagGPosition2d& p, const tagGPosition2d& unit, double distance) {
  return NumPointPlusVector(p, NumVector2dScale(unit, distance));
}

// One terminator with its tip at tip, pointing along direction (a unit vector).
std::string SvgTerminator(int type, const tagGPosition2d& tip, const tagGPosition2d& direction, double length,
                          double halfWidth, const std::string& stroke) {
  const tagGPosition2d back = Along(tip, direction, -length);
  const tagGPosition2d side = NumVector2dNormal(direction);
  const tagGPosition2d left = Along(back, side, halfWidth), right = Along(back, side, -halfWidth);
  const std::string filled = "fill=\"currentColor\" " + stroke;
  std::string shape;
  switch (type) {
    case 2: shape = SvgPath().MoveTo(left).LineTo(tip).LineTo(right).Element(stroke); break;
    case 3: shape = SvgPath().MoveTo(tip).LineTo(left).LineTo(right).Close().Element(stroke); break;
    case 4: {
      const tagGPosition2d slant = NumVector2dUnit(NumPointPlusVector(direction, side));
      shape = SvgPath().MoveTo(Along(tip, slant, -0.5 * length)).LineTo(Along(tip, slant, 0.5 * length)).Element(stroke);
      break;
    }
    case 5:
    case 6: {
      const double radius = std::max(halfWidth, 0.25 * length);
      SvgExtentRecorder::Add({tip.x - radius, tip.y - radius});
      SvgExtentRecorder::Add({tip.x + radius, tip.y + radius});
      shape = "<circle cx=\"" + DimensionNumber(tip.x) + "\" cy=\"" + DimensionNumber(tip.y) + "\" r=\"" +
              DimensionNumber(radius) + "\" " + (type == 5 ? filled : "fill=\"none\" " + stroke) + "/>";
      break;
    }
    case 7:
      shape = SvgPath().MoveTo(Along(tip, NumVector2dUnit(NumPointPlusVector(direction, side)), -0.4 * length))
                  .LineTo(Along(tip, NumVector2dUnit(NumPointPlusVector(direction, side)), 0.4 * length))
                  .MoveTo(Along(tip, NumVector2dUnit(NumVector2dBetween(side, direction)), -0.4 * length))
                  .LineTo(Along(tip, NumVector2dUnit(NumVector2dBetween(side, direction)), 0.4 * length))
                  .Element(stroke);
      break;
    case 8: return std::string();
    case 9: shape = SvgPath().MoveTo(tip).LineTo(left).LineTo(back).Close().Element(stroke); break;
    default: break;
  }
  return shape;
}

// The filled arrow: a closed triangle filled with the stroke's colour.
std::string SvgFilledArrow(const tagGPosition2d& tip, const tagGPosition2d& direction, double length,
                           double halfWidth, const std::string& stroke) {
  const tagGPosition2d back = Along(tip, direction, -length);
  const tagGPosition2d side = NumVector2dNormal(direction);
  std::string path = SvgPath().MoveTo(tip).LineTo(Along(back, side, halfWidth)).LineTo(Along(back, side, -halfWidth))
                         .Close().Element(stroke);
  const size_t fill = path.find("fill=\"none\"");
  if (fill != std::string::npos) path.replace(fill, 11, "fill=\"currentColor\"");
  return path;
}

std::string SvgTerminatorOf(int type, const tagGPosition2d& tip, const tagGPosition2d& direction, double height,
                            const DimensionStyleData& format, const std::string& stroke) {
  const double length = height * (format.terminatorNumberA > 0 ? format.terminatorNumberA : 1.0);
  const double halfWidth = 0.5 * length * (format.terminatorNumberB > 0 ? format.terminatorNumberB : 0.3) * 1.2;
  if (type == 1) return SvgFilledArrow(tip, direction, length, halfWidth, stroke);
  return SvgTerminator(type, tip, direction, length, halfWidth, stroke);
}

// Reading direction of a line at angle (radians): never upside down.
double UprightDegrees(double angle) {
  double degrees = angle * 180.0 / std::numbers::pi;
  while (degrees > 90.0) degrees -= 180.0;
  while (degrees <= -90.0) degrees += 180.0;
  return degrees;
}

}  // namespace

double Dimension::DrawnTextHeight() const { return PlotScaledTextHeight(*this, state_.format); }

double PaperToModel(const Element& element, double paper) {
  const Document* document = element.OwnerDocument() ? element.OwnerDocument()
                             : element.Home()        ? element.Home()->OwnerDocument()
                                                     : nullptr;
  double paperPerModel = 1.0;
  if (document && document->RootSheet() && FAILED(document->RootSheet()->GetScale(&paperPerModel)))
    paperPerModel = 1.0;
  return paper / paperPerModel;
}

double PlotScaledTextHeight(const Element& annotation, const DimensionStyleData& format) {
  return PaperToModel(annotation, format.textHeight > 0 ? format.textHeight : 0.0035);
}

std::string Dimension::SvgShape(const std::string& strokeAttributes) const {
  const double height = DrawnTextHeight();
  if (type_ == Type::Coordinate || type_ == Type::CoordinateOrigin) return SvgCoordinate(strokeAttributes, height);
  if (IsAngular()) {
    std::string arc = SvgAngular(strokeAttributes, height);
    if (!arc.empty()) return arc;
  }
  return SvgLinear(strokeAttributes, height);
}

std::string Dimension::SvgLinear(const std::string& stroke, double height) const {
  tagGPosition2d from{}, to{};
  if (!Placement(&from, &to)) return std::string();
  const tagGPosition2d along = NumVector2dBetween(from, to);
  const double length = std::max(NumVector2dLength(along), NumDistanceTolerance());
  const tagGPosition2d unit = NumVector2dScale(along, 1.0 / length);
  const tagGPosition2d normal = NumVector2dNormal(unit);
  const LONG kind = Kind();
  const bool onElement = kind == 2 || kind == 4 || kind == 5;  // radius and diameters lie on the circle
  double offset = onElement ? 0.0 : (state_.side == 1 ? -3.0 : 3.0) * height;
  if (state_.placed && !onElement) offset = NumVector2dDot(normal, NumVector2dBetween(from, state_.at));
  const tagGPosition2d a = Along(from, normal, offset), b = Along(to, normal, offset);
  std::string svg = "<g class=\"dimension\">";
  if (!onElement) {
    const double overshoot = (offset >= 0 ? 1.0 : -1.0) * state_.format.lineRatio * height;  // slot 38's length
    svg += SvgPath().MoveTo(Along(from, normal, offset > 0 ? 0.3 * height : -0.3 * height))
               .LineTo(Along(a, normal, overshoot))
               .MoveTo(Along(to, normal, offset > 0 ? 0.3 * height : -0.3 * height))
               .LineTo(Along(b, normal, overshoot))
               .Element(stroke + " class=\"extension\"");
  }
  svg += SvgLinearLineAndValue(stroke, a, b, height);
  const DimensionStyleData& f = state_.format;
  if (kind != 2) svg += SvgTerminatorOf(f.terminatorType, a, NumVector2dScale(unit, -1.0), height, f, stroke);
  svg += SvgTerminatorOf(kind == 2 ? f.terminatorType : f.secondTerminatorType, b, unit, height, f, stroke);
  svg += SvgJog(stroke, NumPointBetween(state_.textPosition, a, b), height);
  return svg + "</g>";
}

std::string Dimension::SvgLinearLineAndValue(const std::string& stroke, const tagGPosition2d& a,
                                             const tagGPosition2d& b, double height) const {
  const LaidText value = LayOutText(height);
  const double length = NumVector2dLength(NumVector2dBetween(a, b));
  const tagGPosition2d unit = length > 0 ? NumVector2dScale(NumVector2dBetween(a, b), 1.0 / length) : tagGPosition2d{1, 0};
  const double angle = UprightDegrees(std::atan2(unit.y, unit.x)) * std::numbers::pi / 180.0;
  // The text's up: a quarter turn from its reading direction; its box's middle lies
  // (top + bottom) / 2 below the baseline.
  const tagGPosition2d up{-std::sin(angle), std::cos(angle)};
  const double gap = kDimensionTextGap * height, middleBelow = 0.5 * (value.top + value.bottom);
  const tagGPosition2d middle = NumPointBetween(state_.textPosition, a, b);
  TextPosition position = TextPositionOf(state_.format);
  // A break the value does not fit into would take the whole line: the value goes above.
  const double halfBreak = value.halfWidth + gap;
  const double breakAt = state_.textPosition * length;
  if (position == TextPosition::InLine && (breakAt < halfBreak || length - breakAt < halfBreak))
    position = TextPosition::Above;
  tagGPosition2d at{};
  SvgPath line;
  line.MoveTo(a);
  switch (position) {
    case TextPosition::Above: at = Along(middle, up, gap + value.bottom); break;
    case TextPosition::Below: at = Along(middle, up, -(gap - value.top)); break;
    case TextPosition::InLine:
      at = Along(middle, up, middleBelow);
      line.LineTo(Along(middle, unit, -halfBreak)).MoveTo(Along(middle, unit, halfBreak));
      break;
    case TextPosition::Beside: at = Along(Along(b, unit, halfBreak), up, middleBelow); break;
  }
  line.LineTo(b);
  return line.Element(stroke + " class=\"dimension-line\"") + SvgText(at, angle, value);
}

std::string Dimension::SvgAngular(const std::string& stroke, double height) const {
  tagGPosition2d apex{}, u{}, v{};
  if (!AngleRays(&apex, &u, &v)) return std::string();
  double radius = 0.6 * std::min(NumVector2dLength(u), NumVector2dLength(v));
  if (state_.placed) radius = NumVector2dLength(NumVector2dBetween(apex, state_.at));
  radius = std::max(radius, 2.0 * height);
  const tagGPosition2d uu = NumVector2dUnit(u), vv = NumVector2dUnit(v);
  const tagGPosition2d start = Along(apex, uu, radius), end = Along(apex, vv, radius);
  const double cross = uu.x * vv.y - uu.y * vv.x;
  const bool counterClockwise = cross >= 0;
  const double sweep = std::abs(NumVector2dAngle(uu, vv));
  std::string svg = "<g class=\"dimension\">";
  svg += SvgPath().MoveTo(start).ArcTo(radius, radius, 0.0, sweep > std::numbers::pi, counterClockwise, end)
             .Element(stroke + " class=\"dimension-line\"");
  // Terminators along the arc's tangents, pointing outward at each end.
  const tagGPosition2d tangentStart = counterClockwise ? NumVector2dNormal(uu) : NumVector2dScale(NumVector2dNormal(uu), -1);
  const tagGPosition2d tangentEnd = counterClockwise ? NumVector2dNormal(vv) : NumVector2dScale(NumVector2dNormal(vv), -1);
  const DimensionStyleData& f = state_.format;
  svg += SvgTerminatorOf(f.terminatorType, start, NumVector2dScale(tangentStart, -1.0), height, f, stroke);
  svg += SvgTerminatorOf(f.secondTerminatorType, end, tangentEnd, height, f, stroke);
  tagGPosition2d bisector = NumVector2dUnit(NumPointPlusVector(uu, vv));
  if (NumVector2dLength(NumPointPlusVector(uu, vv)) < NumDistanceTolerance()) bisector = NumVector2dNormal(uu);
  // Clear of the arc: the horizontal text's box reaches back towards the apex by its half
  // width and half height along the bisector; every point of the arc lies within the radius.
  const LaidText value = LayOutText(height);
  const double halfHeight = 0.5 * (value.bottom - value.top), middleBelow = 0.5 * (value.top + value.bottom);
  const double clearance = value.halfWidth * std::abs(bisector.x) + halfHeight * std::abs(bisector.y);
  const tagGPosition2d boxMiddle = Along(apex, bisector, radius + kDimensionTextGap * height + clearance);
  const tagGPosition2d at{boxMiddle.x, boxMiddle.y + middleBelow};
  // An arc drawn beyond what it measures is reached by an extension line along the ray,
  // from just off the element to past the arc, as a linear dimension's extensions run.
  const double overshoot = f.lineRatio * height;
  for (size_t ray = 0; ray < 2 && type_ != Type::LineAngle; ++ray) {
    const tagGPosition2d& r = ray == 0 ? u : v;
    const double reach = RayReach(ray, apex, r);
    if (radius <= reach + NumDistanceTolerance()) continue;
    const tagGPosition2d unit = ray == 0 ? uu : vv;
    svg += SvgPath().MoveTo(Along(apex, unit, reach + 0.3 * height)).LineTo(Along(apex, unit, radius + overshoot))
               .Element(stroke + " class=\"extension\"");
  }
  if (type_ == Type::LineAngle)  // the horizontal the angle is measured from
    svg += SvgPath().MoveTo(apex).LineTo(Along(start, uu, state_.format.lineRatio * height))
               .Element(stroke + " class=\"extension\"");
  svg += SvgText(at, 0.0, value);  // horizontal: read without turning the page
  return svg + "</g>";
}

std::string Dimension::SvgCoordinate(const std::string& stroke, double height) const {
  tagGPosition2d origin{}, point{};
  if (!Placement(&origin, &point)) return std::string();
  std::string svg = "<g class=\"dimension\">";
  if (type_ == Type::CoordinateOrigin) {
    svg += "<circle cx=\"" + DimensionNumber(origin.x) + "\" cy=\"" + DimensionNumber(origin.y) + "\" r=\"" +
           DimensionNumber(0.4 * height) + "\" fill=\"none\" " + stroke + "/>";
    svg += SvgPath().MoveTo(Along(origin, {1, 0}, -0.8 * height)).LineTo(Along(origin, {1, 0}, 0.8 * height))
               .MoveTo(Along(origin, {0, 1}, -0.8 * height)).LineTo(Along(origin, {0, 1}, 0.8 * height))
               .Element(stroke);
    return svg + SvgText(Along(origin, {1, 1}, 0.8 * height), 0.0, LayOutText(height)) + "</g>";
  }
  // A leader from the measured point out to where its value stands.
  const tagGPosition2d measured = NumVector2dBetween(origin, point);
  const bool vertical = std::abs(measured.y) > std::abs(measured.x);
  tagGPosition2d out = state_.placed ? state_.at : Along(point, vertical ? tagGPosition2d{1, 0} : tagGPosition2d{0, 1},
                                                          4.0 * height);
  svg += SvgPath().MoveTo(point).LineTo(out).Element(stroke + " class=\"extension\"");
  const tagGPosition2d direction = NumVector2dUnit(NumVector2dBetween(point, out));
  svg += SvgText(Along(out, direction, 0.5 * height), std::atan2(direction.y, direction.x), LayOutText(height));
  return svg + SvgJog(stroke, out, height) + "</g>";
}

std::string Dimension::SvgJog(const std::string& stroke, const tagGPosition2d& from, double height) const {
  if (!state_.jog || !state_.jogPlaced) return std::string();
  const tagGPosition2d to = state_.jogPoint;
  const tagGPosition2d middle = NumPointBetween(0.5, from, to);
  const tagGPosition2d unit = NumVector2dUnit(NumVector2dBetween(from, to));
  const tagGPosition2d side = NumVector2dNormal(unit);
  return SvgPath().MoveTo(from).LineTo(Along(Along(middle, unit, -0.3 * height), side, 0.5 * height))
             .LineTo(Along(Along(middle, unit, 0.3 * height), side, -0.5 * height)).LineTo(to)
             .Element(stroke + " class=\"jog\"");
}

Dimension::LaidText Dimension::LayOutText(double height) const {
  const std::wstring* texts = state_.texts;
  const render::FontFace face{FontFamily(), false, false};
  const double small = kSmallTextRatio * height;
  std::wstring main = texts[kPrefix] + MarkText() + (valueShown_ ? ValueText() : L"") + texts[kSuffix];
  if (state_.displayType == 6) main = L"(" + main + L")";
  const bool limits = state_.displayType == 4;
  const double mainWidth = limits ? std::max(render::RunWidth(face, texts[kUpper], height),
                                             render::RunWidth(face, texts[kLower], height))
                                  : render::RunWidth(face, main, height);
  const double fixWidth = std::max(render::RunWidth(face, texts[kSuperfix], small),
                                   render::RunWidth(face, texts[kSubfix], small));
  double tailWidth = 0.0;
  if (state_.displayType == 2)
    tailWidth = std::max(render::RunWidth(face, L"+" + texts[kUpper], small), render::RunWidth(face, L"-" + texts[kLower], small));
  if (state_.displayType == 3) tailWidth = render::RunWidth(face, L" " + texts[kClass], height);
  const double gap = 0.15 * height;
  const double total = mainWidth + (fixWidth > 0 ? gap + fixWidth : 0.0) + (tailWidth > 0 ? gap + tailWidth : 0.0);
  const double x0 = -0.5 * total;
  LaidText laid;
  laid.halfWidth = 0.5 * total;
  laid.top = laid.bottom = 0.0;
  // Local coordinates: x along the reading direction, y down (SVG's), baseline at 0. Each
  // piece's box is its face's ascent above and descent below its baseline.
  auto text = [&](double x, double y, double size, const std::wstring& content, const char* role) {
    if (!content.empty()) {
      const render::VerticalMetrics metrics = render::FaceMetrics(face, size);
      laid.top = std::min(laid.top, y - metrics.ascent);
      laid.bottom = std::max(laid.bottom, y + metrics.descent);
    }
    return "<text class=\"" + std::string(role) + "\" x=\"" + DimensionNumber(x) + "\" y=\"" + DimensionNumber(y) +
           "\" font-size=\"" + DimensionNumber(size) + "\">" + XmlText(content) + "</text>";
  };
  std::string& body = laid.body;
  if (limits) {
    body += text(x0, -0.55 * height, height, texts[kUpper], "upper-limit");
    body += text(x0, 0.55 * height, height, texts[kLower], "lower-limit");
  } else {
    body += text(x0, 0.0, height, main, "value");
  }
  double x = x0 + mainWidth + gap;
  if (!texts[kSuperfix].empty()) body += text(x, -0.6 * height, small, texts[kSuperfix], "superfix");
  if (!texts[kSubfix].empty()) body += text(x, 0.35 * height, small, texts[kSubfix], "subfix");
  if (fixWidth > 0) x += fixWidth + gap;
  if (state_.displayType == 2) {
    body += text(x, -0.45 * height, small, L"+" + texts[kUpper], "upper-tolerance");
    body += text(x, 0.3 * height, small, L"-" + texts[kLower], "lower-tolerance");
  }
  if (state_.displayType == 3) body += text(x, 0.0, height, L" " + texts[kClass], "tolerance-class");
  if (state_.displayType != 5 && !state_.inspection) return laid;
  // A frame around the text, a pad clear of it: the box grows to the frame's outer edge.
  const double pad = 0.2 * height, strokeWidth = 0.08 * height;
  const double top = laid.top - pad, bottom = laid.bottom + pad;
  auto frame = [&](const char* role, double rounding) {
    return "<rect class=\"" + std::string(role) + "\" x=\"" + DimensionNumber(x0 - pad) + "\" y=\"" +
           DimensionNumber(top) + "\" width=\"" + DimensionNumber(total + 2 * pad) + "\" height=\"" +
           DimensionNumber(bottom - top) + "\" rx=\"" + DimensionNumber(rounding) +
           "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"" + DimensionNumber(strokeWidth) + "\"/>";
  };
  if (state_.displayType == 5) body += frame("basic", 0.0);
  if (state_.inspection) body += frame("inspection", 0.5 * (bottom - top));
  laid.halfWidth += pad + 0.5 * strokeWidth;
  laid.top = top - 0.5 * strokeWidth;
  laid.bottom = bottom + 0.5 * strokeWidth;
  return laid;
}

std::string Dimension::FontFamily() const {
  const DimensionStyleData& f = state_.format;
  return render::FontSet::Pinned().Resolve(resfile::WideToUtf8Lossy(
      std::wstring(f.fontName, f.fontName + std::char_traits<char16_t>::length(f.fontName))));
}

std::string Dimension::SvgText(const tagGPosition2d& at, double angle, const LaidText& text) const {
  // The text's box as the picture covers it, turned as it is drawn.
  const double turn = UprightDegrees(angle) * std::numbers::pi / 180.0;
  for (double lx : {-text.halfWidth, text.halfWidth})
    for (double ly : {text.top, text.bottom})  // y down in the text's own frame
      SvgExtentRecorder::Add({at.x + lx * std::cos(turn) + ly * std::sin(turn),
                              at.y + lx * std::sin(turn) - ly * std::cos(turn)});
  // Text is drawn upright: the y axis of the model points up, SVG's down.
  return "<g class=\"dimension-text\" transform=\"translate(" + DimensionNumber(at.x) + " " + DimensionNumber(at.y) +
         ") rotate(" + DimensionNumber(UprightDegrees(angle)) + ") scale(1 -1)\" font-family=\"" + FontFamily() +
         "\" fill=\"currentColor\">" + text.body + "</g>";
}

std::string SvgDimensionTerminator(int type, const tagGPosition2d& tip, const tagGPosition2d& direction, double height,
                                   const DimensionStyleData& format, const std::string& stroke) {
  return SvgTerminatorOf(type, tip, direction, height, format, stroke);
}


}  // namespace drawcore
