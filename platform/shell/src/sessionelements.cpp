// The session's elements that a script makes without a command (line strings, complex
// strings, groups and symbols), and the relationships it selects.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "afx/shellext.h"
#include "drawcore/document.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "win/api.h"
#include "win/host.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "resfile/utf8.h"
#include "scriptrun/scriptrun.h"
#include "scriptstep.h"
#include "shell/script.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace shell {
namespace {

// Turns script values into elements on the document's root sheet, picks out relationships, and
// opens property sheets for a symbol or for a shell extension. The element makers first stop the
// active command, then do their work in a lambda run by AsOneScriptStep, where an empty string
// means success and any other text is the refusal. Coordinates arrive as flat x, y lists, which
// ScriptPointsOf pairs up; an odd last value is dropped. The two sheet methods run outside such a
// step and append an event carrying the outcome.
std::vector<tagGPosition2d> ScriptPointsOf(const double* values, size_t count) {
  std::vector<tagGPosition2d> points;
  for (size_t i = 0; i + 1 < count; i += 2) points.push_back({values[i], values[i + 1]});
  return points;
}

// The curve of one piece in record, its kind in kind; a message when it is none.
std::string ScriptPieceCurve(char piece, const double* v, tagGCurve2d& record, unsigned char& kind) {
  // A piece marked 'l' reads four values, any other letter six, so v must hold that many;
  // MakeComplexString checks this before calling.
  if (piece == 'l') {
    kind = G2D_KIND_LINE;
    // The line is kept as a point and a direction with the parameter range 0 to 1. From (1, 2) to
    // (4, 6) the direction is (3, 4), and parameter 1 lands on the end point.
    record.line = {{v[0], v[1]}, {v[2] - v[0], v[3] - v[1]}, 0.0, 1.0};
    return {};
  }
  // The script gives the arc's points in the order they are passed through, while
  // G2dArcFromThreePoints takes the end before the middle point.
  tagGPosition2d start{v[0], v[1]}, through{v[2], v[3]}, end{v[4], v[5]};
  int status = -1;
  G2dArcFromThreePoints(&start, &end, &through, &record.arc, &status);
  kind = G2D_KIND_ARC;
  return status == G2D_OK ? std::string() : "no arc runs through the three points of a piece";
}

}  // namespace

bool Session::MakeLineString(const std::vector<double>& vertices, bool closed, std::string* error) {
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Line String", [&] {
    std::vector<tagGPosition2d> points = ScriptPointsOf(vertices.data(), vertices.size());
    // The polyline only points into points, so that vector has to stay alive and unchanged until
    // PixCreateLineString returns.
    G2dPolyline polyline{points.data(), static_cast<int>(points.size()), static_cast<unsigned char>(closed ? 1 : 0), 0,
                         {0, 0}, static_cast<int>(points.size()), 0};
    IUnknown* made = nullptr;
    HRESULT hr = PixCreateLineString(document_->RootSheet()->Identity(), &polyline, 0, &made, 0);
    // The step needs only the HRESULT, so the reference handed back is given up at once.
    if (made) made->Release();
    return SUCCEEDED(hr) ? std::string() : "the engine refused the line string (" + ScriptResultHex(hr) + ")";
  }, error);
}

bool Session::MakeComplexString(const std::string& pieces, const std::vector<double>& values, std::string* error) {
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Complex String", [&] {
    // Both vectors get their full size up front because each curve reference keeps a pointer into
    // records; growing records later would move its contents and break those pointers.
    std::vector<tagGCurve2d> records(pieces.size());
    std::vector<G2dCurveRef> curves(pieces.size());
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const size_t count = pieces[i] == 'l' ? 4 : 6;
      // Checked before any value is read. Pieces "la" need 10 values: the line takes 0 to 3 and
      // the arc 4 to 9, so with 9 values the arc fails on 4 + 6 > 9. Values beyond the last piece
      // are ignored.
      if (at + count > values.size()) return std::string("a piece lacks its coordinates");
      std::string failure = ScriptPieceCurve(pieces[i], values.data() + at, records[i], curves[i].kind);
      if (!failure.empty()) return failure;
      curves[i].curve = &records[i];
      at += count;
    }
    G2dCurveList list{curves.data(), static_cast<int>(curves.size()), static_cast<int>(curves.size())};
    IUnknown* made = nullptr;
    HRESULT hr = PixCreateComplexString(document_->RootSheet()->Identity(), &list, 0, &made, 0);
    if (made) made->Release();
    return SUCCEEDED(hr) ? std::string() : "the engine refused the complex string (" + ScriptResultHex(hr) + ")";
  }, error);
}

