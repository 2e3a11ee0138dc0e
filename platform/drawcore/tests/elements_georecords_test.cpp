// The raw geometry records every curve element hands out (IVexGeometry2d slot 4): one record
// per curve in one block of planar memory, its type by the curve's kind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/georecords.h"
#include "planar/memory.h"

namespace drawcore::testing {
namespace {

class ElementsGeometryRecords : public CoreFixture {
 protected:
  template <class E>
  E* Place(E* element, MemberList* list = nullptr) {
    // AddMember takes a reference of its own, so the one from Create can be dropped here. The
    // returned pointer is borrowed and holds as long as the element stays in its list. Without a
    // list the element goes to the document's root.
    EXPECT_NE(element, nullptr);
    EXPECT_EQ(document->AddMember(list ? *list : document->Root(), element), S_OK);
    element->Release();
    return element;
  }
  // The types of the element's records, and the size of their block.
  static std::vector<unsigned> Types(Element* element, size_t* bytes = nullptr) {
    com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element->Identity());
    EXPECT_TRUE(geometry);
    ULONG counted = 0, count = 0;
    void* records = nullptr;
    // With a null record pointer GetGeometry only counts. The second call asks for the records
    // too, and the two counts must agree.
    EXPECT_EQ(geometry->GetGeometry(&counted, nullptr, 1, 0), S_OK);
    EXPECT_EQ(geometry->GetGeometry(&count, &records, 1, 0), S_OK);
    EXPECT_EQ(counted, count) << "the count alone is the count of the records";
    std::vector<unsigned> types;
    const void* record = records;
    for (ULONG i = 0; i < count; ++i) {
      // The records lie one after another and differ in size, so the header is copied out first to
      // learn the type, and G2dNextGeometry then steps over the whole record.
      G2dGeometryHeader header;
      std::memcpy(&header, record, sizeof header);
      types.push_back(header.type);
      record = G2dNextGeometry(record);
    }
    // After the loop the pointer stands just past the last record, so its distance from the start
    // is the size of the block.
    if (bytes) *bytes = static_cast<size_t>(static_cast<const char*>(record) - static_cast<const char*>(records));
    // The block belongs to the caller and is freed once as a whole, not record by record.
    G2dFree(records);
    return types;
  }
};

TEST_F(ElementsGeometryRecords, EachCurveElementGivesTheRecordsOfItsCurves) {
  Line* line = Place(Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 5}));
  Rectangle* rectangle = Place(Rectangle::Create(G2dRect{{1, 1}, 4, 2, 0}));
  Circle* circle = Place(Circle::Create(G2dEllipse{{5, 5}, {2, 0}, {0, 2}}));
  // The major axis lies along x here, which lets this range of 0.25 to 0.5 turns go out as a
  // circular arc.
  Arc* arc = Place(Arc::Create(G2dArc{{{4, 1}, {1, 0}, {0, 1}}, 0.25, 0.5}));
  // An arc whose parameter does not start on the x axis keeps it: the elliptical arc's record.
  Arc* turned = Place(Arc::Create(Arc::Make({4, 1}, 1, 0.75, 1.0)));
  LineString* string = Place(LineString::Create({{0, 0}, {4, 0}, {4, 3}}, true));
  ComplexString* chain = Place(ComplexString::Create(document));
  // The two pieces go into the chain's own member list, not the root, and their order there is the
  // order of the records expected below.
  Place(Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 4}), &chain->Members());
  Place(Arc::Create(Arc::Make({4, 1}, 1, 0.75, 1.0)), &chain->Members());
  EXPECT_EQ(Types(line), std::vector<unsigned>{G2D_GEO_LINE});
  EXPECT_EQ(Types(rectangle), std::vector<unsigned>{G2D_GEO_RECT});
  EXPECT_EQ(Types(circle), std::vector<unsigned>{G2D_GEO_CIRCLE});
  EXPECT_EQ(Types(arc), std::vector<unsigned>{G2D_GEO_CIRCULAR_ARC});
  EXPECT_EQ(Types(turned), std::vector<unsigned>{G2D_GEO_ELLIPTICAL_ARC});
  size_t bytes = 0;
  EXPECT_EQ(Types(string, &bytes), std::vector<unsigned>{G2D_GEO_POLYLINE});
  // A closed string of three vertices still gives three points: the first one is not repeated at
  // the end, so closure has to travel in the polyline head.
  EXPECT_EQ(bytes, sizeof(G2dGeometryHeader) + sizeof(G2dGeoPolylineHead) + 3 * sizeof(tagGPosition2d));
  EXPECT_EQ(Types(chain), (std::vector<unsigned>{G2D_GEO_LINE, G2D_GEO_ELLIPTICAL_ARC})) << "a complex string: its pieces";
}

}  // namespace
}  // namespace drawcore::testing
