/*
 * Implements the style editor interface for dimension styles: listing, naming, describing,
 * creating, modifying, deleting and applying them. Styles are reached through the document's
 * librarian or its dimension style catalogue, and the lookups by name go through StyleByName.
 * NewStyle and ModifyStyle prepare a CDimParSheet with a mode, names and a base style, read a
 * record from the library and let the sheet edit it. Their return value tells the caller whether a
 * style was made or the editing was cancelled, while failures come back as reported error codes.
 */
#include "editdimstyle.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "afx/modstate.h"
#include "basekit/sysstring.h"
#include "cmdframe/cmdreport.h"
#include "dimcatalogue.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "dimparsht.h"
#include "dimresscope.h"
#include "styleedit/styletext.h"
#include "drawcore/eng.h"
#include "drawcore/style_interfaces.h"
#include "cmdframe/kalcommandimpl.h"
#include "gaugestyleids.h"
#include "afx/modstate.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"
#include "win/textapi.h"

IMPLEMENT_KAL_COMMAND(EditDimensionStyle, VexMsgTarget, CLSID_EditDimensionStyle, kEditDimStyleProgId)
EditDimensionStyle::~EditDimensionStyle() = default;

BEGIN_INTERFACE_MAP(EditDimensionStyle, VexMsgTarget)
  INTERFACE_PART(EditDimensionStyle, IID_IStyleEditor, Editor)
END_INTERFACE_MAP()

namespace {

// The caller owns the returned string and has to free it. Failures are returned unreported,
// because the callers report them.
HRESULT DimStyleName(IUnknown* style, BSTR* name) {
  if (!style) return E_POINTER;
  com::Ref<IVexDimensionStyle> named;
  HRESULT hr = style->QueryInterface(IID_IVexDimensionStyle, reinterpret_cast<void**>(named.put()));
  return FAILED(hr) ? hr : named->GetName(name);
}

}  // namespace

HRESULT EditDimensionStyle::GetStyleType(wchar_t* name, unsigned* length, GUID* type) {
  return StyleEditorGiveType(IDS_DIMSTYLE_TYPE_NAME, DimensionStyleEditorTypeId, name, length, type);
}

HRESULT EditDimensionStyle::EnumStyles(IUnknown** enumerator, IUnknown* document) {
  if (!enumerator) return E_POINTER;
  com::Ref<IVexDimensionStyleCatalog> catalogue;
  HRESULT hr = OpenDimStyleCatalogue(document, catalogue.put());
  if (FAILED(hr)) return REPORT(hr);
  // The catalogue gives out an IEnumVARIANT, which derives from IUnknown, so the caller's pointer
  // can receive it directly.
  if (FAILED(hr = catalogue->EnumStyles(reinterpret_cast<IEnumVARIANT**>(enumerator)))) return REPORT(hr);
  return S_OK;
}

HRESULT EditDimensionStyle::GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  BSTR name = nullptr;
  HRESULT hr = DimStyleName(style, &name);
  if (FAILED(hr)) return REPORT(hr);
  // The result of handing out the text is kept until the name is freed, and is then returned
  // without a report.
  hr = StyleEditorHandOutText(name, buffer, length);
  SysFreeString(name);
  return hr;
}

HRESULT EditDimensionStyle::DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  if (!style) return E_POINTER;
  com::Ref<IVexDimensionStyle> described;
  HRESULT hr = style->QueryInterface(IID_IVexDimensionStyle, reinterpret_cast<void**>(described.put()));
  if (FAILED(hr)) return REPORT(hr);
  BSTR text = nullptr;
  if (FAILED(hr = described->Describe(&text))) return REPORT(hr);
  hr = StyleEditorHandOutText(text, buffer, length);
  SysFreeString(text);
  return hr;
}

// The librarian finds styles by id, so the name is first turned into an id within the dimension
// style type.
HRESULT EditDimensionStyle::StyleByName(IVexStyleLibrarian* librarian, BSTR name, IUnknown** style) {
  LONG id = 0;
  HRESULT hr = librarian->FindStyleId(name, DimensionStyleTypeId, &id);
  if (FAILED(hr)) return hr;
  return librarian->GetStyleByKey(id, style);
}

HRESULT EditDimensionStyle::ReadStyleRecord(IUnknown* style, DimensionStyleData* record) {
  com::Ref<IVexDimensionStyleData> data;
  HRESULT hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()));
  return FAILED(hr) ? hr : data->GetData(record);
}

