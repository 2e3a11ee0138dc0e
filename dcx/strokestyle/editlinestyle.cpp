/*
 * Carries out the style manager's operations on line styles. The methods that change the document
 * open an undo step first and call Keep once there is a change to record; a return before that
 * leaves the step unkept. New, modify and override hand their styles to a LineStyleSheet through
 * its members, run it modally and judge the outcome from its result and from what it left behind.
 * Reading a name or description goes through one helper that follows the caller's buffer and
 * length.
 */
#include "editlinestyle.h"

#include <cwchar>
#include <string>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "cmdframe/kalundostep.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "linestylesht.h"
#include "linestylevalues.h"
#include "strokestyleids.h"
#include "style/style.h"
#include "styleedit/stylekind.h"
#include "styleedit/styleresscope.h"
#include "styleedit/styletext.h"
#include "verbframe/allviews.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(EditLineStyle, VexMsgTarget, CLSID_EditLineStyle, kEditLineStyleProgId)
EditLineStyle::~EditLineStyle() = default;

BEGIN_INTERFACE_MAP(EditLineStyle, VexMsgTarget)
  INTERFACE_PART(EditLineStyle, IID_IStyleEditor, Editor)
END_INTERFACE_MAP()

namespace {

constexpr wchar_t kNewUndoText[] = L"New Line Style";
constexpr wchar_t kModifyUndoText[] = L"Modify Line Style";
constexpr wchar_t kDeleteUndoText[] = L"Delete Line Style";
constexpr wchar_t kOverrideUndoText[] = L"Modify Active Line Style";
constexpr wchar_t kApplyUndoText[] = L"Apply Line Style";

// A text handed out through the caller's buffer: the length needed is the text's plus its
// terminator.
HRESULT HandOutLineText(const std::wstring& text, wchar_t* buffer, unsigned* length) {
  const auto needed = static_cast<unsigned>(text.size()) + 1;
  // Without a buffer the call is a question about size: for "Dash" it answers 5, four characters
  // and the terminator.
  if (!buffer) {
    *length = needed;
    return S_OK;
  }
  // A buffer that is too small gets nothing, not a shortened text, and the caller's length stays
  // as it was.
  if (*length < needed) return E_INVALIDARG;
  *length = needed;
  std::wmemcpy(buffer, text.c_str(), needed);
  return S_OK;
}

}  // namespace

HRESULT EditLineStyle::GetStyleType(wchar_t* name, unsigned* length, GUID* type) {
  return StyleEditorGiveType(IDS_LINESTYLE_TYPE_NAME, LineStyleEditorTypeId, name, length, type);
}

HRESULT EditLineStyle::EnumStyles(IUnknown** enumerator, IUnknown* document) {
  if (!enumerator) return E_POINTER;
  com::Ref<IVexLinearStyleTable> table;
  HRESULT hr = OpenLineStyleTable(document, &table);
  // The table is used only once it has opened, and hr holds whichever of the two calls failed.
  if (FAILED(hr) || FAILED(hr = table->EnumStyles(enumerator))) return REPORT(hr);
  return S_OK;
}

HRESULT EditLineStyle::GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  if (!length) return E_INVALIDARG;
  std::wstring name;
  if (HRESULT hr = StyleKindNameOf<LineStyleKind>(style, &name); FAILED(hr)) return REPORT(hr);
  return HandOutLineText(name, buffer, length);
}

HRESULT EditLineStyle::DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown*) {
  if (!length) return E_INVALIDARG;
  com::Ref<IVexLinearStyle> linear;
  com::Bstr text;
  HRESULT hr = LineStyleOf(style, &linear);
  if (SUCCEEDED(hr)) hr = linear->GetDescription(text.put());
  if (FAILED(hr)) return REPORT(hr);
  return HandOutLineText(text.Text(), buffer, length);
}

HRESULT EditLineStyle::NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) {
  if (!style) return E_POINTER;
  *style = nullptr;
  // Declared before the sheet, so it is destroyed after it and covers the sheet's whole life.
  StyleResourceScope resources;
  LineStyleSheet sheet(IDS_LINESHEET_NEW, nullptr, 0);
  sheet.m_mode = LineSheetMode::New;
  KalDocumentUndoStep step(document, kNewUndoText);
  if (FAILED(step.Open())) return REPORT(step.Open());
  HRESULT hr = S_OK;
  // A base is optional. When one is given, both the style and its name must be found before the
  // sheet opens; without one the sheet gets neither.
  if (base) {
    std::wstring name;
    if (FAILED(hr = LineStyleOf(base, &sheet.m_sourceStyle)) || FAILED(hr = LineStyleNameOf(sheet.m_sourceStyle.get(), &name)))
      return REPORT(hr);
    sheet.m_basedOnName = GUserText(name);
  }
  sheet.m_pDocument = document;
  // OK alone is not enough: the sheet must also have left a style, otherwise the answer is the
  // same as for a cancel and the step is not kept.
  if (sheet.DoModal() != IDOK || !sheet.m_editedStyle) return kStyleEditorCancelled;
  // Gives the caller a reference of its own, since the sheet ends with this call.
  if (FAILED(hr = sheet.m_editedStyle->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(style))))
    return REPORT(hr);
  // Comes last, so that a failure to hand out the style leaves the step unkept.
  step.Keep();
  return kStyleEditorMade;
}

