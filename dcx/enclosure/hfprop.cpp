/*
 * Shows the properties of the first selected frame and writes them back, all inside one undo
 * group. WakeUp runs the whole command: LoadRecord copies the frame's state into a record,
 * RunSheet lets the pages edit that record, and ApplyRecord writes it to the frame only after an
 * OK. m_elementDispatch and m_loadedRange carry the element and its range from loading to
 * applying. The name lives in an attribute set reached through calls by member name, and loading
 * may already add to it, so a cancel has to undo that too.
 */
#include "hfprop.h"

#include <cmath>
#include <vector>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "cmdframe/cmdresscope.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/udisp.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/eng.h"
#include "infopg.h"
#include "borderpg.h"
#include "encsheet.h"
#include "numerics/numerics.h"
#include "planar/rects.h"
#include "propspt/attrpage.h"
#include "resfile/utf8.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(HfframeProp, KalMsgTarget, CLSID_HfframeProp, kFramePropertiesProgId)

HfframeProp::~HfframeProp() = default;

// The record owns its three strings. embeddedName and openingName are copies, not aliases of name,
// so that each is freed once; code that replaces one must free the old text first.
FramePropertiesRecord::~FramePropertiesRecord() {
  SysFreeString(name);
  SysFreeString(embeddedName);
  SysFreeString(openingName);
}

namespace {

constexpr wchar_t kNameSet[] = L"_DisplayManager";
constexpr wchar_t kNameItem[] = L"_Name";
constexpr wchar_t kEmbeddedNameItem[] = L"_EmbeddedDocName";
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kCall = DISPATCH_METHOD;

// The page shown first: the one left last before an OK (module memory).
int g_lastPage = 0;

// A member of a dispatch object called with one text argument; the object it answers, if any.
HRESULT CallWithName(IDispatch* object, LPCOLESTR member, WORD flags, const wchar_t* name, IDispatch** out) {
  VARIANT argument = com::TextValue(name), result;
  VariantInit(&result);
  HRESULT hr = InvokeByName(object, member, flags, &result, 1, &argument);
  VariantClear(&argument);
  if (SUCCEEDED(hr) && out) {
    *out = result.vt == VT_DISPATCH ? result.pdispVal : nullptr;
    // The caller gets a reference of its own before VariantClear releases the one the result
    // holds.
    if (*out) (*out)->AddRef();
  }
  VariantClear(&result);
  return hr;
}

// The name set of the element, null (S_FALSE) when it has none.
HRESULT NameSet(IDispatch* element, IDispatch** set) {
  *set = nullptr;
  VARIANT sets;
  VariantInit(&sets);
  HRESULT hr = InvokeByName(element, L"AttributeSets", kGet, &sets, 0, nullptr);
  if (FAILED(hr) || sets.vt != VT_DISPATCH || !sets.pdispVal) {
    VariantClear(&sets);
    return FAILED(hr) ? hr : E_FAIL;
  }
  hr = CallWithName(sets.pdispVal, L"Item", kGet | kCall, kNameSet, set);
  VariantClear(&sets);
  // A missing set is an ordinary case and becomes S_FALSE; other failures stay errors.
  if (hr == DISP_E_BADINDEX) return S_FALSE;
  return FAILED(hr) ? hr : (*set ? S_OK : S_FALSE);
}

// Calls Add or Remove on the element's attribute sets with the name set's name. Remove passes a
// null set because it wants no object back; a caller of Add must still check the set for null,
// since a successful call may have answered no object.
HRESULT CallOnSets(IDispatch* element, LPCOLESTR member, IDispatch** set) {
  VARIANT sets;
  VariantInit(&sets);
  HRESULT hr = InvokeByName(element, L"AttributeSets", kGet, &sets, 0, nullptr);
  if (SUCCEEDED(hr) && sets.vt == VT_DISPATCH && sets.pdispVal)
    hr = CallWithName(sets.pdispVal, member, kCall, kNameSet, set);
  else if (SUCCEEDED(hr))
    hr = E_FAIL;
  VariantClear(&sets);
  return hr;
}

// An item's value as text (null for no item or a value that is no text).
HRESULT ItemValue(IDispatch* set, const wchar_t* item, BSTR* value) {
  *value = nullptr;
  com::Ref<IDispatch> attribute;
  HRESULT hr = CallWithName(set, L"Item", kGet | kCall, item, attribute.put());
  // S_FALSE tells the caller that the item is missing and may be added. A value that is no text
  // gives success with a null string instead.
  if (hr == DISP_E_BADINDEX) return S_FALSE;
  if (FAILED(hr) || !attribute) return FAILED(hr) ? hr : S_FALSE;
  VARIANT result;
  VariantInit(&result);
  hr = InvokeByName(attribute.get(), L"Value", kGet, &result, 0, nullptr);
  if (SUCCEEDED(hr) && result.vt == VT_BSTR) {
    *value = result.bstrVal;
    // The text now belongs to the caller, who frees it; marking the variant empty keeps
    // VariantClear from freeing it first.
    result.vt = VT_EMPTY;
  }
  VariantClear(&result);
  return hr;
}

// An absent item is an error here, not S_FALSE as in ItemValue, and nothing is added.
HRESULT SetItemValue(IDispatch* set, const wchar_t* item, const wchar_t* text) {
  com::Ref<IDispatch> attribute;
  HRESULT hr = CallWithName(set, L"Item", kGet | kCall, item, attribute.put());
  if (FAILED(hr) || !attribute) return FAILED(hr) ? hr : E_FAIL;
  VARIANT value = com::TextValue(text);
  hr = InvokeByName(attribute.get(), L"Value", kPut, nullptr, 1, &value);
  VariantClear(&value);
  return hr;
}

// A text item added to the set with its value.
HRESULT AddItem(IDispatch* set, const wchar_t* item, const wchar_t* text) {
  VARIANT arguments[2] = {com::TextValue(text), com::TextValue(item)};  // reversed: the last argument first
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = InvokeByName(set, L"Add", kCall, &result, 2, arguments);
  VariantClear(&arguments[0]);
  VariantClear(&arguments[1]);
  VariantClear(&result);
  return hr;
}

// A null BSTR stands for an empty string, so both forms count as empty.
bool Empty(BSTR text) { return !text || !*text; }

}  // namespace

