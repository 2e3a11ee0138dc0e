// PixCreateLeader, PixCreateBalloon: the annotation elements of the leader and balloon commands.
#include "drawcore/elements/balloon.h"
#include "drawcore/elements/leader.h"
#include "drawcore/eng.h"
#include "picturex/picturex.h"
#include "placement.h"

namespace {

// The untyped pointer must lead to a tagGPosition; only its x and y are carried over.
tagGPosition2d LeaderPointOf(const void* point) {
  const auto* at = static_cast<const tagGPosition*>(point);
  return {at->x, at->y};
}

// On success the dispatch pointer holds a reference that the caller must release.
HRESULT AttachEnd(IUnknown* element, IDispatch** dispatch) {
  return element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch));
}

}  // namespace

HRESULT PixCreateLeader(IUnknown* container, IUnknown* startElement, const void* start, LONG startFlags,
                        IUnknown* connectElement, const void* connect, LONG connectFlags, IUnknown** leader) {
  // Tested before the arguments, so an injected failure returns with *leader untouched.
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixCreateLeader"); FAILED(hr)) return hr;
  if (!leader) return E_POINTER;
  *leader = nullptr;
  if (!start || !connect) return E_POINTER;
  drawcore::Leader* made = drawcore::Leader::Create(LeaderPointOf(start), LeaderPointOf(connect));
  if (!made) return E_INVALIDARG;
  // Style, flags and attachments are applied only after delivery succeeds; on failure made is not
  // touched again.
  HRESULT hr = picturex::Deliver(made, container, 0, leader);
  if (FAILED(hr)) return hr;
  made->TakeStyle(nullptr);
  made->SetStartFlags(startFlags);
  made->SetConnectFlags(connectFlags);
  IDispatch* dispatch = nullptr;
  // Each end is attached independently. A null element, or one without IDispatch, leaves that end
  // unattached at its given point, and the call still returns S_OK.
  if (startElement && SUCCEEDED(AttachEnd(startElement, &dispatch))) {
    made->AttachStartTo(dispatch, LeaderPointOf(start).x, LeaderPointOf(start).y);
    dispatch->Release();
  }
  if (connectElement && SUCCEEDED(AttachEnd(connectElement, &dispatch))) {
    made->AttachLastTo(dispatch, LeaderPointOf(connect).x, LeaderPointOf(connect).y);
    dispatch->Release();
  }
  return S_OK;
}

HRESULT PixCreateBalloon(IUnknown* container, IUnknown* element, const void* position, LONG, IUnknown** balloon) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixCreateBalloon"); FAILED(hr)) return hr;
  if (!balloon) return E_POINTER;
  *balloon = nullptr;
  if (!position) return E_POINTER;
  // The same point places the balloon and, when an element is given, serves as the attachment
  // point on it.
  const tagGPosition2d at = LeaderPointOf(position);
  drawcore::Balloon* made = drawcore::Balloon::Create(at);
  if (!made) return E_INVALIDARG;
  HRESULT hr = picturex::Deliver(made, container, 0, balloon);
  if (FAILED(hr)) return hr;
  made->TakeStyle(nullptr);
  // The element is optional: with null the balloon is still delivered and styled, just not
  // attached.
  if (element) made->AttachTo(element, at.x, at.y, 0.0, 0);
  return S_OK;
}
