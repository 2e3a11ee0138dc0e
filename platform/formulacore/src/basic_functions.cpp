// BASIC function modules: the embedded-functions storage of a document (one stream per
// module, kept in memory by the variable table and saved in its document part), module
// files, and the reader that lists the functions of a BASIC text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "storage/storage.h"
#include "variable_table.h"

// The handle between FmlOpenTextFile and FmlCloseTextFile; it owns the open file.
struct FmlTextFile {
  std::FILE* file = nullptr;
};

namespace {

// Streams inside a storage have to be opened with exclusive sharing.
constexpr DWORD kChildMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Keeps a file without line breaks from growing the line buffer without end.
constexpr size_t kMaxLine = 4096;

formulacore::VariableTable* TableFor(IUnknown* document, bool create) {
  drawcore::Document* found =
      document ? drawcore::Document::From(document) : drawcore::Application::Get().ActiveDocument();
  return formulacore::VariableTable::Of(found, create);
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The word matches in any case but must be followed by a blank or tab: "function f" matches,
// "Functional" and a bare "Function" do not. *rest is written only on a match.
bool StartsWithWord(const std::string& text, const char* word, std::string* rest) {
  size_t length = std::strlen(word);
  if (text.size() <= length || strncasecmp(text.c_str(), word, length) != 0) return false;
  if (text[length] != ' ' && text[length] != '\t') return false;
  *rest = Trim(text.substr(length));
  return true;
}

// A letter first, then letters, digits or underscores.
bool IsIdentifier(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// "[Public|Private] Function Name(a [As T], b)": the name and "Name(a,b)".
bool ReadFunctionLine(const std::string& line, std::string* name, std::string* prototype) {
  std::string text = Trim(line), rest;
  // At most one of the two words is removed, and rest holds what follows the one that matched.
  if (StartsWithWord(text, "Public", &rest) || StartsWithWord(text, "Private", &rest)) text = rest;
  if (!StartsWithWord(text, "Function", &rest)) return false;
  size_t open = rest.find('('), close = rest.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  *name = Trim(rest.substr(0, open));
  if (!IsIdentifier(*name)) return false;
  std::string arguments = rest.substr(open + 1, close - open - 1), joined;
  size_t start = 0;
  // For "Public Function Area(w As Double, h)" the arguments are "w As Double, h"; the passes add
  // "w" and then "h", giving "Area(w,h)". Empty brackets take one pass that adds nothing and give
  // "Area()".
  while (start <= arguments.size()) {
    size_t comma = arguments.find(',', start);
    std::string argument = Trim(arguments.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    size_t blank = argument.find_first_of(" \t");
    if (blank != std::string::npos) argument = argument.substr(0, blank);  // "a As T" gives "a"
    if (!argument.empty()) joined += (joined.empty() ? "" : ",") + argument;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  *prototype = *name + "(" + joined + ")";
  return true;
}

char* TaskCopy(const std::string& text) {
  auto* copy = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

HRESULT VexVarGetEmbeddedFnsStorage(IUnknown* document, LONG create, IStorage** storage) {
  if (!storage) return E_POINTER;
  *storage = nullptr;
  formulacore::VariableTable* table = TableFor(document, create != 0);
  IStorage* found = table ? table->EmbeddedFunctions(create != 0) : nullptr;
  // Without create, a missing storage is S_FALSE with a null *storage, so callers compare with
  // S_OK.
  if (!found) return create ? E_FAIL : S_FALSE;
  *storage = found;
  // The table keeps its own reference; this one is the caller's.
  found->AddRef();
  return S_OK;
}

HRESULT VexVarGetEmbeddedFnsStream(IStorage* storage, LPCOLESTR name, LONG create, LONG mode, IStream** stream) {
  if (!storage || !name || !stream) return E_POINTER;
  *stream = nullptr;
  if (!*name || FAILED(formulacore::CheckText(name))) return STG_E_INVALIDNAME;
  // mode matters only for a stream that exists: 1 opens it for reading and writing, any other
  // value for reading.
  DWORD access = mode == 1 ? kChildMode : STGM_READ | STGM_SHARE_EXCLUSIVE;
  HRESULT hr = storage->OpenStream(name, nullptr, access, 0, stream);
  if (SUCCEEDED(hr) || !create) return hr;
  // A new stream is opened for writing whatever mode says, since it starts empty.
  return storage->CreateStream(name, STGM_CREATE | kChildMode, 0, 0, stream);
}

// Copies a module's code into a new temporary file and gives its path. On success the file stays,
// and removing it is up to the caller.
HRESULT VexVarPutEmbeddedDataInFile(IUnknown* document, LPCOLESTR module, LPOLESTR path) {
  if (!module || !path) return E_POINTER;
  path[0] = 0;
  com::Ref<IStorage> storage;
  com::Ref<IStream> stream;
  HRESULT hr = VexVarGetEmbeddedFnsStorage(document, 0, storage.put());
  // S_FALSE would pass as success while storage is null, so it is turned into an error.
  if (hr != S_OK) return FAILED(hr) ? hr : STG_E_FILENOTFOUND;
  if (FAILED(hr = VexVarGetEmbeddedFnsStream(storage.get(), module, 0, 0, stream.put()))) return hr;
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/fmlmoduleXXXXXX";
  // path carries no size: the caller must provide 260 characters, which hold at most 259 bytes of
  // name and the null.
  if (name.size() >= 260) return E_FAIL;
  // mkstemp writes the real letters over the six X in place, so name is the actual path from here
  // on.
  int descriptor = mkstemp(name.data());  // private: made new, mode 0600
  if (descriptor < 0) return E_FAIL;
  char buffer[4096];
  ULONG read = 0;
  bool ok = true;
  while (ok && SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
    ok = write(descriptor, buffer, read) == static_cast<ssize_t>(read);
  // close stands first so that it runs after a failed write too; its own failure also counts, as
  // data may be lost only then.
  ok = close(descriptor) == 0 && ok;
  if (!ok) {
    // A partly written file is not left behind.
    unlink(name.c_str());
    return STG_E_WRITEFAULT;
  }
  std::wstring wide = resfile::Utf8ToWideLossy(name);
  std::wmemcpy(path, wide.c_str(), wide.size() + 1);
  return S_OK;
}

HRESULT FmlOpenTextFile(LPCOLESTR path, LPCOLESTR mode, FmlTextFile** file) {
  if (!path || !mode || !file) return E_POINTER;
  *file = nullptr;
  // Files are opened for reading only; any mode but "r" is refused.
  if (std::wcscmp(mode, L"r") != 0) return E_INVALIDARG;
  std::FILE* opened = std::fopen(resfile::WideToUtf8Lossy(path).c_str(), "r");
  if (!opened) return STG_E_FILENOTFOUND;
  *file = new FmlTextFile{opened};
  return S_OK;
}

HRESULT FmlCloseTextFile(FmlTextFile* file) {
  if (!file) return E_POINTER;
  // Closes the file and frees the handle, which must not be used again.
  std::fclose(file->file);
  delete file;
  return S_OK;
}

HRESULT FmlReadBasicFunctions(FmlReaderContext*, FmlTextFile* file, LPCOLESTR, LONG* count, char** names,
                              char** prototypes, LONG capacity) {
  if (!file || !count || !names) return E_POINTER;
  *count = 0;
  std::string line;
  int c = 0;
  bool overlong = false;
  // Stops as soon as capacity functions are found, leaving the file just after the last one's
  // line, so another call goes on from there. The caller frees the names and prototypes with
  // CoTaskMemFree.
  while (*count < capacity) {
    c = std::fgetc(file->file);
    // A carriage return before the line break is kept here and trimmed by ReadFunctionLine.
    if (c != EOF && c != '\n') {
      if (line.size() < kMaxLine) line += static_cast<char>(c);
      else overlong = true;  // a line too long to be a declaration is skipped whole
      continue;
    }
    std::string name, prototype;
    if (!overlong && ReadFunctionLine(line, &name, &prototype)) {
      names[*count] = TaskCopy(name);
      if (prototypes) prototypes[*count] = TaskCopy(prototype);
      if (!names[*count] || (prototypes && !prototypes[*count])) return E_OUTOFMEMORY;
      ++*count;
    }
    line.clear();
    overlong = false;
    // Tested after the line is handled, so a last line without a line break is still read.
    if (c == EOF) break;
  }
  return S_OK;
}