HRESULT HfframeProp::GetProperties(LONG* first, LONG* second) { return KalTellProperties(first, second, kVexOneShotCommand, 0); }

HRESULT HfframeProp::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  hr = ShowProperties();
  // The sheet is modal, so the work is over when ShowProperties returns; the command stops after a
  // failure or a cancel as well.
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}

HRESULT HfframeProp::ShowProperties() {
  FramePropertiesRecord record;
  record.lastPage = g_lastPage;
  // The group opens before loading because LoadNames may add a name set to the element, and that
  // change must belong to the same step.
  HRESULT hr = OpenUndoGroup();
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = LoadRecord(record)) || hr == S_FALSE) {
    // Closing with 1 takes the group back, closing with 0 keeps it. S_FALSE from the loading means
    // that no frame is selected, which is no error for the caller.
    CloseUndoGroup(1);
    m_elementDispatch.reset();
    return hr == S_FALSE ? S_OK : hr;
  }
  if (RunSheet(record) == IDOK) {
    g_lastPage = record.lastPage;
    hr = ApplyRecord(record);
    // A frame that could not even be announced as changing got nothing: the step goes with
    // what the loading added.
    CloseUndoGroup(hr == kNotAnnounced ? 1 : 0);
    // kNotAnnounced is only a marker between these two methods; the caller gets the real failure,
    // which ApplyRecord stored.
    if (hr == kNotAnnounced) hr = m_announceFailure;
  } else {
    CloseUndoGroup(1);
    RestoreNames(record);
  }
  m_elementDispatch.reset();
  return hr;
}

// ---- Loading ----------------------------------------------------------------------------------

