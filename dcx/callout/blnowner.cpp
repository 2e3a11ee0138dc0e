/*
 * Finds the one interface through which an element handles its leader's far end and sends each
 * read and attachment through it. The constructor makes the choice once; ReadAnchor and Attach
 * switch on m_face and cast the held pointer to match, so the two members must be set together.
 * With no interface found, both answer E_NOINTERFACE.
 */
#include "blnowner.h"

BalloonLeaderOwner::BalloonLeaderOwner(IUnknown* element) {
  const struct {
    Face face;
    const IID* iid;
  } faces[] = {{Face::LeaderSupport, &IID_IVexLeaderSupport}, {Face::OwnerA, &IID_IVexLeaderOwnerA},
               {Face::OwnerB, &IID_IVexLeaderOwnerB},         {Face::OwnerC, &IID_IVexLeaderOwnerC},
               {Face::OwnerD, &IID_IVexLeaderOwnerD},         {Face::Balloon, &IID_IVexBalloon}};
  if (!element) return;
  for (const auto& entry : faces) {
    // QueryInterface stores the requested interface itself in a slot typed IUnknown, which is what
    // makes the static cast in As valid. The first match wins: an element answering both OwnerB
    // and Balloon is held as OwnerB.
    if (SUCCEEDED(element->QueryInterface(*entry.iid, m_interface.put_void())) && m_interface) {
      m_face = entry.face;
      return;
    }
  }
}

HRESULT BalloonLeaderOwner::ReadAnchor(IUnknown** anchor) const {
  switch (m_face) {
    case Face::LeaderSupport: return As<IVexLeaderSupport>()->GetAnchor(anchor);
    case Face::OwnerA: return As<IVexLeaderOwnerA>()->GetAnchor(anchor);
    case Face::OwnerB: return As<IVexLeaderOwnerB>()->GetAnchor(anchor);
    case Face::OwnerC: return As<IVexLeaderOwnerC>()->GetAnchor(anchor);
    case Face::OwnerD: return As<IVexLeaderOwnerD>()->GetAnchor(anchor);
    case Face::Balloon: return As<IVexBalloon>()->GetAnchor(anchor);
    case Face::None: break;
  }
  return E_NOINTERFACE;
}

HRESULT BalloonLeaderOwner::Attach(IUnknown* target, const tagGPosition2d& point) const {
  switch (m_face) {
    case Face::LeaderSupport: {
      // This face takes its target as IDispatch, so a target without one is refused before the
      // call.
      auto dispatch = COM_QUERY_AS(IDispatch, target);
      if (!dispatch) return E_NOINTERFACE;
      return As<IVexLeaderSupport>()->AttachStartTo(dispatch.get(), point.x, point.y);
    }
    case Face::OwnerA: return As<IVexLeaderOwnerA>()->AttachTo(target, point.x, point.y, 0.0, 0);
    case Face::OwnerB: return As<IVexLeaderOwnerB>()->AttachTo(target, point.x, point.y, 0.0, 0);
    case Face::OwnerC: return As<IVexLeaderOwnerC>()->AttachTo(target, point.x, point.y, 0.0, 0);
    case Face::OwnerD: return As<IVexLeaderOwnerD>()->AttachTo(target, point.x, point.y, 0.0, 0);
    case Face::Balloon: return As<IVexBalloon>()->AttachTo(target, point.x, point.y, 0.0, 0);
    case Face::None: break;
  }
  return E_NOINTERFACE;
}
