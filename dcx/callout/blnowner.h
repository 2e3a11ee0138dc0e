// The face through which a balloon answers for its leader's far end: the first of
// IVexLeaderSupport, the four leader-owner faces (leader_interfaces.h) and IVexBalloon that
// the element answers, tried in that order. The anchor read at a drag's start and the
// re-attachment at its drop both go through it.
#pragma once

#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/dispatch.h"
#include "com/ref.h"
#include "drawcore/leader_interfaces.h"
#include "numerics/numerics.h"

class BalloonLeaderOwner {
 public:
  explicit BalloonLeaderOwner(IUnknown* element);

  bool Found() const { return m_face != Face::None; }
  // IVexLeaderSupport alone also places the end free and handles the last vertex.
  bool IsLeaderSupport() const { return m_face == Face::LeaderSupport; }
  // The element the far end is attached to (counted; null when free).
  HRESULT ReadAnchor(IUnknown** anchor) const;
  // The far end attached to target at point.
  HRESULT Attach(IUnknown* target, const tagGPosition2d& point) const;

 private:
  enum class Face { None, LeaderSupport, OwnerA, OwnerB, OwnerC, OwnerD, Balloon };
  template <class I>
  I* As() const {
    return static_cast<I*>(m_interface.get());
  }

  Face m_face = Face::None;
  com::Ref<IUnknown> m_interface;  // the face found, held as its own interface
};
