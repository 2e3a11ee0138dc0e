/*
 * Drives a dialog in which the chosen type picks an editor, the editor enumerates styles, and the
 * chosen style goes back to that editor to be applied, modified, deleted or described. A type
 * change runs through ChangeType to RefreshList and FillStyleList; a new or modified style also
 * ends in RefreshList, which looks it up by name. Combo and list entries carry raw pointers in
 * their item data while m_editors and m_listedStyles hold the references, so entries are cleared
 * before those vectors. m_currentStyle has its own reference and outlives a rebuild of the list.
 */
#include "stylemgrdlg.h"

#include <algorithm>
#include <utility>

#include "afx/modstate.h"
#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "daxutil/ustyle.h"
#include "drawcore/eng.h"
#include "styleresdlg.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

namespace {

// Buffer sizes in wide characters; each is also passed to the editor as the incoming length.
constexpr unsigned kStyleTextRoom = 261;
constexpr unsigned kDescriptionRoom = 1056;
constexpr UINT kManagerHelpCommand = 1;
// Both codes are positive and so pass FAILED as successes; callers have to test for them
// separately, after the failure check.
constexpr HRESULT kStyleEditorCancelled = 2;
constexpr HRESULT kStyleEditorRefused = 1;

// Where the user was: the type shown last and the position in its list, kept while the module
// stays loaded.
int lastTypeIndex = 0;
// Either index can be -1 or out of date; RefreshList brings the list position back into range
// before using it.
int lastListIndex = 0;

}  // namespace

BEGIN_MESSAGE_MAP(StyleManagerDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_STYLES_TYPE, OnTypeChanged)
  ON_CBN_SELCHANGE(IDC_STYLES_FILTER, OnFilterChanged)
  ON_LBN_SELCHANGE(IDC_STYLES_LIST, OnStyleChosen)
  ON_BN_CLICKED(IDC_STYLES_APPLY, OnApply)
  ON_BN_CLICKED(IDC_STYLES_NEW, OnNew)
  ON_BN_CLICKED(IDC_STYLES_MODIFY, OnModify)
  ON_BN_CLICKED(IDC_STYLES_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_STYLES_RESOURCES, OnResources)
  ON_BN_CLICKED(IDC_STYLES_HELP, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

StyleManagerDlg::StyleManagerDlg(IUnknown* document, IVexSelectSet* selection, CWnd* parent)
    : CDialog(IDD_STYLE_MANAGER, parent), m_document(document), m_selection(selection) {}

StyleManagerDlg::~StyleManagerDlg() = default;

// A missing control answers -1, the same value as CB_ERR and LB_ERR, so callers handle both cases
// with one test.
LRESULT StyleManagerDlg::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* control = Item(id);
  return control ? control->SendMessage(message, wParam, lParam) : -1;
}

// ---- Opening --------------------------------------------------------------------------------

BOOL StyleManagerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  CmdFrameGetResourceHandle(&m_resources);
  if (CWnd* placeholder = Item(IDC_STYLES_PLACEHOLDER)) placeholder->DestroyWindow();
  // RefreshList casts the selected position straight to StyleFilter, so the order of these entries
  // must match that enum.
  int position = 0;
  for (UINT text : {IDS_FILTER_ALL, IDS_FILTER_IN_USE, IDS_FILTER_NOT_IN_USE}) {
    CString entry;
    entry.LoadString(m_resources, text);
    Send(IDC_STYLES_FILTER, CB_INSERTSTRING, static_cast<WPARAM>(position++), reinterpret_cast<LPARAM>(entry.GetString()));
  }
  Send(IDC_STYLES_FILTER, CB_SETCURSEL, 0);
  // The dialog still opens after a failure; m_pEditor is null then, and the editor operations
  // return at their first check.
  if (FAILED(LoadEditors())) return TRUE;
  if (Send(IDC_STYLES_TYPE, CB_GETCOUNT) <= 0) {
    lastTypeIndex = -1;
    lastListIndex = 0;
    m_currentStyle.reset();
    m_currentName.clear();
    EnableStyleButtons(false, false, false);
    // EnableStyleButtons does not cover New, so it is switched off separately.
    if (CWnd* button = Item(IDC_STYLES_NEW)) button->EnableWindow(FALSE);
    return TRUE;
  }
  if (FAILED(ChooseInitialType())) return TRUE;
  Send(IDC_STYLES_TYPE, CB_SETCURSEL, static_cast<WPARAM>(lastTypeIndex));
  // ChangeType returns early when the selection equals lastTypeIndex. With 2 remembered, the combo
  // is set to 2, the variable to -1, and ChangeType then sees 2 against -1, loads the type and
  // stores 2 again.
  lastTypeIndex = -1;
  ChangeType();
  return TRUE;
}

