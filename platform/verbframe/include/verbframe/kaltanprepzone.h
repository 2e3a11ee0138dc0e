// The tangent zone: when an input starts on an element (a key point or a point of it), a
// circle of the locate tolerance about that point decides how the new element leaves it.
// While the pointer is inside the circle nothing is decided (state 2: the dynamics stop);
// when it leaves, the direction it leaves in chooses: within 45 degrees of the element's
// tangent the new element starts tangent to it (state 0), otherwise normal to it (state 1).
// PlaceConstraints makes the choice temporary relationships of the element being placed;
// Commit makes it permanent once the element is placed.
//
//   zone.CheckButtonUp(&startHolder, click);      // on an element: the zone is on
//   zone.CheckMouseMove(&sensing, pointer, temporary, tolerance);
//   if (zone.IsZoneActive()) zone.PlaceConstraints(&sensing, line);
#pragma once

#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "numerics/numerics.h"
#include "solvekit/solvekit.h"

class VexSMHelper2d;
class VexConstraintHelper2d;

class KalTanPrepZone {
 public:
  enum State : LONG { kTangent = 0, kNormal = 1, kStop = 2 };

  KalTanPrepZone() = default;
  ~KalTanPrepZone();
  KalTanPrepZone(const KalTanPrepZone&) = delete;
  KalTanPrepZone& operator=(const KalTanPrepZone&) = delete;

  // Off, nothing decided, the element forgotten.
  void Init();
  // At the click that fixes the start: when the first relationship the holder sensed puts
  // the point on one element with a tangent there (a key point of its curve or a point of
  // it), the zone turns on about the sensed point, undecided. Otherwise it is off. S_OK
  // when on, S_FALSE when off.
  HRESULT CheckButtonUp(VexConstraintHelper2d* holder, const tagGPosition2d& point);
  // A pointer move: within tolerance of the start nothing is decided (state 2); the move
  // that leaves the circle decides by its direction (the dynamics then follow from
  // PlaceConstraints). S_FALSE while the zone is off.
  HRESULT CheckMouseMove(VexSMHelper2d* sensing, const tagGPosition2d& pointer, IUnknown* temporary,
                         double tolerance);
  // On, and the way out decided.
  BOOL IsZoneActive() const { return m_on && m_tangentTaken && m_state != kStop; }
  // The input starts on an element, so the zone can work.
  BOOL IsOn() const { return m_on; }
  // The way out has been decided since the zone turned on.
  BOOL TangentTaken() const { return m_tangentTaken; }
  State GetState() const { return m_state; }
  // Off and undecided, the rest kept (a command that starts anew without a click).
  void SwitchOff() { m_on = m_tangentTaken = false; }
  // A word kept for the command that sets it; Init clears it.
  LONG Option() const { return m_option; }
  void SetOption(LONG option) { m_option = option; }
  // Adds the choice to sensing as temporary relationships of element: the element's key
  // point nearest the zone stays on the zone's element, and the element is tangent to it,
  // or (a line leaving a circle or arc) runs through its centre, or (a line leaving a line)
  // is perpendicular to it. S_FALSE while the zone is not active.
  HRESULT PlaceConstraints(VexSMHelper2d* sensing, IUnknown* element);
  // The start (a) and a point one unit along the zone element's tangent from it (b).
  // E_FAIL while the zone is off.
  HRESULT GetTangentPoints(tagGPosition2d* a, tagGPosition2d* b) const;
  // The start moved (the solver placed it): the zone and its tangent follow.
  HRESULT ResetPoint(const tagGPosition2d& point);
  // Makes the tangency (or the normal relationship) permanent between the element the
  // constraints were placed on and the zone's element; *relationship (may be null) gets
  // the first one made, with a reference. S_FALSE when nothing was taken.
  HRESULT Commit(IUnknown* view, VexSMHelper2d* sensing, IUnknown** relationship);
  // The zone's element with a reference for the caller (null while off).
  IUnknown* GetElement() const;

  // Nonzero when b lies within tolerance of a.
  static int InZone(const tagGPosition2d& a, const tagGPosition2d& b, double tolerance);
  // How p lies toward the directed line from a to b (each output may be null):
  //   beyond   0 when p has passed b as seen from a ((p - b).(b - a) > 0), else 1;
  //   left     1 when p lies left of the line (counter-clockwise from it), else 0;
  //   degrees  the direction from b to p measured counter-clockwise from a->b, in
  //            [0, 360) (0 when p is on b);
  //   behind   1 when p lies behind a ((p - a).(b - a) < 0), else 0.
  // E_INVALIDARG when a and b coincide (outputs untouched).
  static HRESULT CheckZone(const tagGPosition2d& a, const tagGPosition2d& b, const tagGPosition2d& p, LONG* beyond,
                           LONG* left, double* degrees, LONG* behind);


 private:
  bool TangentAt(const tagGPosition2d& point);
  // The relationships of the choice between element and the zone's element (none for a
  // pair the choice cannot be said of).
  std::vector<solvekit::RelationshipSpec> Choice(IUnknown* element) const;
  void Forget();

  bool m_on = false;
  bool m_tangentTaken = false;
  State m_state = kStop;
  LONG m_option = 0;

  com::Ref<IUnknown> m_pElement;  // the element the input starts on
  com::Ref<IUnknown> m_pPlaced;   // the element the constraints were placed on
  tagGPosition2d m_start{};
  tagGPosition2d m_tangent{};  // unit
};