// A based-on name equal to the style's own goes to the sheet as it is.
HRESULT EditLineStyle::ModifyStyle(IUnknown* style, IUnknown* document) {
  StyleResourceScope resources;
  LineStyleSheet sheet(IDS_LINESHEET_MODIFY, nullptr, 0);
  sheet.m_mode = LineSheetMode::Modify;
  KalDocumentUndoStep step(document, kModifyUndoText);
  if (FAILED(step.Open())) return REPORT(step.Open());
  std::wstring name;
  // The given style is itself the one edited here, while NewStyle puts its base in m_sourceStyle
  // and takes the edited style from the sheet afterwards.
  HRESULT hr = LineStyleOf(style, &sheet.m_editedStyle);
  if (SUCCEEDED(hr)) hr = LineStyleNameOf(sheet.m_editedStyle.get(), &name);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_styleName = GUserText(name);
  std::wstring basedOn;
  // Fills both the based-on name and the based-on style, so the sheet gets the two as a pair.
  hr = StyleKindBasedOn<LineStyleKind>(sheet.m_editedStyle.get(), document, nullptr, &basedOn, &sheet.m_sourceStyle);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_basedOnName = GUserText(basedOn);
  sheet.m_pDocument = document;
  const INT_PTR result = sheet.DoModal();
  // Runs after a cancel as well as after OK. A failure here is reported but does not change the
  // answer, which depends on the sheet's result alone.
  if (FAILED(hr = UpdateAllViews())) REPORT(hr);
  // A negative result means the sheet could not run, which is kept apart from the user's cancel.
  if (result < 0) return REPORT(E_FAIL);
  if (result == IDOK) step.Keep();
  return result == IDOK ? kStyleEditorMade : kStyleEditorCancelled;
}

HRESULT EditLineStyle::DeleteStyle(IUnknown* style, IUnknown* document) {
  KalDocumentUndoStep step(document, kDeleteUndoText);
  if (FAILED(step.Open())) return REPORT(step.Open());
  std::wstring name, activeName;
  HRESULT hr = StyleKindNames<LineStyleKind>(style, document, &name, &activeName);
  if (FAILED(hr)) return REPORT(hr);
  // The comparison is by exact name, upper and lower case included, and the table is not touched
  // when the names match.
  if (name == activeName) {
    // Closed by hand so that the step is no longer open while the refusal is given.
    step.Close();
    return StyleEditorRefuseDelete(IDS_LINESTYLE_DELETE_ACTIVE, IDS_LINESTYLE_DELETE_CAPTION);
  }
  com::Ref<IVexLinearStyleTable> table;
  if (FAILED(hr = OpenLineStyleTable(document, &table)) || FAILED(hr = table->DeleteStyle(name.c_str())))
    return REPORT(hr);
  step.Keep();
  return S_OK;
}

HRESULT EditLineStyle::OverrideStyle(IUnknown* style, IUnknown*, IUnknown* document) {
  StyleResourceScope resources;
  LineStyleSheet sheet(IDS_LINESHEET_OVERRIDE, nullptr, 0);
  KalDocumentUndoStep step(document, kOverrideUndoText);
  if (FAILED(step.Open())) return REPORT(step.Open());
  sheet.m_mode = LineSheetMode::Override;
  HRESULT hr = LineStyleOf(style, &sheet.m_sourceStyle);
  if (FAILED(hr)) return REPORT(hr);
  sheet.m_pDocument = document;
  // An override without a change builds no style: the step then leaves no history entry.
  com::Ref<IUnknown> active;
  // The active style is fetched only after OK. If it is now another object than the one passed in,
  // the sheet has put a new style in its place and the step is worth keeping.
  if (sheet.DoModal() == IDOK && SUCCEEDED(HGetActiveLinearStyle(document, active.put())) &&
      active.get() != style)
    step.Keep();
  // A cancel and an OK without a change give this same answer, so the caller cannot tell them from
  // a real override.
  return S_OK;
}

// Elements without line symbology (text boxes) are skipped; an element that refuses the
// style does not stop the others.
HRESULT EditLineStyle::ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) {
  KalDocumentUndoStep step(document, kApplyUndoText);
  if (FAILED(step.Open())) return REPORT(step.Open());
  std::wstring name;
  // The style becomes the active one before the selection is walked, so applying it also affects
  // what is drawn next, even with nothing selected.
  HRESULT hr = HSetActiveLinearStyle(document, style);
  if (SUCCEEDED(hr)) hr = StyleKindNameOf<LineStyleKind>(style, &name);
  if (FAILED(hr)) return REPORT(hr);
  // Kept before the walk: the active style has already changed, and a later failure must not take
  // that change out of the history.
  step.Keep();
  hr = VexForEachSelected(selection, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexLinearSymbology> symbology;
    // Only E_NOINTERFACE marks an element to skip; another failure is answered to the walk as an
    // error.
    const HRESULT answered = element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void());
    if (answered == E_NOINTERFACE) return S_OK;
    if (FAILED(answered)) return answered;
    // The element gets the style by name, which is why the name had to be found before the walk.
    symbology->SetStyleName(name.c_str());
    return S_OK;
  });
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = UpdateAllViews())) REPORT(hr);
  return S_OK;
}

// ---- IStyleEditor -------------------------------------------------------------------------

IMPLEMENT_STYLE_EDITOR_PART(EditLineStyle)