HRESULT HfframeProp::LoadRecord(FramePropertiesRecord& record) {
  if (!m_pSelectSet) return S_FALSE;
  com::Ref<IUnknown> found;
  HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    // S_OK moves the walk on to the next element and S_FALSE ends it, so the first element that is
    // an IVexFrame is taken and later ones are ignored.
    if (FAILED(element->QueryInterface(IID_IVexFrame, record.frame.put_void()))) return S_OK;
    element->QueryInterface(IID_IVexRelatedTransform, record.element.put_void());
    found = element;
    return S_FALSE;
  });
  if (FAILED(hr)) return Report(hr);
  if (!found) return S_FALSE;
  com::Ref<IVexFrameDisplay> display = COM_QUERY_AS(IVexFrameDisplay, found.get());
  if (!display) return Report(E_NOINTERFACE);
  LONG mode = 1, color = -1, proportional = 0, choice = 0;
  BSTR style = nullptr;
  BSTR layer = nullptr;
  if (FAILED(hr = display->GetMode(&mode)) || FAILED(hr = display->GetBorderShown(&record.borderShown)) ||
      FAILED(hr = display->GetBorderWidth(&record.borderWidth)) || FAILED(hr = display->GetBorderColor(&color)) ||
      FAILED(hr = display->GetBorderStyle(&style)))
    return Report(hr);
  // The record counts the modes from 0 and the interface from 1: 1 becomes 0, 2 becomes 1 and
  // other values become 2. ApplyDisplay adds the 1 back.
  record.displayMode = mode == 1 ? 0 : mode == 2 ? 1 : 2;
  record.borderColor = color;
  // A null style is kept as empty text, and ApplyDisplay turns empty text back into null.
  record.borderStyle = style ? style : L"";
  SysFreeString(style);
  if (FAILED(hr = record.frame->GetProportional(&proportional)) || FAILED(hr = record.frame->GetScale(&record.scale)) ||
      FAILED(hr = record.frame->GetChoiceAvailable(&choice)) || FAILED(hr = record.frame->GetLayerName(&layer)))
    return Report(hr);
  record.proportional = proportional;
  record.choiceAvailable = choice;
  record.layer = layer ? layer : L"";
  SysFreeString(layer);
  // This interface is optional. Without it the placement fields keep their initial values,
  // ApplyPlacement does nothing and ApplyScale sets the scale on the frame directly.
  if (record.element) {
    tagVexFramePlacement placement{};
    if (FAILED(hr = record.element->GetFramePlacement(&placement))) return Report(hr);
    record.placementValues[0] = placement.values[0];
    record.placementValues[1] = placement.values[1];
    record.fixed = (placement.flags & kVexPlaceFixed) ? 1 : 0;
    record.flagBit30 = (placement.flags & kVexPlaceBit30) ? 1 : 0;
    com::Ref<IVexPlacementObject> sub;
    LONG sizeMode = 1;
    if (SUCCEEDED(record.element->GetPlacementObject(IID_IVexPlacementObject, sub.put_void())) && sub &&
        SUCCEEDED(sub->GetSizeMode(&sizeMode)))
      record.sizeMode = sizeMode;
  }
  com::Ref<IVexGraphic> graphic = COM_QUERY_AS(IVexGraphic, found.get());
  tagGBox range{};
  if (!graphic || FAILED(hr = graphic->GetRange(&range, nullptr))) return Report(FAILED(hr) ? hr : E_NOINTERFACE);
  const double values[4] = {range.low.x, range.low.y, range.high.x, range.high.y};
  // record.range is open to changes by the sheet while m_loadedRange stays as loaded; ApplyScale
  // compares the two to find a new size and takes the centre from the loaded one.
  for (int i = 0; i < 4; ++i) record.range[i] = m_loadedRange[i] = values[i];
  com::Ref<IVexDisplayFlags> flags = COM_QUERY_AS(IVexDisplayFlags, found.get());
  DWORD displayFlags = 0;
  if (flags && SUCCEEDED(flags->GetDisplayFlags(&displayFlags)))
    record.canShowMode3 = (displayFlags & kVexDisplayOwnDrawing) ? 1 : 0;
  if (FAILED(hr = found->QueryInterface(IID_IDispatch, m_elementDispatch.put_void())))
    return Report(hr);
  return LoadNames(record, m_elementDispatch.get());
}

