// What every command class of a module shares: the module's resource library, the module
// lock a live command holds, and the run-time class with the object factory that creates the
// command under the engine's module state. A command takes them from its template's head
// (kalcommandhead.h, kalcommandimpl.h; a placement: DECLARE_KAL_PLACE_COMMAND, kalplacecmd.h):
//
//   // kalthingcmd.h
//   class KalThingCmd : public KalCommand<KalThingCmd, KalMsgTarget> {
//     DECLARE_KAL_COMMAND_ON(KalThingCmd, KalMsgTarget, "dcx\\clipper\\KALTHING")
//     ...
//   };
//   // kalthingcmd.cpp
//   IMPLEMENT_KAL_COMMAND(KalThingCmd, KalMsgTarget, CLSID_KalThingCmd, L"Thing_Command")
// (KalCommand answers GetResourceHandle and holds the lock.) Below: what those heads use.
#pragma once

#include <new>

#include "afx/modstate.h"
#include "afx/olefact.h"
#include "drawcore/eng.h"

// The module's resource library: stored in *out with answer 1; 0 (out untouched) when
// out is null or no library is attached.
int CmdFrameGetResourceHandle(HINSTANCE* out);
// Set by the application object's start-up and shut-down.
void CmdFrameSetResourceHandle(HINSTANCE resources);
// One module lock per live command, taken under the module's own state.
void CmdFrameLockModule();
void CmdFrameUnlockModule();

#define DECLARE_VEX_COMMAND(class_name) \
  DECLARE_DYNAMIC(class_name)           \
  static CObject* CreateObject();

// The creation function makes the engine's module state current: commands belong to the
// engine's state, not to the module's. One object factory per class (multiple instances
// off), registered in the module's factory list when the module's statics are built.
#define IMPLEMENT_VEX_COMMAND(class_name, base_class_name, clsid, progId)          \
  CObject* class_name::CreateObject() {                                             \
    AFX_MANAGE_STATE(EngGetModuleState());                                          \
    return new (std::nothrow) class_name;                                           \
  }                                                                                 \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
  static COleObjectFactory g_factory##class_name(clsid, RUNTIME_CLASS(class_name), FALSE, progId);
// The same, with a creation function that leaves the module state as it finds it (the
// command only allocates and constructs itself).
#define IMPLEMENT_VEX_COMMAND_IN_CALLER_STATE(class_name, base_class_name, clsid, progId) \
  CObject* class_name::CreateObject() { return new (std::nothrow) class_name; }          \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)  \
  static COleObjectFactory g_factory##class_name(clsid, RUNTIME_CLASS(class_name), FALSE, progId);
