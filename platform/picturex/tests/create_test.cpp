/*
 * Checks the calls that make single elements from planar records: lines, arcs, circles, ellipses,
 * rectangles, points and the other kinds the fixture lists. Records go in through the create call
 * and come out through the read call or a curve interface, and must match byte for byte. The last
 * argument of a create call decides where the element lives: 1 leaves it free until
 * EngRegisterNewObject, 0 puts it on the sheet at once. Reference counts are checked along the
 * way, since the sheet and the undo history hold their own. Bad records must yield an error, a
 * null result and an unchanged sheet.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexCreate : public PicturexFixture {};

TEST_F(PicturexCreate, EveryKindIsAFreeElementWhoseRecordReadsBackByteForByte) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    IUnknown* element = nullptr;
    ASSERT_EQ(kind.create(nullptr, kind.record.data(), 0, &element, 1), S_OK);
    drawcore::Element* made = drawcore::Element::From(element);
    ASSERT_NE(made, nullptr);
    // A free element is held by the caller alone, yet it already has a home: with a null container
    // that is the document's root. The final Release returning 0 confirms that nothing else kept
    // it.
    EXPECT_EQ(made->RefCount(), 1u);
    EXPECT_TRUE(made->IsFree());
    EXPECT_EQ(made->Home(), &document->Root());
    EXPECT_EQ(made->KindName(), kind.name);

    // The buffer starts as 0xCD bytes, so a byte the read call failed to write would differ from
    // the record. The second read starts from zeros for the same reason.
    std::vector<unsigned char> read(kind.record.size(), 0xCD);
    ASSERT_EQ(kind.read(element, read.data()), S_OK);
    EXPECT_EQ(read, kind.record);
    // Written again through the interface, the record is kept exactly as given.
    ASSERT_EQ(kind.write(element, kind.record.data()), S_OK);
    std::fill(read.begin(), read.end(), 0);
    kind.read(element, read.data());
    EXPECT_EQ(read, kind.record);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(element->Release(), 0u);
  }
}

// The curve interface I of element copies record out and takes it back; its kind is code.
template <class I>
void ExpectCurve(IUnknown* element, REFIID iid, LONG code, const std::vector<unsigned char>& record) {
  // The reference from QueryInterface is released at the end, so callers can still expect 0 from
  // their own last Release.
  I* curve = nullptr;
  ASSERT_EQ(element->QueryInterface(iid, reinterpret_cast<void**>(&curve)), S_OK);
  LONG kind = 0;
  curve->GetCurveKind(&kind);
  EXPECT_EQ(kind, code);
  tagGCurve2d buffer{};
  ASSERT_EQ(curve->GetCurve(&buffer), S_OK);
  // The buffer has room for every curve kind, so only the bytes of this record are compared.
  EXPECT_EQ(std::memcmp(&buffer, record.data(), record.size()), 0);
  EXPECT_EQ(curve->SetCurve(&buffer), S_OK);
  curve->Release();
}

TEST_F(PicturexCreate, CurveInterfacesCopyTheSameRecord) {
  const std::vector<Kind> kinds = Kinds();
  // The name must be one that Kinds() holds, because the iterator found is dereferenced directly.
  // The same goes for record below.
  auto made = [&](const char* name) {
    return Make(*std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; }));
  };
  // The return type is deduced as a plain vector, so each call gives a copy that lives until the
  // ExpectCurve call using it is over.
  auto record = [&](const char* name) {
    return std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; })->record;
  };
  IUnknown* element = made("line");
  ExpectCurve<IVexLine2d>(element, IID_IVexLine2d, 'g', record("line"));
  EXPECT_EQ(element->Release(), 0u);
  element = made("arc");
  ExpectCurve<IVexArc2d>(element, IID_IVexArc2d, 't', record("arc"));
  EXPECT_EQ(element->Release(), 0u);
  element = made("circle");
  // The codes do not tell a circle from an ellipse, both 's', nor an arc from an elliptical arc,
  // both 't'. The interface asked for makes that difference.
  ExpectCurve<IVexCircle2d>(element, IID_IVexCircle2d, 's', record("circle"));
  EXPECT_EQ(element->Release(), 0u);
  element = made("ellipse");
  ExpectCurve<IVexEllipse2d>(element, IID_IVexEllipse2d, 's', record("ellipse"));
  EXPECT_EQ(element->Release(), 0u);
  element = made("ellipticalArc");
  ExpectCurve<IVexEllipticalArc2d>(element, IID_IVexEllipticalArc2d, 't', record("ellipticalArc"));
  EXPECT_EQ(element->Release(), 0u);
}

TEST_F(PicturexCreate, RecordsOfAnotherKindOrBrokenOnesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A line record is a start, a direction and a range along it. The first has a range of 0 to 1
  // but a zero direction, the second a start that is not a number.
  G2dLine noDirection{{0, 0}, {0, 0}, 0, 1}, notFinite{{nan, 0}, {1, 0}, 0, 1};
  // The skew axes (1, 0) and (1, 1) have a dot product of 1, so they are not perpendicular.
  G2dEllipse ellipse = EllipseRecord(), zero{{0, 0}, {0, 0}, {0, 0}}, skew{{0, 0}, {1, 0}, {1, 1}};
  G2dArc elliptical = EllipticalArcRecord(), empty = ArcRecord();
  empty.end = empty.start;
  G2dRect flat{{0, 0}, 3.0, 0.0, 0.0};
  tagGPosition2d nowhere{nan, 1.0};
  struct Case {
    const char* what;
    std::function<HRESULT(IUnknown**)> create;
  };
  const Case cases[] = {
      {"line without direction", [&](IUnknown** e) { return PixCreateLine(nullptr, &noDirection, 0, e, 1); }},
      {"line not finite", [&](IUnknown** e) { return PixCreateLine(nullptr, &notFinite, 0, e, 1); }},
      {"circle from an ellipse", [&](IUnknown** e) { return PixCreateCircle(nullptr, &ellipse, 0, e, 1); }},
      {"ellipse of zero axes", [&](IUnknown** e) { return PixCreateEllipse(nullptr, &zero, 0, e, 1); }},
      {"ellipse with skew axes", [&](IUnknown** e) { return PixCreateEllipse(nullptr, &skew, 0, e, 1); }},
      {"arc on an ellipse", [&](IUnknown** e) { return PixCreateArc(nullptr, &elliptical, 0, e, 1); }},
      {"arc of no sweep", [&](IUnknown** e) { return PixCreateArc(nullptr, &empty, 0, e, 1); }},
      {"flat rectangle", [&](IUnknown** e) { return PixCreateRectangle(nullptr, &flat, 0, e, 1); }},
      {"point not finite", [&](IUnknown** e) { return PixCreatePoint(nullptr, &nowhere, 0, e, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer starts as a non-null value, so finding null afterwards proves that a refused
    // call clears its result.
    IUnknown* element = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(c.create(&element), E_INVALIDARG);
    EXPECT_EQ(element, nullptr);
  }
  IUnknown* element = nullptr;
  G2dLine line = LineRecord();
  EXPECT_EQ(PixCreateLine(nullptr, nullptr, 0, &element, 1), E_POINTER);
  EXPECT_EQ(PixCreateLine(nullptr, &line, 0, nullptr, 1), E_POINTER);
  EXPECT_TRUE(Elements().empty());
}

TEST_F(PicturexCreate, AZeroLengthLineIsAPointMarker) {
  // The direction (1, 0) is valid and only the range 0 to 0 is empty, which is allowed. That sets
  // it apart from the refused record whose direction is zero.
  G2dLine marker{{2.0, 3.0}, {1.0, 0.0}, 0.0, 0.0};
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateLine(nullptr, &marker, 0, &element, 1), S_OK);
  double length = -1.0;
  Through<IVexLineGeometry>(element, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetLength(&length); });
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(element->Release(), 0u);
}

TEST_F(PicturexCreate, AFreeElementJoinsItsHomeWhenRegisteredAndAnAddedOneAtOnce) {
  G2dLine line = LineRecord();
  IUnknown* free = nullptr;
  ASSERT_EQ(PixCreateLine(nullptr, &line, 0, &free, 1), S_OK);
  Through<IVexLineGeometry>(free, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(2.0); });
  EXPECT_EQ(document->Undo().PendingChanges(), 0u);  // a free element's changes are never recorded
  ASSERT_EQ(EngRegisterNewObject(free), S_OK);
  EXPECT_FALSE(drawcore::Element::From(free)->IsFree());
  // The caller's, the sheet's and the undo history's, which keeps the insertion.
  EXPECT_EQ(drawcore::Element::From(free)->RefCount(), 3u);
  EXPECT_EQ(free->Release(), 2u);

  G2dEllipse circle = CircleRecord();
  IUnknown* added = nullptr;
  ASSERT_EQ(PixCreateCircle(Root(), &circle, 0, &added, 0), S_OK);
  EXPECT_EQ(drawcore::Element::From(added)->RefCount(), 3u);
  EXPECT_EQ(added->Release(), 2u);
  nlohmann::json elements = Elements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0]["kind"], "line");
  EXPECT_EQ(elements[1]["kind"], "circle");
  // No undo group is opened between registering the line and adding the circle, and a single step
  // takes both off the sheet.
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_TRUE(Elements().empty());
}

TEST_F(PicturexCreate, ElementsAnswerTheirClassIdAndAreCreatableByIt) {
  struct Case {
    const char* kind;
    CLSID clsid;
    IID geometry;
  };
  const Case cases[] = {{"line", CLSID_Line2d, IID_IVexLine2d},
                        {"arc", CLSID_Arc2d, IID_IVexArcGeometry},
                        {"circle", CLSID_Circle2d, IID_IVexCircleGeometry},
                        {"ellipse", CLSID_Ellipse2d, IID_IVexEllipseGeometry},
                        {"ellipticalArc", CLSID_EllipticalArc2d, IID_IVexEllipticalArcGeometry},
                        {"rectangle", CLSID_Rectangle2d, IID_IVexRectangleGeometry},
                        {"point", CLSID_Point2d, IID_IVexPointGeometry},
                        {"bspline", CLSID_BsplineCurve2d, IID_IVexBsplineCurveGeometry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    IUnknown* geometry = nullptr;
    // Asking for the kind's own interface at creation shows that the class id leads to the right
    // element. The answer to GetClassID must then be the same id, so the pair works both ways.
    ASSERT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, c.geometry, reinterpret_cast<void**>(&geometry)),
              S_OK);
    drawcore::Element* element = drawcore::Element::From(geometry);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->KindName(), std::string(c.kind));
    CLSID answered{};
    Through<IPersist>(geometry, IID_IPersist, [&](IPersist* p) { return p->GetClassID(&answered); });
    EXPECT_EQ(answered, c.clsid);
    // The created element is on no sheet, so the caller's is the last reference.
    EXPECT_EQ(geometry->Release(), 0u);
  }
}

}  // namespace
}  // namespace picturex::testing
