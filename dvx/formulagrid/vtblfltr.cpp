// The listing filter of the variable table: which variables and dimensions get a row. Three
// options kept in the registry decide it: the name option (named only, unnamed only, all),
// the source of dimensions (shown in the active window, selected, all) and the kind mask
// (bit 0 dimensions, bit 1 plain variables). In the environments "Profile" and "Lumen" only
// dimensions whose display flag is clear are listed.
#include <cwchar>
#include <unordered_set>

#include "basekit/errors.h"
#include "cmdframe/cmdresscope.h"
#include "com/unknown_enum.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "verbframe/vexfencelocate2d.h"
#include "win/api.h"
#include "vtbldlg.h"
#include "vtblmod.h"
#include "vtbloptdlg.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblfltr"

namespace {

constexpr LONG kKindDimension = 1;
constexpr LONG kKindVariable = 2;
// An element inside the window's rectangle or across its border is shown.
constexpr LONG kShownRelations = kVexLocateInside | kVexLocateOverlap;

bool IsGraphic(IUnknown* object) {
  com::Ref<IUnknown> graphic;
  return object && SUCCEEDED(object->QueryInterface(IID_IVexGraphic, graphic.put_void()));
}

// The named flag of an object; false when the name service does not know it.
bool NamedFlag(IVexNameService* names, IUnknown* object, bool* named) {
  LPOLESTR name = nullptr;
  LONG flag = 0;
  if (!names || FAILED(names->NameOf(object, &name, &flag))) return false;
  names->FreeName(name);
  *named = flag != 0;
  return true;
}

// Whether the name option keeps an object of that named flag.
bool NameOptionKeeps(LONG option, bool named) {
  if (option == 1) return !named;
  if (option == 0) return named;
  return true;
}

}  // namespace

int IsDimensionShownInEnvironment(IUnknown* object) {
  if (!object) return 0;
  wchar_t environment[260] = {};
  LONG size = 260;
  HRESULT hr = Application_Get_ActiveEnvironment(environment, &size);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    return 0;
  }
  if (std::wcscmp(environment, L"Profile") != 0 && std::wcscmp(environment, L"Lumen") != 0) return 1;
  com::Ref<IVexDimension> dimension;
  short shown = VARIANT_TRUE;
  if (FAILED(object->QueryInterface(IID_IVexDimension, dimension.put_void())) || FAILED(dimension->GetDisplayFlag(&shown)))
    return 0;
  return shown == 0 ? 1 : 0;
}

com::Ref<IVexNameService> CVarTableDlg::NameService() {
  com::Ref<IVexNameService> names;
  if (m_nameService) m_nameService->QueryInterface(IID_IVexNameService, names.put_void());
  return names;
}

// ---- The full listing ---------------------------------------------------------------------------------

HRESULT CVarTableDlg::ListObjects(LONG source, LONG kinds, LONG names) {
  com::Ref<IVexNameService> service = NameService();
  if (!service) {
    HRerr(E_UNEXPECTED, nullptr, VEX_SOURCE_PATH, __LINE__);  // errors are reported, never returned
    return S_OK;
  }
  if (kinds & kKindDimension) {
    com::Ref<IEnumUnknown> dimensions;
    if (source == 0) {
      VexArray<IUnknown*> shown;
      com::Ref<IUnknown> window;
      Document_Get_LastActiveWindow(m_manager, IID_IUnknown, window.put_void());
      if (window && SUCCEEDED(CollectWindowElements(window.get(), shown))) {
        EnumerateObjects(shown, dimensions.put());
        for (int i = 0; i < shown.GetSize(); ++i) shown[i]->Release();
      }
    } else if (source == 1) {
      com::Ref<IVexSelectSet> set;
      if (SUCCEEDED(GetViewSelectSet(set.put()))) set->Enumerate(dimensions.put());
    } else if (source == 2) {
      service->EnumAll(dimensions.put());
    }
    if (dimensions) ListPass(dimensions.get(), kKindDimension, names, service.get());
  }
  if (kinds & kKindVariable) {
    // The named ones and all of them come from the same enumeration: the name option keeps
    // the right ones. Variables come after the dimensions, so a variable typed into the
    // new-variable row keeps its place when the table lists again.
    com::Ref<IEnumUnknown> variables;
    if (SUCCEEDED(service->EnumAll(variables.put())) && variables)
      ListPass(variables.get(), kKindVariable, names, service.get());
  }
  return S_OK;
}

