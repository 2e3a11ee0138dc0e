/*
 * Keeps the session's macro table and answers two exported calls from it. ScrChooseMacro takes the
 * first word of the argument text, looks it up, and turns to the queued user answer only when no
 * macro matches; it records the outcome as an event before it fills the caller's buffers.
 * ScrGetMacroInfo searches the same table by class id. Both reach the table through one accessor
 * that empties it when the host has changed, so macros must be declared after a host reset.
 */
#include "scriptrun/scriptrun.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "win/host.h"

namespace scriptrun {
namespace {

// The table of the current host; a table made under another host is forgotten.
std::vector<Macro>& Table() {
  static std::vector<Macro> macros;
  static unsigned long long generation = 0;
  // The check runs on each access, so a host change needs no call here; the old macros go at the
  // next use.
  if (generation != win::Host::Generation()) {
    macros.clear();
    generation = win::Host::Generation();
  }
  return macros;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The result points into the table, so it must not be kept across a DeclareMacro or a change of
// host.
const Macro* Named(const std::wstring& name) {
  for (const Macro& macro : Table())
    if (SameName(macro.name, name)) return &macro;
  return nullptr;
}

// The macro name an argument text begins with: up to a blank or a double quote.
std::wstring FirstWord(const std::wstring& text) {
  // For two blanks followed by Tidy "all", start is 2 and end is 6, giving Tidy. A leading quote
  // gives an empty word.
  const size_t start = text.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return {};
  const size_t end = text.find_first_of(L" \t\"", start);
  return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

// The scripted user's choice: a name, or nullopt when cancelled (or no answer is queued).
std::optional<std::wstring> UserChoice() {
  std::optional<win::UserAnswer> answer = win::Host::Current().User().Take(win::UserAnswer::Kind::Macro);
  if (!answer || answer->text.empty()) return std::nullopt;
  return answer->text;
}

void RecordChoice(const std::wstring& text, const std::wstring& chosen, bool cancelled, LONG mode, LONG option) {
  win::Event event;
  event.type = "macroChoice";
  event.text = text;
  event.caption = chosen;
  event.answer = cancelled ? 1 : 0;
  event.x = mode;
  event.y = option;
  win::Host::Current().Events().Append(std::move(event));
}

bool CopyText(const std::wstring& text, LPWSTR out, LONG size) {
  // Equality fails too, because the terminator needs a place: size 4 holds three characters.
  if (static_cast<LONG>(text.size()) >= size) return false;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = L'\0';
  return true;
}

HRESULT FillChoice(const Macro& macro, LPWSTR path, CLSID* clsid, LONG* flags, LPSTR codebase, LONG* codebaseSize) {
  if (!CopyText(macro.path, path, kMacroPathSize)) return E_OUTOFMEMORY;
  *clsid = macro.clsid;
  *flags = macro.flags;
  // The codebase is optional; with either pointer null the choice still succeeds.
  if (!codebase || !codebaseSize) return S_OK;
  const LONG needed = static_cast<LONG>(macro.codebase.size() + 1);
  // By now path, clsid and flags are already written, so they are set even when this fails.
  if (needed > *codebaseSize) {
    *codebaseSize = needed;
    return E_OUTOFMEMORY;
  }
  std::copy(macro.codebase.begin(), macro.codebase.end(), codebase);
  codebase[macro.codebase.size()] = '\0';
  *codebaseSize = needed;
  return S_OK;
}

}  // namespace

void DeclareMacro(Macro macro) {
  std::vector<Macro>& table = Table();
  auto same = std::find_if(table.begin(), table.end(), [&](const Macro& m) { return SameName(m.name, macro.name); });
  // Replacing in place keeps the macro's position in the table.
  if (same != table.end()) *same = std::move(macro);
  else table.push_back(std::move(macro));
}

std::vector<Macro> DeclaredMacros() { return Table(); }

}  // namespace scriptrun

HRESULT ScrChooseMacro(HWND, const CLSID*, LPCWSTR text, LONG* cancelled, LPWSTR path, CLSID* clsid, LONG* flags,
                       LPSTR codebase, LONG* codebaseSize, LONG mode, LONG option) {
  if (!cancelled || !path || !clsid || !flags) return E_POINTER;
  *cancelled = 0;
  const std::wstring given = text ? text : L"";
  const scriptrun::Macro* macro = scriptrun::Named(scriptrun::FirstWord(given));
  std::optional<std::wstring> chosen;
  if (macro) chosen = macro->name;
  else chosen = scriptrun::UserChoice();
  // Recorded before the name is checked, so an answer that names no macro still leaves an event
  // with that name as its caption.
  scriptrun::RecordChoice(given, chosen.value_or(L""), !chosen, mode, option);
  if (!chosen) {
    *cancelled = 1;
    return S_OK;
  }
  // Still null only when the name came from the user.
  if (!macro) macro = scriptrun::Named(*chosen);
  if (!macro) return E_INVALIDARG;
  return scriptrun::FillChoice(*macro, path, clsid, flags, codebase, codebaseSize);
}

HRESULT ScrGetMacroInfo(LONG, const CLSID* clsid, LONG* helpContext, LPWSTR helpFile, LONG nameSize, LPWSTR name,
                        LONG, LONG, LONG, LONG) {
  if (!clsid) return E_POINTER;
  for (const scriptrun::Macro& macro : scriptrun::Table()) {
    // Programs share the zero class id, so that id finds the first one declared.
    if (macro.clsid != *clsid) continue;
    if (helpContext) *helpContext = macro.helpContext;
    if (helpFile && !scriptrun::CopyText(macro.helpFile, helpFile, 260)) return E_OUTOFMEMORY;
    if (name && nameSize > 0 && !scriptrun::CopyText(macro.title.empty() ? macro.name : macro.title, name, nameSize))
      return E_OUTOFMEMORY;
    return S_OK;
  }
  return E_INVALIDARG;
}
