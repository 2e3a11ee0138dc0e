/*
 * Gives an element a separate IVexObjectExtension object, through which a sheet or composite
 * element can be made the element's home. The extension holds a reference on the element from
 * constructor to destructor, so its pointer stays valid throughout. Queries for other interfaces
 * are passed on to the element.
 */
#include "element_extension.h"


#include "com/counted.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/sheet.h"

namespace drawcore {

namespace {

class ElementExtension final : public com::Counted<IVexObjectExtension> {
 public:
  explicit ElementExtension(Element* element) : element_(element) { element_->AddRef(); }
  ElementExtension(const ElementExtension&) = delete;
  ElementExtension& operator=(const ElementExtension&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IVexObjectExtension) {
      *out = static_cast<IVexObjectExtension*>(this);
      AddRef();
      return S_OK;
    }
    // IUnknown goes to the element as well, so extension and element compare as one COM object.
    return element_->QueryInterface(iid, out);
  }

  HRESULT Attach(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetHost(IUnknown** host) override {
    if (host) *host = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetContainer(IUnknown* container) override {
    if (!container) return E_POINTER;
    MemberList* members = MembersOf(container);
    if (!members) return E_INVALIDARG;
    // An element that is not free keeps its home; S_FALSE reports success without a change.
    if (!element_->IsFree()) return S_FALSE;
    element_->SetHome(members);
    return S_OK;
  }
  HRESULT GetClassId(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = element_->ClassId();
    return S_OK;
  }

 private:
  ~ElementExtension() { element_->Release(); }

  static MemberList* MembersOf(IUnknown* container) {
    if (Sheet* sheet = Sheet::From(container)) return &sheet->Members();
    // Null for an element without members of its own, which SetContainer turns into E_INVALIDARG.
    if (Element* owner = Element::From(container)) return owner->OwnMembers();
    return nullptr;
  }

  Element* element_;
};

}  // namespace

HRESULT MakeElementExtension(Element* element, void** out) {
  *out = static_cast<IVexObjectExtension*>(new ElementExtension(element));
  return S_OK;
}

}  // namespace drawcore
