// The definitions every command built on a command base opens with: its run-time class
// (runtimeBase is the class it names as its base) and its two constructors, which hand the
// outer object on to the command's CommandBase (the base names itself so) and leave the rest
// to the members' initialisers. The command defines its destructor itself.
#pragma once

#include "cmdframe/cmdframe.h"

#define IMPLEMENT_KAL_COMMAND(Cmd, runtimeBase, clsid, progId) \
  IMPLEMENT_VEX_COMMAND(Cmd, runtimeBase, clsid, progId)       \
  Cmd::Cmd() = default;                                        \
  Cmd::Cmd(IUnknown* outer) : CommandBase(outer) {}
// The same for a command whose constructors run its CmdInit (a command base that fills
// the command's members there).
#define IMPLEMENT_KAL_COMMAND_CMDINIT(Cmd, runtimeBase, clsid, progId) \
  IMPLEMENT_VEX_COMMAND(Cmd, runtimeBase, clsid, progId)               \
  Cmd::Cmd() { CmdInit(); }                                            \
  Cmd::Cmd(IUnknown* outer) : CommandBase(outer) { CmdInit(); }
// The same for a command whose creation function leaves the module state as it finds it.
#define IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(Cmd, runtimeBase, clsid, progId) \
  IMPLEMENT_VEX_COMMAND_IN_CALLER_STATE(Cmd, runtimeBase, clsid, progId)       \
  Cmd::Cmd() = default;                                                        \
  Cmd::Cmd(IUnknown* outer) : CommandBase(outer) {}