void CVarTableDlg::ListPass(IEnumUnknown* objects, LONG kind, LONG nameOption, IVexNameService* names) {
  com::Ref<IUnknown> object;
  while (objects->Next(1, object.put(), nullptr) == S_OK) {
    com::Ref<IVexVariable> variable;
    if (!object || FAILED(object->QueryInterface(IID_IVexVariable, variable.put_void()))) continue;
    short flags = 0;
    variable->GetFlags(&flags);
    if (flags == 0) {
      bool named = false;
      NamedFlag(names, object.get(), &named);
      variable->UpdateFlags(15, 15);
      flags = 15;
    }
    if (!(flags & 4)) continue;
    const LONG own = IsGraphic(object.get()) ? (IsDimensionShownInEnvironment(object.get()) ? kKindDimension : 0)
                                             : kKindVariable;
    if (!(own & kind)) continue;
    if (nameOption != 2) {
      bool named = false;
      if (!NamedFlag(names, object.get(), &named) || !NameOptionKeeps(nameOption, named)) continue;
    }
    AddOrFlagObject(0, object.get());
  }
}

// ---- One object --------------------------------------------------------------------------------------------

int CVarTableDlg::IsObjectListed(IUnknown* object) {
  com::Ref<IVexVariable> variable;
  if (!object || FAILED(object->QueryInterface(IID_IVexVariable, variable.put_void()))) return 1;
  VtblFilterOptions options{0, 2, 2};
  VtblFilterOptionsIo(&options, 1);
  const bool graphic = IsGraphic(object);
  if (options.kinds & kKindDimension) {
    if (!graphic) {
      if (!(options.kinds & kKindVariable)) return 1;
    } else if (options.source == 1) {
      com::Ref<IVexSelectSet> set;
      HRESULT hr = GetViewSelectSet(set.put());
      if (FAILED(hr)) {
        HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
        return 1;
      }
      if (set->Contains(object) != S_OK) return 1;
    } else if (options.source == 2) {
      if (!IsDimensionShownInEnvironment(object)) return 1;
    }
  } else if (graphic || !(options.kinds & kKindVariable)) {
    return 1;
  }
  short flags = 0;
  variable->GetFlags(&flags);
  if (!(flags & 4)) return 1;
  if (options.names == 2) return 0;
  bool named = false;
  if (!NamedFlag(NameService().get(), object, &named)) return 1;
  return NameOptionKeeps(options.names, named) ? 0 : 1;
}

// ---- The filter command --------------------------------------------------------------------------------------