bool Session::MakeGroup(int count, std::string* error) {
  StopActiveCommand();
  // Held as a copy, since the moves below change the document's own membership while the chosen
  // elements must stay fixed.
  const std::vector<drawcore::Element*> shown = document_->Elements();
  // The test for count < 1 comes first, so the cast only sees positive numbers and the subtraction
  // below cannot run past the start.
  if (count < 1 || static_cast<size_t>(count) > shown.size()) {
    *error = "a group of " + std::to_string(count) + " elements, but the document holds " + std::to_string(shown.size());
    return false;
  }
  // Takes the last count elements in document order: with five elements and a count of 2, those at
  // indexes 3 and 4.
  std::vector<drawcore::Element*> members(shown.end() - count, shown.end());
  return AsOneScriptStep(document_, L"Group", [&] {
    drawcore::Group* group = drawcore::Group::Create(document_);
    // The group joins the document before it receives members. If this fails, the loop breaks on
    // its first pass and no element has been moved.
    HRESULT hr = document_->AddMember(document_->Root(), group);
    for (drawcore::Element* member : members) {
      if (FAILED(hr)) break;
      // Between RemoveMember and AddMember the element may have no other owner, so a reference is
      // held across the move. The first failure ends the loop and becomes the step's refusal.
      member->AddRef();
      hr = document_->RemoveMember(member);
      if (SUCCEEDED(hr)) hr = document_->AddMember(group->Members(), member);
      member->Release();
    }
    group->Release();
    return SUCCEEDED(hr) ? std::string() : "the engine refused the group (" + ScriptResultHex(hr) + ")";
  }, error);
}

bool Session::DeclareMacro(const std::string& name, const std::string& path, const std::string& clsid, int flags,
                           const std::vector<std::string>& details, std::string* error) {
  // details must hold, in this order, the codebase, the help file, the help context as a decimal
  // number and the title. An empty clsid skips the conversion and leaves the macro's class id as
  // constructed.
  scriptrun::Macro macro;
  macro.name = resfile::Utf8ToWideLossy(name);
  macro.path = resfile::Utf8ToWideLossy(path);
  if (!clsid.empty() && FAILED(CLSIDFromString(resfile::Utf8ToWideLossy(clsid).c_str(), &macro.clsid))) {
    std::string refusal = "'";
    refusal += ShownWord(clsid);
    refusal += "' is not a class id";
    *error = std::move(refusal);
    return false;
  }
  macro.flags = flags;
  macro.codebase = details.at(0);
  macro.helpFile = resfile::Utf8ToWideLossy(details.at(1));
  macro.helpContext = std::stol(details.at(2));
  macro.title = resfile::Utf8ToWideLossy(details.at(3));
  scriptrun::DeclareMacro(std::move(macro));
  return true;
}

bool Session::MakeSymbol(const std::vector<double>& values, int commandKind, const std::string& command,
                         const std::string& arguments, std::string* error, const std::string& file) {
  // values starts with x, y and one further number for Create, followed by the points, so it needs
  // at least three entries. {5, 6, 2, 0, 0, 1, 0} gives (5, 6), 2 and the points (0, 0) and (1,
  // 0).
  drawcore::Symbol::Command rightClick;
  rightClick.kind = commandKind;
  // Kind 0 names a class and kind 1 a macro with arguments; another kind stores just its number.
  // An unknown class returns here, before the active command is stopped.
  if (commandKind == 0 && !ResolveClass(command, &rightClick.clsid, error)) return false;
  if (commandKind == 1) {
    rightClick.macro = resfile::Utf8ToWideLossy(command);
    rightClick.arguments = resfile::Utf8ToWideLossy(arguments);
  }
  StopActiveCommand();
  return AsOneScriptStep(document_, L"Symbol", [&] {
    drawcore::Symbol* symbol =
        drawcore::Symbol::Create({values[0], values[1]}, ScriptPointsOf(values.data() + 3, values.size() - 3), values[2]);
    if (!symbol) return std::string("the engine refused the symbol");
    symbol->SetRightClickCommand(rightClick);
    HRESULT hr = S_OK;
    if (!file.empty()) {
      // The current settings are read first so that only the link flags and the path change. This
      // happens before the symbol joins the document.
      drawcore::Symbol::Settings settings = symbol->GetSettings();
      settings.kindFlags = 1;  // linked to its symbol file
      settings.path = resfile::Utf8ToWideLossy(file);
      hr = symbol->SetSettings(settings);
    }
    if (SUCCEEDED(hr)) hr = document_->AddMember(document_->Root(), symbol);
    symbol->Release();
    return SUCCEEDED(hr) ? std::string() : "the engine refused the symbol (" + ScriptResultHex(hr) + ")";
  }, error);
}

