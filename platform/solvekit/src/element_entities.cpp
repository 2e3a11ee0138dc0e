#include "element_entities.h"

#include <cmath>
#include <cstring>

namespace solvekit {
namespace {

// drawcore's ellipses keep (cx, cy, ax, ay, ratio[, start, sweep]) with (ax, ay) the major
// half axis; the sketch keeps (cx, cy, a, b, angle[, start, sweep]).
std::vector<double> EllipseToSketch(const std::vector<double>& v) {
  std::vector<double> s = v;
  const double a = std::hypot(v[2], v[3]);
  s[2] = a;
  s[3] = std::abs(v[4]) * a;
  s[4] = std::atan2(v[3], v[2]);
  return s;
}

std::vector<double> EllipseFromSketch(std::span<const double> s, double ratioSign) {
  std::vector<double> v(s.begin(), s.end());
  v[2] = s[2] * std::cos(s[4]);
  v[3] = s[2] * std::sin(s[4]);
  v[4] = s[2] != 0.0 ? ratioSign * s[3] / s[2] : 0.0;
  return v;
}

bool IsKind(const drawcore::Element* e, const char* name) { return std::strcmp(e->KindName(), name) == 0; }

}  // namespace

EntityId ElementEntities::Of(IUnknown* object) {
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return -1;
  if (auto it = index_.find(element); it != index_.end()) return bound_[it->second].entity;
  drawcore::Parametric* parametric = drawcore::Parametric::Of(object);
  if (!parametric) return -1;
  std::vector<double> values = parametric->Parameters();
  EntityId entity = -1;
  if (IsKind(element, "line") && values.size() == 4) entity = sketch_.AddEntity(EntityKind::Line, values);
  else if (IsKind(element, "point") && values.size() == 2) entity = sketch_.AddEntity(EntityKind::Point, values);
  else if (IsKind(element, "circle") && values.size() == 3) entity = sketch_.AddEntity(EntityKind::Circle, values);
  else if (IsKind(element, "arc") && values.size() == 5) entity = sketch_.AddEntity(EntityKind::Arc, values);
  else if (IsKind(element, "ellipse") && values.size() == 5)
    entity = sketch_.AddEntity(EntityKind::Ellipse, EllipseToSketch(values));
  else if (IsKind(element, "ellipticalArc") && values.size() == 7)
    entity = sketch_.AddEntity(EntityKind::EllipticalArc, EllipseToSketch(values));
  else {
    // Any other shape: its key points as drawcore computes them.
    CustomShape shape;
    shape.keyPointCount = static_cast<int>(element->KeyPointCount());
    shape.keyPoint = [parametric](std::span<const double> p, int index, double& x, double& y) {
      drawcore::KeyPoint k;
      if (!parametric->KeyPointWith(std::vector<double>(p.begin(), p.end()), index, k)) return false;
      x = k.x;
      y = k.y;
      return true;
    };
    entity = sketch_.AddCustomEntity(values, std::move(shape));
  }
  index_[element] = bound_.size();
  bound_.push_back({element, parametric, entity, std::move(values)});
  return entity;
}

bool ElementEntities::PointOf(const RelationshipMember& member, PointRef* point) {
  drawcore::Element* element = drawcore::Element::From(member.element);
  if (!element) return false;
  if (member.keyPoint >= 0) {
    // The element answers the command's point for a key point a command stands in for.
    IVexKeypoints* points = nullptr;
    if (SUCCEEDED(member.element->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points)))) {
      double x = 0, y = 0, z = 0;
      LONG type = 0;
      const bool command = SUCCEEDED(points->GetKeyPoint(member.keyPoint, &x, &y, &z, &type, nullptr)) &&
                           type == drawcore::kKeyPointCommand;
      points->Release();
      if (command) {
        for (const CommandPoint& c : commandPoints_) {
          if (c.element == element && c.keyPoint == member.keyPoint) {
            *point = {c.entity, 0};
            return true;
          }
        }
        EntityId entity = sketch_.AddEntity(EntityKind::Point, {x, y});
        sketch_.SetTier(entity, ParamTier::Changed);
        commandPoints_.push_back({element, member.keyPoint, entity, x, y});
        *point = {entity, 0};
        return true;
      }
    }
  }
  EntityId entity = Of(member.element);
  if (entity < 0) return false;
  *point = {entity, static_cast<int>(member.keyPoint)};
  return true;
}

EntityId ElementEntities::FixedPoint(const tagGPosition2d& p) {
  EntityId entity = sketch_.AddEntity(EntityKind::Point, {p.x, p.y});
  sketch_.SetTier(entity, ParamTier::Locked);
  return entity;
}

std::vector<double> ElementEntities::ParametersOf(const Bound& bound) const {
  std::span<const double> s = sketch_.Params(bound.entity);
  const EntityKind kind = sketch_.Kind(bound.entity);
  if (kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc)
    return EllipseFromSketch(s, bound.original[4] < 0 ? -1.0 : 1.0);
  return std::vector<double>(s.begin(), s.end());
}

void ElementEntities::WriteBack() {
  for (const Bound& bound : bound_) {
    std::span<const double> now = sketch_.Params(bound.entity);
    const EntityKind kind = sketch_.Kind(bound.entity);
    const std::vector<double> before =
        kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc ? EllipseToSketch(bound.original) : bound.original;
    if (std::equal(before.begin(), before.end(), now.begin())) continue;
    bound.parametric->SetParameters(ParametersOf(bound));
  }
  for (const CommandPoint& c : commandPoints_) {
    std::span<const double> p = sketch_.Params(c.entity);
    if (p[0] == c.x && p[1] == c.y) continue;
    IVexKeypoints* points = nullptr;
    if (FAILED(c.element->Identity()->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points)))) continue;
    points->SetKeyPoint(c.keyPoint, p[0], p[1], 0.0);
    points->Release();
  }
}

}  // namespace solvekit
