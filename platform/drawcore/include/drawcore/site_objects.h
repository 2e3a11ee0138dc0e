// The embedded-object sites of one document (drawcore/embedding.h says how they are used):
// a site per frame element activated in place, at most one of them active at a time.
#pragma once

#include <vector>

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/embedding.h"

namespace drawcore {

class Document;

class SiteObjects final : public com::SimpleObject<IVexSiteObjects> {
 public:
  explicit SiteObjects(Document* document) : SimpleObject(IID_IVexSiteObjects), document_(document) {}
  SiteObjects(const SiteObjects&) = delete;
  SiteObjects& operator=(const SiteObjects&) = delete;

  // The engine's in-place activation of a frame element of the document (one answering
  // IVexOleFrame): its site becomes the active one. E_INVALIDARG for anything else.
  HRESULT Activate(IUnknown* frame);
  // Flags the frame's site gets (kVexSite* bits), for a frame activated later too.
  void SetSiteFlags(IUnknown* frame, DWORD flags);
  IUnknown* ActiveFrame() const;

  // ---- IUnknown -------------------------------------------------------------------------

  // ---- IVexSiteObjects --------------------------------------------------------------------
  HRESULT GetCount(LONG* count) override;
  HRESULT DeactivateSites(LONG flags) override;
  HRESULT GetActiveSite(IUnknown** site) override;

 private:
  class Site;
  Site* SiteOf(IUnknown* frame);

  Document* document_;  // not counted: the document owns the sites
  std::vector<com::Ref<IUnknown>> sites_;
  IUnknown* active_ = nullptr;  // one of sites_, or null
};

}  // namespace drawcore
