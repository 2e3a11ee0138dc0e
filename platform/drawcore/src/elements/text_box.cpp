/*
 * Implements a text box that can be turned and can size itself to its text. Points pass through
 * three systems: text (along and across the lines), box (zero at the top left, y up, so the inside
 * has negative y) and model. Layout wraps the content and keeps the result in layout_; the box
 * size, the alignment shift and the anchor are worked out from it on demand. ToModel turns the box
 * about its anchor, which lies on fields_.origin. The last part writes the box as JSON and stores
 * and reads its content in a fixed field order.
 */
#include "drawcore/elements/text_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "com/interface_among.h"
#include "drawcore/elements/shape.h"
#include "geometry_json.h"
#include "out_values.h"
#include "resfile/utf8.h"

namespace drawcore {

namespace {

constexpr double kSmallest = 1e-9;  // a wrap width never reaches zero

struct TextBoxState {
  TextContent content;
  TextBoxFields fields;
};

}  // namespace

TextBox::TextBox(const tagGPosition2d& origin, const CharFormat& typing) : content_(typing), typing_(typing) {
  fields_.origin = origin;
}

TextBox::TextBox(const TextBox* source)
    : Element(source), content_(source->content_), fields_(source->fields_), typing_(source->typing_) {}

TextBox* TextBox::Create(const tagGPosition2d& origin, const CharFormat& typing) {
  // Written as a negated comparison so that a NaN text size is refused along with zero and
  // negative ones.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !(typing.size > 0)) return nullptr;
  return new TextBox(origin, typing);
}

TextBox* TextBox::CreateSized(const tagGPosition2d& origin, double width, double height, double angle,
                              const CharFormat& typing) {
  if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(angle)) return nullptr;
  TextBox* box = Create(origin, typing);
  if (!box) return nullptr;
  // The signs are dropped, so the size may come from a drag in either direction. The origin is
  // used as given.
  box->fields_.width = std::abs(width);
  box->fields_.height = std::abs(height);
  // Mode 1 makes the box use the width and height set here. In mode 0 they would be ignored and
  // the box would fit its text.
  box->fields_.widthMode = box->fields_.heightMode = 1;
  box->fields_.angle = angle;
  return box;
}

TextBox* TextBox::From(IUnknown* object) {
  Element* element = Element::From(object);
  // The class is checked before the cast, so another kind of element gives null.
  return element && element->ClassId() == CLSID_TextBox ? static_cast<TextBox*>(element) : nullptr;
}

void* TextBox::KindInterface(REFIID iid) {
  return com::InterfaceAmong<IVexTextEdit, IVexTextBox, IVexTextBoxPlacement, IVexTextParagraphs, IVexStyleUser>(
      this, iid,
      {IID_IVexTextEdit, IID_IVexTextBox, IID_IVexTextBoxPlacement, IID_IVexTextParagraphs, IID_IVexStyleUser});
}

// ---- Layout and frame ---------------------------------------------------------------------

// Lines run along the box's width, or down its height when the text flows downward.
const TextLayout& TextBox::Layout() const {
  // Reads the size fields directly instead of calling BoxWidth or BoxHeight, which call Layout
  // themselves and would recurse without end. In mode 0 the wrap stays 0 and the box takes its
  // size from the text.
  double wrap = 0.0;
  const bool down = FlowsDown();
  const int mode = down ? fields_.heightMode : fields_.widthMode;
  if (mode != 0) {
    double along = down ? (mode == 2 ? fields_.fixedHeight : std::abs(fields_.height)) - fields_.topMargin - fields_.bottomMargin
                        : (mode == 2 ? fields_.fixedWidth : fields_.width) - fields_.leftMargin - fields_.rightMargin;
    // Margins wider than the box would give a negative length. The lower bound also keeps a very
    // narrow box apart from 0, the value passed for mode 0. A box 50 wide with side margins 2 and
    // 3 wraps at 45.
    wrap = std::max(kSmallest, along);
  }
  // The returned reference is to the kept layout, so it shows the new state after the next update.
  layout_.Update(content_, wrap, typing_);
  return layout_;
}

// The text's extent across the box's width and down its height.
double TextBox::TextAcross() const { return FlowsDown() ? Layout().Height() : Layout().Width(); }
double TextBox::TextDown() const { return FlowsDown() ? Layout().Width() : Layout().Height(); }

