/*
 * Builds an element from the content block of a document file, choosing the reader by the kind's
 * name in a fixed table. A reader takes its data from the stream in the order it was written and
 * returns a new element, or null when the data is unusable. Groups and complex strings take
 * nothing from the stream here and are created empty for the given document. A null from any path
 * ends up as a failed reader, so the caller can rely on either sign.
 */
#include "element_readers.h"

#include <cmath>
#include <map>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/balloon.h"
#include "drawcore/elements/boundary_fill.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/leader.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/elements/text_box.h"

namespace drawcore {

namespace {

using Reader = Element* (*)(ContentReader& in, Document& document);

// Serves the kinds whose content is one fixed record. Record is the layout in the file, so
// changing that struct changes what older files read as.
template <class Kind, class Record>
Element* FromRecord(ContentReader& in, Document&) {
  auto record = in.Record<Record>();
  // Checked before Create, so a short or broken read never becomes geometry.
  return in.Failed() ? nullptr : Kind::Create(record);
}

Element* ReadPoint(ContentReader& in, Document&) {
  tagGPosition2d at = in.Record<tagGPosition2d>();
  // A point has only its two coordinates, so NaN and infinity are turned away here, before an
  // element exists.
  return in.Failed() || !std::isfinite(at.x) || !std::isfinite(at.y) ? nullptr : Point::Create(at);
}

Element* ReadLineString(ContentReader& in, Document&) {
  // The vertices come first and the closed flag after them; swapping the two reads would misread
  // the stream.
  std::vector<tagGPosition2d> vertices = in.Points();
  bool closed = in.Bool();
  return in.Failed() ? nullptr : LineString::Create(vertices, closed);
}

const std::map<std::string_view, Reader>& Readers() {
  // Built on the first call and kept for the life of the program. The keys are views of string
  // literals, so they stay valid, and they are the names stored in files, so renaming one leaves
  // existing documents unreadable. Circle and ellipse share a record type, as do arc and
  // elliptical arc: only the name tells them apart.
  static const std::map<std::string_view, Reader> readers{
      {"line", FromRecord<Line, G2dLine>},
      {"arc", FromRecord<Arc, G2dArc>},
      {"circle", FromRecord<Circle, G2dEllipse>},
      {"ellipse", FromRecord<Ellipse, G2dEllipse>},
      {"ellipticalArc", FromRecord<EllipticalArc, G2dArc>},
      {"rectangle", FromRecord<Rectangle, G2dRect>},
      {"point", ReadPoint},
      {"lineString", ReadLineString},
      {"bspline", [](ContentReader& in, Document&) -> Element* { return BsplineCurve::ReadContent(in); }},
      {"symbol", [](ContentReader& in, Document&) -> Element* { return Symbol::ReadContent(in); }},
      {"dimension", [](ContentReader& in, Document&) -> Element* { return Dimension::ReadContent(in); }},
      {"leader", [](ContentReader& in, Document&) -> Element* { return Leader::ReadContent(in); }},
      {"boundaryFill", [](ContentReader& in, Document&) -> Element* { return BoundaryFill::ReadContent(in); }},
      {"balloon", [](ContentReader& in, Document&) -> Element* { return Balloon::ReadContent(in); }},
      {"textBox", [](ContentReader& in, Document&) -> Element* { return TextBox::ReadContent(in); }},
      {"oleFrame", [](ContentReader& in, Document&) -> Element* { return OleFrame::ReadContent(in); }},
      {"group", [](ContentReader&, Document& document) -> Element* { return Group::Create(&document); }},
      {"complexString", [](ContentReader&, Document& document) -> Element* { return ComplexString::Create(&document); }},
  };
  return readers;
}

}  // namespace

Element* ReadElementContent(std::string_view kind, ContentReader& in, Document& document) {
  auto it = Readers().find(kind);
  Element* element = it == Readers().end() ? nullptr : it->second(in, document);
  // An unknown kind and a refused content end the same way, because the stream's position can no
  // longer be relied on.
  if (!element) in.Fail();
  return element;
}

}  // namespace drawcore
