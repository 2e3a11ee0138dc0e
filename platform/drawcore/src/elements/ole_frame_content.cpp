// A frame's stored form, its dump and its picture.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <utility>

#include "drawcore/elements/ole_frame.h"
#include "drawcore/picture.h"
#include "drawcore/xml_text.h"
#include "geometry_json.h"
#include "resfile/utf8.h"
#include "svg_path.h"

namespace drawcore {

namespace {

// Names for the dump. StaticPicture has no case of its own and comes out through the default.
const char* ContentName(OleFrame::Content content) {
  switch (content) {
    case OleFrame::Content::LinkedFile: return "linkedFile";
    case OleFrame::Content::EmbeddedFile: return "embeddedFile";
    case OleFrame::Content::NewObject: return "newObject";
    default: return "staticPicture";
  }
}

std::string FrameNumber(double value) { return SvgPath::Number(value); }

// A COLORREF keeps red in its lowest byte, so the parts are taken out one by one instead of
// printing the number: 0x0000FF gives "#ff0000". The mask drops the top byte, which is no part of
// the colour.
std::string ColorText(LONG color) {
  char text[16];
  const COLORREF c = static_cast<COLORREF>(color) & 0xFFFFFF;
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// A stroke width that follows the longer side: a frame of 200 by 100 gets 0.5.
double Hairline(double width, double height) { return std::max(width, height) / 400; }

}  // namespace

// An empty path, a directory, a missing file or one that can't be opened gives no value, while an
// empty file gives an empty string. The error_code argument keeps the file test from throwing.
std::optional<std::string> OleFrame::ReadSource(const std::wstring& path) {
  std::error_code error;
  const std::filesystem::path file(resfile::WideToUtf8Lossy(path));
  if (path.empty() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The order and type of these writes are the stored format: ReadContent takes the same values in
// the same order. A new value belongs at the end, behind an AtEnd test in the reader, or older
// files can't be read.
bool OleFrame::WriteContent(ContentWriter& out) const {
  out.U32(static_cast<std::uint32_t>(object_.content));
  // Missing bytes are stored as size 0. ReadContent leaves object.bytes unset for size 0, so
  // missing and empty bytes read back alike.
  const std::string& bytes = object_.bytes ? *object_.bytes : std::string();
  out.U32(static_cast<std::uint32_t>(bytes.size()));
  out.Raw(bytes.data(), bytes.size());
  out.Text(object_.label);
  out.Record(object_.classId);
  out.U32(object_.itemFlags);
  out.U32(object_.status);
  out.Bool(object_.fromFile);
  out.F64(width_);
  out.F64(height_);
  out.Point(state_.origin);
  out.F64(state_.angle);
  out.F64(state_.scale);
  for (double share : state_.crop) out.F64(share);
  out.U32(state_.placementFlags);
  out.F64(state_.values[0]);
  out.F64(state_.values[1]);
  out.I32(state_.sizeMode);
  out.I32(state_.proportional);
  out.I32(state_.displayMode);
  out.Bool(state_.borderShown);
  out.F64(state_.borderWidth);
  out.I32(state_.borderColor);
  out.Text(state_.borderStyle);
  out.Text(state_.linkPath);
  out.U32(state_.capabilities);
  out.Bool(state_.automatic);
  for (double entry : state_.pictureTransform) out.F64(entry);
  return true;
}

// All values are read into locals first and judged together afterwards. Null comes back for
// rejected content, and no frame is created before the checks have passed.
OleFrame* OleFrame::ReadContent(ContentReader& in) {
  Object object;
  const std::uint32_t content = in.U32();
  const std::uint32_t size = in.Count(1);
  // After a failed read the size means nothing, so it must not decide how much memory is taken.
  std::string bytes(in.Failed() ? 0 : size, '\0');
  in.Raw(bytes.data(), bytes.size());
  if (!bytes.empty()) object.bytes = Share(std::move(bytes));
  object.label = in.Text();
  object.classId = in.Record<CLSID>();
  object.itemFlags = in.U32();
  object.status = in.U32();
  object.fromFile = in.Bool();
  // These are separate declarators, so the width is surely read before the height, as WriteContent
  // wrote them.
  const double width = in.F64(), height = in.F64();
  State state;
  state.origin = in.Point();
  state.angle = in.F64();
  state.scale = in.F64();
  for (double& share : state.crop) share = in.F64();
  state.placementFlags = in.U32();
  state.values[0] = in.F64();
  state.values[1] = in.F64();
  state.sizeMode = in.I32();
  state.proportional = in.I32();
  state.displayMode = in.I32();
  state.borderShown = in.Bool();
  state.borderWidth = in.F64();
  state.borderColor = in.I32();
  state.borderStyle = in.Text();
  state.linkPath = in.Text();
  state.capabilities = in.U32();
  // A value that isn't stored keeps the default that State gives it.
  if (!in.AtEnd()) state.automatic = in.Bool();  // files written before the update option end here
  if (!in.AtEnd())  // files written before pictures had their own transform end here
    for (double& entry : state.pictureTransform) entry = in.F64();
  const double* picture = state.pictureTransform;
  // The four entries must be finite and have a determinant other than 0, or the picture would
  // collapse to a line or a point. {2, 0, 0, 3} gives 6 and passes; {1, 2, 2, 4} gives 4 - 4 = 0
  // and is refused.
  const bool pictureValid = std::all_of(picture, picture + 4, [](double v) { return std::isfinite(v); }) &&
                            picture[0] * picture[3] - picture[1] * picture[2] != 0;
  // Crop values are shares of the frame from 0 to 1, and the window must have some width and
  // height: left 0.25 with right 0.75 passes, equal values don't. A NaN fails these comparisons
  // too.
  const bool cropValid = state.crop[kLeft] >= 0 && state.crop[kLeft] < state.crop[kRight] && state.crop[kRight] <= 1 &&
                         state.crop[kBottom] >= 0 && state.crop[kBottom] < state.crop[kTop] && state.crop[kTop] <= 1;
  // The content number is compared before it is cast to the enumeration further down. A scale of 0
  // or less is refused as well.
  if (in.Failed() || content > static_cast<std::uint32_t>(Content::StaticPicture) || !cropValid ||
      !std::isfinite(state.angle) || !std::isfinite(state.scale) || state.scale <= 0 || state.sizeMode < 1 ||
      state.sizeMode > 2 || state.displayMode < 1 || state.displayMode > 3 || !pictureValid)
    return nullptr;
  object.content = static_cast<Content>(content);
  OleFrame* frame = Create(std::move(object), width, height, state.origin);
  // Create knows only the size and the origin. The state read from the file then replaces the
  // frame's whole state, the origin included.
  if (frame) frame->state_ = std::move(state);
  return frame;
}

// Keys are written in alphabetical order at each level. The picture's bytes appear only as their
// count.
void OleFrame::WriteGeometry(JsonWriter& json) const {
  json.Key("angle").Value(state_.angle);
  json.Key("border").BeginObject();
  json.Key("color").Value(static_cast<long>(state_.borderColor));
  json.Key("shown").Value(state_.borderShown);
  json.Key("style").Value(resfile::WideToUtf8Lossy(state_.borderStyle));
  json.Key("width").Value(state_.borderWidth);
  json.EndObject();
  json.Key("bytes").Value(static_cast<long>(object_.bytes ? object_.bytes->size() : 0));
  json.Key("content").Value(ContentName(object_.content));
  json.Key("crop").BeginObject();
  // The crop is stored as shares but dumped as lengths: a left share of 0.25 on a scaled width of
  // 80 gives 20.
  json.Key("bottom").Value(state_.crop[kBottom] * ScaledHeight());
  json.Key("left").Value(state_.crop[kLeft] * ScaledWidth());
  json.Key("right").Value(state_.crop[kRight] * ScaledWidth());
  json.Key("top").Value(state_.crop[kTop] * ScaledHeight());
  json.EndObject();
  json.Key("displayMode").Value(static_cast<long>(state_.displayMode));
  json.Key("label").Value(resfile::WideToUtf8Lossy(object_.label));
  json.Key("link").Value(resfile::WideToUtf8Lossy(state_.linkPath));
  WritePoint(json.Key("origin"), state_.origin);
  if (PictureTransformed()) {
    json.Key("pictureTransform").BeginArray();
    for (double entry : state_.pictureTransform) json.Value(entry);
    json.EndArray();
  }
  json.Key("placementFlags").Value(static_cast<long>(state_.placementFlags));
  json.Key("scale").Value(state_.scale);
  json.Key("size").BeginArray().Value(width_).Value(height_).EndArray();
}

// A linked file without bytes of its own is read from disk at each call, so the result follows the
// file. An empty result makes SvgShape draw the placeholder.
std::string OleFrame::PictureUri() const {
  if (object_.content == Content::LinkedFile && !object_.bytes)
    return PictureDataUri(ReadSource(state_.linkPath).value_or(std::string()));
  return object_.bytes ? PictureDataUri(*object_.bytes) : std::string();
}

// The comparison with the identity {1, 0, 0, 1} is exact, so even a tiny difference counts as a
// transform.
bool OleFrame::PictureTransformed() const {
  const double* m = state_.pictureTransform;
  return m[0] != 1 || m[1] != 0 || m[2] != 0 || m[3] != 1;
}

// The matrix may carry the picture to negative coordinates; the translation brings the low corner
// of its bounding box back to (0, 0). A quarter turn {0, 1, -1, 0} of a 40 by 20 picture sends
// (40, 20) to (-20, 40), so the lowest x is -20 and the shift is 20. The corner (0, 0) stays in
// place, hence the start at 0. The text ends in a space because the caller appends another
// transform.
std::string OleFrame::PictureTransformSvg(double w, double h) const {
  if (!PictureTransformed()) return std::string();
  const double* m = state_.pictureTransform;
  double low[2] = {0, 0};
  for (const auto& [x, y] : {std::pair{w, 0.0}, {w, h}, {0.0, h}}) {
    low[0] = std::min(low[0], x * m[0] + y * m[2]);
    low[1] = std::min(low[1], x * m[1] + y * m[3]);
  }
  return "translate(" + FrameNumber(-low[0]) + " " + FrameNumber(-low[1]) + ") matrix(" + FrameNumber(m[0]) + " " +
         FrameNumber(m[1]) + " " + FrameNumber(m[2]) + " " + FrameNumber(m[3]) + " 0 0) ";
}

std::string OleFrame::SvgShape(const std::string& /*strokeAttributes*/) const {
  for (LONG corner = 0; corner < 4; ++corner) SvgExtentRecorder::Add(WindowCorner(corner));
  const double w = ScaledWidth(), h = ScaledHeight();
  // The window is cut from the full scaled size: with w = 80 and shares 0.25 and 0.75 it starts at
  // 20 and is 40 wide. The picture keeps its full size and is clipped to the window.
  const double left = state_.crop[kLeft] * w, right = state_.crop[kRight] * w;
  const double bottom = state_.crop[kBottom] * h, top = state_.crop[kTop] * h;
  const std::string window = "x=\"" + FrameNumber(left) + "\" y=\"" + FrameNumber(bottom) + "\" width=\"" + FrameNumber(right - left) +
                             "\" height=\"" + FrameNumber(top - bottom) + "\"";
  // The element's id is part of the name, because clip ids are shared by the whole SVG document.
  const std::string clip = "frame-clip-" + std::to_string(Id());
  std::string svg = "<g transform=\"translate(" + FrameNumber(state_.origin.x) + " " + FrameNumber(state_.origin.y) + ") rotate(" +
                    FrameNumber(state_.angle * 180 / std::numbers::pi) + ")\">";
  svg += "<clipPath id=\"" + clip + "\"><rect " + window + "/></clipPath><g clip-path=\"url(#" + clip + ")\">";
  const std::string uri = PictureUri();
  if (!uri.empty()) {
    // Picture rows run downwards: the image is flipped into the frame's y-up axes.
    svg += "<image x=\"0\" y=\"0\" width=\"" + FrameNumber(w) + "\" height=\"" + FrameNumber(h) + "\" transform=\"" +
           PictureTransformSvg(w, h) + "translate(0 " + FrameNumber(h) + ") scale(1 -1)\" preserveAspectRatio=\"none\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"" + uri + "\"/>";
  } else {
    // The text is laid out on a frame 100 units high, so size 12 makes 12% of the height: 6 for h
    // = 50. The negative y scale turns the letters upright again in the y-up axes.
    const double unit = h / 100;
    svg += "<rect x=\"0\" y=\"0\" width=\"" + FrameNumber(w) + "\" height=\"" + FrameNumber(h) +
           "\" fill=\"#f4f4f4\" stroke=\"#808080\" stroke-width=\"" + FrameNumber(Hairline(w, h)) + "\"/>";
    svg += "<text transform=\"translate(" + FrameNumber(w / 2) + " " + FrameNumber(h / 2) + ") scale(" + FrameNumber(unit) + " " +
           FrameNumber(-unit) + ")\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-size=\"12\" stroke=\"none\">" +
           XmlText(object_.label) + "</text>";
  }
  // The clipped group ends before the border, or the clip would cut off the outer half of its
  // stroke.
  svg += "</g>";
  if (state_.borderShown && state_.borderColor != -1) {
    std::string stroke = "stroke=\"" + ColorText(state_.borderColor) + "\" ";
    // The thinnest border is drawn as a hairline of the frame's own size: a picture of a few
    // centimetres must not vanish under a stroke one model unit wide.
    stroke += "stroke-width=\"" + FrameNumber(state_.borderWidth > 0 ? state_.borderWidth : Hairline(w, h)) + "\" ";
    // Only these two exact spellings give dashes; another style is drawn as a solid line.
    if (state_.borderStyle == L"Dashed") stroke += "stroke-dasharray=\"6 3\" ";
    else if (state_.borderStyle == L"Dotted") stroke += "stroke-dasharray=\"1 3\" ";
    svg += "<rect " + window + " fill=\"none\" " + stroke + "/>";
  }
  return svg + "</g>";
}

}  // namespace drawcore