void CVarTableDlg::OnFilterCommand() {
  CmdResourceScope resources;
  CVarTableOptionsDlg options(this);
  if (options.DoModal() != IDOK) return;
  VexArray<LONG> none;
  ReplaceRowIds(none);
  ListObjects(options.m_source, options.m_kinds, options.m_names);
  HRESULT hr = RefreshRows(options.m_source, 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
}

// ---- Row ids -----------------------------------------------------------------------------------------------------

HRESULT CVarTableDlg::CopyRowIds(VexArray<LONG>& ids) {
  ids.SetSize(m_rowIds.GetSize());
  for (int row = 0; row < m_rowIds.GetSize(); ++row) ids[row] = m_rowIds[row];
  return S_OK;
}

// The rows whose dimension display the table cleared: those whose ids stay keep the mark,
// the others give the display back.
std::unordered_set<LONG> CVarTableDlg::KeepClearedDisplays(const VexArray<LONG>& ids) {
  std::unordered_set<LONG> staying, cleared;
  for (int i = 0; i < ids.GetSize(); ++i) staying.insert(ids[i]);
  for (int row = 0; row < m_rowIds.GetSize(); ++row) {
    if (!(m_rowFlags[row] & kRowDimensionCleared)) continue;
    if (staying.count(m_rowIds[row])) cleared.insert(m_rowIds[row]);
    else RestoreRowDisplay(row);
  }
  return cleared;
}

HRESULT CVarTableDlg::ReplaceRowIds(const VexArray<LONG>& ids) {
  ++m_relists;
  const std::unordered_set<LONG> cleared = KeepClearedDisplays(ids);
  InvalidateRowIndex();
  m_rowIds.SetSize(0);
  m_rowUnits.SetSize(0);
  m_rowFlags.SetSize(0);
  m_rowIds.SetSize(ids.GetSize());
  for (int i = 0; i < ids.GetSize(); ++i) m_rowIds[i] = ids[i];
  m_rowUnits.SetSize(ids.GetSize());
  m_rowFlags.SetSize(ids.GetSize());
  for (int i = 0; i < ids.GetSize(); ++i)
    if (cleared.count(ids[i])) m_rowFlags[i] = kRowDimensionCleared;
  const LONG surplus = DatatblRowCount(m_grid) - ids.GetSize() - 1;
  if (surplus > 0) {
    for (LONG i = 0; i < surplus; ++i) AppendRowEntry();
    m_grid.SetProperty(13, VT_BOOL, FALSE);
    m_deletingRows = 1;
    m_deletionAllowed = 0;
    for (LONG i = 0; i < surplus; ++i) RemoveRowAt(ids.GetSize());
    m_deletingRows = 0;
    m_deletionAllowed = 1;
    m_grid.SetProperty(13, VT_BOOL, TRUE);
  }
  return FullRefresh(1);
}

// ---- Window elements ---------------------------------------------------------------------------------------------

// The elements the window shows: those a fence of its client rectangle holds or crosses, in
// the drawing's order (backmost first, as the other sources list them). A group counts as
// itself; its members get no rows of their own.
HRESULT CVarTableDlg::CollectWindowElements(IUnknown* window, VexArray<IUnknown*>& out) {
  out.SetSize(0);
  com::Ref<IVexView> view;
  if (!window || FAILED(window->QueryInterface(IID_IVexView, view.put_void())))
    return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  HWND handle = nullptr;
  RECT client{};
  HRESULT hr = view->GetWindow(&handle);
  if (SUCCEEDED(hr) && (!handle || !::GetClientRect(handle, &client))) hr = E_FAIL;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  VexFenceLocate2d fence([](const tagVexLOCATERESULT& result) { return (result.relation & kShownRelations) != 0; },
                         [](IUnknown*, bool* excluded) {
                           *excluded = false;
                           return S_OK;
                         });
  VexArray<IUnknown*, IUnknown*> located;
  hr = fence.Locate(window, POINT{client.left, client.top}, POINT{client.right, client.bottom}, false, located);
  for (int i = located.GetSize() - 1; i >= 0; --i) {  // the locate gives the top-most first
    if (SUCCEEDED(hr) && IsGraphic(located[i])) out.Add(located[i]);
    else located[i]->Release();
  }
  if (FAILED(hr)) {
    for (int i = 0; i < out.GetSize(); ++i) out[i]->Release();
    out.SetSize(0);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return S_OK;
}

HRESULT CVarTableDlg::EnumerateObjects(VexArray<IUnknown*>& objects, IEnumUnknown** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = nullptr;
  if (objects.GetSize() == 0) return S_OK;
  std::vector<IUnknown*> items;
  items.reserve(static_cast<size_t>(objects.GetSize()));
  for (int i = 0; i < objects.GetSize(); ++i) {
    if (!objects[i]) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
    items.push_back(objects[i]);
  }
  com::UnknownEnum* each = com::UnknownEnum::Create(items);
  if (!each) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  each->Reset();
  *out = each;
  return S_OK;
}
