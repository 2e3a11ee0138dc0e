// The automation collection of the frame styles of one document's style library: a style by
// position or name, the count, an enumeration, adding a style (which takes the document's
// active line style) and removing one by name. The styles it hands out are the engine's frame
// styles, answered through their own wrappers.
#pragma once

#include "core/uautowrap.h"
#include "drawcore/style_interfaces.h"
#include "fashiondata/fashionauto.h"

class LibraryStylesCollection final : public AutomationWrapper<ILibraryStylesCollection> {
 public:
  explicit LibraryStylesCollection(IUnknown* outer);

  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get__NewEnum(IUnknown** out) override;
  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT get_Count(LONG* out) override;
  HRESULT Add(BSTR name, BSTR basedOn, IDispatch** out) override;
  HRESULT Remove(BSTR name) override;

 private:
  static constexpr char kSource[] = "dax\\fashiondata\\libstylescol";
  HRESULT Librarian(com::Ref<IVexStyleLibrarian>& librarian);
  HRESULT StyleAt(IVexStyleLibrarian* librarian, LONG position, com::Ref<IUnknown>& style);
  HRESULT StyleNamed(IVexStyleLibrarian* librarian, BSTR name, com::Ref<IUnknown>& style);
  // The styles the librarian's enumeration yields, up to count, as VARIANTs (VT_UNKNOWN).
  HRESULT FinishNewStyle(IUnknown* made, IDispatch** out);
  HRESULT FetchStyles(IVexStyleLibrarian* librarian, LONG count, VARIANT** array, ULONG* fetched);
};
