// The document site library "embedsite.dll": the OLE side of a document that the link
// editor works through. Nothing links against it: a caller loads it by name, finds the
// export and frees the library once it has released every site object it got.
//
//   using Get = HRESULT (*)(IUnknown* persistManager, REFIID iid, void** site);
//   HMODULE library = LoadLibraryA("embedsite.dll");
//   auto get = reinterpret_cast<Get>(GetProcAddress(library, kEmbGetDocumentSite));
//
// EmbGetDocumentSite gives the site of the document (one object per document while any
// reference to it lives; E_INVALIDARG for anything but an engine document). The site
// answers:
// - IID_IVexClassInfo with IVexSiteObject below: its class id, and the begin (slot 5, taking
//   0) and end (slot 6) of a run of link edits, each recorded in the session's event log
//   ("siteBegin" with answer the argument, "siteEnd").
// - IID_IVexLinkContainer with IOleUILinkContainer (afx/oledlg.h) over the document's linked
//   frames (drawcore::OleFrame with the link item flag) in drawing order, each link the
//   frame's element id (frames inside groups too, at their group's place):
//   - the display name is the link's path, its file part before any "!"; the link types
//     name the file's kind by its extension ("PNG Image" and "PNG", ..., else "File");
//     the source is available when the file part names a file; selected: in the select set;
//   - update options: manual (OLEUPDATE_ONCALL) until set, kept by the frame and saved with
//     the document (an automatic link reads its source again when its document file opens);
//   - update: the frame reads its source file's bytes and picture size again
//     (STG_E_FILENOTFOUND when it does not read: nothing changes);
//   - set link source: a file moniker of the name (with an item moniker for a "!item"
//     part) becomes the frame's source; with validation a file that is not there is
//     refused with MK_E_NOOBJECT;
//   - cancel: the frame keeps its picture and stops being linked; a frame whose status
//     carries kVexOleStatusCannotBreak is refused with E_ACCESSDENIED and stays a link;
//   - open source: recorded as an event "openLinkSource" (text the path, answer 1 when the
//     file is there); STG_E_FILENOTFOUND when it is not.
//   Each change is one undo step of its own ("Update Link", "Change Link Source", "Break
//   Link", "Link Update Options") and marks the document changed (EngDocumentChanged). A link id that names no
//   linked frame answers E_INVALIDARG (GetNextLink: 0).
#pragma once

#include "com/unknown.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/guid.h"
#include "win/types.h"

inline constexpr char kEmbedsiteLibrary[] = "embedsite.dll";
inline constexpr char kEmbGetDocumentSite[] = "EmbGetDocumentSite";
using EmbGetDocumentSiteFunction = HRESULT (*)(IUnknown* persistManager, REFIID iid, void** site);

// The site's link container (IOleUILinkContainer).
VEX_IID(IID_IVexLinkContainer, 6B0E94E0-CC3B-11CE-AC99-08003601B050);

// The site object, as the site answers IID_IVexClassInfo.
class IVexSiteObject : public IVexClassInfo {
 public:
  virtual HRESULT BeginLinkEdits(LONG reserved) = 0;  // 5
  virtual HRESULT EndLinkEdits() = 0;                 // 6
};

constexpr HRESULT MK_E_NOOBJECT = static_cast<HRESULT>(0x800401E5);
