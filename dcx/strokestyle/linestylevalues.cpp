/*
 * Reaches line styles through their COM interfaces and moves values between them, keeping no state
 * of its own. A caller gets the table from OpenLineStyleTable or a line interface from
 * LineStyleOf, and passes styles on to the functions that read, copy or test them.
 */
#include "linestylevalues.h"

#include "com/bstr.h"
#include "drawcore/eng.h"

HRESULT OpenLineStyleTable(IUnknown* document, com::Ref<IVexLinearStyleTable>* table) {
  return EngCreateAggregate(LinearStyleTableClassId, document, IID_IVexLinearStyleTable, table->put_void());
}

HRESULT LineStyleOf(IUnknown* style, com::Ref<IVexLinearStyle>* linear) {
  if (!style) return E_POINTER;
  return style->QueryInterface(IID_IVexLinearStyle, linear->put_void());
}

HRESULT LineStyleNameOf(IVexLinearStyle* style, std::wstring* name) {
  com::Bstr text;
  // The name is assigned on failure too, so the result must be checked before the name is used.
  HRESULT hr = style->GetLinearName(text.put());
  *name = text.Text();
  return hr;
}

HRESULT CopyLineStyleValues(IVexLinearStyle* from, IVexLinearStyle* to) {
  COLORREF colour = 0;
  double width = 0.0;
  com::Bstr dash;
  HRESULT hr = from->GetColor(&colour);
  if (SUCCEEDED(hr)) hr = to->SetColor(colour);
  if (SUCCEEDED(hr)) hr = from->GetWidth(&width);
  if (SUCCEEDED(hr)) hr = to->SetWidth(width);
  if (SUCCEEDED(hr)) hr = from->GetDashName(dash.put());
  // Tests for S_OK, not for success: a style whose dash was never chosen answers
  // VEX_S_NODASHSTYLE, and setting an empty name would turn that into a chosen "no dash".
  if (hr == S_OK) hr = to->SetDashName(dash.get());
  return FAILED(hr) ? hr : S_OK;
}

HRESULT LineStylePartOf(IUnknown* style, LONG* value) {
  *value = 0;
  // A failed query here is no error, it only leads to the second interface, whose query result is
  // the one returned.
  com::Ref<IVexLineStylePart> part = COM_QUERY_AS(IVexLineStylePart, style);
  if (part) return part->GetPartValue(value);
  HRESULT hr = S_OK;
  com::Ref<IVexLinearStyleSource> source = COM_QUERY_AS(IVexLinearStyleSource, style, &hr);
  return source ? source->GetSourceValue(value) : hr;
}

HRESULT SetLineStylePart(IUnknown* style, LONG value) {
  HRESULT hr = S_OK;
  com::Ref<IVexLineStylePart> part = COM_QUERY_AS(IVexLineStylePart, style, &hr);
  return part ? part->SetPartValue(value) : hr;
}

bool LineStyleRestricted(IUnknown* style) {
  return style && COM_QUERY_AS(IVexRestrictedStyle, style);
}
