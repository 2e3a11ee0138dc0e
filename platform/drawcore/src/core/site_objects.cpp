/*
 * Manages the sites of embedded objects for a document's frames. The first Activate of a frame
 * makes its site, which in turn makes the embedded object; later calls find the same site again.
 * At most one site is active, and deactivating leaves the sites in place. The embedded object does
 * no real work: closing or locking it appends an event carrying the frame's id to the host's log.
 */
#include "drawcore/site_objects.h"

#include <string>

#include "com/counted.h"
#include "com/simple_object.h"
#include "drawcore/document.h"
#include "drawcore/geometry_interfaces.h"
#include "win/host.h"

namespace drawcore {
namespace {

// What identifies one of this engine's embedded objects (private to this file).
VEX_IID(IID_DrawcoreEmbeddedObject, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C31);

void RecordEmbeddingEvent(const char* type, long frameId) {
  win::Event event;
  event.type = type;
  event.text = std::to_wstring(frameId);
  win::Host::Current().Events().Append(std::move(event));
}

// The object embedded in a frame: closing it is all it does.
class SiteEmbeddedObject final : public com::Counted<IOleObject> {
 public:
  explicit SiteEmbeddedObject(long frameId) : frameId_(frameId) {}
  long FrameId() const { return frameId_; }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Answers without a reference, so whoever asks with this id must not release the result. The
    // pointer is that of the class itself, which is what OleLockRunning casts it back to.
    if (iid == IID_DrawcoreEmbeddedObject) {
      *out = this;
      return S_OK;
    }
    if (iid != IID_IUnknown && iid != IID_IOleObject) return E_NOINTERFACE;
    *out = static_cast<IOleObject*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT Close(DWORD) override {
    // Closing changes nothing in the object, so a repeated Close records a further event.
    RecordEmbeddingEvent("oleClose", frameId_);
    return S_OK;
  }

 private:
  long frameId_;
};

}  // namespace

class SiteObjects::Site final : public com::SimpleObject<IVexOleSite> {
 public:
  // The site keeps the new object's first reference, which its destructor gives back.
  Site(IUnknown* frame, long frameId)
      : SimpleObject(IID_IVexOleSite), frame_(frame), object_(new SiteEmbeddedObject(frameId)) {}
  IUnknown* Frame() const { return frame_; }
  void SetFlags(DWORD flags) { flags_ = flags; }

  // Repeated calls reach the same embedded object, with a reference for each caller.
  HRESULT GetObject(REFIID iid, void** out) override { return object_->QueryInterface(iid, out); }
  HRESULT GetSiteFlags(DWORD* flags) override {
    if (!flags) return E_POINTER;
    *flags = flags_;
    return S_OK;
  }

 private:
  ~Site() { object_->Release(); }

  IUnknown* frame_;  // not counted: compared only
  IOleObject* object_;
  DWORD flags_ = 0;
};

// The casts hold because Activate puts nothing but Site objects into sites_.
SiteObjects::Site* SiteObjects::SiteOf(IUnknown* frame) {
  for (const com::Ref<IUnknown>& site : sites_)
    if (static_cast<Site*>(site.get())->Frame() == frame) return static_cast<Site*>(site.get());
  return nullptr;
}

HRESULT SiteObjects::Activate(IUnknown* frame) {
  Element* element = nullptr;
  for (Element* member : document_->Elements())
    if (member->Identity() == frame) element = member;
  if (!element) return E_INVALIDARG;
  com::Ref<IUnknown> isFrame;
  // Tests whether the element is an OLE frame; the interface itself is not used further.
  if (FAILED(element->QueryInterface(IID_IVexOleFrame, isFrame.put_void()))) return E_INVALIDARG;
  Site* site = SiteOf(frame);
  if (!site) {
    site = new Site(frame, element->Id());
    // Adopt takes over the first reference instead of adding one, so the site's life is tied to
    // sites_.
    sites_.push_back(com::Ref<IUnknown>::Adopt(static_cast<IVexOleSite*>(site)));
  }
  active_ = static_cast<IVexOleSite*>(site);
  return S_OK;
}

void SiteObjects::SetSiteFlags(IUnknown* frame, DWORD flags) {
  // Flags for a frame that has not been activated yet are dropped, since there is no site to hold
  // them.
  if (Site* site = SiteOf(frame)) site->SetFlags(flags);
}

IUnknown* SiteObjects::ActiveFrame() const {
  return active_ ? static_cast<Site*>(static_cast<IVexOleSite*>(active_))->Frame() : nullptr;
}

HRESULT SiteObjects::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(sites_.size());
  return S_OK;
}

HRESULT SiteObjects::DeactivateSites(LONG) {
  // The sites stay in the list, so a frame activated again gets its earlier site with the flags it
  // had.
  active_ = nullptr;
  return S_OK;
}

HRESULT SiteObjects::GetActiveSite(IUnknown** site) {
  if (!site) return E_POINTER;
  *site = active_;
  // With no active site the result is null and the answer S_FALSE.
  if (!active_) return S_FALSE;
  active_->AddRef();
  return S_OK;
}

}  // namespace drawcore

// Accepts this engine's embedded objects and no others, recognised by the private id. It records
// the lock or unlock as an event and keeps no count of locks.
HRESULT OleLockRunning(IUnknown* object, BOOL lock, BOOL) {
  if (!object) return E_INVALIDARG;
  void* ours = nullptr;
  if (FAILED(object->QueryInterface(drawcore::IID_DrawcoreEmbeddedObject, &ours)) || !ours) return E_INVALIDARG;
  drawcore::RecordEmbeddingEvent(lock ? "oleLock" : "oleUnlock",
                                 static_cast<drawcore::SiteEmbeddedObject*>(ours)->FrameId());
  return S_OK;
}

HRESULT MakeEmbeddedObject(long frameId, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  auto* object = new drawcore::SiteEmbeddedObject(frameId);
  HRESULT hr = object->QueryInterface(iid, out);
  // Gives up the creating reference. After a successful query the caller's reference keeps the
  // object; after a failed one this destroys it.
  object->Release();
  return hr;
}
