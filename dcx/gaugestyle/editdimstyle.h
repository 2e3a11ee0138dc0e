// "EditDimensionStyle": the style manager's editor of dimension styles (IStyleEditor). It
// keeps nothing between calls; new and modified styles are edited on the dimension
// parameter sheet, and the document's active dimension style is never deleted.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "drawcore/dimension_style_interfaces.h"
#include "style/styleeditor.h"
#include "verbframe/vexmsgtarget.h"

class IVexStyleLibrarian;

class EditDimensionStyle : public KalCommand<EditDimensionStyle, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(EditDimensionStyle, VexMsgTarget, "dcx\\gaugestyle\\editdimstyle")

 public:
  HRESULT GetStyleType(wchar_t* name, unsigned* length, GUID* type);
  HRESULT EnumStyles(IUnknown** enumerator, IUnknown* document);
  HRESULT GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);
  HRESULT NewStyle(IUnknown* base, IUnknown** style, IUnknown* document);
  HRESULT ModifyStyle(IUnknown* style, IUnknown* document);
  HRESULT DeleteStyle(IUnknown* style, IUnknown* document);
  HRESULT OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document);
  HRESULT ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document);
  HRESULT DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);

 protected:
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(Editor, IStyleEditor)
    HRESULT STDMETHODCALLTYPE GetStyleType(wchar_t* name, unsigned* length, GUID* type) override;
    HRESULT STDMETHODCALLTYPE EnumStyles(IUnknown** enumerator, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length,
                                           IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE ModifyStyle(IUnknown* style, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE DeleteStyle(IUnknown* style, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) override;
    HRESULT STDMETHODCALLTYPE Reserved11(IUnknown*, IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved12(IUnknown*, IUnknown*, IUnknown*, IUnknown*, IUnknown*) override {
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length,
                                            IUnknown* document) override;
  END_INTERFACE_PART(Editor)

 private:
  // The style of a name through the librarian, with its record.
  static HRESULT StyleByName(IVexStyleLibrarian* librarian, BSTR name, IUnknown** style);
  static HRESULT ReadStyleRecord(IUnknown* style, DimensionStyleData* record);
};
