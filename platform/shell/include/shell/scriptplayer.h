// Plays a parsed session script on a session, one action after the other.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/script.h"

namespace shell {

class Session;

class ScriptPlayer {
 public:
  // Exit codes of drawshell.
  static constexpr int kDone = 0;
  static constexpr int kFailed = 1;     // an action could not be carried out
  static constexpr int kMalformed = 2;  // the script does not follow the grammar

  ScriptPlayer(Session& session, std::string scriptName, std::ostream& errors)
      : session_(session), scriptName_(std::move(scriptName)), errors_(errors) {}

  int Play(const std::vector<ScriptAction>& actions);
  int PlayText(std::istream& script);

 private:
  // What the player does for each kind of action (scriptplayer.cpp).
  struct Performers;

  bool PointsFit(const ScriptAction& action, std::string* error) const;
  bool Perform(const ScriptAction& action, std::string* error);
  int Fail(int line, const std::string& message, int code);
  // A message about the line on the error stream; the script goes on.
  void Note(int line, const std::string& message);

  Session& session_;
  std::string scriptName_;
  std::ostream& errors_;
};

}  // namespace shell
