// The engine's exported functions over the tables of documents.
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "attached_automation.h"
#include "com/bstr.h"
#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"
#include "drawcore/element_interfaces.h"
#include "storage/data_transfer.h"
#include "variable_table.h"
#include "win/api.h"
#include "win/host.h"

using formulacore::Variable;
using formulacore::VariableTable;

namespace {

// The copy includes the terminating null and lives in COM task memory, so whoever receives it
// frees it with CoTaskMemFree. An empty text still gets one character, so a null result means only
// that the allocation failed.
LPOLESTR TaskCopy(const std::wstring& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  return copy;
}

// A null object stands for the active document, and there may be none, so the result can be null.
drawcore::Document* DocumentOf(IUnknown* object) {
  if (object) return drawcore::Document::From(object);
  return drawcore::Application::Get().ActiveDocument();
}

// The table that holds the variable (or the dimension's variable) object is.
VariableTable* TableOf(IUnknown* object, Variable** variable) {
  *variable = Variable::From(object);
  // An object that is not itself a Variable may still answer for one: a dimension hands out the
  // variable that belongs to it through IID_IVexVariable.
  if (!*variable && object) {
    com::Ref<IVexVariable> face;
    if (SUCCEEDED(object->QueryInterface(IID_IVexVariable, reinterpret_cast<void**>(face.put()))))
      *variable = Variable::From(face.get());
  }
  // A client can still hold a variable that is no longer alive; it counts as no variable here.
  // *variable may then be set although the result is null, so callers test the table and not the
  // variable.
  if (!*variable || !(*variable)->Alive()) return nullptr;
  return (*variable)->Table();
}

// The state of the change bracket, which FmlBeginChange opens and closes, with the status that
// FmlGetLastStatus reports.
struct ChangeClient {
  // Held from the outermost opening to its matching close, so the undo group ends on the document
  // it began on even if another one has become active meanwhile.
  com::Ref<IVexPersistManager> document;
  int depth = 0;
  HRESULT lastStatus = S_OK;
};
// One client serves the whole process; it is made on the first call.
ChangeClient& Client() {
  static ChangeClient client;
  return client;
}

// A text given to the variable of object through set (its formula, its value as text): the
// table's status is the one the change leaves, and the client's last status too.
HRESULT SetTextOf(IUnknown* object, LPCOLESTR text, HRESULT (VariableTable::*set)(Variable*, std::wstring_view)) {
  Variable* variable = nullptr;
  VariableTable* table = TableOf(object, &variable);
  if (!table) return E_INVALIDARG;
  // Cleared first, so that the status read after the change cannot be left over from an earlier
  // one.
  table->SetLastStatus(S_OK);
  HRESULT hr = (table->*set)(variable, text ? text : L"");
  // A change can succeed and still leave a status in the table. The caller gets hr and finds that
  // status through FmlGetLastStatus.
  Client().lastStatus = FAILED(hr) ? hr : table->LastStatus();
  return hr;
}

// On entry *size is the room in buffer, in characters with the null. If it is too small, *size
// becomes the room needed; on success it becomes the length without the null. A five-letter text
// with *size 5 fails and sets 6; with 6 it is copied and sets 5. A caller that reuses *size must
// therefore set it again before the next call.
HRESULT Copy(const std::wstring& text, LPOLESTR buffer, LONG* size) {
  if (!buffer || !size) return E_POINTER;
  if (*size <= static_cast<LONG>(text.size())) {
    *size = static_cast<LONG>(text.size()) + 1;
    return E_INVALIDARG;
  }
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  *size = static_cast<LONG>(text.size());
  return S_OK;
}

// One name for the process, whichever document a caller of FmlGetLinkSourceName passes.
std::wstring& LinkSource() {
  static std::wstring name;
  return name;
}

// Puts the request in the current host's event list; nothing is shown or opened here.
void Record(const char* type, long id, const std::wstring& text) {
  win::Event event;
  event.type = type;
  event.textId = id;
  event.text = text;
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

// ---- The table ------------------------------------------------------------------------------------

HRESULT FmlGetVariableTable(IVexPersistManager** manager, IUnknown** table, LONG create) {
  if (!manager || !table) return E_POINTER;
  *table = nullptr;
  // A null *manager is filled in with the active document, with a reference the caller must
  // release. That holds too when the call then finds no table.
  if (!*manager) {
    drawcore::Document* active = drawcore::Application::Get().ActiveDocument();
    if (!active) return E_FAIL;
    *manager = static_cast<IVexPersistManager*>(active);
    (*manager)->AddRef();
  }
  VariableTable* found = VariableTable::Of(drawcore::Document::From(*manager), create != 0);
  // Without create, a missing table is an ordinary answer. S_FALSE passes SUCCEEDED while *table
  // is null, so callers compare with S_OK.
  if (!found) return create ? E_INVALIDARG : S_FALSE;
  *table = found->Identity();
  (*table)->AddRef();
  return S_OK;
}

HRESULT FmlGetVariableList(IVexPersistManager* manager, IUnknown** table, IUnknown** list) {
  if (!manager || !table || !list) return E_POINTER;
  *table = *list = nullptr;
  VariableTable* found = VariableTable::Of(drawcore::Document::From(manager), true);
  if (!found) return E_INVALIDARG;
  *table = found->Identity();
  *list = found->Identity();
  // Both out pointers name the same object, and the caller releases each of them, hence two
  // references.
  found->AddRef();
  found->AddRef();
  return S_OK;
}

HRESULT FmlGetNameService(IVexPersistManager* manager, IUnknown** service) {
  if (!manager || !service) return E_POINTER;
  *service = nullptr;
  // Asking for the name service makes the table if the document has none yet.
  VariableTable* found = VariableTable::Of(drawcore::Document::From(manager), true);
  if (!found) return E_INVALIDARG;
  return found->QueryInterface(IID_IVexNameService, reinterpret_cast<void**>(service));
}

HRESULT FmlGetTableObject(IVexPersistManager* manager, IUnknown** object) {
  if (!manager || !object) return E_POINTER;
  *object = nullptr;
  // Only looks: no table is made, and S_FALSE with a null *object tells that there is none.
  VariableTable* found = VariableTable::Of(drawcore::Document::From(manager), false);
  if (!found) return S_FALSE;
  *object = found->Identity();
  (*object)->AddRef();
  return S_OK;
}

HRESULT GetListenerInterface(IVexPersistManager* manager, IUnknown* table, CLSID clsid, REFIID iid, void** out,
                             LONG flags) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The table given comes first. The manager's table, made if need be, is used only when table is
  // null or is not a variable table.
  VariableTable* found = table ? VariableTable::From(table) : nullptr;
  if (!found && manager) found = VariableTable::Of(drawcore::Document::From(manager), true);
  if (!found) return E_INVALIDARG;
  return found->ClientOf(clsid, iid, out);
}

HRESULT GetRelationUnknown(IUnknown* object, IUnknown** a, IUnknown** b, LONG flags) {
  if (!a || !b) return E_POINTER;
  *a = *b = nullptr;
  Variable* variable = nullptr;
  VariableTable* table = TableOf(object, &variable);
  // An object that leads to no live variable is no error here: both results stay null and the
  // answer is S_FALSE.
  if (!table) return S_FALSE;
  variable->QueryInterface(IID_IVexVariable, reinterpret_cast<void**>(a));
  *b = table->Identity();
  (*b)->AddRef();
  return S_OK;
}

// Each out pointer may be null, and that item is then skipped. The name and the formula are copies
// the caller frees.
HRESULT FmlGetVariableInfo(IUnknown* object, LPOLESTR* name, double* value, LONG* unitType, LPOLESTR* formula,
                           WORD* flags) {
  Variable* variable = nullptr;
  if (!TableOf(object, &variable)) return E_INVALIDARG;
  if (name && !(*name = TaskCopy(variable->Def().name))) return E_OUTOFMEMORY;
  if (formula && !(*formula = TaskCopy(variable->Def().formula))) {
    // The name was already copied; it is freed and cleared so that a failed call leaves the caller
    // nothing to free.
    if (name) CoTaskMemFree(*name), *name = nullptr;
    return E_OUTOFMEMORY;
  }
  if (value) *value = variable->CurrentValue();
  if (unitType) *unitType = variable->Def().unitType;
  if (flags) *flags = variable->Def().flags;
  return S_OK;
}

HRESULT FmlGetValueText(IUnknown* object, LPOLESTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  Variable* variable = nullptr;
  if (!TableOf(object, &variable)) return E_INVALIDARG;
  *text = TaskCopy(variable->ValueText());
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT FmlGetFormula(IUnknown* object, LPOLESTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  Variable* variable = nullptr;
  if (!TableOf(object, &variable)) return E_INVALIDARG;
  *text = TaskCopy(variable->Def().formula);
  if (!*text) return E_OUTOFMEMORY;
  // S_FALSE marks a variable without a formula, but *text is then still an allocated empty string
  // that the caller must free.
  return variable->Def().formula.empty() ? S_FALSE : S_OK;
}

HRESULT FmlCreateVariable(IUnknown** out, LPCOLESTR name, LONG, LPCOLESTR text, LONG unitType, LONG flags,
                          IVexPersistManager* manager, LONG) {
  if (out) *out = nullptr;
  // A null manager means the active document; if there is none, no table comes back and the call
  // ends with E_INVALIDARG.
  drawcore::Document* document = manager ? drawcore::Document::From(manager) : DocumentOf(nullptr);
  VariableTable* table = VariableTable::Of(document, true);
  if (!table) return E_INVALIDARG;
  Variable* made = nullptr;
  HRESULT hr = table->Create(name ? name : L"", text ? text : L"", unitType, flags, &made);
  table->SetLastStatus(FAILED(hr) ? hr : table->LastStatus());
  Client().lastStatus = hr;
  if (FAILED(hr)) return hr;
  // The reference that came with made passes to the caller through out; a caller that wants no
  // object has it released here.
  if (out) *out = static_cast<IVexVariable*>(made);
  else made->Release();
  return S_OK;
}

// A null text is taken as an empty one.
HRESULT FmlSetFormula(IUnknown* object, LPCOLESTR text) { return SetTextOf(object, text, &VariableTable::SetText); }

HRESULT FmlDescribeCycle(IUnknown* object, LPCOLESTR text, LPOLESTR* names) {
  if (!names) return E_POINTER;
  *names = nullptr;
  Variable* variable = nullptr;
  VariableTable* table = TableOf(object, &variable);
  if (!table) return E_INVALIDARG;
  std::vector<Variable*> cycle;
  HRESULT hr = table->CycleOf(variable, text ? text : L"", &cycle);
  // On failure *names stays null, so there is nothing to free.
  if (FAILED(hr)) return hr;
  std::wstring joined;
  // The arrow goes before each name but the first: members a, b and c give "a -> b -> c".
  for (const Variable* member : cycle) joined += (joined.empty() ? L"" : L" -> ") + member->Def().name;
  *names = TaskCopy(joined);
  // The success code of CycleOf is passed on as it is, so a caller can tell S_OK from S_FALSE.
  return *names ? hr : E_OUTOFMEMORY;
}

HRESULT FmlSetValueText(IUnknown* object, LPCOLESTR text) {
  return SetTextOf(object, text, &VariableTable::SetValueText);
}

HRESULT FmlDeleteVariable(IUnknown* object) {
  Variable* variable = nullptr;
  VariableTable* table = TableOf(object, &variable);
  if (!table) return E_INVALIDARG;
  return table->Delete(variable);
}

// ---- Links -----------------------------------------------------------------------------------------

HRESULT FmlGetLinkSourceName(IVexPersistManager*, LONG, BSTR* name) {
  if (!name) return E_POINTER;
  *name = SysAllocString(LinkSource().c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT FmlSetLinkSourceName(LPCOLESTR name) {
  // A null name clears the stored one.
  LinkSource() = name ? name : L"";
  return S_OK;
}

HRESULT FmlFollowLink(IVexPersistManager* manager, LPCOLESTR name) {
  if (!manager || !name) return E_POINTER;
  VariableTable* table = VariableTable::Of(drawcore::Document::From(manager), false);
  // A document without a table and a name the table lacks give the same error, and no table is
  // made just to look.
  if (!table || !table->Find(name)) return FML_E_UNKNOWNNAME;
  Record("followLink", 0, name);
  return S_OK;
}

// The answer is reversed from a truth value: 0 means the link can be pasted, 1 that it cannot, as
// for null data.
int FmlCanPasteLink(IDataObject* data) {
  if (!data) return 1;
  FORMATETC link = ContentFormat(static_cast<CLIPFORMAT>(RegisterClipboardFormat(CF_LINKSOURCE_NAME)),
                                 TYMED_ISTREAM | TYMED_HGLOBAL);
  // Only S_OK counts as yes; other success codes count as no.
  return data->QueryGetData(&link) == S_OK ? 0 : 1;
}

HRESULT FmlReportNameInUse(LONG messageId, LPCOLESTR name) {
  Record("nameInUse", messageId, name ? name : L"");
  return S_OK;
}

// ---- The change bracket ------------------------------------------------------------------------------

HRESULT FmlBeginChange(LONG open) {
  ChangeClient& client = Client();
  if (open) {
    // Only the outermost pair touches the undo group. Open, open, close, close takes depth through
    // 1, 2, 1, 0: the group begins at the first call and ends at the last.
    if (client.depth++ == 0) {
      drawcore::Document* active = drawcore::Application::Get().ActiveDocument();
      client.document = active ? com::Ref<IVexPersistManager>(active) : com::Ref<IVexPersistManager>();
      client.lastStatus = S_OK;
      // The depth is already raised, also when there is no active document or the group fails to
      // begin, so every opening call needs its close.
      if (client.document) return client.document->BeginUndoGroup(0, L"Variables", 0);
    }
    return S_OK;
  }
  // A close without an opening is refused, which keeps the depth from falling below zero.
  if (client.depth == 0) return E_UNEXPECTED;
  if (--client.depth == 0 && client.document) {
    HRESULT hr = client.document->EndUndoGroup(0);
    client.document.reset();
    return hr;
  }
  return S_OK;
}

// Leaves the depth alone: a bracket is closed by FmlBeginChange(0).
HRESULT FmlEndChange(LONG) { return S_OK; }

// Set by creating a variable and by giving one a text, and put back to S_OK when an outermost
// bracket opens.
HRESULT FmlGetLastStatus() { return Client().lastStatus; }

HRESULT FmlReleaseClient() {
  // Closes whatever brackets are still open. Each call lowers the depth by one even if ending the
  // undo group fails, so the loop ends.
  ChangeClient& client = Client();
  while (client.depth > 0) FmlBeginChange(0);
  return S_OK;
}

// ---- Application and documents ---------------------------------------------------------------------

HRESULT Application_Get_hKey(HKEY* key) {
  if (!key) return E_POINTER;
  *key = nullptr;
  CLSID clsid{};
  LPOLESTR programId = nullptr;
  HRESULT hr = EngGetApplicationClsid(&clsid);
  if (SUCCEEDED(hr)) hr = ProgIDFromCLSID(clsid, &programId);
  if (FAILED(hr)) return hr;
  std::wstring path = std::wstring(L"Software\\Norvel\\Applications\\") + programId;
  CoTaskMemFree(programId);
  // Makes the key if it does not exist. The caller owns the handle and closes it with RegCloseKey.
  LONG result = RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr);
  return result == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT Application_Get_hWnd(HWND* window) {
  if (!window) return E_POINTER;
  VexMainFrame* frame = EngGetMainFrame();
  *window = frame ? frame->GetSafeHwnd() : nullptr;
  // Without a main frame, or before it has a window, *window is null and the call fails.
  return *window ? S_OK : E_FAIL;
}

HRESULT Application_Get_Interface(IID iid, void** out) { return EngGetApplication(iid, out); }

HRESULT Application_Get_ActiveEnvironment(LPOLESTR text, LONG* size) {
  return Copy(drawcore::EnvironmentName(), text, size);
}

HRESULT Document_Get_FullName(IUnknown* object, LPOLESTR text, LONG* size) {
  drawcore::Document* document = DocumentOf(object);
  if (!document) return E_INVALIDARG;
  LPOLESTR file = nullptr;
  HRESULT hr = document->GetCurFile(&file);
  // Only S_OK means the document has a file; otherwise the title serves as its name.
  std::wstring name = hr == S_OK ? file : document->Title();
  // Runs whatever GetCurFile answered, since a string may come with another success code;
  // CoTaskMemFree accepts null.
  CoTaskMemFree(file);
  return Copy(name, text, size);
}

HRESULT Document_Get_GraphicSupportName(IUnknown* object, LPOLESTR text, LONG* size) {
  // The document is only checked for existence; the name returned is the same for each.
  if (!DocumentOf(object)) return E_INVALIDARG;
  return Copy(formulacore::kTableName, text, size);
}

HRESULT Document_Get_LastActiveWindow(IVexPersistManager* manager, IID iid, void** out) {
  drawcore::Document* document = DocumentOf(manager);
  if (!document || !out) return E_POINTER;
  return document->GetActiveView(iid, out);
}

HRESULT View_Set_Environment(IUnknown* view, LPCOLESTR environment) {
  if (!environment) return E_POINTER;
  // The view plays no part: the name is not kept per view.
  drawcore::SetEnvironmentName(environment);
  return S_OK;
}

HRESULT FmlGetVariablesCollection(IVexPersistManager* manager, IDispatch** out) {
  if (!manager || !out) return E_POINTER;
  *out = nullptr;
  // The table is made before the collection is attached, so the collection starts on a document
  // that has one.
  if (!VariableTable::Of(drawcore::Document::From(manager), true)) return E_INVALIDARG;
  return formulacore::AttachedAutomation(manager, CLSID_VariablesCollection, reinterpret_cast<void**>(out));
}