// Mode 0 fits the text plus margins, mode 1 takes the width field and mode 2 the fixed width.
double TextBox::BoxWidth() const {
  if (fields_.widthMode == 1) return fields_.width;
  if (fields_.widthMode == 2) return fields_.fixedWidth;
  return TextAcross() + fields_.leftMargin + fields_.rightMargin;
}

double TextBox::BoxHeight() const {
  double content = TextDown() + fields_.topMargin + fields_.bottomMargin;
  // In mode 1 the height is a minimum: a height of 10 with 14 of text and margins gives 14. In
  // mode 2 the box keeps its fixed height, even when the text needs more.
  if (fields_.heightMode == 1) return std::max(fields_.height, content);
  if (fields_.heightMode == 2) return fields_.fixedHeight;
  return content;
}

// The alignment moves the text down the box, or across it (to the left) when it flows down.
double TextBox::AlignmentShift() const {
  // The room is what the text and margins leave free. A box 20 high with text 8 high and margins
  // of 1 has room 10, so alignment 1 shifts by 5 and alignment 2 by 10.
  double room = FlowsDown() ? BoxWidth() - TextAcross() - fields_.leftMargin - fields_.rightMargin
                            : BoxHeight() - TextDown() - fields_.topMargin - fields_.bottomMargin;
  return fields_.textBoxAlignment == 1 ? room / 2 : fields_.textBoxAlignment == 2 ? room : 0.0;
}

// Flowing down, the text is the across-flow turned a quarter clockwise: lines run down
// from the top and follow each other leftward from the right edge.
tagGPosition2d TextBox::TextToBox(double x, double y) const {
  double shift = AlignmentShift();
  // With no margins or shift and a box 40 wide, the text point (5, 3) lands at (37, -5): 5 down
  // from the top and 3 in from the right edge.
  if (FlowsDown()) return {BoxWidth() - fields_.rightMargin - shift - y, -(fields_.topMargin + x)};
  return {fields_.leftMargin + x, -(fields_.topMargin + shift + y)};
}

// The exact inverse of TextToBox for both flow directions, so a change to one must be made in the
// other.
tagGPosition2d TextBox::BoxToText(double x, double y) const {
  double shift = AlignmentShift();
  if (FlowsDown()) return {-y - fields_.topMargin, BoxWidth() - fields_.rightMargin - shift - x};
  return {x - fields_.leftMargin, -y - fields_.topMargin - shift};
}

// Finds the box point that sits on fields_.origin, as the two justifications ask. It depends on
// the box size and layout, so it moves within the box as the text changes while the origin in the
// model stays put.
tagGPosition2d TextBox::Anchor() const {
  // The remainder picks left, middle or right: in a box 60 wide, 0, 1 and 2 give 0, 30 and 60.
  double x = BoxWidth() * 0.5 * (fields_.horizontalJustification % 3);
  const TextLayout& layout = Layout();
  auto baseline = [&](long p, const TextLine& line) { return TextToBox(0, layout.ParagraphTop(p) + line.top + line.ascent).y; };
  // Downward lines have upright baselines: the first and last baseline justifications
  // take the top and the bottom.
  const int vertical = fields_.verticalJustification % 5;
  if (FlowsDown() && (vertical == 0 || vertical == 3)) return {x, vertical == 0 ? 0.0 : -BoxHeight()};
  switch (vertical) {
    // Taking the first line here, and the last one below, needs a layout with at least one
    // paragraph and one line in it.
    case 0: return {x, baseline(0, layout.Paragraph(0).lines.front())};
    case 2: return {x, -BoxHeight() / 2};
    case 3: {
      long last = layout.ParagraphCount() - 1;
      return {x, baseline(last, layout.Paragraph(last).lines.back())};
    }
    case 4: return {x, -BoxHeight()};
    default: return {x, 0.0};  // 1: the top
  }
}

// Turns the point about the anchor by the box angle, then moves the anchor onto the origin.
tagGPosition2d TextBox::ToModel(double x, double y) const {
  tagGPosition2d a = Anchor();
  double dx = x - a.x, dy = y - a.y, c = std::cos(fields_.angle), s = std::sin(fields_.angle);
  return {fields_.origin.x + dx * c - dy * s, fields_.origin.y + dx * s + dy * c};
}

// Undoes ToModel by turning through the opposite angle. Both use the current anchor, so a round
// trip holds only while the size and text stay the same.
tagGPosition2d TextBox::ToBox(double x, double y) const {
  tagGPosition2d a = Anchor();
  double dx = x - fields_.origin.x, dy = y - fields_.origin.y, c = std::cos(fields_.angle), s = std::sin(fields_.angle);
  return {a.x + dx * c + dy * s, a.y - dx * s + dy * c};
}

