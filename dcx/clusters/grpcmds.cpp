/*
 * Holds the element array, the owner and identity tests, and the moves between containers that the
 * group and order commands build on. Both ways of moving follow one pattern: an element is removed
 * from its owner first, and if the new container fails to take it, it is added to the old owner
 * again. MoveToContainer does this for one element by itself, while TakenOut remembers many and
 * leaves it to the caller to call PutBack.
 */
#include "grpcmds.h"

#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "verbframe/vexselectsetwalk.h"

#define VEX_SOURCE_PATH "dcx\\clusters\\GRPCMDS"

namespace {
}

HRESULT ElementArray::Append(IUnknown* element) {
  // The limit is the reserved count, not the stack room: after Reserve(2) a third element is
  // refused.
  if (m_count >= m_items.Capacity()) return E_UNEXPECTED;
  element->AddRef();
  m_items[m_count++] = element;
  return S_OK;
}

void ElementArray::Reverse() { std::reverse(Data(), Data() + m_count); }

void ElementArray::Clear() {
  for (LONG i = 0; i < m_count; ++i)
    if (m_items[i]) m_items[i]->Release();
  m_count = 0;
}

HRESULT GetOwnerContainer(IUnknown* element, IVexGraphicContainer** owner) {
  *owner = nullptr;
  return EngGetObjectOwner(element, 1, IID_IVexGraphicContainer, reinterpret_cast<void**>(owner));
}

bool IsGroupElement(IUnknown* element) {
  auto container = COM_QUERY_AS(IVexGraphicContainer, element);
  return container && container->IsMemberContainer() == S_OK;
}

HRESULT ReadSelection(IVexSelectSet* selectSet, LONG count, ElementArray& elements) {
  VexSelection selected;
  HRESULT hr = VexSelectedElements(selectSet, &selected);
  if (FAILED(hr) || FAILED(hr = elements.Reserve(count))) return REPORT(hr);
  for (const com::Ref<IUnknown>& element : selected)
    if (FAILED(hr = elements.Append(element.get()))) return REPORT(hr);
  // Too many elements already fail in Append, whose room is count; this test catches too few.
  return static_cast<LONG>(selected.size()) == count ? S_OK : REPORT(E_UNEXPECTED);
}

bool SameObject(IUnknown* a, IUnknown* b) {
  // COM promises one IUnknown pointer per object, while its other interface pointers may differ.
  com::Ref<IUnknown> first = COM_QUERY_AS(IUnknown, a);
  com::Ref<IUnknown> second = COM_QUERY_AS(IUnknown, b);
  return first && first.get() == second.get();
}

HRESULT MoveToContainer(IUnknown* element, IVexGraphicContainer* from, IVexGraphicContainer* to) {
  HRESULT hr = from->RemoveMembers(1, &element);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = EngNotifyModifyContainer(to)) || FAILED(hr = to->AddMembers(1, &element))) {
    REPORT(hr);
    HRESULT back = from->AddMembers(1, &element);
    if (FAILED(back)) REPORT(back);
    return hr;
  }
  return S_OK;
}

HRESULT TakenOut::Reserve(LONG count) {
  HRESULT hr = m_elements.Reserve(count);
  if (SUCCEEDED(hr)) hr = m_owners.Reserve(count);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT TakenOut::TakeOut(LONG count, IUnknown** elements) {
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IVexGraphicContainer> owner;
    HRESULT hr = GetOwnerContainer(elements[i], owner.put());
    if (FAILED(hr)) return REPORT(hr);
    if (hr != S_OK || !owner) continue;
    if (FAILED(hr = EngNotifyModifyContainer(owner.get()))) return REPORT(hr);
    if (FAILED(hr = owner->RemoveMembers(1, &elements[i]))) return REPORT(hr);
    // Recorded only after the removal succeeded, so PutBack does not add an element that never
    // left. Both arrays grow together: index i names an element and its former owner.
    m_elements.Append(elements[i]);
    m_owners.Append(owner.get());
  }
  return S_OK;
}

void TakenOut::PutBack() {
  for (LONG i = 0; i < m_elements.Count(); ++i) {
    auto owner = COM_QUERY_AS(IVexGraphicContainer, m_owners[i]);
    IUnknown* element = m_elements[i];
    HRESULT hr = owner ? owner->AddMembers(1, &element) : E_NOINTERFACE;
    if (FAILED(hr)) REPORT(hr);
  }
  // Emptied so that a second call adds nothing twice.
  m_elements.Clear();
  m_owners.Clear();
}