// Reads the names and, without choiceAvailable, also fills in what is missing. An element without
// a set gets one with two empty items; a set without the embedded name gets it from the current
// name, so that the name "Plan" gives the embedded name "Plan". With choiceAvailable only an
// existing name is read and nothing is added.
HRESULT HfframeProp::LoadNames(FramePropertiesRecord& record, IDispatch* element) {
  com::Ref<IDispatch> set;
  HRESULT hr = NameSet(element, set.put());
  if (FAILED(hr)) return Report(hr);
  if (!set && !record.choiceAvailable) {
    if (FAILED(hr = CallOnSets(element, L"Add", set.put())) || !set) return Report(FAILED(hr) ? hr : E_FAIL);
    if (FAILED(hr = AddItem(set.get(), kNameItem, L"")) || FAILED(hr = AddItem(set.get(), kEmbeddedNameItem, L"")))
      return Report(hr);
    ItemValue(set.get(), kEmbeddedNameItem, &record.embeddedName);
  } else if (set) {
    ItemValue(set.get(), kNameItem, &record.name);
    if (!record.choiceAvailable) {
      BSTR embedded = nullptr;
      if (ItemValue(set.get(), kEmbeddedNameItem, &embedded) == S_FALSE) {
        if (FAILED(hr = AddItem(set.get(), kEmbeddedNameItem, record.name ? record.name : L""))) return Report(hr);
        record.embeddedName = record.name ? SysAllocString(record.name) : nullptr;
      } else {
        record.embeddedName = embedded;
      }
    }
  }
  // Empty text is reduced to null, so that a null openingName means that there was no name when
  // the sheet opened.
  if (Empty(record.name)) {
    SysFreeString(record.name);
    record.name = nullptr;
  }
  record.openingName = record.name ? SysAllocString(record.name) : nullptr;
  return S_OK;
}

INT_PTR HfframeProp::RunSheet(FramePropertiesRecord& record) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  // Declared before the pages and the sheet, and so destroyed after them: the resource scope holds
  // while they are built, shown and torn down.
  CmdResourceScope current(resources);
  CInfoPage info(&record, resources);
  CBorderPage border(&record, resources, m_pDocument);
  CKalUserAttrPage attributes;
  attributes.SetCommand(this);
  attributes.SetSelectSet(m_pSelectSet);
  attributes.SetPersistManager(PersistManager());
  CEnclosureSheet sheet(IDS_FRAME_PROPERTIES_CAPTION, nullptr, static_cast<UINT>(record.lastPage));
  // The order of the pages fixes the indexes kept in lastPage: 0, 1 and 2. CBorderPage writes its
  // 1 as a literal, so a new order has to be followed there.
  sheet.AddPage(&info);
  sheet.AddPage(&border);
  sheet.AddPage(&attributes);
  return sheet.DoModal();
}

// ---- Applying -----------------------------------------------------------------------------------

HRESULT HfframeProp::ApplyRecord(FramePropertiesRecord& record) {
  // The frame is announced as changing before anything is written; an engine that refuses
  // leaves it as it was.
  if (HRESULT hr = MarkGraphicModified(record.frame.get(), IID_IVexGraphic); FAILED(hr)) {
    m_announceFailure = Report(hr);
    return kNotAnnounced;
  }
  // Keeps the first failure while the later parts still run, so a refused layer name does not hold
  // back the scale or the name.
  HRESULT first = S_OK;
  auto step = [&first](HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  };
  step(ApplyDisplay(record));
  step(ApplyPlacement(record));
  HRESULT hr = record.frame->SetLayerName(record.layer.Str().c_str());
  if (FAILED(hr)) step(Report(hr));
  step(ApplyScale(record));
  step(WriteName(record));
  return first;
}

HRESULT HfframeProp::ApplyDisplay(const FramePropertiesRecord& record) {
  com::Ref<IVexFrameDisplay> display = COM_QUERY_AS(IVexFrameDisplay, record.frame.get());
  if (!display) return Report(E_NOINTERFACE);
  const LONG wanted = record.displayMode + 1;
  LONG current = 1;
  HRESULT hr = display->GetMode(&current);
  if (FAILED(hr)) return Report(hr);
  bool change = wanted != current;
  // Leaving mode 1 needs the user's consent. A No drops only the change of mode; the border
  // settings below are still written.
  if (change && current == 1) {
    std::wstring caption;
    com::Ref<IVexApplicationInfo> application;
    if (SUCCEEDED(EngGetApplication(IID_IVexApplicationInfo2, application.put_void())) && application &&
        application->GetName())
      caption = resfile::Utf8ToWideLossy(application->GetName());
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    wchar_t question[512] = L"";
    LoadString(resources, IDS_LEAVE_CONTENT_MODE, question, 512);
    change = win::MessageBoxWithId(nullptr, IDS_LEAVE_CONTENT_MODE, question, caption.c_str(), MB_YESNO | MB_TASKMODAL) == IDYES;
  }
  if (change && FAILED(hr = display->SetMode(wanted))) return Report(hr);
  if (FAILED(hr = display->SetBorderShown(record.borderShown))) return Report(hr);
  // With the border off the record holds only a colour of -1, a width of 0 and no style, and these
  // must not replace the frame's own.
  if (record.borderShown != VARIANT_FALSE) {
    if (FAILED(hr = display->SetBorderWidth(record.borderWidth)) || FAILED(hr = display->SetBorderColor(record.borderColor)) ||
        FAILED(hr = display->SetBorderStyle(record.borderStyle.empty() ? nullptr : record.borderStyle.c_str())))
      return Report(hr);
  }
  return S_OK;
}