Extent2d TextBox::ComputeRange() const {
  Extent2d range;
  double w = BoxWidth(), h = BoxHeight(), shadow = fields_.shadow ? fields_.shadowOffset : 0.0;
  // The shadow reaches right and down, so it widens those sides only. All four corners are added
  // because a turned box can have its extremes at any of them.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {w + shadow, 0.0}, {w + shadow, -h - shadow}, {0.0, -h - shadow}}) {
    tagGPosition2d p = ToModel(x, y);
    range.Add(p.x, p.y);
  }
  return range;
}

HRESULT TextBox::TransformGeometry(const void* matrix3d) {
  tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  // Turn and scale are both read from where the x axis goes: an axis that becomes (0, 2) means a
  // scale of 2 and a quarter turn. One factor serves both directions, so text keeps its
  // proportions.
  tagGPosition2d axis = NumVector2dTransformed({1.0, 0.0}, m);
  double scale = std::hypot(axis.x, axis.y);
  if (!(scale > 0) || !std::isfinite(scale)) return E_INVALIDARG;
  return Modify([&] {
    fields_.origin = NumPoint2dTransformed(fields_.origin, m);
    fields_.angle += std::atan2(axis.y, axis.x);
    // The lengths of both size modes are scaled, including those not in use now, so switching
    // modes later gives a matching size.
    for (double* length : {&fields_.width, &fields_.height, &fields_.fixedWidth, &fields_.fixedHeight, &fields_.leftMargin,
                           &fields_.rightMargin, &fields_.topMargin, &fields_.bottomMargin, &fields_.shadowOffset})
      *length *= scale;
    // Text sizes grow with the box. Otherwise the lines would wrap at other places after scaling.
    content_.ChangeFormats(0, content_.Length(), [&](CharFormat& f) { f.size *= scale; });
    typing_.size *= scale;
    // The kept layout was measured with the old sizes.
    layout_.Reset();
    return S_OK;
  });
}

std::any TextBox::SaveGeometry() const { return TextBoxState{content_, fields_}; }

void TextBox::RestoreGeometry(const std::any& state) {
  const auto& saved = std::any_cast<const TextBoxState&>(state);
  content_ = saved.content;
  fields_ = saved.fields;
  layout_.Reset();
  // The restored text may be shorter than the present one, and a selection past its end would
  // point at nothing.
  selStart_ = std::min(selStart_, content_.Length());
  selEnd_ = std::min(selEnd_, content_.Length());
}

// ---- Key points: corners and side middles, clockwise from the top-left ---------------------