// The record is cleared before the lookup, so a name that is not found leaves an empty record and
// not old values.
HRESULT EditDimensionStyle::ReadRecordByName(IVexStyleLibrarian* librarian, BSTR name, DimensionStyleData* record) {
  com::Ref<IUnknown> style;
  DimensionStyleClear(record);
  HRESULT hr = StyleByName(librarian, name, style.put());
  return FAILED(hr) ? hr : ReadStyleRecord(style.get(), record);
}

// Creates a style from base or, when base is null, from the active style. *style is nulled at the
// start and set only by the last step, so it stays null on cancel or failure.
HRESULT EditDimensionStyle::NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) {
  if (!style) return E_POINTER;
  *style = nullptr;
  // Declared before the sheet, so it is in force while the sheet is constructed and is released
  // only after the sheet is destroyed.
  CDimResourceScope resources;
  CDimParSheet sheet(IDS_DIMSHEET_NEW_STYLE, nullptr, 0);
  sheet.m_sheetMode = DimSheetMode::kNewStyle;
  sheet.m_pDocument = document;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> source;
  // The values come from the library's style of that name, not from the passed object directly.
  // Without a base the sheet gets no base style and no based-on name, only the active style's
  // values.
  if (base) {
    if (FAILED(hr = base->QueryInterface(IID_IVexDimensionStyle, sheet.m_pBaseStyle.put_void())))
      return REPORT(hr);
    com::Bstr name;
    if (FAILED(hr = sheet.m_pBaseStyle->GetName(name.put()))) return REPORT(hr);
    sheet.m_basedOnName = GUserText(name.Text());
    hr = StyleByName(librarian.get(), name.get(), source.put());
  } else {
    LONG id = 0;
    hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &id, 1);
    if (SUCCEEDED(hr)) hr = librarian->GetStyleByKey(id, source.put());
  }
  if (FAILED(hr)) return REPORT(hr);
  DimensionStyleData record;
  DimensionStyleClear(&record);
  if (FAILED(hr = ReadStyleRecord(source.get(), &record))) return REPORT(hr);
  int page = 0;
  // The result style was empty before the sheet ran, so finding one afterwards shows that the
  // sheet made it. OK without a result counts as cancelled.
  if (sheet.EditRecord(&record, &page) != IDOK || !sheet.m_pResultStyle) return kStyleEditorCancelled;
  com::Ref<IVexDimensionStyleData> data;
  hr = sheet.m_pResultStyle->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()));
  // The sheet copied the edited values back into record on OK, and they are written into the new
  // style here.
  if (SUCCEEDED(hr)) hr = data->ReplaceData(&record);
  if (FAILED(hr)) return REPORT(hr);
  // QueryInterface adds the reference that the caller receives, which outlives the one held by the
  // sheet.
  if (FAILED(hr = sheet.m_pResultStyle->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(style))))
    return REPORT(hr);
  return kStyleEditorMade;
}

// The style to modify is put into m_pResultStyle before the sheet runs, so unlike in NewStyle its
// presence proves nothing afterwards. The sheet's m_accepted flag is tested instead.
HRESULT EditDimensionStyle::ModifyStyle(IUnknown* style, IUnknown* document) {
  if (!style) return E_POINTER;
  CDimResourceScope resources;
  CDimParSheet sheet(IDS_DIMSHEET_MODIFY_STYLE, nullptr, 0);
  sheet.m_sheetMode = DimSheetMode::kModifyStyle;
  sheet.m_pDocument = document;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyle, sheet.m_pResultStyle.put_void())))
    return REPORT(hr);
  com::Bstr name;
  if (FAILED(hr = sheet.m_pResultStyle->GetName(name.put()))) return REPORT(hr);
  sheet.m_styleName = GUserText(name.Text());
  com::Bstr basedOn;
  hr = sheet.m_pResultStyle->GetBasedOnName(basedOn.put());
  // A base style is optional. Success with a null name and VEX_E_NOBASESTYLE both mean there is
  // none, and the sheet then keeps an empty base. Any other failure, including a base name that
  // the library can not find, ends the call before the sheet opens.
  if (SUCCEEDED(hr) && basedOn.get()) {
    com::Ref<IUnknown> base;
    hr = StyleByName(librarian.get(), basedOn.get(), base.put());
    if (SUCCEEDED(hr)) hr = base->QueryInterface(IID_IVexDimensionStyle, sheet.m_pBaseStyle.put_void());
    if (SUCCEEDED(hr)) sheet.m_basedOnName = GUserText(basedOn.Text());
  } else if (hr == VEX_E_NOBASESTYLE) {
    hr = S_OK;
  }
  DimensionStyleData record;
  if (SUCCEEDED(hr)) hr = ReadRecordByName(librarian.get(), name.get(), &record);
  if (FAILED(hr)) return REPORT(hr);
  // A change the engine refused ends the sheet too; it is reported there, and the style is
  // not told as modified.
  int page = 0;
  return sheet.EditRecord(&record, &page) == IDOK && sheet.m_accepted ? kStyleEditorMade : kStyleEditorCancelled;
}

