// A dimension element: a value measured on one to three elements (lines, rectangle sides,
// arcs, circles, ellipses, B-spline curves, points and their key points) that is either
// driven (it shows what it measures) or driving (its value is what the relationship solver
// makes the elements keep). Dump kind "dimension" with {"type", "kind", "value", "driving",
// "element", "member", "measured", "axis", "displayType", the texts, "jog", "halfFull",
// "text"}.
//
// What each type measures (the kind of IVexDimension slot 6 in brackets):
//   LineLength [1]     a line's length; LineAngle [3] its direction;
//   Radius [2]         an arc's or circle's radius; Diameter [5] a circle's diameter;
//   ArcDiameter [4]    twice an arc's radius; ArcLength [6] the length along an arc;
//   Sweep [7]          an arc's sweep; MajorAxis, MinorAxis [2] an ellipse's full axis;
//   CurveLength [6]    the length along a B-spline curve (never driving);
//   Distance [1]       between two anchors (below), by the axis mode;
//   Angle [3]          between two lines, on the sides of the anchors' points;
//   Angular [3]        at anchor 1's point, from anchor 2's point to anchor 3's;
//   SymmetricDiameter [9]  twice the distance (half/full off: once);
//   CoordinateOrigin [8]   0 at its anchor; Coordinate [8] the distance from the origin.
// An anchor is an element with the key point it measures, or -1 for the element itself (a
// line measured as a whole: a distance to it is taken square to it). An anchor with a meeting
// element stands for the point where the two elements meet nearest to where it was taken
// (their own stretches first, else their continuations), found again at every measure so it
// follows them; it is never driving. Axis modes: 1 along
// the measured points, 2 horizontal or vertical by where the dimension line was placed,
// 3 along the axis element (a line).
//
// GetValue answers the kept value of a driving dimension and the measured one of a driven
// dimension; SetValue keeps a new value (recorded for undo) for the solver to impose.
// GetDirectWrite (slot 10) is VARIANT_TRUE when the dimension measures nothing any more (what
// it measured was deleted): a value written through slot 3 is then its own, shown as it is.
#pragma once

#include <string>
#include <vector>

#include "drawcore/dimension_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/elements/dimension_format.h"
#include "numerics/numerics.h"