namespace {
// Each handle's place as fractions of the width and of the height below the top.
constexpr double kHandles[8][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
}  // namespace

bool TextBox::KeyPointAt(LONG index, KeyPoint& point) const {
  if (index < 0 || index >= 8) return false;
  // The handle's second fraction counts downward from the top, hence the minus sign.
  tagGPosition2d p = ToModel(kHandles[index][0] * BoxWidth(), -kHandles[index][1] * BoxHeight());
  point = {p.x, p.y, 0.0, kKeyPointEnd};
  return true;
}

// Corner handles change both dimensions and side handles one, while the opposite side or corner
// stays in place in the model.
HRESULT TextBox::MoveKeyPoint(LONG index, double x, double y) {
  if (index < 0 || index >= 8 || !std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  // The drop point is taken into box coordinates so that the sides can be compared there without
  // regard to the angle.
  tagGPosition2d to = ToBox(x, y);
  double left = 0.0, right = BoxWidth(), top = 0.0, bottom = -BoxHeight();
  double fx = kHandles[index][0], fy = kHandles[index][1];
  if (fx == 0) left = to.x;
  if (fx == 1) right = to.x;
  if (fy == 0) top = to.y;
  if (fy == 1) bottom = to.y;
  // The new top left must be found before the fields change, because ToModel uses the anchor of
  // the old size. Taking the smaller and larger side allows a drag past the opposite one: pulling
  // the right side of a box to -10 gives a width of 10 starting at -10.
  tagGPosition2d corner = ToModel(std::min(left, right), std::max(top, bottom));
  return Modify([&] {
    if (fx != 0.5) {
      // A box that fitted its text gets mode 1, since the dragged width would be ignored in mode
      // 0. Mode 2 is kept and its own field is set.
      fields_.widthMode = fields_.widthMode == 0 ? 1 : fields_.widthMode;
      (fields_.widthMode == 2 ? fields_.fixedWidth : fields_.width) = std::abs(right - left);
    }
    if (fy != 0.5) {
      fields_.heightMode = fields_.heightMode == 0 ? 1 : fields_.heightMode;
      (fields_.heightMode == 2 ? fields_.fixedHeight : fields_.height) = std::abs(top - bottom);
    }
    // The anchor is asked for again because it follows the new size.
    tagGPosition2d a = Anchor();
    double c = std::cos(fields_.angle), s = std::sin(fields_.angle);
    // Solves ToModel for the origin so that the box point (0, 0) lands on the corner found above.
    // Without this the box would jump whenever its anchor is not the top left.
    fields_.origin = {corner.x + a.x * c - a.y * s, corner.y + a.x * s + a.y * c};
    return S_OK;
  });
}

// ---- Dump -----------------------------------------------------------------------------------

namespace {

std::string Utf8(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

void WriteFormat(JsonWriter& json, const CharFormat& f) {
  json.Object({{"bold", [&](JsonWriter& j) { j.Value(f.bold); }},
               {"color", [&](JsonWriter& j) { j.Value(static_cast<unsigned>(f.color)); }},
               {"font", [&](JsonWriter& j) { j.Value(Utf8(f.fontName)); }},
               {"italic", [&](JsonWriter& j) { j.Value(f.italic); }},
               {"language", [&](JsonWriter& j) { j.Value(static_cast<unsigned>(f.language)); }},
               {"size", [&](JsonWriter& j) { j.Value(f.size); }},
               {"sizeUnit", [&](JsonWriter& j) { j.Value(f.sizeUnit); }},
               {"style", [&](JsonWriter& j) { j.Value(Utf8(f.styleName)); }},
               {"underline", [&](JsonWriter& j) { j.Value(f.underline); }}});
}

void WriteRuns(JsonWriter& json, const TextContent& content) {
  json.BeginArray();
  // Neighbouring characters with the same format id form one run: ids 7, 7, 9 give a run of length
  // 2 at 0 and one of length 1 at 2. An empty text gives an empty array.
  for (long start = 0; start < content.Length();) {
    long end = start + 1;
    while (end < content.Length() && content.FormatIdAt(end) == content.FormatIdAt(start)) ++end;
    json.Object({{"format", [&](JsonWriter& j) { WriteFormat(j, content.FormatAt(start)); }},
                 {"length", [&](JsonWriter& j) { j.Value(end - start); }},
                 {"start", [&](JsonWriter& j) { j.Value(start); }}});
    start = end;
  }
  json.EndArray();
}

void WriteParagraphs(JsonWriter& json, const TextContent& content) {
  json.BeginArray();
  for (long p = 0; p < content.ParagraphCount(); ++p) {
    const ParagraphFormat& f = content.Paragraph(p);
    json.Object({{"justification", [&](JsonWriter& j) { j.Value(f.justification); }},
                 {"lineSpacing", [&](JsonWriter& j) { j.Value(f.lineSpacing); }},
                 {"spacingAfter", [&](JsonWriter& j) { j.Value(f.spacingAfter); }},
                 {"spacingBefore", [&](JsonWriter& j) { j.Value(f.spacingBefore); }},
                 {"start", [&](JsonWriter& j) { j.Value(content.ParagraphStart(p)); }}});
  }
  json.EndArray();
}

}  // namespace

void TextBox::WriteGeometry(JsonWriter& json) const {
  const TextBoxFields& f = fields_;
  // These helpers return writers that are called later, so each captures its value by copy. A
  // reference to the parameter would dangle by then.
  auto number = [](double v) { return [v](JsonWriter& j) { j.Value(v); }; };
  auto integer = [](long v) { return [v](JsonWriter& j) { j.Value(v); }; };
  auto flag = [](bool v) { return [v](JsonWriter& j) { j.Value(v); }; };
  // The text is converted at once and the writer keeps the result.
  auto text = [](const std::wstring& v) { return [s = Utf8(v)](JsonWriter& j) { j.Value(s); }; };
  json.Key("box").Object({
      {"angle", number(f.angle)},
      {"border", flag(f.border)},
      {"borderColor", integer(f.borderColor)},
      {"borderLineStyle", text(f.borderLineStyle)},
      {"borderType", integer(f.borderType)},
      {"borderWidth", number(f.borderLineWidth)},
      {"fill", flag(f.fill)},
      {"fillColor", integer(f.fillColor)},
      {"fixedHeight", number(f.fixedHeight)},
      {"fixedWidth", number(f.fixedWidth)},
      {"flowOrientation", integer(f.flowOrientation)},
      {"height", number(BoxHeight())},
      {"heightMode", integer(f.heightMode)},
      {"horizontalJustification", integer(f.horizontalJustification)},
      {"margins", [&](JsonWriter& j) {
         // The margins go left, top, right, bottom, which differs from the order in WriteContent.
         j.BeginArray().Value(f.leftMargin).Value(f.topMargin).Value(f.rightMargin).Value(f.bottomMargin).EndArray();
       }},
      {"origin", [&](JsonWriter& j) { WritePoint(j, f.origin); }},
      {"paragraphSeparators", flag(f.paragraphSeparators)},
      {"shadow", flag(f.shadow)},
      {"shadowOffset", number(f.shadowOffset)},
      {"textBoxAlignment", integer(f.textBoxAlignment)},
      {"unitKind", integer(f.unitKind)},
      {"verticalJustification", integer(f.verticalJustification)},
      {"width", number(BoxWidth())},
      {"widthMode", integer(f.widthMode)},
  });
  json.Key("paragraphs");
  WriteParagraphs(json, content_);
  json.Key("runs");
  WriteRuns(json, content_);
  json.Key("text").Value(Utf8(content_.Text()));
}

}  // namespace drawcore

namespace drawcore {

// The values carry no names, so the order of the three lists below is the format, and ReadContent
// repeats it. A field added to one list must go to the same place in the other. The layout and the
// selection are not stored.
bool TextBox::WriteContent(ContentWriter& out) const {
  content_.Write(out);
  WriteCharFormat(out, typing_);
  const TextBoxFields& f = fields_;
  out.Point(f.origin);
  for (double value : {f.angle, f.width, f.height, f.fixedWidth, f.fixedHeight, f.leftMargin, f.rightMargin,
                       f.topMargin, f.bottomMargin, f.borderLineWidth, f.shadowOffset})
    out.F64(value);
  for (int value : {f.widthMode, f.heightMode, f.horizontalJustification, f.verticalJustification,
                    f.textBoxAlignment, f.flowOrientation, f.borderType, f.unitKind})
    out.I32(value);
  for (bool value : {f.border, f.fill, f.shadow, f.paragraphSeparators}) out.Bool(value);
  out.Text(f.borderLineStyle);
  out.U32(f.borderColor);
  out.U32(f.fillColor);
  return true;
}

TextBox* TextBox::ReadContent(ContentReader& in) {
  TextContent content;
  content.Read(in);
  CharFormat typing = ReadCharFormat(in);
  TextBoxFields f;
  f.origin = in.Point();
  for (double* value : {&f.angle, &f.width, &f.height, &f.fixedWidth, &f.fixedHeight, &f.leftMargin, &f.rightMargin,
                        &f.topMargin, &f.bottomMargin, &f.borderLineWidth, &f.shadowOffset}) {
    *value = in.F64();
    // Marking the reader as failed lets the single check below catch a bad number, with no
    // separate exit from the loop.
    if (!std::isfinite(*value)) in.Fail();
  }
  for (int* value : {&f.widthMode, &f.heightMode, &f.horizontalJustification, &f.verticalJustification,
                     &f.textBoxAlignment, &f.flowOrientation, &f.borderType, &f.unitKind})
    *value = in.I32();
  for (bool* value : {&f.border, &f.fill, &f.shadow, &f.paragraphSeparators}) *value = in.Bool();
  f.borderLineStyle = in.Text();
  f.borderColor = in.U32();
  f.fillColor = in.U32();
  auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  // The modes and the flow direction are limited to the values the layout code tells apart. As in
  // Create, a text size that is NaN or not above zero gives null.
  if (in.Failed() || !std::isfinite(f.origin.x) || !std::isfinite(f.origin.y) || !within(f.widthMode, 0, 2) ||
      !within(f.heightMode, 0, 2) || !within(f.flowOrientation, 0, 1) ||
      !within(f.unitKind, kTextSizePaper, kTextSizePoints) || !(typing.size > 0))
    return nullptr;
  // The constructor sets up only the origin and typing format, so the content and the full fields
  // are moved in afterwards. The layout is worked out when it is first asked for.
  auto* box = new TextBox(f.origin, typing);
  box->content_ = std::move(content);
  box->fields_ = std::move(f);
  return box;
}

}  // namespace drawcore
