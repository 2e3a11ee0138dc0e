/*
 * Turns typed C++ calls into property reads and writes on an ActiveX grid, addressed by dispatch
 * id through CWnd. Create makes the control site window and subclasses it, so that later accessor
 * calls reach the control through this object. The object getters share one read, which passes the
 * reference it gets on to the caller.
 */
#include "propspt/datatbl5.h"

#include "afx/olecontrolsite.h"

IMPLEMENT_DYNCREATE(CDatatbl5, CWnd)

namespace {

constexpr DISPID kDatatblFont = -512;
constexpr DISPID kDatatblSetting = 4;
constexpr DISPID kDatatblEditObject = 21;
constexpr DISPID kDatatblRows = 22;
constexpr DISPID kDatatblColumns = 23;
constexpr DISPID kDatatblCells = 24;

// {E9C9692E-F93C-11D1-ABB0-0040054FC6FB}
constexpr CLSID kDatatblClsid = {0xE9C9692E, 0xF93C, 0x11D1, {0xAB, 0xB0, 0x00, 0x40, 0x05, 0x4F, 0xC6, 0xFB}};

}  // namespace

const CLSID& CDatatbl5::GetClsid() { return kDatatblClsid; }

BOOL CDatatbl5::Create(LPCWSTR, LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  HWND site = AfxCreateControlSite(GetClsid(), static_cast<int>(id), style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr);
  if (!site) return FALSE;
  // A site that could not be bound has no object to look after it, so it is destroyed before
  // failure is reported.
  if (SubclassWindow(site)) return TRUE;
  ::DestroyWindow(site);
  return FALSE;
}

LPDISPATCH CDatatbl5::GetFont() { return GetObjectMember(kDatatblFont); }

void CDatatbl5::SetFont(LPDISPATCH font) { SetProperty(kDatatblFont, VT_DISPATCH, font); }

long CDatatbl5::GetGridSetting() {
  LONG setting = 0;
  GetProperty(kDatatblSetting, VT_I4, &setting);
  return setting;
}

void CDatatbl5::SetGridSetting(long setting) { SetProperty(kDatatblSetting, VT_I4, static_cast<LONG>(setting)); }

LPDISPATCH CDatatbl5::GetEditObject() { return GetObjectMember(kDatatblEditObject); }
LPDISPATCH CDatatbl5::GetRows() { return GetObjectMember(kDatatblRows); }
LPDISPATCH CDatatbl5::GetColumns() { return GetObjectMember(kDatatblColumns); }
LPDISPATCH CDatatbl5::GetCells() { return GetObjectMember(kDatatblCells); }

LPDISPATCH CDatatbl5::GetObjectMember(DISPID member) {
  // The result of GetProperty is not looked at, so starting from null makes a failed read come out
  // as no object.
  LPDISPATCH object = nullptr;
  GetProperty(member, VT_DISPATCH, &object);
  return object;
}
