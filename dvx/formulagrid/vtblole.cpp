// The table's context menu and its link commands: copy a variable as a link (plain text and
// an OLE link to the variable inside the document), paste a link into a row's formula,
// follow the link a formula names, and start the engine's edit-links command.
#include <cstring>

#include "afx/oledatasource.h"
#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/moniker.h"
#include "com/olereg.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "resfile/utf8.h"
#include "storage/object_descriptor.h"
#include "vtbldlg.h"
#include "vtblmod.h"
#include "win/api.h"
#include "win/menu.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblole"

namespace {

constexpr UINT kCopyLinkText = 1170;
constexpr UINT kPasteLinkText = 1171;
constexpr UINT kFilterText = 1173;
constexpr UINT kEditLinksText = 1175;
constexpr UINT kCopyUndoText = 1177;
// The follower made in CopyRowAsLink carries this name only from its creation until the rename
// right after it; the link uses the name read back afterwards.
constexpr wchar_t kTemporaryName[] = L"TmpName1234567890";
constexpr CLSID kEditLinksCommand = {0xAE7BC455, 0x6FD0, 0x11D0, {0xA3, 0x27, 0x08, 0x00, 0x36, 0x43, 0xA4, 0x02}};

// Returns movable global memory, as the clipboard requires, with the text and its terminating
// zero: "12.5" takes 5 bytes. The caller owns the block until the data source caches it; null
// means the allocation failed.
HGLOBAL TextBlock(const std::wstring& text) {
  const std::string narrow = resfile::WideToUtf8Lossy(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, narrow.size() + 1);
  if (!block) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, narrow.c_str(), narrow.size() + 1);
  GlobalUnlock(block);
  return block;
}

// The link moniker's parts go into the stream as their class ids and display names (a count,
// then per part its class id, the name's length in characters with its zero and the name),
// followed by the class id of the document.
HRESULT SaveLinkMoniker(IStream* stream, IMoniker* link, REFCLSID document) {
  com::Ref<IEnumMoniker> parts;
  // TRUE enumerates from left to right, so the file part is written before the item part and the
  // link can be composed again in that order.
  HRESULT hr = link->Enum(TRUE, parts.put());
  if (FAILED(hr)) return hr;
  std::vector<com::Ref<IMoniker>> each;
  if (parts) {
    com::Ref<IMoniker> part;
    while (parts->Next(1, part.put(), nullptr) == S_OK) each.push_back(part);
  } else {
    // A moniker that is no composite may answer Enum with success and no enumerator; it is then
    // written as the single part, with a count of 1.
    each.emplace_back(link);
  }
  // The composite's class id goes ahead of the count, even when the link turned out to have a
  // single part.
  if (FAILED(hr = WriteClassStm(stream, CLSID_CompositeMoniker))) return hr;
  const ULONG count = static_cast<ULONG>(each.size());
  if (FAILED(hr = stream->Write(&count, sizeof count, nullptr))) return hr;
  for (const com::Ref<IMoniker>& part : each) {
    CLSID kind = GUID_NULL;
    part->GetClassID(&kind);
    LPOLESTR name = nullptr;
    if (FAILED(hr = part->GetDisplayName(nullptr, nullptr, &name))) return hr;
    // The copy takes in the terminating zero and holds 16-bit units, so the length counts both:
    // for "!42" it is 4 and the text takes 8 bytes. Since the units are a copy, the name can be
    // freed before the writes, which may return early.
    const std::u16string units(name, name + std::wcslen(name) + 1);
    CoTaskMemFree(name);
    const ULONG length = static_cast<ULONG>(units.size());
    if (FAILED(hr = WriteClassStm(stream, kind)) || FAILED(hr = stream->Write(&length, sizeof length, nullptr)) ||
        FAILED(hr = stream->Write(units.data(), length * sizeof(char16_t), nullptr)))
      return hr;
  }
  return WriteClassStm(stream, document);
}

}  // namespace

// ---- Copy as link ---------------------------------------------------------------------------------

