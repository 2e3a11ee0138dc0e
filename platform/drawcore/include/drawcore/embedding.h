// Objects embedded in a document and activated in place inside a frame element. The
// document's sites (IVexSiteObjects, the root container's member "SiteObjects") know which
// frame's object is active; a command that takes the pointer elsewhere closes that object,
// lets the sites deactivate and unlocks the object:
//
//   com::Ref<IVexSiteObjects> sites = ...;          // root->GetNamedMember("SiteObjects", ...)
//   com::Ref<IUnknown> active;  sites->GetActiveSite(active.put());
//   com::Ref<IVexOleSite> site = COM_QUERY_AS(IVexOleSite, active);
//   DWORD flags = 0;  site->GetSiteFlags(&flags);   // kVexSiteStaysOpen: leave it open
//   com::Ref<IOleObject> object;  site->GetObject(IID_IOleObject, object.put_void());
//   object->Close(kOleCloseSaveIfDirty);  sites->DeactivateSites(0);
//   OleLockRunning(object.get(), FALSE, TRUE);
//
// The embedded objects here hold nothing of their own: what a close and an unlock did is
// recorded in the session's event log ("oleClose", "oleUnlock", text: the frame's id).
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

// {00000112-0000-0000-C000-000000000046}: an embedded object; only Close is served.
VEX_DEFINE_GUID(IID_IOleObject, 0x00000112, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
class IOleObject : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT Close(DWORD saveOption) = 0;  // 6
};
constexpr DWORD kOleCloseSaveIfDirty = 0;

// One embedded-object site of a document. GUID private to this engine.
VEX_IID(IID_IVexOleSite, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C32);
class IVexOleSite : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  virtual HRESULT GetObject(REFIID iid, void** out) = 0;  // 12: the site's embedded object
  VEX_RESERVED(13)
  virtual HRESULT GetSiteFlags(DWORD* flags) = 0;         // 14: kVexSite* bits
};
constexpr DWORD kVexSiteStaysOpen = 0x20000;  // a press elsewhere does not close the object

// The document's OLE side, asked of its persist manager (slot order private to this engine).
VEX_IID(IID_IVexOleDocument, 018AFA0E-01B1-11D0-9DAB-080036D82702);
class IVexOleDocument : public IUnknown {
 public:
  // 3: the class library's document of this document (a COleDocument, afx/oledoc.h, one for
  // the document's life) as interface iid.
  virtual HRESULT GetDocumentObject(REFIID iid, void** out) = 0;
  // 4: the linked frame whose element id is link, as interface iid (IID_IVexOleItem for its
  // item); E_INVALIDARG when link names no linked frame of the document.
  virtual HRESULT GetLinkItem(DWORD link, REFIID iid, void** out) = 0;
};

// The embedded object of the frame with that id, as interface iid (one reference).
HRESULT MakeEmbeddedObject(long frameId, REFIID iid, void** out);

// Locks (lock TRUE) or unlocks an embedded object in its running state; recorded.
HRESULT OleLockRunning(IUnknown* object, BOOL lock, BOOL lastUnlockCloses);