// One editor per style type, in the type list's order; the first that can not be made, or
// can not tell its type, ends the loading (the types before it stay).
HRESULT StyleManagerDlg::LoadEditors() {
  for (const wchar_t* text : kStyleEditorClassTexts) {
    CLSID editorClass{};
    com::Ref<IStyleEditor> editor;
    wchar_t name[kStyleTextRoom] = {};
    unsigned length = kStyleTextRoom;
    GUID type{};
    HRESULT hr = CLSIDFromString(text, &editorClass);
    if (SUCCEEDED(hr))
      hr = VexCoCreateInstance(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor, editor.put_void());
    if (SUCCEEDED(hr)) hr = editor->GetStyleType(name, &length, &type);
    if (FAILED(hr)) return REPORT(hr);
    const LRESULT at = Send(IDC_STYLES_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The entry gets a bare pointer; the reference moves into m_editors below and keeps the editor
    // alive. The position comes from CB_ADDSTRING, because a sorted combo need not append.
    Send(IDC_STYLES_TYPE, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(editor.get()));
    m_editors.push_back(std::move(editor));
  }
  return S_OK;
}

// The first type whose type id every selected element answers as an interface; an empty
// select set chooses the first type. Without a fitting type the last one shown stays.
HRESULT StyleManagerDlg::ChooseInitialType() {
  // Without a select set the remembered type stands.
  if (!m_selection) return S_OK;
  VexSelection elements;
  HRESULT hr = VexSelectedElements(m_selection.get(), &elements);
  if (FAILED(hr)) return REPORT(hr);
  const LRESULT types = Send(IDC_STYLES_TYPE, CB_GETCOUNT);
  for (LRESULT index = 0; index < types; ++index) {
    auto* editor = reinterpret_cast<IStyleEditor*>(Send(IDC_STYLES_TYPE, CB_GETITEMDATA, static_cast<WPARAM>(index)));
    // A null name with length 0 asks for the type id alone.
    unsigned length = 0;
    GUID type{};
    if (FAILED(hr = editor->GetStyleType(nullptr, &length, &type))) return REPORT(hr);
    const bool fits = std::all_of(elements.begin(), elements.end(), [&](const com::Ref<IUnknown>& element) {
      com::Ref<IUnknown> answered;
      return SUCCEEDED(element->QueryInterface(type, answered.put_void()));
    });
    if (fits) {
      lastTypeIndex = static_cast<int>(index);
      return S_OK;
    }
  }
  return S_OK;
}

// ---- The type and the list ------------------------------------------------------------------

void StyleManagerDlg::OnTypeChanged() { ChangeType(); }

void StyleManagerDlg::ChangeType() {
  const int selected = static_cast<int>(Send(IDC_STYLES_TYPE, CB_GETCURSEL));
  if (selected == lastTypeIndex) return;
  m_currentName.clear();
  // The old style belongs to another type; left in place, RefreshList would search the new list
  // for its name.
  m_currentStyle.reset();
  m_pEditor = nullptr;
  lastTypeIndex = selected;
  // With no type selected m_pEditor stays null and the list is not refilled.
  if (selected < 0) return;
  m_pEditor = reinterpret_cast<IStyleEditor*>(Send(IDC_STYLES_TYPE, CB_GETITEMDATA, static_cast<WPARAM>(selected)));
  RefreshList();
}

void StyleManagerDlg::OnFilterChanged() { RefreshList(); }

void StyleManagerDlg::RefreshList() {
  // The old entries go first, since FillStyleList only appends.
  ReleaseListEntries();
  const auto filter = static_cast<StyleFilter>(Send(IDC_STYLES_FILTER, CB_GETCURSEL));
  if (HRESULT hr = FillStyleList(filter); FAILED(hr)) {
    REPORT(hr);
  } else {
    if (m_currentStyle) {
      // Starting at -1 searches from the top. The match is by name, because the rebuilt entries
      // may have moved.
      const LRESULT found = Send(IDC_STYLES_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(m_currentName.c_str()));
      if (found >= 0) {
        Send(IDC_STYLES_LIST, LB_SETCURSEL, static_cast<WPARAM>(found));
        lastListIndex = static_cast<int>(found);
      } else {
        // The filter no longer keeps the current style, so the fallback below picks another entry.
        m_currentStyle.reset();
      }
    }
    const LRESULT count = Send(IDC_STYLES_LIST, LB_GETCOUNT);
    if (!m_currentStyle && count > 0) {
      // The remembered position may come from a longer list: 7 with a count of 5 becomes 0.
      if (lastListIndex >= count || lastListIndex < 0) lastListIndex = 0;
      Send(IDC_STYLES_LIST, LB_SETCURSEL, static_cast<WPARAM>(lastListIndex));
      TakeEntry(lastListIndex);
    }
  }
  // A failed fill leaves m_currentStyle untouched, so the buttons follow the style itself and not
  // the list.
  if (m_currentStyle) {
    // Delete starts disabled here and EnableDeleteByUse then decides it.
    EnableStyleButtons(true, true, false);
    EnableDeleteByUse();
  } else {
    EnableStyleButtons(false, false, false);
  }
  ShowDescription();
}

// The styles of the current editor's type that the document's own librarian holds and the
// filter keeps, each entry holding its style.
HRESULT StyleManagerDlg::FillStyleList(StyleFilter filter) {
  if (!m_pEditor) return S_OK;
  com::Ref<IUnknown> enumerator;
  HRESULT hr = m_pEditor->EnumStyles(enumerator.put(), m_document.get());
  // An editor that hands back no enumerator gives an empty list, not an error.
  if (!enumerator) return S_OK;
  if (FAILED(hr)) return hr;
  com::Ref<IVexStyleLibrarian> documentLibrarian;
  com::Ref<IEnumVARIANT> styles = COM_QUERY_AS(IEnumVARIANT, enumerator.get(), &hr);
  if (SUCCEEDED(hr)) hr = GetStyleLibrarian(m_document.get(), documentLibrarian.put());
  if (FAILED(hr)) return hr;
  // COM guarantees a stable pointer per object only for IUnknown, so both librarians are compared
  // through that interface.
  com::Ref<IUnknown> ownLibrarian = COM_QUERY_AS(IUnknown, documentLibrarian.get());
  for (;;) {
    VARIANT item;
    VariantInit(&item);
    hr = styles->Next(1, &item, nullptr);
    // S_FALSE marks the end of the enumeration and becomes S_OK; a real failure is passed on, with
    // the entries added so far left in the list.
    if (hr != S_OK) {
      VariantClear(&item);
      return FAILED(hr) ? hr : S_OK;
    }
    // The engine hands its styles out as objects: a dispatch or a plain unknown.
    com::Ref<IUnknown> style;
    // punkVal is meaningful for these two variant types alone. The style needs its own reference
    // before VariantClear drops the one in the item.
    if (item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) style = com::Ref<IUnknown>(item.punkVal);
    VariantClear(&item);
    if (!style) return DISP_E_TYPEMISMATCH;
    com::Ref<IVexLibrarianHolder> holder = COM_QUERY_AS(IVexLibrarianHolder, style.get(), &hr);
    com::Ref<IUnknown> served, servedIdentity;
    if (holder) hr = holder->GetServedLibrarian(served.put());
    if (FAILED(hr)) return hr;
    servedIdentity = COM_QUERY_AS(IUnknown, served.get());
    // Styles served by a different librarian are passed over.
    if (servedIdentity.get() != ownLibrarian.get()) continue;
    std::wstring name;
    com::Ref<IUnknown> identity = COM_QUERY_AS(IUnknown, style.get());
    if (FAILED(hr = NameOf(identity.get(), &name))) return hr;
    // The librarian is asked about use only when the filter depends on it.
    if (filter == StyleFilter::InUse && !IsStyleInUse(identity.get())) continue;
    if (filter == StyleFilter::NotInUse && IsStyleInUse(identity.get())) continue;
    const LRESULT at = Send(IDC_STYLES_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The pointer is lent before the move below gives the reference away; LB_ADDSTRING supplies
    // the position, which in a sorted list need not be the last.
    Send(IDC_STYLES_LIST, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(identity.get()));
    m_listedStyles.push_back(std::move(identity));
  }
}

// Needs a non-null m_pEditor, which the callers check first. The name is written even on failure,
// from a buffer that starts out empty.
HRESULT StyleManagerDlg::NameOf(IUnknown* style, std::wstring* name) {
  wchar_t text[kStyleTextRoom] = {};
  unsigned length = kStyleTextRoom;
  HRESULT hr = m_pEditor->GetStyleName(style, text, &length, m_document.get());
  *name = text;
  return hr;
}

// Through the style's own librarian; a failing question counts as not in use.
bool StyleManagerDlg::IsStyleInUse(IUnknown* style) {
  com::Ref<IVexStyleLibrarian> librarian;
  LONG id = 0;
  BOOL inUse = FALSE;
  HRESULT hr = GetStyleLibrarianFromHolder(style, librarian.put());
  // Success without a librarian is turned into an error, so the null pointer is never called.
  if (SUCCEEDED(hr) && !librarian) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = librarian->GetStyleId(style, &id);
  if (SUCCEEDED(hr)) hr = librarian->IsStyleInUse(id, &inUse);
  if (FAILED(hr)) {
    REPORT(hr);
    return false;
  }
  return inUse != FALSE;
}

// The entry's text and style become the current ones.
void StyleManagerDlg::TakeEntry(int index) {
  // LB_GETTEXTLEN leaves out the terminator: 8 characters need a buffer of 9, cut back to 8
  // afterwards. An error of -1 ends as an empty text.
  const LRESULT length = Send(IDC_STYLES_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
  Send(IDC_STYLES_LIST, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length < 0 ? 0 : length));
  m_currentName = text;
  m_currentStyle = com::Ref<IUnknown>(
      reinterpret_cast<IUnknown*>(Send(IDC_STYLES_LIST, LB_GETITEMDATA, static_cast<WPARAM>(index))));
}

void StyleManagerDlg::OnStyleChosen() {
  m_currentName.clear();
  // ShowEntry does not reset the style for a negative index, so it is dropped before the call.
  m_currentStyle.reset();
  ShowEntry(static_cast<int>(Send(IDC_STYLES_LIST, LB_GETCURSEL)));
}

void StyleManagerDlg::ShowEntry(int index) {
  if (index < 0) {
    m_currentName.clear();
    ShowDescription();
    EnableStyleButtons(false, false, false);
    return;
  }
  lastListIndex = index;
  TakeEntry(index);
  EnableDeleteByUse();
  ShowDescription();
}

void StyleManagerDlg::ShowDescription() {
  wchar_t text[kDescriptionRoom] = {};
  unsigned length = kDescriptionRoom;
  if (m_pEditor && m_currentStyle)
    if (HRESULT hr = m_pEditor->DescribeStyle(m_currentStyle.get(), text, &length, m_document.get()); FAILED(hr)) {
      REPORT(hr);
      // The editor may have written part of a text before failing; the field is shown blank
      // instead.
      text[0] = 0;
    }
  SetDlgItemText(IDC_STYLES_DESCRIPTION, text);
}

void StyleManagerDlg::EnableStyleButtons(bool apply, bool modify, bool remove) {
  if (CWnd* button = Item(IDC_STYLES_APPLY)) button->EnableWindow(apply);
  if (CWnd* button = Item(IDC_STYLES_MODIFY)) button->EnableWindow(modify);
  if (CWnd* button = Item(IDC_STYLES_DELETE)) button->EnableWindow(remove);
}

void StyleManagerDlg::EnableDeleteByUse() {
  if (CWnd* button = Item(IDC_STYLES_DELETE)) button->EnableWindow(m_currentStyle && !IsStyleInUse(m_currentStyle.get()));
}

// Only the caption changes: the button keeps the id IDCANCEL and still ends in OnCancel, which
// undoes nothing.
void StyleManagerDlg::MarkChanged() {
  CString caption;
  caption.LoadString(m_resources, IDS_STYLES_CLOSE);
  SetDlgItemText(IDCANCEL, caption);
}

// ---- The editor's operations ----------------------------------------------------------------

void StyleManagerDlg::OnApply() {
  if (!m_pEditor || !m_currentStyle) return;
  if (HRESULT hr = m_pEditor->ApplyStyle(m_currentStyle.get(), m_selection.get(), m_document.get()); FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // Applying can bring an unused style into use, which changes whether Delete is allowed.
  EnableDeleteByUse();
}

void StyleManagerDlg::OnNew() {
  if (!m_pEditor) return;
  com::Ref<IUnknown> made;
  const HRESULT hr = m_pEditor->NewStyle(m_currentStyle.get(), made.put(), m_document.get());
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (hr == kStyleEditorCancelled || !made) return;
  std::wstring name;
  if (HRESULT named = NameOf(made.get(), &name); FAILED(named)) {
    REPORT(named);
    return;
  }
  // RefreshList selects the new style through this pair of style and name. If the filter hides it,
  // the remembered position is taken instead.
  m_currentStyle = std::move(made);
  m_currentName = name;
  RefreshList();
  MarkChanged();
}

void StyleManagerDlg::OnModify() {
  if (!m_pEditor || !m_currentStyle) return;
  const HRESULT hr = m_pEditor->ModifyStyle(m_currentStyle.get(), m_document.get());
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (hr == kStyleEditorCancelled) return;
  // The editor may have renamed the style, and RefreshList searches by name, so the name is read
  // again first.
  std::wstring name;
  if (HRESULT named = NameOf(m_currentStyle.get(), &name); FAILED(named)) {
    REPORT(named);
    return;
  }
  m_currentName = name;
  RefreshList();
  MarkChanged();
}

void StyleManagerDlg::OnDelete() {
  if (!m_pEditor || !m_currentStyle) return;
  // Use is asked again at this moment and not inferred from the button's state.
  const UINT question = IsStyleInUse(m_currentStyle.get()) ? IDS_DELETE_IN_USE : IDS_DELETE_UNUSED;
  CString text, caption;
  text.LoadString(m_resources, question);
  caption.LoadString(m_resources, IDS_DELETE_CAPTION);
  if (win::MessageBoxWithId(nullptr, question, text, caption,
                            MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_TASKMODAL) != IDOK)
    return;
  const int current = static_cast<int>(Send(IDC_STYLES_LIST, LB_GETCURSEL));
  const int count = static_cast<int>(Send(IDC_STYLES_LIST, LB_GETCOUNT));
  // Worked out from the count before deletion. Of 5 entries, deleting position 4 selects 3,
  // deleting 1 selects 1, where the following entry moves up; deleting a sole entry gives -1.
  const int next = current == count - 1 ? current - 1 : current;
  const HRESULT hr = m_pEditor->DeleteStyle(m_currentStyle.get(), m_document.get());
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (hr == kStyleEditorRefused) return;
  if (current >= 0) {
    // Read before the entry disappears; the pointer then serves to find the matching reference in
    // m_listedStyles.
    auto* style = reinterpret_cast<IUnknown*>(Send(IDC_STYLES_LIST, LB_GETITEMDATA, static_cast<WPARAM>(current)));
    Send(IDC_STYLES_LIST, LB_DELETESTRING, static_cast<WPARAM>(current));
    auto held = std::find_if(m_listedStyles.begin(), m_listedStyles.end(),
                             [style](const com::Ref<IUnknown>& listed) { return listed.get() == style; });
    if (held != m_listedStyles.end()) m_listedStyles.erase(held);
  }
  // Must precede ShowEntry, which for a negative next leaves the style as it is.
  m_currentStyle.reset();
  Send(IDC_STYLES_LIST, LB_SETCURSEL, static_cast<WPARAM>(next));
  ShowEntry(next);
  if (next >= 0) MarkChanged();
}

void StyleManagerDlg::OnResources() {
  StyleResourcesDlg resources(m_document.get(), this);
  if (resources.DoModal() == IDOK) MarkChanged();
}

void StyleManagerDlg::OnHelp() {
  HRESULT hr = ULocalizedHelp(nullptr, kManagerHelpCommand, IDD_STYLE_MANAGER, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}

// ---- Closing --------------------------------------------------------------------------------

void StyleManagerDlg::ReleaseListEntries() {
  const LRESULT count = Send(IDC_STYLES_LIST, LB_GETCOUNT);
  // Item data is zeroed while the styles are still held, so no entry points at a released one. A
  // repeated call finds an empty list and does nothing.
  for (LRESULT i = 0; i < count; ++i) Send(IDC_STYLES_LIST, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  if (count > 0) Send(IDC_STYLES_LIST, LB_RESETCONTENT);
  m_listedStyles.clear();
}

void StyleManagerDlg::ReleaseTypeEntries() {
  const LRESULT count = Send(IDC_STYLES_TYPE, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) Send(IDC_STYLES_TYPE, CB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  // m_pEditor is a borrowed pointer into m_editors and is cleared before the editors are released.
  m_pEditor = nullptr;
  m_editors.clear();
}

void StyleManagerDlg::OnCancel() {
  // Everything is let go while the controls still exist to be emptied.
  m_currentStyle.reset();
  ReleaseListEntries();
  ReleaseTypeEntries();
  CDialog::OnCancel();
}

// A dialog that ends otherwise lets go of its entries too.
void StyleManagerDlg::OnDestroy() {
  // After OnCancel this finds the references already gone, so running both is harmless.
  m_currentStyle.reset();
  ReleaseListEntries();
  ReleaseTypeEntries();
  Default();
}