// Puts the value text and a link to the named variable of the active document on the
// clipboard. An empty value text copies nothing.
HRESULT VtblCopyAsLink(const wchar_t* valueText, const wchar_t* variableName) {
  if (!valueText || !*valueText) return S_OK;
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  com::Ref<IUnknown> document;
  if (SUCCEEDED(hr)) hr = application->GetActiveDocument(IID_IUnknown, document.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // From here up to SetClipboard a failure goes through drop, which releases the source and
  // reports the line of the failing step. The formats are merely cached until then, so such a
  // failure leaves the previous clipboard content in place.
  auto* source = new COleDataSource;
  const auto drop = [&](HRESULT failure, int line) {
    source->InternalRelease();
    return HRerr(failure, nullptr, VEX_SOURCE_PATH, line);
  };
  HGLOBAL text = TextBlock(valueText);
  if (!text) return drop(E_OUTOFMEMORY, __LINE__);
  // The data source takes the block over, so it must not be freed here, nor on the failure paths
  // below.
  source->CacheGlobalData(CF_TEXT, text);

  // The variable and its persistent id.
  com::Ref<IVexPersistManager> manager;
  com::Ref<IUnknown> service, variable;
  hr = document->QueryInterface(IID_IVexPersistManager, manager.put_void());
  if (SUCCEEDED(hr)) hr = FmlGetNameService(manager.get(), service.put());
  // Without a service, names stays null. The next line turns that into E_NOINTERFACE only if no
  // earlier call failed, so the first error is the one reported.
  com::Ref<IVexNameService> names = service ? COM_QUERY_AS(IVexNameService, service.get()) : com::Ref<IVexNameService>();
  if (SUCCEEDED(hr)) hr = names ? names->FindByName(variableName, variable.put()) : E_NOINTERFACE;
  // S_FALSE would pass the SUCCEEDED tests below and hand GetObjectId a null object, so a name
  // that was not found becomes a real error here.
  if (hr == S_FALSE || (SUCCEEDED(hr) && !variable)) hr = FML_E_UNKNOWNNAME;
  LONG id = 0;
  if (SUCCEEDED(hr)) hr = manager->GetObjectId(variable.get(), &id, 0);
  if (FAILED(hr)) return drop(hr, __LINE__);

  // The link: the document's file moniker and the item "!" id.
  wchar_t path[MAX_PATH] = {};
  LONG size = MAX_PATH;
  Document_Get_FullName(document.get(), path, &size);
  com::Ref<IMoniker> file, item, link;
  hr = CreateFileMoniker(path, file.put());
  // The item is built from the persistent id and not from the variable's name. For id 42 the
  // composite's display name is the document's path followed by "!42".
  if (SUCCEEDED(hr)) hr = CreateItemMoniker(L"!", std::to_wstring(id).c_str(), item.put());
  if (SUCCEEDED(hr)) hr = CreateGenericComposite(file.get(), item.get(), link.put());
  // The class id is used twice, at the end of the link stream and in the descriptor, so that both
  // formats name the same document class.
  CLSID documentClass = GUID_NULL;
  com::Ref<IPersist> persist;
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IPersist, persist.put_void());
  if (SUCCEEDED(hr)) hr = persist->GetClassID(&documentClass);
  if (FAILED(hr)) return drop(hr, __LINE__);

  // "Link Source": the link saved into a stream on global memory, then the document's class.
  com::Ref<IStream> stream;
  hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  if (SUCCEEDED(hr)) hr = SaveLinkMoniker(stream.get(), link.get(), documentClass);
  if (FAILED(hr)) return drop(hr, __LINE__);
  STGMEDIUM medium{};
  medium.tymed = TYMED_ISTREAM;
  // The medium takes the stream's reference and CacheData takes the medium over. Keeping the
  // reference in the Ref as well would release the stream once too often.
  medium.pstm = stream.detach();
  source->CacheData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(CF_LINKSOURCE_NAME)), &medium);

  // "Link Source Descriptor".
  LPOLESTR displayName = nullptr;
  if (FAILED(hr = link->GetDisplayName(nullptr, nullptr, &displayName))) return drop(hr, __LINE__);
  storage::ObjectDescriptor descriptor;
  descriptor.clsid = documentClass;
  LPOLESTR userType = nullptr;
  // The user type name is optional: when the class has none registered, the descriptor goes
  // without it and the copy continues. CoTaskMemFree accepts the null pointer that remains then.
  if (SUCCEEDED(OleRegGetUserType(documentClass, 1, &userType)) && userType)
    descriptor.fullUserTypeName = userType;
  CoTaskMemFree(userType);
  descriptor.sourceOfCopy = displayName;
  CoTaskMemFree(displayName);
  HGLOBAL record = storage::PackObjectDescriptor(descriptor);
  if (!record) return drop(E_OUTOFMEMORY, __LINE__);
  source->CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(CF_LINKSRCDESCRIPTOR_NAME)), record);
  hr = source->SetClipboard();
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The engine's paste link names the variable last copied.
  return FmlSetLinkSourceName(variableName);
}

