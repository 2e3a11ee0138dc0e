// Event sink maps: the handlers a window class gives to the events of the ActiveX controls
// of its dialog, by control id and event dispatch id. A handler's parameters follow the
// event's VTS_ list; a by-reference parameter (VTS_PI4: long*) writes back to the control.
//
//   BEGIN_EVENTSINK_MAP(KalThingPage, CKalPropertyPage)
//     ON_EVENT(KalThingPage, 20342, 6, OnCellEdited, VTS_I4 VTS_I4)
//     ON_EVENT(KalThingPage, 20342, 50, OnBeforeEdit, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
//   END_EVENTSINK_MAP()
#pragma once

#include "afx/classmap.h"
#include "afx/dispmap.h"

#define VTS_PI2 "\x42"  // short*: written back to the caller
#define VTS_PI4 "\x43"  // long*: written back to the caller

namespace afx_disp {

// A by-reference integer: the handler writes into a value of its own type, which goes back
// into the caller's variable when the call ends.
template <class T, class Target, VARTYPE Type>
struct RefArg {
  HRESULT Load(VARIANT* source, VARTYPE) {
    if (source->vt != (Type | VT_BYREF) || !source->byref) return DISP_E_TYPEMISMATCH;
    target = static_cast<Target*>(source->byref);
    value = static_cast<T>(*target);
    return S_OK;
  }
  T* Get() { return &value; }
  ~RefArg() {
    if (target) *target = static_cast<Target>(value);
  }
  T value{};
  Target* target = nullptr;
};

template <> struct Arg<long*> : RefArg<long, LONG, VT_I4> {};
template <> struct Arg<int*> : RefArg<int, LONG, VT_I4> {};
template <> struct Arg<short*> : RefArg<short, SHORT, VT_I2> {};

}  // namespace afx_disp

struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtrlID;  // 0 ends the map
  DISPID dispid;
  AFX_DISPMAP_ENTRY handler;
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// Runs target's handler of the event of control id, most derived map first: S_FALSE when no
// map has one, else S_OK, or the failure of converting the event's arguments.
HRESULT AfxDispatchControlEvent(CCmdTarget* target, UINT id, DISPID event, DISPPARAMS* params);

#define DECLARE_EVENTSINK_MAP() AFX_DECLARE_CLASS_MAP(AFX_EVENTSINKMAP, EventSinkMap)

#define BEGIN_EVENTSINK_MAP(theClass, baseClass) AFX_BEGIN_CLASS_MAP(theClass, baseClass, AFX_EVENTSINKMAP, EventSinkMap, AFX_EVENTSINKMAP_ENTRY)

#define END_EVENTSINK_MAP() AFX_END_CLASS_MAP(AFX_EVENTSINKMAP, EventSinkMap, 0, DISPID_UNKNOWN, {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, false, nullptr, nullptr})

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
  {id, dispid, {"", dispid, vtsParams, VT_EMPTY, false, afx_disp::Method<&theClass::pfnHandler>(), nullptr}},
