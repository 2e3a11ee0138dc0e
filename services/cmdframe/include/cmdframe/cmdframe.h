// What every command class of a module shares: the module's resource library, the
// module lock a command holds from its CmdInit to its destructor, and the run-time class
// with the object factory that creates the command under the engine's module state.
//
//   // kalthingcmd.h
//   class KalThingCmd : public KalPlace { DECLARE_VEX_COMMAND(KalThingCmd) ... };
//   // kalthingcmd.cpp
//   IMPLEMENT_VEX_COMMAND(KalThingCmd, KalPlace, CLSID_KalThingCmd, L"Thing_Command")
//   int KalThingCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }
//   void KalThingCmd::CmdInit() { KalPlace::CmdInit(); ...; CmdFrameLockModule(); }
//   KalThingCmd::~KalThingCmd() { ...; CmdFrameUnlockModule(); }
// (A placement command on KalPlaceCommand gets the lock and the run-time class from
// kalplacecmd.h.)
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