namespace drawcore {

class Dimension : public Element,
                  public IVexDimension,
                  public IVexDimensionDescriptor,
                  public IVexDimensionReferences {
 public:
  enum class Type : LONG {
    LineLength = 1,
    LineAngle = 2,
    Radius = 3,
    Sweep = 4,
    Diameter = 5,
    MajorAxis = 6,
    MinorAxis = 7,
    ArcDiameter = 8,
    ArcLength = 9,
    CurveLength = 10,
    Distance = 11,
    Angle = 12,
    Angular = 13,
    SymmetricDiameter = 14,
    CoordinateOrigin = 15,
    Coordinate = 16
  };
  struct Anchor {
    IUnknown* element = nullptr;  // counted by the dimension
    LONG keyPoint = -1;
    tagGPosition2d point{};       // where it was taken (the side of an angle)
    IUnknown* meeting = nullptr;  // counted: the anchor is where element meets this one
  };
  enum Text { kPrefix, kSuffix, kSubfix, kSuperfix, kOverride, kUpper, kLower, kClass, kTextCount };

  // A driving dimension of type on measured (with one reference for the caller); null
  // when measured has nothing of that type to measure.
  static Dimension* Create(Type type, IUnknown* measured);
  // A dimension of type between anchors (their elements get a reference); null when the
  // anchors give no value of that type (two lines that cross have no distance).
  static Dimension* Create(Type type, const std::vector<Anchor>& anchors, LONG axis, IUnknown* axisElement);
  // The anchor an element taken at point gives: the key point at point, else the line
  // itself, else the centre of a circle, arc or ellipse, else the nearest key point.
  static Anchor AnchorAt(IUnknown* element, const tagGPosition2d& point);
  static const char* TypeName(Type type);
  static LONG KindOf(Type type);
  Type DimensionType() const { return type_; }
  LONG Kind() const { return KindOf(type_); }
  bool Driving() const { return state_.driving; }
  // Whether the solver can impose this dimension's value.
  bool CanDrive() const;
  // 1 when the dimension is drawn on the other side of what it measures (SetMeasureSide).
  LONG MeasureSide() const { return state_.side; }
  // What the dimension measures now; false when the elements no longer give it.
  bool Measure(double* value) const;
  static bool MeasureOf(Type type, IUnknown* measured, double* value);
  // The element measured first (a rectangle for one of its sides) and, for a side, its name.
  Element* MeasuredElement() const;
  IUnknown* Measured() const { return anchors_.front().element; }
  const std::vector<Anchor>& Anchors() const { return anchors_; }
  LONG Axis() const { return axis_; }
  IUnknown* AxisElement() const { return axisElement_; }
  // The point an anchor stands for now (its key point, where its two elements meet, or where
  // it was taken).
  static bool AnchorPoint(const Anchor& anchor, tagGPosition2d* point);
  // The value as drawn: units as degrees for angles, with the texts around it.
  // The text as drawn on one line (the dump's): prefix, radius or diameter mark, value,
  // suffix and the tolerances of the display type.
  std::wstring DisplayText() const;
  // The value as the record formats it (or the override text); the radius or diameter mark.
  std::wstring ValueText() const;
  bool ValueShown() const { return valueShown_; }
  std::wstring MarkText() const;
  // Its own copy of its style's record and the name of that style.
  const DimensionStyleData& Format() const { return state_.format; }
  const std::wstring& StyleName() const { return state_.styleName; }
  HRESULT ChangeFormat(const std::function<void(DimensionStyleData&)>& change);
  // Takes the record of the dimension style of that name of its document (the active one
  // for null); E_INVALIDARG when the document has no such style.
  HRESULT TakeStyle(const wchar_t* name);

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "dimension"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override { return S_OK; }  // it follows its elements
  bool WriteContent(ContentWriter& out) const override;
  void WriteLinks(ContentWriter& out) const override;
  void ReadLinks(ContentReader& in, const ElementLookup& find) override;
  bool HasLinks() const override { return true; }
  // A dimension read from its content block, measuring nothing until its links are read;
  // null when the block holds no dimension.
  static Dimension* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override { return state_; }
  void RestoreGeometry(const std::any& state) override { state_ = std::any_cast<State>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Dimension(this); }
  // No key points: other dimensions are anchored on key points and sensing snaps to them, so
  // a dimension's own parts are reached through slots 93 and 94 instead.

  // ---- IVexDimension ----------------------------------------------------------------------
  HRESULT SetValue(double value) override;
  HRESULT GetValue(double* value) override;
  HRESULT GetDimensionType(LONG* kind) override;
  HRESULT SetDriving(VARIANT_BOOL driving) override;
  HRESULT GetDriving(VARIANT_BOOL* driving) override;
  HRESULT GetDirectWrite(short* flag) override;
  HRESULT SetJog(short jog) override;
  HRESULT GetJog(short* jog) override;
  HRESULT GetJogPointNeeded(short* needed) override;
  HRESULT SetMeasureSide(LONG side) override;
  HRESULT SetTextPosition(double fraction) override;
  HRESULT SetLineLength(double length) override;
  HRESULT GetLineLength(double* length) override;
  HRESULT SetPrefix(BSTR text) override { return SetText(kPrefix, text); }
  HRESULT GetPrefix(BSTR* text) override { return GetText(kPrefix, text); }
  HRESULT SetSuffix(BSTR text) override { return SetText(kSuffix, text); }
  HRESULT GetSuffix(BSTR* text) override { return GetText(kSuffix, text); }
  HRESULT SetSubfix(BSTR text) override { return SetText(kSubfix, text); }
  HRESULT GetSubfix(BSTR* text) override { return GetText(kSubfix, text); }
  HRESULT SetSuperfix(BSTR text) override { return SetText(kSuperfix, text); }
  HRESULT GetSuperfix(BSTR* text) override { return GetText(kSuperfix, text); }
  // An override text replaces an override value; null clears both.
  HRESULT SetOverrideText(BSTR text) override;
  HRESULT GetOverrideText(BSTR* text) override { return GetText(kOverride, text); }
  HRESULT SetUpperTolerance(BSTR text) override { return SetText(kUpper, text); }
  HRESULT GetUpperTolerance(BSTR* text) override { return GetText(kUpper, text); }
  HRESULT SetLowerTolerance(BSTR text) override { return SetText(kLower, text); }
  HRESULT GetLowerTolerance(BSTR* text) override { return GetText(kLower, text); }
  HRESULT SetToleranceClass(BSTR text) override { return SetText(kClass, text); }
  HRESULT GetToleranceClass(BSTR* text) override { return GetText(kClass, text); }
  HRESULT SetDisplayType(LONG type) override;
  HRESULT GetDisplayType(LONG* type) override;
  HRESULT SetDisplayFlag(short on) override;
  HRESULT GetDisplayFlag(short* on) override;
  HRESULT SetReflex(short flag) override;
  HRESULT GetReflex(short* flag) override;
  HRESULT SetHalfFull(short full) override;
  HRESULT GetHalfFull(short* full) override;
  HRESULT SetInspection(LONG flag) override;
  HRESULT GetInspection(LONG* flag) override;
  HRESULT PlaceAt(IUnknown* view, double x, double y, LONG, LONG, LONG flag) override;
  HRESULT PlaceBeforeJog(IUnknown* view, double x, double y) override;
  HRESULT PlaceJog(IUnknown* view, double x, double y, LONG, LONG, LONG flag) override;
  HRESULT DragPart(IUnknown* view, double x, double y, LONG, LONG, LONG part, LONG mode) override;
  HRESULT PartAt(IUnknown* view, double x, double y, LONG, LONG, LONG* part) override;
  HRESULT HasMembers(short* has) override;
  HRESULT GetMemberCount(LONG* count) override;
  HRESULT GetMember(LONG index, IUnknown** member) override;
  HRESULT GetMeasuredCount(LONG* count) override;
  HRESULT GetMeasured(LONG index, IUnknown** object, LONG* keyPoint) override;
  HRESULT SetOverrideValue(double value) override;
  // ---- IVexDimensionDescriptor, IVexDimensionReferences ---------------------------------
  HRESULT Describe(BYTE* record) override;
  HRESULT EnumReferences(IEnumUnknown** references) override;
  HRESULT GetAxisElement(IUnknown** axis) override;
  HRESULT GetOverrideValue(double* value) override;
  // The distance from a point to the lines the dimension is drawn with (its dimension line
  // and extension lines); false when it cannot be placed.
  bool DistanceTo(const tagGPosition2d& point, double* distance) const;
  // ---- IVexStyled slot 4: the key of the dimension style whose record it took ------------
  HRESULT GetStyleKey(LONG* key) override;

 protected:
  void* KindInterface(REFIID iid) override;

 private:
  struct State {
    double value = 0.0;
    bool driving = true;
    LONG side = 0;              // 1: drawn on the other side of the element
    double textPosition = 0.5;  // along the dimension line
    std::wstring texts[kTextCount];
    LONG displayType = 1;
    LONG inspection = 0;
    bool reflex = false;
    bool halfFull = true;       // a symmetric diameter shows the full diameter
    bool jog = false;
    bool jogPlaced = false;
    tagGPosition2d jogPoint{};
    bool placed = false;        // the dimension line goes through `at`
    tagGPosition2d at{};
    bool vertical = false;      // implicit axis: measured vertically
    bool hasOverrideValue = false;
    double overrideValue = 0.0;
    DimensionStyleData format = DimensionStyleDefault();
    std::wstring styleName;
    LONG styleKey = 0;  // the dimension style's key in the document's library
  };

  Dimension(Type type, std::vector<Anchor> anchors, LONG axis, IUnknown* axisElement, double value);
  explicit Dimension(const Dimension* source);
  ~Dimension() override;
  double Shown() const;  // the dump's and the drawing's value
  // Every element it measured has left the document (deleted).
  bool MeasuresNothing() const;
  bool IsAngular() const { return Kind() == 3 || Kind() == 7; }
  bool JogPossible() const;
  bool MeasureDistance(double* value) const;
  bool MeasureAngle(double* value) const;
  // The vertex and the two rays an angular dimension measures between.
  bool AngleRays(tagGPosition2d* apex, tagGPosition2d* u, tagGPosition2d* v) const;
  // How far from the apex the element measured along a ray (0 or 1, as AngleRays gives
  // them) reaches in the ray's direction.
  double RayReach(size_t ray, const tagGPosition2d& apex, const tagGPosition2d& u) const;
  // Pieces of the drawing (dimension_svg.cpp).
  std::string SvgLinear(const std::string& stroke, double height) const;
  std::string SvgAngular(const std::string& stroke, double height) const;
  std::string SvgCoordinate(const std::string& stroke, double height) const;
  // The value text laid out in its own frame: x along the reading direction, centred on 0;
  // y down, the baseline at 0. body is its SVG; halfWidth, top and bottom bound what it covers.
  struct LaidText {
    std::string body;
    double halfWidth = 0.0, top = 0.0, bottom = 0.0;
  };
  LaidText LayOutText(double height) const;
  // The family of the pinned font set that draws the style's font.
  std::string FontFamily() const;
  // The value with its baseline centre at at, read at angle (radians; turned upright).
  std::string SvgText(const tagGPosition2d& at, double angle, const LaidText& text) const;
  // The dimension line a-b and the value where the style's text position puts it: above or
  // below the line with a gap, centred in a break of the line, or beside its end.
  std::string SvgLinearLineAndValue(const std::string& stroke, const tagGPosition2d& a, const tagGPosition2d& b,
                                    double height) const;
  std::string SvgJog(const std::string& stroke, const tagGPosition2d& from, double height) const;
  double DrawnTextHeight() const;
  // The segment the dimension is drawn along and where its text sits.
  bool Placement(tagGPosition2d* from, tagGPosition2d* to) const;
  // The dimension line a-b as drawn beside the placement from-to.
  bool DrawnLine(tagGPosition2d* from, tagGPosition2d* to, tagGPosition2d* a, tagGPosition2d* b) const;
  HRESULT SetText(Text which, BSTR text);
  HRESULT GetText(Text which, BSTR* text);

  Type type_;
  std::vector<Anchor> anchors_;  // at least one
  LONG axis_ = 1;
  IUnknown* axisElement_ = nullptr;  // counted
  State state_;
  bool valueShown_ = true;  // the display flag (slots 63/64), outside the undone state
  DimensionFormat format_{this};
};

}  // namespace drawcore
