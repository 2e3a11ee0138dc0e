/*
 * Answers a fixed set of an element's interfaces through a separate forwarding object.
 * MakeElementTearOff checks the asked id against kTearOffIds, builds an ElementTearOff around the
 * element and returns the matching interface pointer; IsTearOffInterface makes the same check for
 * callers that only need the answer. The object's members pass their arguments on to the element
 * unchanged and hand back its result, so what is set through one such object is read back through
 * another on the same element.
 */
#include "element_tear_off.h"

#include <array>
#include <initializer_list>

#include "com/interface_among.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/named_dispatch.h"
#include "tear_off.h"

namespace drawcore {

namespace {

// These ids stand in the order of the types listed in Interface, eight in both places. An added
// interface needs an id here, a type at the same position there, a base class below and its
// forwarding members.
constexpr std::array<IID, 8> kTearOffIds{IID_IVexDisplayFlags, IID_IVexLinearSymbology, IID_IVexStyled,
                                         IID_IVexClassInfo,    IID_IPersist,            IID_IVexElementUpdate,
                                         IID_IVexDeleteQuery,  IID_IDispatch};

// Only Invoke and MemberNames are overridden from the dispatch side; the other IDispatch methods
// come from the base classes.
class ElementTearOff final : public TearOff<Element, IVexDisplayFlags, IVexLinearSymbology, IVexStyled,
                                             IVexClassInfo, IPersist, IVexElementUpdate, IVexDeleteQuery, NamedDispatch> {
 public:
  explicit ElementTearOff(Element* element) : TearOff(element) {}

  // Gives a bare pointer and no HRESULT, since MakeElementTearOff has already refused ids outside
  // the list. The last type is IDispatch, the interface a caller asks for, though the base class
  // is NamedDispatch.
  void* Interface(REFIID iid) {
    return com::InterfaceAmong<IVexDisplayFlags, IVexLinearSymbology, IVexStyled, IVexClassInfo, IPersist,
                               IVexElementUpdate, IVexDeleteQuery, IDispatch>(this, iid, kTearOffIds);
  }

  // ---- IVexDisplayFlags ---------------------------------------------------------------------
  HRESULT GetDisplayFlags(DWORD* flags) override { return owner_->GetDisplayFlags(flags); }
  HRESULT SetDisplayFlags(DWORD mask, DWORD value) override { return owner_->SetDisplayFlags(mask, value); }
  // ---- IVexLinearSymbology ------------------------------------------------------------------
  HRESULT SetColor(COLORREF color) override { return owner_->SetColor(color); }
  HRESULT GetColor(COLORREF* color) override { return owner_->GetColor(color); }
  HRESULT GetWidth(double* width) override { return owner_->GetWidth(width); }
  HRESULT SetWidth(double width) override { return owner_->SetWidth(width); }
  HRESULT SetStyleName(LPCOLESTR name) override { return owner_->SetStyleName(name); }
  HRESULT GetStyleName(BSTR* name) override { return owner_->GetStyleName(name); }
  HRESULT SetDashName(LPCOLESTR name) override { return owner_->SetDashName(name); }
  HRESULT GetDashName(BSTR* name) override { return owner_->GetDashName(name); }
  HRESULT ElementPlaced(LONG flags) override { return owner_->ElementPlaced(flags); }
  // ---- IVexStyled ---------------------------------------------------------------------------
  HRESULT SetStyle(IUnknown* style) override { return owner_->SetStyle(style); }
  HRESULT GetStyleKey(LONG* key) override { return owner_->GetStyleKey(key); }
  // ---- IVexClassInfo, IPersist --------------------------------------------------------------
  HRESULT GetClassId(CLSID* out) override { return owner_->GetClassId(out); }
  HRESULT GetOwnerRecord(LONG* out) override { return owner_->GetOwnerRecord(out); }
  // Differs from GetClassId above only in the case of its last letter: this one is IPersist's, the
  // other IVexClassInfo's. The two must stay separate overrides.
  HRESULT GetClassID(CLSID* out) override { return owner_->GetClassID(out); }
  // ---- IVexElementUpdate --------------------------------------------------------------------
  HRESULT GetDescription(VARIANT options, BSTR* text) override { return owner_->GetDescription(options, text); }
  HRESULT RemoveSelf() override { return owner_->RemoveSelf(); }
  HRESULT MoveByPoints(const tagGPosition2d* from, const tagGPosition2d* to) override {
    return owner_->MoveByPoints(from, to);
  }
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override {
    return owner_->GetRange2d(x0, y0, x1, y1);
  }
  // ---- IVexDeleteQuery ----------------------------------------------------------------------
  HRESULT QueryDelete(IUnknown* selectSet, LONG* allow) override { return owner_->QueryDelete(selectSet, allow); }
  // ---- IDispatch ----------------------------------------------------------------------------
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override {
    return owner_->Invoke(member, reserved, locale, flags, params, result, exception, argumentError);
  }

 private:
  // The names come from the element because Invoke goes there too; names and member numbers thus
  // have one source.
  std::initializer_list<const wchar_t*> MemberNames() const override { return owner_->MemberNames(); }
};

}  // namespace

bool IsTearOffInterface(REFIID iid) {
  for (const IID& id : kTearOffIds)
    if (iid == id) return true;
  return false;
}

// The id is tested before the object is created, so a refused id costs no allocation, and *out is
// already null by then.
HRESULT MakeElementTearOff(Element* element, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsTearOffInterface(iid)) return E_NOINTERFACE;
  *out = (new ElementTearOff(element))->Interface(iid);
  return S_OK;
}

}  // namespace drawcore