bool Session::SelectRelationship(const std::string& kind, int index, std::string* error) {
  nlohmann::json relationships;
  solvekit::WriteRelationships(document_->Identity(), relationships);
  drawcore::Element* found = nullptr;
  int seen = 0;
  for (const nlohmann::json& relationship : relationships) {
    // seen rises only for relationships of the wanted kind, because the left test short-circuits.
    // With kinds a, b, a and index 2 for a, the third entry is chosen; an index below 1 behaves
    // like 1.
    if (relationship["kind"] != kind || ++seen < index) continue;
    found = document_->FindElement(relationship["id"].get<LONG>());
    break;
  }
  document_->Selection()->Clear();
  // When nothing matches, the selection is left empty and the call still succeeds; only a refused
  // Add is an error.
  if (!found || SUCCEEDED(document_->Selection()->Add(found->Identity()))) return true;
  *error = "the select set refused the relationship";
  return false;
}

}  // namespace shell

namespace shell {

bool Session::EditSymbolProperties(int fromLast, std::string* error) {
  StopActiveCommand();
  drawcore::Symbol* symbol = nullptr;
  int seen = 0;
  const auto& elements = document_->Elements();
  // Walks backwards and counts symbols only, so fromLast 1 is the newest in document order. For
  // symbol, line, symbol, a fromLast of 2 gives the first element.
  for (auto it = elements.rbegin(); it != elements.rend() && !symbol; ++it)
    if (auto* found = dynamic_cast<drawcore::Symbol*>(*it); found && ++seen == fromLast) symbol = found;
  if (!symbol) {
    *error = "the document has fewer than " + std::to_string(fromLast) + " symbols";
    return false;
  }
  HMODULE dialogs = LoadLibrary(L"stampdialogs.dcx");
  using Process = HRESULT (*)(IUnknown*, IUnknown*);
  // The entry point is looked up by ordinal 3, not by name: GetProcAddress reads a pointer value
  // this small as an ordinal.
  auto process = dialogs ? reinterpret_cast<Process>(GetProcAddress(dialogs, reinterpret_cast<LPCSTR>(3))) : nullptr;
  if (!process) {
    if (dialogs) FreeLibrary(dialogs);
    *error = "no symbol dialogs module (stampdialogs.dcx)";
    return false;
  }
  const HRESULT hr = process(static_cast<IVexPersistManager*>(document_), symbol->Identity());
  // The module must stay loaded until process has returned. The event is then recorded for success
  // and failure alike.
  FreeLibrary(dialogs);
  win::Event event;
  event.type = "symbolProperties";
  event.textId = symbol->Id();
  event.hr = hr;
  Events().Append(std::move(event));
  if (SUCCEEDED(hr)) return true;
  *error = "the symbol's property sheet could not be set up (" + ScriptResultHex(hr) + ")";
  return false;
}

bool Session::ShowShellProperties(const std::string& extension, const std::vector<std::string>& files,
                                  std::string* error) {
  StopActiveCommand();
  CLSID clsid{};
  if (!ResolveClass(extension, &clsid, error)) return false;
  std::vector<std::wstring> wideFiles;
  std::wstring listed;
  for (const std::string& file : files) {
    wideFiles.push_back(resfile::Utf8ToWideLossy(file));
    listed += (listed.empty() ? L"" : L"\n") + wideFiles.back();
  }
  CShellPropertySheet sheet;
  HRESULT hr = sheet.AddExtension(clsid, wideFiles);
  // An extension that adds no page counts as a failure, so an empty sheet is never shown.
  if (SUCCEEDED(hr) && sheet.PageCount() == 0) hr = E_FAIL;
  win::Event event;
  event.type = "shellProperties";
  event.caption = resfile::Utf8ToWideLossy(extension);
  event.text = listed;
  event.hr = hr;
  // DoModal returns only once the sheet is closed, so the event is appended after that. An answer
  // of -1 with a failed hr means that no sheet was opened.
  event.answer = SUCCEEDED(hr) ? static_cast<int>(sheet.DoModal()) : -1;
  Events().Append(std::move(event));
  if (SUCCEEDED(hr)) return true;
  *error = "the extension added no page to the sheet (" + ScriptResultHex(hr) + ")";
  return false;
}

}  // namespace shell
