// The slot numbers of the interfaces that property pages call by number, and the read-only
// values (perimeter, area) those slots give.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "core_fixture.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore::testing {
namespace {

// The vtable slot of a virtual member function (the Itanium C++ ABI stores a virtual
// member pointer as 1 + the slot's byte offset in the vtable).
template <typename F>
long SlotOf(F member) {
  // In this ABI a member function pointer is two words, the function part and an adjustment of
  // this. The assertion stops the build where the layout has another size.
  static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t raw = 0;
  // A member pointer cannot be cast to an integer, so its bytes are copied. Only the first word is
  // taken, the one that holds the slot.
  std::memcpy(&raw, &member, sizeof raw);
  // With 8-byte pointers slot 3 lies at byte offset 24 and is stored as 25, so (25 - 1) / 8 gives
  // 3 again. The result has meaning only for virtual functions; for others the word is an address.
  return static_cast<long>((raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// One row of the table: the slot worked out from the declaration, the number callers rely on, and
// a name for the failure message.
struct SlotsCase {
  const char* name;
  long slot;
  long expected;
};

// Slots 0 to 2 belong to IUnknown, so an interface's own methods start at 3. Adding, removing or
// reordering a method in a declaration moves the slots after it. Code that calls by name would
// still build and work, while a caller by number would reach a different method.
TEST(ElementsSlots, GeometrySlotsAreNumberedAsThePagesCallThem) {
  // Getters and setters do not follow one order, so the numbers cannot be derived from a pattern.
  // The ellipse has its major radius as set 3, get 4 but its minor radius as get 5, set 6, while
  // the elliptical arc has set 5, get 6 for the minor one. The table lists selected slots: the
  // circle's 4 and 5, for example, are not checked.
  const SlotsCase cases[] = {
      {"line start get", SlotOf(&IVexLineGeometry::GetStartPoint), 8},
      {"line start set", SlotOf(&IVexLineGeometry::SetStartPoint), 9},
      {"line end get", SlotOf(&IVexLineGeometry::GetEndPoint), 10},
      {"line end set", SlotOf(&IVexLineGeometry::SetEndPoint), 11},
      {"line length get", SlotOf(&IVexLineGeometry::GetLength), 3},
      {"line angle set", SlotOf(&IVexLineGeometry::SetAngle), 6},
      {"circle radius get", SlotOf(&IVexCircleGeometry::GetRadius), 3},
      {"circle diameter set", SlotOf(&IVexCircleGeometry::SetDiameter), 6},
      {"circle circumference", SlotOf(&IVexCircleGeometry::GetCircumference), 7},
      {"circle area", SlotOf(&IVexCircleGeometry::GetArea), 8},
      {"circle centre get", SlotOf(&IVexCircleGeometry::GetCenter), 9},
      {"circle centre set", SlotOf(&IVexCircleGeometry::SetCenter), 10},
      {"ellipse major set", SlotOf(&IVexEllipseGeometry::SetMajorRadius), 3},
      {"ellipse major get", SlotOf(&IVexEllipseGeometry::GetMajorRadius), 4},
      {"ellipse minor get", SlotOf(&IVexEllipseGeometry::GetMinorRadius), 5},
      {"ellipse minor set", SlotOf(&IVexEllipseGeometry::SetMinorRadius), 6},
      {"ellipse angle get", SlotOf(&IVexEllipseGeometry::GetAngle), 9},
      {"ellipse angle set", SlotOf(&IVexEllipseGeometry::SetAngle), 10},
      {"ellipse perimeter", SlotOf(&IVexEllipseGeometry::GetPerimeter), 13},
      {"ellipse area", SlotOf(&IVexEllipseGeometry::GetArea), 14},
      {"ellipse centre get", SlotOf(&IVexEllipseGeometry::GetCenter), 15},
      {"ellipse centre set", SlotOf(&IVexEllipseGeometry::SetCenter), 16},
      {"elliptical arc major set", SlotOf(&IVexEllipticalArcGeometry::SetMajorRadius), 3},
      {"elliptical arc major get", SlotOf(&IVexEllipticalArcGeometry::GetMajorRadius), 4},
      {"elliptical arc minor set", SlotOf(&IVexEllipticalArcGeometry::SetMinorRadius), 5},
      {"elliptical arc minor get", SlotOf(&IVexEllipticalArcGeometry::GetMinorRadius), 6},
      {"elliptical arc start angle set", SlotOf(&IVexEllipticalArcGeometry::SetStartAngle), 9},
      {"elliptical arc start angle get", SlotOf(&IVexEllipticalArcGeometry::GetStartAngle), 10},
      {"elliptical arc sweep get", SlotOf(&IVexEllipticalArcGeometry::GetSweepAngle), 11},
      {"elliptical arc sweep set", SlotOf(&IVexEllipticalArcGeometry::SetSweepAngle), 12},
      {"elliptical arc angle get", SlotOf(&IVexEllipticalArcGeometry::GetAngle), 13},
      {"elliptical arc angle set", SlotOf(&IVexEllipticalArcGeometry::SetAngle), 14},
      {"elliptical arc start get", SlotOf(&IVexEllipticalArcGeometry::GetStartPoint), 15},
      {"elliptical arc start set", SlotOf(&IVexEllipticalArcGeometry::SetStartPoint), 16},
      {"elliptical arc end get", SlotOf(&IVexEllipticalArcGeometry::GetEndPoint), 17},
      {"elliptical arc end set", SlotOf(&IVexEllipticalArcGeometry::SetEndPoint), 18},
      {"elliptical arc centre get", SlotOf(&IVexEllipticalArcGeometry::GetCenter), 19},
      {"elliptical arc centre set", SlotOf(&IVexEllipticalArcGeometry::SetCenter), 20},
      {"elliptical arc record get", SlotOf(&IVexEllipticalArcGeometry::GetEllipticalArc), 27},
      {"elliptical arc record set", SlotOf(&IVexEllipticalArcGeometry::SetEllipticalArc), 28},
      {"rectangle width get", SlotOf(&IVexRectangleGeometry::GetWidth), 3},
      {"rectangle height set", SlotOf(&IVexRectangleGeometry::SetHeight), 6},
      {"rectangle angle set", SlotOf(&IVexRectangleGeometry::SetAngle), 7},
      {"rectangle angle get", SlotOf(&IVexRectangleGeometry::GetAngle), 8},
      {"rectangle perimeter", SlotOf(&IVexRectangleGeometry::GetPerimeter), 9},
      {"rectangle area", SlotOf(&IVexRectangleGeometry::GetArea), 10},
      {"rectangle point get", SlotOf(&IVexRectangleGeometry::GetOrigin), 15},
      {"rectangle point set", SlotOf(&IVexRectangleGeometry::SetOrigin), 16},
      {"symbology colour set", SlotOf(&IVexLinearSymbology::SetColor), 3},
      {"symbology width kind", SlotOf(&IVexLinearSymbology::GetWidthKind), 7},
      {"symbology style set", SlotOf(&IVexLinearSymbology::SetStyleName), 13},
      {"symbology style get", SlotOf(&IVexLinearSymbology::GetStyleName), 14},
      {"symbology dash set", SlotOf(&IVexLinearSymbology::SetDashName), 15},
      {"symbology dash get", SlotOf(&IVexLinearSymbology::GetDashName), 16},
      {"symbology placed", SlotOf(&IVexLinearSymbology::ElementPlaced), 17},
      {"sheet name", SlotOf(&IVexSheet::GetName), 3},
      {"sheet name again", SlotOf(&IVexSheet::GetSheetName), 9},
      {"B-spline length", SlotOf(&IVexBsplineCurveGeometry::GetLength), 4},
      {"B-spline closed", SlotOf(&IVexBsplineCurveGeometry::IsClosed), 12},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists all the slots that moved, each
  // by its name.
  for (const SlotsCase& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}

// A suite of its own, because these tests need the core fixture while the slot test needs none,
// and GoogleTest does not allow TEST and TEST_F in one suite.
class ElementsReadOnlyValues : public CoreFixture {};

TEST_F(ElementsReadOnlyValues, PerimeterAndAreaFollowTheGeometry) {
  double value = 0;
  // The axes have length 2, so the area is pi * 2 * 2 = 4 pi. The centre away from zero must not
  // matter.
  Circle* circle = Circle::Create({{1, 1}, {2, 0}, {0, 2}});
  circle->GetArea(&value);
  EXPECT_NEAR(value, 4 * std::numbers::pi, 1e-12);
  EXPECT_EQ(circle->GetArea(nullptr), E_POINTER);
  circle->Release();

  Ellipse* ellipse = Ellipse::Create({{0, 0}, {2, 0}, {0, 1}});
  ellipse->GetArea(&value);
  // The radii are 2 and 1, so the area is pi * 2 * 1.
  EXPECT_NEAR(value, 2 * std::numbers::pi, 1e-12);
  ellipse->GetPerimeter(&value);
  // An ellipse's perimeter has no closed form, hence the wider tolerance of 1e-6 compared with
  // 1e-12 for the other values.
  EXPECT_NEAR(value, 9.688448220547675, 1e-6) << "the complete elliptic integral's value";
  // With both radii 2 the perimeter must become 2 * pi * 2 = 4 pi. This also shows that the value
  // follows a change of the radius and is not kept from the call before.
  ellipse->SetMinorRadius(2);
  ellipse->GetPerimeter(&value);
  EXPECT_NEAR(value, 4 * std::numbers::pi, 1e-12) << "a circle's";
  ellipse->Release();

  // The height is negative, yet both results count lengths: the area is 4 * 2 = 8 and the
  // perimeter 2 * (4 + 2) = 12. These whole numbers are exact in a double, so they are compared
  // without a tolerance.
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, -2, 0});
  IVexRectangleGeometry* geometry = nullptr;
  // The query adds a reference, so the interface and the rectangle are each released once at the
  // end.
  rectangle->QueryInterface(IID_IVexRectangleGeometry, reinterpret_cast<void**>(&geometry));
  geometry->GetArea(&value);
  EXPECT_EQ(value, 8) << "of signed sides";
  geometry->GetPerimeter(&value);
  EXPECT_EQ(value, 12);
  geometry->Release();
  rectangle->Release();
}

}  // namespace
}  // namespace drawcore::testing
