// The head every command class built on a command template opens with: its run-time class,
// the template befriended for its steps, the source path its failures are reported from
// (kSource, private) and its constructors (the second for an outer object) and destructor.
// What follows it is public. KalCommand (kalcommand.h), which every command template may
// stand on, is befriended too.
//
//   class KalThingCmd : public KalThingCommand<KalThingCmd> {
//     DECLARE_KAL_COMMAND(KalThingCmd, KalThingCommand, "dcx\\reshaper\\KALTHING")
//     ...
//   };
//
// A command standing on KalCommand<Cmd, Base> itself opens with DECLARE_KAL_COMMAND_ON(Cmd,
// Base, source): the same head. A family base that opens the life of its commands (a class
// of its own that derives from KalCommand<itself, Base>) opens with
// DECLARE_KAL_COMMAND_FAMILY(Family, source): its run-time class, the befriended template
// and kSource, no constructors; what follows it is public. A command of such a family opens
// with DECLARE_KAL_FAMILY_COMMAND(Cmd, source): its run-time class, kSource, its
// constructor and destructor (the family base holds the module lock and the resource handle).
#pragma once

#include "cmdframe/cmdframe.h"

template <class Cmd, class Base>
class KalCommand;

#define DECLARE_KAL_COMMAND_FAMILY(Family, source) \
  DECLARE_DYNAMIC(Family)                          \
  template <class, class>                          \
  friend class KalCommand;                         \
                                                   \
 private:                                          \
  static constexpr char kSource[] = source;        \
                                                   \
 public:

#define DECLARE_KAL_FAMILY_COMMAND(Cmd, source) \
  DECLARE_VEX_COMMAND(Cmd)                      \
                                                \
 private:                                       \
  static constexpr char kSource[] = source;     \
                                                \
 public:                                        \
  Cmd();                                        \
  ~Cmd() override;

// The head of a command on KalCommand<Cmd, Base> without its constructors (a family's head
// declares those its base takes). What follows it is public.
#define DECLARE_KAL_COMMAND_CLASS(Cmd, Base, source) \
  DECLARE_VEX_COMMAND(Cmd)                           \
  friend class KalCommand<Cmd, Base>;                \
                                                     \
 private:                                            \
  static constexpr char kSource[] = source;          \
                                                     \
 public:

#define DECLARE_KAL_COMMAND_ON(Cmd, Base, source) \
  DECLARE_KAL_COMMAND_CLASS(Cmd, Base, source)    \
  Cmd();                                          \
  explicit Cmd(IUnknown* outer);                  \
  ~Cmd() override;

#define DECLARE_KAL_COMMAND(Cmd, CommandTemplate, source) \
  DECLARE_VEX_COMMAND(Cmd)                                \
  friend class CommandTemplate<Cmd>;                      \
  template <class, class>                                 \
  friend class KalCommand;                                \
                                                          \
 private:                                                 \
  static constexpr char kSource[] = source;               \
                                                          \
 public:                                                  \
  Cmd();                                                  \
  explicit Cmd(IUnknown* outer);                          \
  ~Cmd() override;
