// The head every command class built on a command template opens with: its run-time class,
// the template befriended for its steps, the source path its failures are reported from
// (kSource, private) and its constructors (the second for an outer object) and destructor.
// What follows it is public.
//
//   class KalThingCmd : public KalThingCommand<KalThingCmd> {
//     DECLARE_KAL_COMMAND(KalThingCmd, KalThingCommand, "dcx\\reshaper\\KALTHING")
//     ...
//   };
#pragma once

#include "cmdframe/cmdframe.h"

#define DECLARE_KAL_COMMAND(Cmd, CommandTemplate, source) \
  DECLARE_VEX_COMMAND(Cmd)                                \
  friend class CommandTemplate<Cmd>;                      \
                                                          \
 private:                                                 \
  static constexpr char kSource[] = source;               \
                                                          \
 public:                                                  \
  Cmd();                                                  \
  explicit Cmd(IUnknown* outer);                          \
  ~Cmd() override;
