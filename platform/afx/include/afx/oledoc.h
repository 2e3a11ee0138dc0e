// The class library's OLE document: the framework side of an engine document that holds
// embedded and linked objects, as the OLE dialogs of the class library take it (the links
// dialog is built over one). It answers IDispatch (automation enabled) so that the object
// behind the document's IUnknown is found again:
//
//   com::Ref<IDispatch> dispatch = COM_QUERY_AS(IDispatch, unknown);
//   COleDocument* document = COleDocument::FromUnknown(unknown);  // null for anything else
#pragma once

#include "afx/cmdtarget.h"

class COleDocument : public CCmdTarget {
  DECLARE_DYNAMIC(COleDocument)

 public:
  // One reference for the creator.
  COleDocument();
  ~COleDocument() override;

  // The document behind an IUnknown that GetIDispatch gave (or any interface of it); null
  // for any other object. No reference is added.
  static COleDocument* FromUnknown(IUnknown* unknown);
};
