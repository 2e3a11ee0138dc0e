/*
 * Serves requests about a document's text styles: it lists, names and describes them, makes and
 * edits them on a modal sheet, deletes them and applies them to selected text boxes. A text style
 * is a pair, the style and its format, kept in two tables under one name, so loading or deleting
 * one handles both halves. The sheet operations fill the sheet's source or edited fields before
 * DoModal and act on its result afterwards. Cancelling a sheet or refusing a deletion is not an
 * error and comes back as a non-failing code.
 */
#include "edittextstyle.h"

#include <string>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "drawcore/text_interfaces.h"
#include "letterstyleids.h"
#include "style/style.h"
#include "styleedit/stylekind.h"
#include "styleedit/styleresscope.h"
#include "styleedit/styletext.h"
#include "textstylepair.h"
#include "textstylesht.h"
#include "verbframe/allviews.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(EditTextStyle, VexMsgTarget, CLSID_EditTextStyle, kEditTextStyleProgId)
EditTextStyle::~EditTextStyle() = default;

BEGIN_INTERFACE_MAP(EditTextStyle, VexMsgTarget)
  INTERFACE_PART(EditTextStyle, IID_IStyleEditor, Editor)
END_INTERFACE_MAP()

namespace {

// Both halves of a description are asked for with this one precision.
constexpr LONG kTextDescriptionPrecision = 4;
// The largest LONG, used as the end of a selection from 0 so that the text's length need not be
// asked first.
constexpr LONG kWholeText = 0x7FFFFFFF;

// A selected box takes the style on all its text; its own selection is kept.
HRESULT RestyleWholeBox(IVexTextEdit* box, const std::wstring& name) {
  LONG start = 0, end = 0;
  HRESULT hr = box->GetSelection(&start, &end);
  if (SUCCEEDED(hr)) hr = box->SetSelection(0, kWholeText, 0);
  com::Bstr styleName(name);
  if (SUCCEEDED(hr)) hr = box->SetStyleName(styleName.get());
  // Runs even when an earlier step failed, so a failed restyle still tries to put the selection
  // back. The earlier error wins; the result of restoring counts only when the rest succeeded.
  const HRESULT restored = box->SetSelection(start, end, 0);
  return FAILED(hr) ? hr : restored;
}

}  // namespace

// The length announced here leaves out the terminator: "Text Styles" gives 11, so the caller's
// buffer needs room for 12.
HRESULT EditTextStyle::GetStyleType(wchar_t* name, unsigned* length, GUID* type) {
  return StyleEditorGiveType(IDS_TEXTSTYLE_TYPE_NAME, TextStyleEditorTypeId, name, length, type);
}

// The enumerator runs over the style table alone; a style's format is reached from the style
// itself.
HRESULT EditTextStyle::EnumStyles(IUnknown** enumerator, IUnknown* document) {
  if (!enumerator) return E_POINTER;
  com::Ref<IVexCharStyleTable> styles;
  com::Ref<IVexParaStyleTable> formats;
  HRESULT hr = OpenTextStyleTables(document, &styles, &formats);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = styles->EnumStyles(enumerator))) return REPORT(hr);
  return S_OK;
}

// A null buffer asks for the length, which is the name's plus 2: "Abc" announces 5, and a buffer
// of 4 is refused with E_INVALIDARG.
HRESULT EditTextStyle::GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  if (!length) return E_INVALIDARG;
  std::wstring name;
  if (HRESULT hr = StyleKindNameOf<TextStyleKind>(style, &name); FAILED(hr)) return REPORT(hr);
  return StyleEditorHandOutText(name.c_str(), buffer, length);
}

// The length announced is that of the text written: a style whose paragraph part gives no
// description hands out no character description either.
HRESULT EditTextStyle::DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  if (!length) return E_INVALIDARG;
  com::Ref<IVexCharStyle> text;
  com::Ref<IVexParaStyle> format;
  HRESULT hr = TextStyleOf(style, &text);
  if (FAILED(hr)) return REPORT(hr);
  const LONG unit = TextStyleUnitCode();
  com::Bstr paragraph, characters;
  if (FAILED(hr = text->Describe(unit, kTextDescriptionPrecision, paragraph.put()))) return REPORT(hr);
  // A style whose format cannot be reached is still described, by its own text alone; a format
  // that is found but fails to describe itself is an error.
  if (SUCCEEDED(TextStyleFormatOf(text.get(), &format)) &&
      FAILED(hr = format->Describe(unit, kTextDescriptionPrecision, characters.put())))
    return REPORT(hr);
  // The format's text is written in front of the style's own, although the style was asked first.
  const std::wstring written = paragraph.Text().empty() ? std::wstring() : characters.Text() + paragraph.Text();
  return StyleEditorHandOutText(written.c_str(), buffer, length);
}

