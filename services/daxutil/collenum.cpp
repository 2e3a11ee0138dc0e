// Enumeration of a container's members of one class by persistent ids: the list keeps ids,
// not references, and skips (and forgets) the ones whose objects were deleted meanwhile.
#include <new>

#include "basekit/errors.h"
#include "basekit/plex.h"
#include "com/ref.h"
#include "com/simple_object.h"
#include "com/variant.h"
#include "core/ucbenum.h"
#include "daxutil/collutil.h"
#include "daxutil/getfns.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

#define VEX_SOURCE_PATH "services\\daxutil\\collenum.cpp"

CLSID g_enumClassFilter{};

namespace {

constexpr size_t kNodesPerBlock = 10;

EnumeratorCache& Cache() {
  static EnumeratorCache cache;
  return cache;
}

// The persistent ids of the objects to hand out, in insertion order.
class PersistentIdList final : public com::SimpleObject<IUnknown> {
 public:
  PersistentIdList() : SimpleObject(IID_IUnknown) {}

  HRESULT Add(IUnknown* object) {
    if (!manager_) {
      HRESULT hr = EngGetObjectDocument(object, manager_.put());
      if (hr != S_OK) return HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
    }
    LONG id = 0;
    HRESULT hr = manager_->GetObjectId(object, &id, 0);
    if (hr != S_OK) return HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
    Node* node = NewNode();
    if (!node) return E_OUTOFMEMORY;
    node->id = id;
    node->previous = tail_;
    node->next = nullptr;
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
    ++count_;
    return S_OK;
  }

  // The live object at position (a reference), forgetting on the way the ids that no longer
  // resolve; null when none is left. Enumerators (and their clones) at other positions share
  // the list: it walks from the start again when asked for an earlier position.
  IUnknown* At(ULONG position) {
    if (position < at_ || !cursorValid_) {
      cursor_ = head_;
      at_ = 0;
      cursorValid_ = true;
    }
    while (cursor_) {
      Node* node = cursor_;
      cursor_ = node->next;
      IUnknown* object = nullptr;
      if (FAILED(manager_->FindObject(node->id, IID_IUnknown, reinterpret_cast<void**>(&object))) || !object) {
        Unlink(node);
        continue;
      }
      if (at_++ == position) return object;
      object->Release();
    }
    return nullptr;
  }

  ~PersistentIdList() override {
    if (blocks_) blocks_->FreeDataChain();
  }

 private:
  struct Node {
    Node* next;
    Node* previous;
    LONG id;
  };

  Node* NewNode() {
    if (!free_) {
      VexPlex* block = VexPlex::Create(blocks_, kNodesPerBlock, sizeof(Node));
      if (!block) return nullptr;
      auto* nodes = static_cast<Node*>(block->data());
      for (size_t i = 0; i < kNodesPerBlock; ++i) {
        nodes[i].next = free_;
        free_ = &nodes[i];
      }
    }
    Node* node = free_;
    free_ = node->next;
    return node;
  }
  void Unlink(Node* node) {
    (node->previous ? node->previous->next : head_) = node->next;
    (node->next ? node->next->previous : tail_) = node->previous;
    node->next = free_;
    free_ = node;
    --count_;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  Node* cursor_ = nullptr;  // the node after the one handed out last, at index at_
  ULONG at_ = 0;
  bool cursorValid_ = false;
  Node* free_ = nullptr;
  VexPlex* blocks_ = nullptr;
  size_t count_ = 0;
  com::Ref<IVexPersistManager> manager_;
};

}  // namespace

int FetchClassMember(VARIANT* out, void*, ULONG* position, IUnknown* owner) {
  auto* list = static_cast<PersistentIdList*>(owner);
  IUnknown* object = list ? list->At(*position) : nullptr;
  if (!object) return 1;
  com::Ref<IUnknown> held = com::Ref<IUnknown>::Adopt(object);
  if (out) {
    VariantInit(out);
    com::Ref<IDispatch> dispatch = COM_QUERY_AS(IDispatch, object);
    if (!dispatch) return 1;
    SubstituteWrappedDispatch(dispatch);
    out->vt = VT_DISPATCH;
    out->pdispVal = dispatch.detach();
  }
  ++*position;
  return 0;
}

HRESULT EnumClassMembers(IUnknown* container, ClassMemberFetch fetch, IEnumVARIANT** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto list = com::Ref<PersistentIdList>::Adopt(new (std::nothrow) PersistentIdList());
  if (!list) return E_OUTOFMEMORY;
  HRESULT hr = WalkClassMembers(container, g_enumClassFilter, ClassQueryFailure::kSkipMember, [&](IUnknown* member) {
    list->Add(member);
    return S_FALSE;
  });
  if (FAILED(hr)) return hr;
  return CallbackEnumerator<IEnumVARIANT, VARIANT>::Create(IID_IEnumVARIANT, list.get(), nullptr, fetch, nullptr,
                                                            nullptr, &Cache(), out);
}

void EmptyCollectionEnumeratorCache() { Cache().Clear(); }
