/*
 * Reads and replaces the record of the document's active dimension style through the style
 * librarian. Both directions find the active style with ActiveDimensionStyle; reading copies its
 * data out, and writing builds a separate style, adds it to the library and then activates it. The
 * active style object itself is not changed.
 */
#include "dimrecord.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "style/style.h"

#define VEX_SOURCE_PATH "dcx\\gaugestyle\\dimrecord"

namespace {

// Reports its own failures, so the callers return its result without reporting it a second time.
HRESULT ActiveDimensionStyle(IVexStyleLibrarian* librarian, LONG* id, IUnknown** style) {
  HRESULT hr = librarian->GetActiveStyleId(DimensionStyleTypeId, id, 1);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = librarian->GetStyleByKey(*id, style))) return REPORT(hr);
  return S_OK;
}

}  // namespace

HRESULT ReadActiveDimensionStyle(DimensionStyleData* record, IUnknown* document) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  LONG id = 0;
  com::Ref<IUnknown> style;
  if (FAILED(hr = ActiveDimensionStyle(librarian.get(), &id, style.put()))) return hr;
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return REPORT(hr);
  // Read into a local first: if GetData fails after filling part of it, the caller's record is
  // still untouched.
  DimensionStyleData read;
  DimensionStyleClear(&read);
  if (FAILED(hr = data->GetData(&read))) return REPORT(hr);
  DimensionStyleCopy(record, &read);
  return S_OK;
}

HRESULT WriteActiveDimensionStyle(const DimensionStyleData* record, IUnknown* document) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> created;
  if (FAILED(hr = HCreateStyle(created.put(), document, CLSID_DimensionStyle, 0, DimensionStyleTypeId)))
    return REPORT(hr);
  LONG activeId = 0;
  com::Ref<IUnknown> active;
  if (FAILED(hr = ActiveDimensionStyle(librarian.get(), &activeId, active.put()))) return hr;
  com::Ref<IVexStyleSetup> setup;
  if (FAILED(hr = created->QueryInterface(IID_IVexStyleSetup, reinterpret_cast<void**>(setup.put()))))
    return REPORT(hr);
  // The new style starts from the active one, and ReplaceData has to follow so that the given
  // record replaces the values taken over here.
  if (FAILED(hr = setup->SetupFrom(active.get(), 0))) return REPORT(hr);
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = created->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return REPORT(hr);
  if (FAILED(hr = data->ReplaceData(record))) return REPORT(hr);
  LONG addedId = 0;
  com::Ref<IUnknown> held;
  // The library hands back the id of the added style, which SetActiveStyle needs.
  if (FAILED(hr = HAddStyleToLibrary(&addedId, held.put(), document, created.get(), DimensionStyleTypeId, 0, activeId)))
    return REPORT(hr);
  // Activation comes last, so an earlier failure can not leave a half-made style active.
  if (FAILED(hr = librarian->SetActiveStyle(DimensionStyleTypeId, addedId))) return REPORT(hr);
  return S_OK;
}