// On success the caller owns a reference to the new style; on cancel *style stays null. Without a
// base the source fields stay empty, and the new style takes the active style's values.
HRESULT EditTextStyle::NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) {
  if (!style) return E_POINTER;
  *style = nullptr;
  // Declared before the sheet so that it is destroyed after it and spans the sheet's whole life.
  StyleResourceScope resources;
  TextStyleSheet sheet(IDS_TEXTSHEET_NEW, nullptr, 0);
  sheet.m_mode = TextSheetMode::New;
  HRESULT hr = S_OK;
  if (base) {
    std::wstring name;
    if (FAILED(hr = TextStyleOf(base, &sheet.m_sourceStyle))) return REPORT(hr);
    if (FAILED(hr = TextStyleNameOf(sheet.m_sourceStyle.get(), &name))) return REPORT(hr);
    sheet.m_sourceName = GUserText(name);
    if (FAILED(hr = TextStyleFormatOf(sheet.m_sourceStyle.get(), &sheet.m_sourceFormat))) return REPORT(hr);
  }
  sheet.m_pDocument = document;
  // Any result but IDOK counts as a cancel, and so does an OK that left no edited style.
  if (sheet.DoModal() != IDOK || !sheet.m_editedStyle) return kStyleEditorCancelled;
  if (FAILED(hr = sheet.m_editedStyle->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(style))))
    return REPORT(hr);
  return kStyleEditorMade;
}

// Returns the sheet's own result, so IDOK (1) and IDCANCEL (2) both reach the caller as success
// codes.
HRESULT EditTextStyle::ModifyStyle(IUnknown* style, IUnknown* document) {
  StyleResourceScope resources;
  TextStyleSheet sheet(IDS_TEXTSHEET_MODIFY, nullptr, 0);
  sheet.m_mode = TextSheetMode::Modify;
  std::wstring name;
  HRESULT hr = TextStyleOf(style, &sheet.m_editedStyle);
  if (SUCCEEDED(hr)) hr = TextStyleNameOf(sheet.m_editedStyle.get(), &name);
  if (SUCCEEDED(hr)) hr = TextStyleFormatOf(sheet.m_editedStyle.get(), &sheet.m_editedFormat);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_editedName = GUserText(name);
  std::wstring basedOn;
  hr = StyleKindBasedOn<TextStyleKind>(sheet.m_editedStyle.get(), document, &name, &basedOn, &sheet.m_sourceStyle);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_sourceName = GUserText(basedOn);
  sheet.m_pDocument = document;
  const INT_PTR result = sheet.DoModal();
  if (result < 0) return REPORT(E_FAIL);
  // Runs after Cancel too. A failure is reported but does not replace the sheet's result, which is
  // settled by then.
  if (FAILED(hr = UpdateAllViews())) REPORT(hr);
  return static_cast<HRESULT>(result);
}

HRESULT EditTextStyle::DeleteStyle(IUnknown* style, IUnknown* document) {
  std::wstring name, activeName;
  HRESULT hr = StyleKindNames<TextStyleKind>(style, document, &name, &activeName);
  if (FAILED(hr)) return REPORT(hr);
  // The active style is recognised by its name, not by its object; an empty name never counts as a
  // match.
  if (!name.empty() && name == activeName) {
    return StyleEditorRefuseDelete(IDS_TEXTSTYLE_DELETE_ACTIVE, IDS_TEXTSTYLE_DELETE_CAPTION);
  }
  com::Ref<IVexCharStyleTable> styles;
  com::Ref<IVexParaStyleTable> formats;
  if (FAILED(hr = OpenTextStyleTables(document, &styles, &formats))) return REPORT(hr);
  if (FAILED(hr = styles->DeleteStyle(name.c_str()))) return REPORT(hr);
  if (FAILED(hr = formats->DeleteStyle(name.c_str()))) return REPORT(hr);
  return S_OK;
}

// The sheet's result is dropped: the caller gets S_OK after Cancel as well as after OK.
HRESULT EditTextStyle::OverrideStyle(IUnknown* style, IUnknown*, IUnknown* document) {
  StyleResourceScope resources;
  // The application's main window owns the sheet when the engine runs with one.
  CWnd* parent = EngIsHostWindowMode() && CtlGetHostWindow() ? CWnd::FromHandle(CtlGetHostWindow()) : nullptr;
  TextStyleSheet sheet(IDS_TEXTSHEET_OVERRIDE, parent, 0);
  sheet.m_mode = TextSheetMode::Override;
  std::wstring name;
  HRESULT hr = TextStyleOf(style, &sheet.m_sourceStyle);
  if (SUCCEEDED(hr)) hr = TextStyleNameOf(sheet.m_sourceStyle.get(), &name);
  if (SUCCEEDED(hr)) hr = TextStyleFormatOf(sheet.m_sourceStyle.get(), &sheet.m_sourceFormat);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_sourceName = GUserText(name);
  sheet.m_pDocument = document;
  sheet.DoModal();
  return S_OK;
}

// The style becomes active before any box is touched, so it stays active even if restyling a box
// then fails.
HRESULT EditTextStyle::ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) {
  HRESULT hr = HSetActiveTextStyle(document, style);
  if (FAILED(hr)) return REPORT(hr);
  std::wstring name;
  if (FAILED(hr = StyleKindNameOf<TextStyleKind>(style, &name))) return REPORT(hr);
  hr = VexForEachSelected(selection, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexTextEdit> box;
    HRESULT answered = element->QueryInterface(IID_IVexTextEdit, box.put_void());
    // Selected elements that are not text boxes, such as lines, are passed over; any other query
    // failure goes back to the walk.
    if (answered == E_NOINTERFACE) return S_OK;
    if (SUCCEEDED(answered)) answered = RestyleWholeBox(box.get(), name);
    // Success codes such as S_FALSE become S_OK, so the walk sees either a failure or plain S_OK.
    return FAILED(answered) ? answered : S_OK;
  });
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = UpdateAllViews())) return REPORT(hr);
  return S_OK;
}

// ---- IStyleEditor -------------------------------------------------------------------------

IMPLEMENT_STYLE_EDITOR_PART(EditTextStyle)