// ---- The context menu ------------------------------------------------------------------------------

void CVarTableDlg::OnGridMouseUp(short button, short, long x, long y) {
  if (button != 2) return;
  RECT window{};
  GetWindowRect(&window);
  const HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  LONG selected = 0, only = -1;
  for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, row)) {
    ++selected;
    only = row;
  }
  // A lone selected row becomes the current one, on which the link commands act. With none
  // selected the earlier row stays; with several it stays too, but copy and paste are grayed.
  if (selected == 1) m_currentRow = static_cast<int>(only);
  std::wstring name, value;
  const bool current = m_currentRow >= 0 && m_currentRow < DatatblRowCount(m_grid);
  if (current) {
    name = CellText(m_currentRow, kNameColumn);
    value = CellText(m_currentRow, kValueColumn);
  }
  const bool copyGrayed = !current || selected > 1 || name.empty() || value.empty();
  com::Ref<IDataObject> clipboard;
  // The tests run from left to right, so the clipboard is opened only for a named row that is not
  // part of a larger selection. The name is also empty when the current row lies outside the grid,
  // which grays the entry.
  const bool pasteGrayed = m_currentRow == -1 || selected > 1 || name.empty() ||
                           FAILED(OleGetClipboard(clipboard.put())) || FmlCanPasteLink(clipboard.get()) != 0;
  ::AppendMenu(menu, MF_STRING, kVtblEditLinksCommand, VtblText(kEditLinksText).c_str());
  ::AppendMenu(menu, copyGrayed ? MF_GRAYED : MF_STRING, kVtblCopyLinkCommand, VtblText(kCopyLinkText).c_str());
  ::AppendMenu(menu, pasteGrayed ? MF_GRAYED : MF_STRING, kVtblPasteLinkCommand, VtblText(kPasteLinkText).c_str());
  ::AppendMenu(menu, MF_STRING, kVtblFilterCommand, VtblText(kFilterText).c_str());
  // The cell editor is closed first, so that no cell is still being edited when a command from the
  // menu, such as OnPasteLink, writes to the row.
  COleDispatchDriver editor(m_grid.GetEditObject());
  if (editor.m_lpDispatch) DatatblCallEdit(editor, kEditorClose);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN, x + window.left, y + window.top, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
}

// ---- The link commands -------------------------------------------------------------------------------

