#include "shell/docwriter.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "resfile/utf8.h"
#include "shell/session.h"

namespace shell {
namespace {

std::string Utf8(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

nlohmann::json EventJson(const win::Event& e) {
  nlohmann::json j = {{"type", e.type}};
  if (e.type == "beep") {
    j["beepType"] = e.flags;
  } else if (e.type == "messageBox") {
    j["textId"] = e.textId;
    j["text"] = Utf8(e.text);
    j["caption"] = Utf8(e.caption);
    j["flags"] = e.flags;
    j["answer"] = e.answer;
  } else if (e.type == "error") {
    char hr[16];
    std::snprintf(hr, sizeof hr, "0x%08X", static_cast<unsigned>(e.hr));
    j["hr"] = hr;
    j["source"] = e.source;
    j["line"] = e.line;
    if (!e.text.empty()) j["text"] = Utf8(e.text);
  } else if (e.type == "process") {
    j["commandLine"] = Utf8(e.text);
  } else {
    if (e.textId) j["textId"] = e.textId;
    if (!e.text.empty()) j["text"] = Utf8(e.text);
    if (e.answer) j["answer"] = e.answer;
  }
  return j;
}

}  // namespace

std::string DocumentJson(const Session& session) {
  nlohmann::json events = nlohmann::json::array();
  for (const auto& e : win::Host::Current().Events().Events()) events.push_back(EventJson(e));
  nlohmann::json dump = {
      {"elements", nlohmann::json::array()},
      {"relationships", nlohmann::json::array()},
      {"selectSet", nlohmann::json::array()},
      {"undo", nlohmann::json::array()},
      {"redo", nlohmann::json::array()},
      {"openUndoGroup", nullptr},
      {"activeCommand", session.ActiveCommandName().empty() ? nlohmann::json(nullptr)
                                                            : nlohmann::json(session.ActiveCommandName())},
      {"prompt", ""},
      {"ribbon", nlohmann::json::object()},
      {"events", events},
  };
  return dump.dump(2) + "\n";
}

std::string DocumentSvg(const Session& session) {
  const ViewGeometry& v = session.View();
  double w = v.width * v.scale;
  double h = v.height * v.scale;
  char header[512];
  // Model space, y up: the view box covers the view's model rectangle and a flip puts y up.
  std::snprintf(header, sizeof header,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\">\n"
                "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"white\"/>\n"
                "  <g id=\"drawing\" transform=\"matrix(1 0 0 -1 0 %g)\" fill=\"none\" stroke-linecap=\"round\">\n"
                "  </g>\n"
                "  <g id=\"dynamics\" transform=\"matrix(1 0 0 -1 0 %g)\" fill=\"none\"/>\n"
                "</svg>\n",
                v.width, v.height, v.x0, -(v.y0 + h), w, h, v.x0, -(v.y0 + h), w, h, 0.0, 0.0);
  return header;
}

bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      *error = "cannot write '" + file.string() + "'";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    *error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace shell
