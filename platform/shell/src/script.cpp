#include "shell/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "win/types.h"

namespace shell {
namespace {

using Kind = ScriptAction::Kind;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits into words; a quoted word keeps its spaces (\" and \\ escape). A word that begins
// with '#' outside quotes starts a trailing comment.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

std::optional<double> Number(const std::string& word) {
  double v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> Integer(const std::string& word) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

// Parses the words of one line after the action name.
class LineParser {
 public:
  LineParser(std::vector<std::string> words, ScriptAction& action) : words_(std::move(words)), action_(action) {}

  bool Coordinates(size_t count) {
    for (size_t k = 0; k < count; ++k) {
      if (!More()) return Fail("expected " + std::to_string(count) + " coordinates");
      auto v = Number(words_[pos_]);
      if (!v) return Fail("'" + words_[pos_] + "' is not a number");
      action_.values.push_back(*v);
      ++pos_;
    }
    return true;
  }
  bool PositiveInteger(int& out, const std::string& what) {
    if (!More()) return Fail("expected " + what);
    auto v = Integer(words_[pos_]);
    if (!v || *v < 0) return Fail("'" + words_[pos_] + "' is not a valid " + what);
    out = *v;
    ++pos_;
    return true;
  }
  bool OptionalCount(int& out) {
    out = 1;
    if (!More()) return true;
    if (!PositiveInteger(out, "count")) return false;
    return out > 0 || Fail("count must be at least 1");
  }
  bool Modifiers() {
    static const std::map<std::string, int> names = {{"shift", kShift}, {"ctrl", kCtrl}, {"alt", kAlt}};
    for (; More(); ++pos_) {
      auto it = names.find(words_[pos_]);
      if (it == names.end()) return Fail("unexpected word '" + words_[pos_] + "' (modifiers are shift, ctrl, alt)");
      action_.modifiers |= it->second;
    }
    return true;
  }
  bool End() { return !More() || Fail("unexpected word '" + words_[pos_] + "'"); }
  bool More() const { return pos_ < words_.size(); }
  const std::string& Peek() const { return words_[pos_]; }
  std::string Take() { return words_[pos_++]; }
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  std::string error;

 private:
  std::vector<std::string> words_;
  size_t pos_ = 0;
  ScriptAction& action_;
};

bool ParsePointer(LineParser& p, ScriptAction& a) { return p.Coordinates(2) && p.Modifiers(); }

bool ParseDrag(LineParser& p, ScriptAction& a) {
  if (!p.Coordinates(4)) return false;
  if (p.More() && p.Peek() == "steps") {
    p.Take();
    if (!p.PositiveInteger(a.steps, "step count")) return false;
    if (a.steps < 1) return p.Fail("steps must be at least 1");
  }
  return p.Modifiers();
}

bool ParseView(LineParser& p, ScriptAction& a) {
  if (!p.Coordinates(3)) return false;
  if (p.More() && !p.Coordinates(2)) return false;
  if (a.values.size() == 3) a.values.insert(a.values.end(), {0.0, 0.0});
  if (a.values[0] < 1 || a.values[1] < 1 || a.values[0] != std::floor(a.values[0]) || a.values[1] != std::floor(a.values[1]))
    return p.Fail("the window size must be whole pixels, at least 1");
  if (a.values[2] <= 0) return p.Fail("the scale must be positive");
  return p.End();
}

bool ParseKey(LineParser& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a key name");
  std::string name = p.Take();
  a.id = KeyCodeOfName(name);
  if (a.id == 0) return p.Fail("unknown key '" + name + "'");
  return p.Modifiers();
}

bool ParseAnswer(LineParser& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected 'messagebox' or 'dialog'");
  std::string what = p.Take();
  if (what == "messagebox") {
    a.kind = Kind::AnswerMessageBox;
    if (!p.More()) return p.Fail("expected the answer");
    std::string answer = p.Take();
    a.id = AnswerOfName(answer);
    if (a.id == 0) return p.Fail("unknown answer '" + answer + "'");
    return p.End();
  }
  if (what != "dialog") return p.Fail("expected 'messagebox' or 'dialog', not '" + what + "'");
  a.kind = Kind::AnswerDialog;
  if (!p.PositiveInteger(a.id, "dialog id")) return false;
  while (p.More() && p.Peek() == "set") {
    p.Take();
    int control = 0;
    if (!p.PositiveInteger(control, "control id")) return false;
    if (!p.More()) return p.Fail("expected the text of control " + std::to_string(control));
    a.controls.emplace_back(control, p.Take());
  }
  if (!p.More() || p.Take() != "press") return p.Fail("expected 'press BUTTON_ID'");
  if (!p.More()) return p.Fail("expected the button id");
  std::string button = p.Take();
  a.button = AnswerOfName(button);
  if (a.button == 0) return p.Fail("'" + button + "' is not a button id");
  return p.End();
}

bool ParseFile(LineParser& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a file name");
  a.text = p.Take();
  return p.End();
}

// The text after the first `skip` words of the line, trimmed.
std::string RestOfLine(const std::string& line, int skip) {
  std::istringstream in(line);
  std::string word;
  for (int k = 0; k < skip; ++k) in >> word;
  std::string rest;
  std::getline(in, rest);
  return Trim(rest);
}

bool ParseAction(const std::string& line, ScriptAction& a, std::string& error) {
  std::vector<std::string> words;
  if (!Tokenize(line, words, error)) return false;
  std::string name = words.front();
  words.erase(words.begin());
  LineParser p(words, a);
  static const std::map<std::string, Kind> pointer = {{"move", Kind::Move},   {"press", Kind::Press},
                                                      {"release", Kind::Release}, {"click", Kind::Click},
                                                      {"rclick", Kind::RClick}, {"dblclick", Kind::DblClick}};
  bool ok = false;
  if (auto it = pointer.find(name); it != pointer.end()) {
    a.kind = it->second;
    ok = ParsePointer(p, a);
  } else if (name == "view") {
    a.kind = Kind::View;
    ok = ParseView(p, a);
  } else if (name == "drag") {
    a.kind = Kind::Drag;
    ok = ParseDrag(p, a);
  } else if (name == "start") {
    a.kind = Kind::Start;
    ok = p.More() || p.Fail("expected a program id or {class id}");
    if (ok) {
      a.text = p.Take();
      a.argument = RestOfLine(line, 2);
    }
  } else if (name == "key") {
    a.kind = Kind::Key;
    ok = ParseKey(p, a);
  } else if (name == "type") {
    a.kind = Kind::Type;
    ok = p.PositiveInteger(a.id, "field id");
    if (ok) {
      a.text = RestOfLine(line, 2);
      ok = !a.text.empty() || p.Fail("expected the text to type");
    }
  } else if (name == "unlock" || name == "button") {
    a.kind = name == "unlock" ? Kind::Unlock : Kind::Button;
    ok = p.PositiveInteger(a.id, name == "unlock" ? "field id" : "button id") && p.End();
  } else if (name == "wait") {
    a.kind = Kind::Wait;
    ok = p.PositiveInteger(a.id, "time in milliseconds") && p.End();
  } else if (name == "answer") {
    ok = ParseAnswer(p, a);
  } else if (name == "undo" || name == "redo") {
    a.kind = name == "undo" ? Kind::Undo : Kind::Redo;
    ok = p.OptionalCount(a.id) && p.End();
  } else if (name == "pref") {
    a.kind = Kind::Pref;
    ok = p.More() || p.Fail("expected a preference name");
    if (ok) {
      a.text = p.Take();
      ok = p.More() || p.Fail("expected the value of " + a.text);
    }
    if (ok) {
      a.argument = p.Take();
      ok = p.End();
    }
  } else if (name == "dump" || name == "save") {
    a.kind = name == "dump" ? Kind::Dump : Kind::Save;
    ok = ParseFile(p, a);
  } else {
    error = "unknown action '" + name + "'";
    return false;
  }
  if (!ok) error = p.error;
  return ok;
}

}  // namespace

int KeyCodeOfName(const std::string& name) {
  static const std::map<std::string, int> keys = {
      {"ESCAPE", VK_ESCAPE}, {"DELETE", VK_DELETE}, {"RETURN", VK_RETURN}, {"TAB", VK_TAB},
      {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},   {"UP", VK_UP},         {"DOWN", VK_DOWN},
      {"BACK", VK_BACK},     {"SPACE", VK_SPACE},   {"HOME", VK_HOME},     {"END", VK_END},
      {"INSERT", VK_INSERT}};
  std::string upper = Upper(name);
  if (auto it = keys.find(upper); it != keys.end()) return it->second;
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) return upper[0];
  if (upper.size() >= 2 && upper[0] == 'F') {
    auto n = Integer(upper.substr(1));
    if (n && *n >= 1 && *n <= 12) return VK_F1 + *n - 1;
  }
  return 0;
}

int AnswerOfName(const std::string& name) {
  static const std::map<std::string, int> answers = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                                     {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                                     {"NO", IDNO},       {"HELP", IDHELP}};
  std::string upper = Upper(name);
  if (upper.rfind("ID", 0) == 0 && answers.count(upper.substr(2))) upper = upper.substr(2);
  if (auto it = answers.find(upper); it != answers.end()) return it->second;
  auto n = Integer(name);
  return n && *n > 0 ? *n : 0;
}

ScriptParseResult ParseScript(std::istream& in) {
  ScriptParseResult result;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptAction action;
    action.line = number;
    std::string error;
    if (!ParseAction(trimmed, action, error)) {
      result.errorLine = number;
      result.error = error;
      return result;
    }
    result.actions.push_back(std::move(action));
  }
  return result;
}

}  // namespace shell
