// Command associations: the command that runs for an action on an element of a class
// (its modify command, its double-click command, ...), or by default for an action
// whatever the element. Built-in associations name the system's own commands; entries in
// the registry (see prefkeeper/preferences.h) replace them. Stateless.
#pragma once

#include <string>

#include "win/types.h"

class KalCmdAssocPrefs {
 public:
  enum CmdAssocType : int {
    CmdAssocModify = 0,
    CmdAssocRightClick = 1,
    CmdAssocDoubleClick = 3,
    CmdAssocDelete = 4,
    CmdAssocCopy = 5,
    CmdAssocCut = 6,
    CmdAssocPaste = 7,
  };
  // What an association names; the same kinds as an element's own command information.
  enum CommandKind : int {
    NoCommand = -1,
    CommandClass = 0,  // a command class by class id, optionally from a library file
    CommandMacro = 1,  // a macro by name, with its argument text
  };
  struct Association {
    int kind = NoCommand;
    CLSID clsid = {};
    std::wstring library;
    std::wstring macro;
    std::wstring arguments;
  };
  // The answer when nothing is associated.
  static constexpr HRESULT kNoAssociation = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

  // Fills the outputs and answers S_OK, or kNoAssociation; E_POINTER when kind or clsid
  // is null (the texts may be null when not wanted).
  HRESULT FindAssociation(int type, REFCLSID elementClass, int* kind, CLSID* clsid, std::wstring* library,
                          std::wstring* macro, std::wstring* arguments) const;
  HRESULT FindDefaultAssociation(int type, int* kind, CLSID* clsid, std::wstring* library, std::wstring* macro,
                                 std::wstring* arguments) const;

  // Stores an association; kind NoCommand stores "nothing runs", hiding a built-in one.
  HRESULT SetAssociation(int type, REFCLSID elementClass, const Association& association);
  HRESULT SetDefaultAssociation(int type, const Association& association);
};