// Refuses to delete the active style and leaves other deletions to the catalogue. The two styles
// are compared by name, since the passed object need not be the one the librarian returns. The
// name string is needed up to the catalogue call, so the exits before that free it themselves.
HRESULT EditDimensionStyle::DeleteStyle(IUnknown* style, IUnknown* document) {
  BSTR name = nullptr;
  HRESULT hr = DimStyleName(style, &name);
  if (FAILED(hr)) return REPORT(hr);
  const std::wstring doomed = name ? name : L"";
  com::Ref<IVexStyleLibrarian> librarian;
  LONG id = 0;
  com::Ref<IUnknown> active;
  BSTR activeName = nullptr;
  hr = GetStyleLibrarian(document, librarian.put());
  if (SUCCEEDED(hr)) hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &id, 1);
  if (SUCCEEDED(hr)) hr = librarian->GetStyleByKey(id, active.put());
  if (SUCCEEDED(hr)) hr = DimStyleName(active.get(), &activeName);
  // A null name is compared as an empty text on both sides.
  const bool isActive = SUCCEEDED(hr) && doomed == (activeName ? activeName : L"");
  // Freed before hr is tested, which covers both outcomes; SysFreeString accepts null if the name
  // was never read.
  SysFreeString(activeName);
  if (FAILED(hr)) {
    SysFreeString(name);
    return REPORT(hr);
  }
  if (isActive) {
    SysFreeString(name);
    return StyleEditorRefuseDelete(IDS_DIMSTYLE_DELETE_ACTIVE, IDS_DIMSTYLE_DELETE_CAPTION);
  }
  com::Ref<IVexDimensionStyleCatalog> catalogue;
  hr = OpenDimStyleCatalogue(document, catalogue.put());
  if (SUCCEEDED(hr)) hr = catalogue->DeleteStyle(name);
  SysFreeString(name);
  // A success code from the catalogue is passed on unchanged, and only failures are reported.
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT EditDimensionStyle::OverrideStyle(IUnknown* style, IUnknown*, IUnknown* document) {
  if (!style) return E_POINTER;
  CDimResourceScope resources;
  CDimParSheet sheet(IDS_DIMSHEET_NEW_STYLE, nullptr, 0);
  // This mode is not one of the two style modes, so the sheet's Accept returns true without going
  // through AcceptMode.
  sheet.m_sheetMode = DimSheetMode::kParameters;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyle, sheet.m_pBaseStyle.put_void())))
    return REPORT(hr);
  com::Bstr name;
  if (FAILED(hr = sheet.m_pBaseStyle->GetName(name.put()))) return REPORT(hr);
  sheet.m_basedOnName = GUserText(name.Text());
  DimensionStyleData record;
  if (FAILED(hr = ReadRecordByName(librarian.get(), name.get(), &record))) return REPORT(hr);
  int page = 0;
  sheet.EditRecord(&record, &page);
  return S_OK;
}

// Makes the style active and gives its name to the dimensions in the selection. The style is
// activated first, so a failure during the walk returns with the new style already active.
HRESULT EditDimensionStyle::ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  LONG id = 0;
  if (FAILED(hr = librarian->GetStyleId(style, &id))) return REPORT(hr);
  if (FAILED(hr = librarian->SetActiveStyle(DimensionStyleTypeId, id))) return REPORT(hr);
  BSTR name = nullptr;
  if (FAILED(hr = DimStyleName(style, &name))) return REPORT(hr);
  hr = VexForEachSelected(selection, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexDimensionFormat> format;
    // Selected elements without a dimension format are passed over and do not count as failures.
    if (FAILED(element->QueryInterface(IID_IVexDimensionFormat, reinterpret_cast<void**>(format.put())))) return S_OK;
    const HRESULT named = format->SetStyleName(name);
    // Success codes other than S_OK are turned into S_OK, and a failure is handed to the walk as
    // it is.
    return FAILED(named) ? named : S_OK;
  });
  // The walk's function uses the name for each dimension it meets, so it can be freed only once
  // the walk is over.
  SysFreeString(name);
  if (FAILED(hr)) return REPORT(hr);
  // One recompute after the walk covers the changed dimensions together, and it is skipped when
  // the walk failed.
  if (FAILED(hr = EngRecompute())) return REPORT(hr);
  return S_OK;
}

// ---- IStyleEditor -------------------------------------------------------------------------

IMPLEMENT_STYLE_EDITOR_PART(EditDimensionStyle)
