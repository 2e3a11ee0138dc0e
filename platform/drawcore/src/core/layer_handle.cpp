/*
 * Implements the object of one layer as a thin view of the manager's entry: it stores the id,
 * looks the entry up for each read and leaves changes to the manager with its undo record and
 * notice. QueryInterface answers the private id, the layer face, the related objects and the
 * layer's own interfaces in turn, and leaves the rest to an automation wrapper.
 */
#include "layer_handle.h"

#include "com/query_among.h"
#include "drawcore/eng_automation.h"
#include "layer_face.h"
#include "wrapper_query.h"
#include "../elements/out_values.h"

// Private to this engine: asked of any IUnknown, answers the layer object itself (no reference).
VEX_IID(IID_DrawcoreLayerHandle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF1);

namespace drawcore {

// An empty text still gives an allocated empty string, so a null result means that memory ran out.
HRESULT CopyOut(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

LayerHandle* LayerHandle::From(IUnknown* object) { return com::FromPrivate<LayerHandle>(object, IID_DrawcoreLayerHandle); }

HRESULT LayerHandle::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreLayerHandle, out)) return S_OK;
  if (iid == IID_IVexLayerFace && out) return QueryFace(out);
  if (iid == IID_IVexRelatedObjects) return com::GivePart(this, static_cast<IVexRelatedObjects*>(&relation_), out);
  HRESULT hr = com::QueryAmong<IVexLayer, IVexClassInfo, IVexFaceManager>(
      this, iid, out, {IID_IVexLayer, IID_IVexClassInfo, IID_IVexFaceManager});
  if (hr != E_NOINTERFACE) return hr;
  return AnswerThroughWrapper(CLSID_LayerObject, static_cast<IVexLayer*>(this), nullptr, DIID_Layer, iid, out);
}

HRESULT LayerHandle::QueryFace(void** out) {
  // Marked before the call, so a face query arriving while the face is being created gets the
  // engine's own face instead of starting a second creation. A failed creation is not tried again.
  if (!faceAsked_) {
    faceAsked_ = true;
    EngCreateFace(CLSID_VexLayer, IID_IVexLayerFace, static_cast<IVexLayer*>(this), face_.put());
  }
  // face_ is the aggregate's inner IUnknown, so asking it does not lead back into this
  // QueryInterface.
  if (face_ && SUCCEEDED(face_->QueryInterface(IID_IVexLayerFace, out))) return S_OK;
  return GetFace(IID_IVexLayerFace, out);
}

// Makes a new face at each call and does not look at a registered one; QueryFace falls back to it.
HRESULT LayerHandle::GetFace(REFIID iid, void** face) {
  if (!face) return E_POINTER;
  *face = nullptr;
  if (iid != IID_IVexLayerFace) return E_NOINTERFACE;
  *face = static_cast<IVexLayerFace*>(new LayerFace(this));
  return S_OK;
}

HRESULT LayerHandle::GetProtection(LONG* flag) { return ReadEntry(Entry(), flag, &LayerEntry::protection); }

HRESULT LayerHandle::GetId(LONG* id) {
  if (!id) return E_POINTER;
  // The id never changes, but after a deletion it leads nowhere, so E_FAIL is the answer.
  if (!Entry()) return E_FAIL;
  *id = kLayerEngineIdBase + id_;
  return S_OK;
}

HRESULT LayerHandle::SetProtection(LONG flag) { return manager_->SetLayerProtection(id_, flag); }

// Null stands for an empty name, which the manager turns down with E_INVALIDARG while the layer
// exists.
HRESULT LayerHandle::SetName(BSTR name) { return manager_->RenameLayer(id_, name ? name : L""); }

HRESULT LayerHandle::GetName(BSTR* name) { return ReadEntryText(Entry(), name, &LayerEntry::name); }

HRESULT LayerHandle::SetText(BSTR text) { return manager_->SetLayerText(id_, text ? text : L""); }

HRESULT LayerHandle::GetText(BSTR* text) { return ReadEntryText(Entry(), text, &LayerEntry::text); }

HRESULT LayerHandle::GetValue(LONG* value) { return ReadEntry(Entry(), value, &LayerEntry::value); }

HRESULT LayerHandle::SetValue(LONG value) { return manager_->SetLayerValue(id_, value); }

// This and the owner record are constants that do not depend on the entry still being there.
HRESULT LayerHandle::GetClassId(CLSID* out) { return GiveValue(CLSID_VexLayer, out); }

HRESULT LayerHandle::GetOwnerRecord(LONG* out) { return GiveValue(0, out); }

}  // namespace drawcore