HRESULT CVarTableDlg::OnCopyLink() {
  const std::string undoName = resfile::WideToUtf8Lossy(VtblText(kCopyUndoText));
  // The calls nest: the active command sleeps before the undo step opens and wakes after it has
  // ended. It must also be woken when the step cannot be opened, or it would stay asleep.
  SuspendActiveCommand();
  LONG step = 0;
  HRESULT hr = EngBeginUndoStep(m_manager, undoName.c_str(), 0, &step);
  if (FAILED(hr)) {
    ResumeActiveCommand();
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  m_currentColumn = kValueColumn;
  // With a row outside the grid, hr keeps the success of EngBeginUndoStep, so the step ends
  // normally with nothing copied.
  if (m_currentRow >= 0 && m_currentRow < DatatblRowCount(m_grid)) hr = CopyRowAsLink(m_currentRow);
  // A copy that failed after making its temporary variable leaves nothing behind.
  EngEndUndoStep(m_manager, step, FAILED(hr) ? 1 : 0);
  ResumeActiveCommand();
  return hr;
}

// The row's variable, or for a dimension a new variable that follows it, copied as a link.
HRESULT CVarTableDlg::CopyRowAsLink(int row) {
  const std::wstring value = CellText(row, kValueColumn);
  const std::wstring name = CellText(row, kNameColumn);
  com::Ref<IVexNameService> names = NameService();
  com::Ref<IUnknown> found;
  // A name that the document does not know is no error here: nothing is copied, and the caller
  // ends its undo step as a success.
  if (!names || names->FindByName(name.c_str(), found.put()) != S_OK || !found) return S_OK;
  // Answering IVexGraphic marks the object as a dimension. Other variables are linked directly and
  // need no follower.
  com::Ref<IUnknown> graphic;
  if (FAILED(found->QueryInterface(IID_IVexGraphic, graphic.put_void())))
    return VtblCopyAsLink(value.c_str(), name.c_str());
  com::Ref<IVexVariable> dimension;
  HRESULT hr = found->QueryInterface(IID_IVexVariable, dimension.put_void());
  LONG unit = 0;
  if (SUCCEEDED(hr)) hr = dimension->GetUnitType(&unit);
  com::Ref<IUnknown> follower;
  // The follower takes over the dimension's unit type and is given its name to follow. It is made
  // inside the undo step of OnCopyLink, which takes it back if a later call fails.
  if (SUCCEEDED(hr)) hr = FmlCreateVariable(follower.put(), kTemporaryName, 0, name.c_str(), unit, 0, m_manager, 1);
  if (SUCCEEDED(hr)) hr = names->Rename(follower.get(), L"");
  LPOLESTR given = nullptr;
  // The name is asked for only after the rename, since the link must use the one the service holds
  // now. It stays in use through the copy and is freed afterwards, whether or not the copy
  // succeeded.
  if (SUCCEEDED(hr)) hr = names->NameOf(follower.get(), &given, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = VtblCopyAsLink(value.c_str(), given);
  names->FreeName(given);
  return hr;
}

// Turns the name of the link source into a formula with a leading "@", the mark OnFollowLink looks
// for. The row is flagged and its cell written before CommitRowEdits runs, so that the commit
// finds both.
HRESULT CVarTableDlg::OnPasteLink() {
  BSTR source = nullptr;
  HRESULT hr = FmlGetLinkSourceName(m_manager, 0, &source);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The name may come back null, and a std::wstring must not be built from a null pointer.
  const std::wstring formula = std::wstring(L"@") + (source ? source : L"");
  SysFreeString(source);
  m_currentColumn = kFormulaColumn;
  // The bound is the size of m_rowFlags and not the grid's row count, because that array is the
  // one indexed here.
  if (m_currentRow >= 0 && m_currentRow < m_rowFlags.GetSize()) {
    m_rowFlags[m_currentRow] |= kRowToRefresh;
    SetCellText(m_currentRow, kFormulaColumn, formula.c_str());
  }
  hr = CommitRowEdits(1, 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// Acts only on a formula that starts with "@" once trimmed; other rows answer S_OK. The mark
// itself is left off, so "@abc" hands "abc" to the engine.
HRESULT CVarTableDlg::OnFollowLink() {
  if (m_currentRow < 0 || m_currentRow >= DatatblRowCount(m_grid)) return S_OK;
  const std::wstring formula = VtblTrim(CellText(m_currentRow, kFormulaColumn));
  if (formula.empty() || formula[0] != L'@') return S_OK;
  HRESULT hr = FmlFollowLink(m_manager, formula.c_str() + 1);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// Fetches the command manager first, so that no command object is created when there is nothing to
// run it. The command is created in this process and started under the same class id.
HRESULT CVarTableDlg::OnEditLinks() {
  com::Ref<IVexCommandManager> manager;
  HRESULT hr = EngGetApplication(IID_IVexCommandManager, manager.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexCommand> command;
  hr = VexCoCreateInstance(kEditLinksCommand, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, command.put_void(), 1);
  if (FAILED(hr)) {
    RCfatalerr(kEditLinksCommand, 0, hr, VEX_SOURCE_PATH, __LINE__);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  hr = manager->StartCommand(command.get(), &kEditLinksCommand, L"", 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}
