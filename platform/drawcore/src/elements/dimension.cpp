#include "drawcore/elements/dimension.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "drawcore/geometry_interfaces.h"
#include "geometry_json.h"
#include "out_values.h"
#include "resfile/utf8.h"
#include "svg_path.h"

namespace drawcore {

namespace {

// Asks object for interface I and calls read on it; false when it does not answer.
template <class I, class Read>
bool ReadThrough(IUnknown* object, REFIID iid, Read read) {
  I* part = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&part)))) return false;
  bool done = read(part);
  part->Release();
  return done;
}

bool KeyPointOf(IUnknown* object, LONG index, tagGPosition2d* p) {
  return ReadThrough<IVexKeypoints>(object, IID_IVexKeypoints, [&](IVexKeypoints* points) {
    double z = 0.0;
    LONG type = 0;
    return SUCCEEDED(points->GetKeyPoint(index, &p->x, &p->y, &z, &type, nullptr));
  });
}

bool IsAngle(Dimension::Type type) { return type == Dimension::Type::LineAngle || type == Dimension::Type::Sweep; }

}  // namespace

Dimension::Dimension(Type type, IUnknown* measured, double value) : type_(type), measured_(measured) {
  measured_->AddRef();
  state_.value = value;
}

Dimension::Dimension(const Dimension* source)
    : Element(source), type_(source->type_), measured_(source->measured_), state_(source->state_) {
  measured_->AddRef();
}

Dimension::~Dimension() { measured_->Release(); }

Dimension* Dimension::Create(Type type, IUnknown* measured) {
  double value = 0.0;
  if (!measured || !MeasureOf(type, measured, &value)) return nullptr;
  return new Dimension(type, measured, value);
}

const char* Dimension::TypeName(Type type) {
  switch (type) {
    case Type::LineLength:
      return "lineLength";
    case Type::LineAngle:
      return "lineAngle";
    case Type::Radius:
      return "radius";
    case Type::Sweep:
      return "sweep";
    case Type::Diameter:
      return "diameter";
    case Type::MajorAxis:
      return "majorAxis";
    case Type::MinorAxis:
      return "minorAxis";
  }
  return "";
}

const CLSID& Dimension::ClassId() const { return CLSID_Dimension2d; }

void* Dimension::KindInterface(REFIID iid) {
  return iid == IID_IVexDimension ? static_cast<IVexDimension*>(this) : nullptr;
}

bool Dimension::Measure(double* value) const { return MeasureOf(type_, measured_, value); }

double Dimension::Shown() const {
  double value = state_.value;
  if (!state_.driving) Measure(&value);
  return value;
}

bool Dimension::MeasureOf(Type type, IUnknown* measured, double* value) {
  switch (type) {
    case Type::LineLength:
      return ReadThrough<IVexLineGeometry>(measured, IID_IVexLineGeometry,
                                           [&](IVexLineGeometry* line) { return SUCCEEDED(line->GetLength(value)); });
    case Type::LineAngle:
      return ReadThrough<IVexLineGeometry>(measured, IID_IVexLineGeometry,
                                           [&](IVexLineGeometry* line) { return SUCCEEDED(line->GetAngle(value)); });
    case Type::Radius:
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry,
                                          [&](IVexArcGeometry* arc) { return SUCCEEDED(arc->GetRadius(value)); }) ||
             ReadThrough<IVexCircleGeometry>(measured, IID_IVexCircleGeometry,
                                             [&](IVexCircleGeometry* c) { return SUCCEEDED(c->GetRadius(value)); });
    case Type::Sweep:
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry, [&](IVexArcGeometry* arc) {
        if (FAILED(arc->GetSweepAngle(value))) return false;
        *value = std::abs(*value);
        return true;
      });
    case Type::Diameter:
      return ReadThrough<IVexCircleGeometry>(measured, IID_IVexCircleGeometry,
                                             [&](IVexCircleGeometry* c) { return SUCCEEDED(c->GetDiameter(value)); });
    case Type::MajorAxis:
    case Type::MinorAxis:  // the full axis, end to end
      return ReadThrough<IVexEllipseGeometry>(measured, IID_IVexEllipseGeometry, [&](IVexEllipseGeometry* e) {
        HRESULT hr = type == Type::MajorAxis ? e->GetMajorRadius(value) : e->GetMinorRadius(value);
        *value *= 2.0;
        return SUCCEEDED(hr);
      });
  }
  return false;
}

Element* Dimension::MeasuredElement() const {
  if (RectangleSide* side = RectangleSide::From(measured_)) return side->Owner();
  return Element::From(measured_);
}