// Reads the placement afresh and replaces only what the record holds, so the other fields of the
// structure go back as they came.
HRESULT HfframeProp::ApplyPlacement(const FramePropertiesRecord& record) {
  if (!record.element) return S_OK;
  tagVexFramePlacement placement{};
  HRESULT hr = record.element->GetFramePlacement(&placement);
  if (FAILED(hr)) return Report(hr);
  placement.values[0] = record.placementValues[0];
  placement.values[1] = record.placementValues[1];
  // The proportional setting is written only for a placement that carries the link status flag;
  // for others the record's value is ignored.
  if ((placement.flags & kVexPlaceLinkStatus) && FAILED(hr = record.frame->SetProportional(record.proportional)))
    return Report(hr);
  com::Ref<IVexPlacementObject> sub;
  if (SUCCEEDED(record.element->GetPlacementObject(IID_IVexPlacementObject, sub.put_void())) && sub &&
      FAILED(hr = sub->SetSizeMode(record.sizeMode)))
    return Report(hr);
  // Both flags are cleared first and then set from the record, which lets a choice be turned off
  // as well as on: fixed 1 with flagBit30 0 sets the one, clears the other and leaves the
  // remaining bits alone.
  placement.flags = (placement.flags & ~(kVexPlaceFixed | kVexPlaceBit30)) | (record.fixed ? kVexPlaceFixed : 0) |
                    (record.flagBit30 ? kVexPlaceBit30 : 0);
  if (FAILED(hr = record.element->SetFramePlacement(&placement))) return Report(hr);
  return S_OK;
}

// A computed scale is only flagged to be kept, and an element without placement takes the scale
// directly. Otherwise the scale is applied if it differs, and after it the extent.
HRESULT HfframeProp::ApplyScale(const FramePropertiesRecord& record) {
  HRESULT hr = S_OK;
  if (record.scaleComputed) {
    if (!record.element) return S_OK;
    // Size mode 2 on a frame that is not fixed gives 1; size mode 1 or a fixed frame gives 0.
    const LONG flag = record.sizeMode == 1 || record.fixed ? 0 : 1;
    if (FAILED(hr = record.element->KeepComputedScale(flag))) return Report(hr);
    return S_OK;
  }
  if (!record.element) {
    if (FAILED(hr = record.frame->SetScale(record.scale))) return Report(hr);
    return S_OK;
  }
  double current = 1.0;
  if (FAILED(hr = record.frame->GetScale(&current))) return Report(hr);
  // An exact comparison will do, because the record's scale was read with the same GetScale; a
  // frame whose scale was left alone is not scaled again.
  if (current != record.scale) {
    com::Ref<IVexPlacementObject> sub;
    LONG kind = 0;
    if (SUCCEEDED(record.element->GetPlacementObject(IID_IVexPlacementObject, sub.put_void())) && sub)
      sub->GetKind(&kind);
    // The frame grows or shrinks about the middle of its loaded range: corners (0, 0) and (4, 2)
    // give (2, 1).
    const tagGPosition2d centre{(m_loadedRange[0] + m_loadedRange[2]) / 2, (m_loadedRange[1] + m_loadedRange[3]) / 2};
    if (kind == 1) {
      hr = record.frame->SetScale(record.scale);
    } else if (record.fixed || record.sizeMode == 1) {
      // The transform needs the ratio, not the scale itself: going from 0.5 to 1 scales by 2.
      // StoreScale afterwards records the 1, and only if the transform succeeded.
      const tagGTransform3d transform =
          NumMatrix3dFrom2d(NumMatrix2dScalingAbout(record.scale / current, centre));
      com::Ref<IVexTransformable> transformable = COM_QUERY_AS(IVexTransformable, record.frame.get());
      hr = transformable ? transformable->Transform(&transform, 0) : E_NOINTERFACE;
      if (SUCCEEDED(hr)) hr = record.element->StoreScale(record.scale);
    } else {
      hr = record.element->ScaleAbout(record.scale, centre.x, centre.y);
    }
    if (FAILED(hr)) return Report(hr);
  }
  // Only the high corner is compared, so a new size has to be expressed by moving that corner:
  // loaded corners (0, 0) and (4, 2) with a record of (0, 0) and (6, 2) set an extent 6 wide. A
  // change to the low corner alone has no effect.
  if (record.range[2] != m_loadedRange[2] || record.range[3] != m_loadedRange[3]) {
    G2dRect extent{};
    const tagGPosition2d low{record.range[0], record.range[1]}, high{record.range[2], record.range[3]};
    int status = 0;
    G2dRectFromCorners(&extent, &low, &high, &status);
    if (status) return Report(E_INVALIDARG);
    if (FAILED(hr = record.element->SetExtent(&extent))) return Report(hr);
  }
  return S_OK;
}

