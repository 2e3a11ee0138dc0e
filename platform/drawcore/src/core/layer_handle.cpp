#include "layer_handle.h"

#include "drawcore/eng_automation.h"
#include "layer_face.h"
#include "wrapper_query.h"

// Private to this engine: asked of any IUnknown, answers the layer object itself (no reference).
VEX_IID(IID_DrawcoreLayerHandle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF1);

namespace drawcore {

HRESULT CopyOut(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

LayerHandle* LayerHandle::From(IUnknown* object) {
  void* handle = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_DrawcoreLayerHandle, &handle))) return nullptr;
  return static_cast<LayerHandle*>(handle);
}

HRESULT LayerHandle::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_DrawcoreLayerHandle) {
    *out = this;
    return S_OK;
  }
  if (iid == IID_IUnknown || iid == IID_IVexLayer) *out = static_cast<IVexLayer*>(this);
  else if (iid == IID_IVexClassInfo) *out = static_cast<IVexClassInfo*>(this);
  else if (iid == IID_IVexRelatedObjects) *out = static_cast<IVexRelatedObjects*>(&relation_);
  else if (iid == IID_IVexFaceManager) *out = static_cast<IVexFaceManager*>(this);
  else if (iid == IID_IVexLayerFace) return QueryFace(out);
  else return AnswerThroughWrapper(CLSID_LayerObject, static_cast<IVexLayer*>(this), nullptr, DIID_Layer, iid, out);
  AddRef();
  return S_OK;
}

HRESULT LayerHandle::QueryFace(void** out) {
  if (!faceAsked_) {
    faceAsked_ = true;
    EngCreateFace(CLSID_VexLayer, IID_IVexLayerFace, static_cast<IVexLayer*>(this), face_.put());
  }
  if (face_ && SUCCEEDED(face_->QueryInterface(IID_IVexLayerFace, out))) return S_OK;
  return GetFace(IID_IVexLayerFace, out);
}

HRESULT LayerHandle::GetFace(REFIID iid, void** face) {
  if (!face) return E_POINTER;
  *face = nullptr;
  if (iid != IID_IVexLayerFace) return E_NOINTERFACE;
  *face = static_cast<IVexLayerFace*>(new LayerFace(this));
  return S_OK;
}

ULONG LayerHandle::Release() {
  ULONG left = --refs_;
  if (left == 0) {
    manager_->Forget(this, id_);
    delete this;
  }
  return left;
}

HRESULT LayerHandle::GetProtection(LONG* flag) {
  if (!flag) return E_POINTER;
  const LayerEntry* entry = Entry();
  if (!entry) return E_FAIL;
  *flag = entry->protection;
  return S_OK;
}

HRESULT LayerHandle::GetId(LONG* id) {
  if (!id) return E_POINTER;
  if (!Entry()) return E_FAIL;
  *id = kLayerEngineIdBase + id_;
  return S_OK;
}

HRESULT LayerHandle::SetProtection(LONG flag) { return manager_->SetLayerProtection(id_, flag); }

HRESULT LayerHandle::SetName(BSTR name) { return manager_->RenameLayer(id_, name ? name : L""); }

HRESULT LayerHandle::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  const LayerEntry* entry = Entry();
  if (!entry) return E_FAIL;
  return CopyOut(entry->name, name);
}

HRESULT LayerHandle::SetText(BSTR text) { return manager_->SetLayerText(id_, text ? text : L""); }

HRESULT LayerHandle::GetText(BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  const LayerEntry* entry = Entry();
  if (!entry) return E_FAIL;
  return CopyOut(entry->text, text);
}

HRESULT LayerHandle::GetValue(LONG* value) {
  if (!value) return E_POINTER;
  const LayerEntry* entry = Entry();
  if (!entry) return E_FAIL;
  *value = entry->value;
  return S_OK;
}

HRESULT LayerHandle::SetValue(LONG value) { return manager_->SetLayerValue(id_, value); }

HRESULT LayerHandle::GetClassId(CLSID* out) {
  if (!out) return E_POINTER;
  *out = CLSID_VexLayer;
  return S_OK;
}

HRESULT LayerHandle::GetOwnerRecord(LONG* out) {
  if (!out) return E_POINTER;
  *out = 0;
  return S_OK;
}

}  // namespace drawcore