bool Dimension::Placement(tagGPosition2d* from, tagGPosition2d* to) const {
  switch (type_) {
    case Type::LineLength:
    case Type::LineAngle:
      return ReadThrough<IVexLineGeometry>(measured_, IID_IVexLineGeometry, [&](IVexLineGeometry* line) {
        return SUCCEEDED(line->GetStartPoint(&from->x, &from->y)) && SUCCEEDED(line->GetEndPoint(&to->x, &to->y));
      });
    case Type::Radius:
      return KeyPointOf(measured_, 0, from) && (KeyPointOf(measured_, 3, to) || KeyPointOf(measured_, 1, to));
    case Type::Diameter:
      if (!KeyPointOf(measured_, 0, from) || !KeyPointOf(measured_, 1, to)) return false;
      *from = NumPointBetween(-1.0, *from, *to);  // the rim point opposite
      return true;
    case Type::Sweep:
      return KeyPointOf(measured_, 1, from) && KeyPointOf(measured_, 2, to);
    case Type::MajorAxis:
      return KeyPointOf(measured_, 3, from) && KeyPointOf(measured_, 1, to);
    case Type::MinorAxis:
      return KeyPointOf(measured_, 4, from) && KeyPointOf(measured_, 2, to);
  }
  return false;
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Dimension::ComputeRange() const {
  Extent2d range;
  tagGPosition2d from{}, to{};
  if (Placement(&from, &to)) {
    range.Add(from.x, from.y);
    range.Add(to.x, to.y);
  }
  return range;
}

void Dimension::WriteGeometry(JsonWriter& json) const {
  json.Key("driving").Value(state_.driving);
  Element* measured = MeasuredElement();
  json.Key("element").Value(measured ? measured->Id() : 0);
  if (RectangleSide* side = RectangleSide::From(measured_)) json.Key("member").Value(resfile::WideToUtf8Lossy(side->Name()));
  json.Key("type").Value(TypeName(type_));
  json.Key("value").Value(Shown());
}

std::string Dimension::SvgShape(const std::string& strokeAttributes) const {
  tagGPosition2d from{}, to{};
  if (!Placement(&from, &to)) return std::string();
  // Drawn beside the measured segment, a tenth of its length off, on the chosen side.
  tagGPosition2d along = NumVector2dBetween(from, to);
  double length = NumVector2dLength(along);
  tagGPosition2d off =
      NumVector2dScale(NumVector2dNormal(NumVector2dUnit(along)), (state_.side == 1 ? -0.1 : 0.1) * length);
  tagGPosition2d a = NumPointPlusVector(from, off), b = NumPointPlusVector(to, off);
  std::string lines = SvgPath().MoveTo(from).LineTo(a).LineTo(b).LineTo(to).Element(strokeAttributes);
  double value = Shown();
  char text[64];
  if (IsAngle(type_))
    std::snprintf(text, sizeof text, "%.4g&#176;", value * 180.0 / std::numbers::pi);
  else
    std::snprintf(text, sizeof text, "%.6g", value);
  tagGPosition2d at = NumPointBetween(state_.textPosition, a, b);
  double height = std::max(0.05 * length, NumDistanceTolerance());
  // Text is drawn upright: the y axis of the model points up, SVG's down.
  return lines + "<text transform=\"translate(" + SvgPath::Number(at.x) + " " + SvgPath::Number(at.y) +
         ") scale(1 -1)\" font-size=\"" + SvgPath::Number(height) + "\" text-anchor=\"middle\">" + text + "</text>";
}

// ---- IVexDimension ------------------------------------------------------------------------

HRESULT Dimension::GetDimensionType(LONG* type) { return PutValue(type_, type); }

HRESULT Dimension::GetValue(double* value) {
  if (!value) return E_POINTER;
  if (state_.driving) {
    *value = state_.value;
    return S_OK;
  }
  return Measure(value) ? S_OK : E_UNEXPECTED;
}

HRESULT Dimension::SetValue(double value) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  if (!IsAngle(type_) && !(value > 0.0)) return E_INVALIDARG;
  return Modify([&] {
    state_.value = value;
    return S_OK;
  });
}

HRESULT Dimension::GetDriving(VARIANT_BOOL* driving) {
  return PutValue<VARIANT_BOOL>(state_.driving ? VARIANT_TRUE : VARIANT_FALSE, driving);
}

HRESULT Dimension::SetDriving(VARIANT_BOOL driving) {
  return Modify([&] {
    // A dimension that starts to drive keeps what it measures now.
    if (driving && !state_.driving) Measure(&state_.value);
    state_.driving = driving != 0;
    return S_OK;
  });
}

HRESULT Dimension::SetMeasureSide(LONG side) {
  return Modify([&] {
    state_.side = side;
    return S_OK;
  });
}

HRESULT Dimension::SetTextPosition(double fraction) {
  if (!std::isfinite(fraction)) return E_INVALIDARG;
  return Modify([&] {
    state_.textPosition = fraction;
    return S_OK;
  });
}

}  // namespace drawcore