// A name that is not empty goes into the set, which is made if need be. An empty one removes the
// whole set when choiceAvailable is on; otherwise the embedded name takes its place, and the set
// goes only if that is empty too.
HRESULT HfframeProp::WriteName(const FramePropertiesRecord& record) {
  if (!m_elementDispatch) return S_OK;
  com::Ref<IDispatch> set;
  HRESULT hr = NameSet(m_elementDispatch.get(), set.put());
  if (FAILED(hr)) return Report(hr);
  if (!Empty(record.name)) {
    if (!set) {
      if (FAILED(hr = CallOnSets(m_elementDispatch.get(), L"Add", set.put())) || !set) return Report(FAILED(hr) ? hr : E_FAIL);
      if (FAILED(hr = AddItem(set.get(), kNameItem, record.name))) return Report(hr);
      return S_OK;
    }
    BSTR existing = nullptr;
    // The old text is read only to learn whether the item exists, since a missing one must be
    // added and an existing one overwritten.
    hr = ItemValue(set.get(), kNameItem, &existing);
    SysFreeString(existing);
    hr = hr == S_FALSE ? AddItem(set.get(), kNameItem, record.name) : SetItemValue(set.get(), kNameItem, record.name);
    return FAILED(hr) ? Report(hr) : S_OK;
  }
  if (!set) return S_OK;
  if (record.choiceAvailable) {
    hr = CallOnSets(m_elementDispatch.get(), L"Remove", nullptr);
    return FAILED(hr) ? Report(hr) : S_OK;
  }
  BSTR embedded = nullptr;
  // The result can be ignored: a missing or unreadable item leaves the string null, which counts
  // as empty below.
  ItemValue(set.get(), kEmbeddedNameItem, &embedded);
  if (!Empty(embedded))
    hr = SetItemValue(set.get(), kNameItem, embedded);
  else
    hr = CallOnSets(m_elementDispatch.get(), L"Remove", nullptr);
  SysFreeString(embedded);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// After a cancel the group has taken back what the sheet and the loading did; a name set
// that still exists gets its opening name back.
HRESULT HfframeProp::RestoreNames(const FramePropertiesRecord& record) {
  // With choiceAvailable on, LoadNames added nothing, so there is nothing to put back.
  if (!m_elementDispatch || record.choiceAvailable) return S_OK;
  com::Ref<IDispatch> set;
  if (NameSet(m_elementDispatch.get(), set.put()) != S_OK || !set) return S_OK;
  BSTR name = nullptr;
  ItemValue(set.get(), kNameItem, &name);
  // Null and empty count as the same name. Two real names are compared through a wstring, because
  // comparing the BSTRs themselves would compare pointers.
  const bool same = (Empty(name) && Empty(record.openingName)) ||
                    (!Empty(name) && !Empty(record.openingName) && std::wstring(name) == record.openingName);
  SysFreeString(name);
  if (same) return S_OK;
  // Without an opening name the whole set is removed instead of being left with an empty name.
  HRESULT hr = record.openingName ? SetItemValue(set.get(), kNameItem, record.openingName)
                                  : CallOnSets(m_elementDispatch.get(), L"Remove", nullptr);
  return FAILED(hr) ? Report(hr) : S_OK;
}
