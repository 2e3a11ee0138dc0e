/*
 * Runs a modal property sheet that edits a text style through a working pair, a text style and its
 * character format kept under reserved names in the document's style tables. DoModal picks the
 * pages by mode. PrepareWorkingStyle then fetches the pair, fills it from the source, active or
 * edited style and lends it to the pages. On acceptance the pair is renamed into a new style,
 * copied back into the edited one, or compared with the source so that only the differences go
 * into an override. Steps that write to the document stop at the first failed HRESULT, which is
 * reported.
 */
#include "textstylesht.h"

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "daxutil/ustyle.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefstextbox.h"
#include "propspt/kalshtbtn.h"
#include "style/style.h"
#include "textstylepair.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(TextStyleSheet, StyleEditSheet)

namespace {

// Filled by position, so the entries must stay in the field order of StyleSheetTexts. The table
// has static lifetime, so it outlives any sheet whose base constructor receives it.
constexpr StyleSheetTexts kTextSheetTexts = {
    {IDS_TEXTSHEET_NEW, IDS_TEXTSHEET_MODIFY, IDS_TEXTSHEET_OVERRIDE},
    {kTextSheetHelpButton, IDS_TEXTSHEET_HELP_BUTTON, kTextSheetHelpTopic, KalSheetPageHelp::kTemplate},
    IDC_TEXTSTYLE_NAME,
    IDC_TEXTSTYLE_BASED_ON,
    IDS_TEXTSTYLE_NAME_TAKEN,
    IDS_TEXTSTYLE_NAME_CAPTION,
    IDS_TEXTSTYLE_NO_BASE,
};

// The bits of the override's change mask.
enum TextStyleChange : LONG {
  kChangeAlignment = 0x1,
  kChangeFirstDistance = 0x2,
  kChangeSecondDistance = 0x4,
  kChangeLineSpacing = 0x8,
  kChangeCarriedNumber = 0x10,
  kChangeColour = 0x20,
  kChangeFont = 0x40,
  kChangeSize = 0x80,
  kChangeFlags = 0x100,
  kChangeScript = 0x200,
  // The only bit that BuildOverrideStyle writes to both halves, to the character format with
  // SetSizeUnit and to the text style with SetUnitKind.
  kChangeSizeMode = 0x400,
  kChangeCarriedCode = 0x800,
  kChangeSizeUnit = 0x1000,
};

// Engine updates held for as long as the OK handling runs, released on every way out.
class TextSheetUpdateHold {
 public:
  // The result is kept because only a hold that succeeded may be released; the destructor checks
  // it so that holds and releases stay paired.
  TextSheetUpdateHold() : m_result(EngHoldUpdates()) {}
  ~TextSheetUpdateHold() {
    if (SUCCEEDED(m_result)) EngReleaseUpdates();
  }
  HRESULT Result() const { return m_result; }

 private:
  HRESULT m_result;
};

// The values the override compares, read from one pair.
struct TextStyleValues {
  // sizeCode belongs to size, and code to coded. Each of these pairs is read by one call and
  // written by one call, so neither half can be carried over alone.
  LONG alignment = 0, mode = 0, flags = 0, sizeCode = 0, code = 0;
  double first = 0, second = 0, spacing = 0, number = 0, coded = 0, size = 0;
  COLORREF colour = 0;
  WORD script = 0;
  std::wstring font;
};

// Paragraph values and the size mode come from the text style, the rest from the character format.
// Reading stops at the first failure and leaves the later fields at their defaults, so callers
// must check the result before comparing or writing anything.
HRESULT ReadTextStyleValues(IVexCharStyle* style, IVexParaStyle* format, TextStyleValues* v) {
  com::Bstr font;
  HRESULT hr = style->GetJustification(&v->alignment);
  if (SUCCEEDED(hr)) hr = style->GetSpaceBefore(&v->first);
  if (SUCCEEDED(hr)) hr = style->GetSpaceAfter(&v->second);
  if (SUCCEEDED(hr)) hr = style->GetLineSpacing(&v->spacing);
  if (SUCCEEDED(hr)) hr = style->GetCarriedNumber(&v->number);
  if (SUCCEEDED(hr)) hr = style->GetCarriedCode(&v->coded, &v->code);
  if (SUCCEEDED(hr)) hr = style->GetUnitKind(&v->mode);
  if (SUCCEEDED(hr)) hr = format->GetColor(&v->colour);
  if (SUCCEEDED(hr)) hr = format->GetFontName(font.put());
  if (SUCCEEDED(hr)) hr = format->GetSizeWithCode(&v->size, &v->sizeCode);
  if (SUCCEEDED(hr)) hr = format->GetFlags(&v->flags);
  if (SUCCEEDED(hr)) hr = format->GetLanguage(&v->script);
  v->font = font.Text();
  return hr;
}

// Builds one bit per differing value; 0 means the pairs agree. If only alignment and colour
// differ, the result is 0x1 | 0x20 = 0x21. Numbers are compared exactly, so even the smallest
// difference in a distance counts as a change.
LONG TextStyleChanges(const TextStyleValues& a, const TextStyleValues& b) {
  LONG mask = 0;
  auto mark = [&mask](bool changed, LONG bit) { mask |= changed ? bit : 0; };
  mark(a.alignment != b.alignment, kChangeAlignment);
  mark(a.first != b.first, kChangeFirstDistance);
  mark(a.second != b.second, kChangeSecondDistance);
  mark(a.spacing != b.spacing, kChangeLineSpacing);
  mark(a.number != b.number, kChangeCarriedNumber);
  mark(a.colour != b.colour, kChangeColour);
  mark(a.font != b.font, kChangeFont);
  mark(a.size != b.size, kChangeSize);
  mark(a.flags != b.flags, kChangeFlags);
  mark(a.script != b.script, kChangeScript);
  mark(a.mode != b.mode, kChangeSizeMode);
  // One bit covers both values because SetCarriedCode writes them together.
  mark(a.coded != b.coded || a.code != b.code, kChangeCarriedCode);
  mark(a.sizeCode != b.sizeCode, kChangeSizeUnit);
  return mask;
}

// The character part value and the paragraph part value travel with a pair.
HRESULT CopyPartValues(IUnknown* fromStyle, IUnknown* fromFormat, IUnknown* toStyle, IUnknown* toFormat) {
  // Each query runs only if the one before gave a pointer, so a non-null toChars proves that all
  // four interfaces are there. Nothing is written until then.
  HRESULT hr = S_OK;
  auto fromPart = COM_QUERY_AS(IVexTextParaPart, fromStyle, &hr);
  auto toPart = fromPart ? COM_QUERY_AS(IVexTextParaPart, toStyle, &hr) : com::Ref<IVexTextParaPart>();
  auto fromChars = toPart ? COM_QUERY_AS(IVexTextCharPart, fromFormat, &hr) : com::Ref<IVexTextCharPart>();
  auto toChars = fromChars ? COM_QUERY_AS(IVexTextCharPart, toFormat, &hr) : com::Ref<IVexTextCharPart>();
  if (!toChars) return FAILED(hr) ? hr : E_NOINTERFACE;
  LONG value = 0;
  if (SUCCEEDED(hr = fromPart->GetFlags(&value))) hr = toPart->SetFlags(value);
  if (SUCCEEDED(hr) && SUCCEEDED(hr = fromChars->GetPartValue(&value))) hr = toChars->SetPartValue(value);
  return hr;
}

// The name of the format of the based-on style of style goes to format as its based-on name.
HRESULT PassCharBasedOn(IVexCharStyle* style, IVexParaStyle* format) {
  com::Bstr name;
  HRESULT hr = style->GetCharBasedOnName(name.put());
  return FAILED(hr) ? hr : format->SetBasedOnName(name.get());
}

}  // namespace

// The handlers are inherited from StyleEditSheet. WM_CREATE goes through ON_MESSAGE, so its
// handler takes the raw wParam and lParam. The sheet's own help button and the standard IDHELP end
// in the same handler.
BEGIN_MESSAGE_MAP(TextStyleSheet, StyleEditSheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(kTextSheetHelpButton, OnHelp)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

TextStyleSheet::TextStyleSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : StyleEditSheet(captionId, parent, firstPage, kTextSheetTexts) {}

TextStyleSheet::~TextStyleSheet() = default;

// The mode, the document and the source or edited styles must be set before this call, since the
// choice of pages and their starting data depend on them. The pages are members of the sheet, so
// the pointers given to AddPage stay valid while it runs.
INT_PTR TextStyleSheet::DoModal() {
  if (m_mode != TextSheetMode::Override) {
    AddNamePage(m_namePage, m_sourceName, m_editedName);
  } else {
    m_boxPage.ReadDefaults();
    AddPage(&m_boxPage);
  }
  m_formatPage.m_mode = m_mode;
  // Set in every mode, but in override mode the name page is neither added nor given the working
  // pair, so the format page must go by m_mode before relying on it.
  m_formatPage.m_pNamePage = &m_namePage;
  m_formatPage.m_pDocument = m_pDocument;
  AddPage(&m_formatPage);
  if (m_mode == TextSheetMode::Override) {
    m_borderPage.ReadDefaults();
    AddPage(&m_borderPage);
  }
  return CPropertySheet::DoModal();
}

// ---- Window creation: the working pair and the values it starts with -----------------------

HRESULT TextStyleSheet::StartFromSource() {
  HRESULT hr = S_OK;
  // A new style with no source takes its values from the active style but is not based on it: the
  // based-on name is cleared, and only the values are copied.
  if (m_mode == TextSheetMode::New && !m_sourceStyle) {
    com::Ref<IUnknown> active;
    com::Ref<IVexCharStyle> activeStyle;
    com::Ref<IVexParaStyle> activeFormat;
    if (FAILED(hr = HGetActiveTextStyle(m_pDocument, active.put()))) return REPORT(hr);
    if (FAILED(hr = TextStyleOf(active.get(), &activeStyle))) return REPORT(hr);
    if (FAILED(hr = TextStyleFormatOf(activeStyle.get(), &activeFormat))) return REPORT(hr);
    if (FAILED(hr = m_workingStyle->SetBasedOnName(nullptr))) return REPORT(hr);
    // This has to follow SetBasedOnName, because the name handed to the format is read back from
    // the working style's based-on style.
    if (FAILED(hr = PassCharBasedOn(m_workingStyle.get(), m_workingFormat.get()))) return REPORT(hr);
    return CopyTextStylePair(activeStyle.get(), activeFormat.get(), m_workingStyle.get(), m_workingFormat.get());
  }
  if (m_mode != TextSheetMode::Override && m_sourceStyle) {
    if (FAILED(hr = m_workingStyle->SetBasedOnName(m_sourceName.c_str()))) return REPORT(hr);
    if (FAILED(hr = PassCharBasedOn(m_workingStyle.get(), m_workingFormat.get()))) return REPORT(hr);
  }
  // In modify mode the source supplies only the based-on name, while the values come from the
  // edited pair. New with a source, and override, copy their values from the source pair.
  if (m_mode == TextSheetMode::Modify)
    return CopyTextStylePair(m_editedStyle.get(), m_editedFormat.get(), m_workingStyle.get(), m_workingFormat.get());
  return CopyTextStylePair(m_sourceStyle.get(), m_sourceFormat.get(), m_workingStyle.get(), m_workingFormat.get());
}

HRESULT TextStyleSheet::PrepareWorkingStyle() {
  com::Ref<IVexCharStyleTable> styles;
  com::Ref<IVexParaStyleTable> formats;
  HRESULT hr = OpenTextStyleTables(m_pDocument, &styles, &formats);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> style, format;
  if (FAILED(hr = styles->GetStyle(kWorkingTextStyle, 0, style.put()))) return REPORT(hr);
  if (FAILED(hr = formats->GetStyle(kWorkingTextCharStyle, 0, format.put()))) return REPORT(hr);
  if (FAILED(hr = TextStyleOf(style.get(), &m_workingStyle))) return REPORT(hr);
  if (FAILED(hr = format->QueryInterface(IID_IVexParaStyle, m_workingFormat.put_void()))) return REPORT(hr);
  if (FAILED(hr = StartFromSource())) return REPORT(hr);
  // The part values are set apart from the copy in StartFromSource. A new style starts with both
  // at 0, a modified one takes them from the edited pair, and override leaves them alone.
  if (m_mode == TextSheetMode::New) {
    auto part = COM_QUERY_AS(IVexTextParaPart, m_workingStyle.get(), &hr);
    auto chars = part ? COM_QUERY_AS(IVexTextCharPart, m_workingFormat.get(), &hr) : com::Ref<IVexTextCharPart>();
    if (chars && SUCCEEDED(hr = part->SetFlags(0))) hr = chars->SetPartValue(0);
  } else if (m_mode == TextSheetMode::Modify) {
    hr = CopyPartValues(m_editedStyle.get(), m_editedFormat.get(), m_workingStyle.get(), m_workingFormat.get());
  }
  if (FAILED(hr)) return REPORT(hr);
  // Last on purpose: the pages get their pointers only once the pair is completely filled, and get
  // none if a step failed.
  HandPairToPages();
  return S_OK;
}

// The pages receive plain pointers without a reference of their own; m_workingStyle and
// m_workingFormat keep the objects alive and must not be replaced while the pages use them.
void TextStyleSheet::HandPairToPages() {
  m_formatPage.m_pWorkingStyle = m_workingStyle.get();
  m_formatPage.m_pWorkingFormat = m_workingFormat.get();
  m_boxPage.m_pWorkingStyle = m_workingStyle.get();
  if (m_mode == TextSheetMode::Override) return;
  m_namePage.m_pWorkingStyle = m_workingStyle.get();
  m_namePage.m_pWorkingFormat = m_workingFormat.get();
}

// ---- Leaving the sheet --------------------------------------------------------------------

HRESULT TextStyleSheet::AcceptNew(const std::wstring& name) {
  HRESULT hr = m_workingStyle->SetName(name.c_str());
  if (SUCCEEDED(hr)) hr = m_workingFormat->SetName(name.c_str());
  if (SUCCEEDED(hr)) hr = m_workingStyle->SetCharFormat(m_workingFormat.get());
  if (FAILED(hr)) return REPORT(hr);
  m_editedStyle = m_workingStyle;
  m_editedFormat = m_workingFormat;
  return S_OK;
}

// Names and based-on links are written first, then the values and part values, and last the edited
// style is tied to its own format. The name for the format's based-on link is read from the
// working style, not from the edited one.
HRESULT TextStyleSheet::AcceptModify(const std::wstring& name) {
  CString chosen;
  const wchar_t* basedOn = ChosenBasedOn(&chosen);
  HRESULT hr = m_editedStyle->SetName(name.c_str());
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetBasedOnName(basedOn);
  if (SUCCEEDED(hr)) hr = PassCharBasedOn(m_workingStyle.get(), m_editedFormat.get());
  if (SUCCEEDED(hr)) hr = m_editedFormat->SetName(name.c_str());
  if (SUCCEEDED(hr))
    hr = CopyTextStylePair(m_workingStyle.get(), m_workingFormat.get(), m_editedStyle.get(), m_editedFormat.get());
  if (SUCCEEDED(hr)) hr = CopyPartValues(m_workingStyle.get(), m_workingFormat.get(), m_editedStyle.get(), m_editedFormat.get());
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetCharFormat(m_editedFormat.get());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The changed values of the working pair over the active style: a new character format and
// text style made from the active ones, named as they are, and made active.
HRESULT TextStyleSheet::BuildOverrideStyle(LONG changes) {
  std::wstring name;
  com::Ref<IUnknown> rawChar, rawPara, storedChar;
  HRESULT hr = TextStyleNameOf(m_sourceStyle.get(), &name);
  if (SUCCEEDED(hr)) hr = HCreateRawStyleTextChar(rawChar.put());
  auto sourceChars = SUCCEEDED(hr) ? COM_QUERY_AS(IVexTextCharPart, m_sourceFormat.get(), &hr) : com::Ref<IVexTextCharPart>();
  auto rawChars = sourceChars ? COM_QUERY_AS(IVexTextCharPart, rawChar.get(), &hr) : com::Ref<IVexTextCharPart>();
  auto rawFormat = rawChars ? COM_QUERY_AS(IVexParaStyle, rawChar.get(), &hr) : com::Ref<IVexParaStyle>();
  if (!rawFormat) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  // The raw format starts as a full copy of the source's character data, so values whose bit is
  // not set stay as in the active style. Only the marked ones are then overwritten.
  VexTextCharData characters{};
  if (FAILED(hr = sourceChars->GetCharData(&characters)) || FAILED(hr = rawChars->SetCharData(&characters)))
    return REPORT(hr);
  TextStyleValues working;
  if (FAILED(hr = ReadTextStyleValues(m_workingStyle.get(), m_workingFormat.get(), &working))) return REPORT(hr);
  if (changes & kChangeColour) hr = rawFormat->SetColor(working.colour);
  if (SUCCEEDED(hr) && (changes & kChangeFont)) {
    // Read again as a Bstr for the setter; the wide string in working.font serves the comparison
    // only.
    com::Bstr font;
    if (SUCCEEDED(hr = m_workingFormat->GetFontName(font.put()))) hr = rawFormat->SetFontName(font.get());
  }
  // Size and unit share one setter, so a change to either writes both. With only the unit changed
  // (0x1000), the unchanged size is written again beside the new unit.
  if (SUCCEEDED(hr) && (changes & (kChangeSize | kChangeSizeUnit))) hr = rawFormat->SetSizeWithCode(working.size, working.sizeCode);
  if (SUCCEEDED(hr) && (changes & kChangeFlags)) hr = rawFormat->SetFlags(working.flags);
  if (SUCCEEDED(hr) && (changes & kChangeScript)) hr = rawFormat->SetLanguage(working.script);
  if (SUCCEEDED(hr) && (changes & kChangeSizeMode)) hr = rawFormat->SetSizeUnit(working.mode);
  if (FAILED(hr)) return REPORT(hr);
  // The character format has to be stored before the paragraph half is built, because the new text
  // style is linked to the stored format and not to the raw one.
  if (FAILED(hr = StyCreateTextStyle(storedChar.put(), m_pDocument, m_sourceFormat.get(), rawChar.get(), name.c_str())))
    return REPORT(hr);
  if (FAILED(hr = HCreateRawStyleTextPara(rawPara.put()))) return REPORT(hr);
  auto sourcePart = COM_QUERY_AS(IVexTextParaPart, m_sourceStyle.get(), &hr);
  auto rawPart = sourcePart ? COM_QUERY_AS(IVexTextParaPart, rawPara.get(), &hr) : com::Ref<IVexTextParaPart>();
  auto rawText = rawPart ? COM_QUERY_AS(IVexCharStyle, rawPara.get(), &hr) : com::Ref<IVexCharStyle>();
  if (!rawText) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  // Same scheme as for the characters: copy all paragraph data from the source, then overwrite
  // what the mask marks. The character format is set after this copy, so the link is not taken
  // from the copied data.
  VexTextParaData paragraph{};
  if (FAILED(hr = sourcePart->GetParaData(&paragraph)) || FAILED(hr = rawPart->SetParaData(&paragraph, 0)))
    return REPORT(hr);
  // Without a changed character value the override keeps the active style's format.
  if (storedChar) hr = rawText->SetCharFormat(storedChar.get());
  else hr = rawText->SetCharFormat(m_sourceFormat.get());
  if (SUCCEEDED(hr) && (changes & kChangeSizeMode)) hr = rawText->SetUnitKind(working.mode);
  if (SUCCEEDED(hr) && (changes & kChangeAlignment)) hr = rawText->SetJustification(working.alignment);
  if (SUCCEEDED(hr) && (changes & kChangeFirstDistance)) hr = rawText->SetSpaceBefore(working.first);
  if (SUCCEEDED(hr) && (changes & kChangeSecondDistance)) hr = rawText->SetSpaceAfter(working.second);
  if (SUCCEEDED(hr) && (changes & kChangeLineSpacing)) hr = rawText->SetLineSpacing(working.spacing);
  if (SUCCEEDED(hr) && (changes & kChangeCarriedCode)) hr = rawText->SetCarriedCode(working.coded, working.code);
  if (SUCCEEDED(hr) && (changes & kChangeCarriedNumber)) hr = rawText->SetCarriedNumber(working.number);
  if (FAILED(hr)) return REPORT(hr);
  // The style is added to the library under the active style's name before it is made active, so a
  // failed add leaves the active style as it was.
  if (FAILED(hr = HAddParaToLibrary(m_pDocument, m_sourceStyle.get(), rawPara.get(), name.c_str()))) return REPORT(hr);
  if (FAILED(hr = HSetActiveTextStyle(m_pDocument, rawPara.get()))) return REPORT(hr);
  return S_OK;
}

// Compares the source pair with the working pair. With no difference it succeeds without creating
// a style, and the active style stays in use.
HRESULT TextStyleSheet::AcceptOverride() {
  TextStyleValues source, working;
  HRESULT hr = ReadTextStyleValues(m_sourceStyle.get(), m_sourceFormat.get(), &source);
  if (SUCCEEDED(hr)) hr = ReadTextStyleValues(m_workingStyle.get(), m_workingFormat.get(), &working);
  if (FAILED(hr)) return REPORT(hr);
  const LONG changes = TextStyleChanges(source, working);
  return changes ? BuildOverrideStyle(changes) : S_OK;
}

HRESULT TextStyleSheet::WriteTextBoxDefaults() {
  KalPrefsTextBox preferences;
  // Recorded before either page writes, so that undo has the state from before the change; if
  // recording fails, nothing is written.
  HRESULT hr = KalPrefsTextBox::RecordForUndo(m_pDocument);
  if (SUCCEEDED(hr)) hr = m_borderPage.WriteDefaults(preferences);
  if (SUCCEEDED(hr)) hr = m_boxPage.WriteDefaults(preferences);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void TextStyleSheet::TellPagesOK() { KalTellHiddenPagesOK(this); }

// The tables are released again on return; the caller learns only whether they can be opened.
HRESULT TextStyleSheet::OpenTables() {
  com::Ref<IVexCharStyleTable> styles;
  com::Ref<IVexParaStyleTable> formats;
  return OpenTextStyleTables(m_pDocument, &styles, &formats);
}

bool TextStyleSheet::Accept() {
  // The hold must be a named local: it lasts until the function returns and so covers all of
  // AcceptMode, including its failures. AfterAccept is not called from here and gets no cover from
  // this hold.
  TextSheetUpdateHold hold;
  if (HRESULT hr = hold.Result(); FAILED(hr)) {
    REPORT(hr);
    return false;
  }
  return AcceptMode();
}

// A modified pair is told to the librarian; an override writes the text box defaults.
HRESULT TextStyleSheet::AfterAccept() {
  if (m_mode == TextSheetMode::Modify) {
    com::Ref<IVexStyleLibrarian> librarian;
    LONG styleId = 0, formatId = 0;
    HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
    // Both ids are fetched before the first notice goes out, so a failed lookup means neither half
    // is announced. A failure here is reported but does not stop the sheet, as the edited style
    // has already been written.
    if (SUCCEEDED(hr)) hr = librarian->GetStyleId(m_editedStyle.get(), &styleId);
    if (SUCCEEDED(hr)) hr = librarian->GetStyleId(m_editedFormat.get(), &formatId);
    if (SUCCEEDED(hr)) hr = librarian->StyleModified(styleId);
    if (SUCCEEDED(hr)) hr = librarian->StyleModified(formatId);
    if (FAILED(hr)) REPORT(hr);
  }
  if (m_mode == TextSheetMode::Override) {
    // Unlike the librarian's failure above, this one is returned, and the pages are then not told
    // of the OK.
    if (HRESULT hr = WriteTextBoxDefaults(); FAILED(hr)) return hr;
  }
  TellPagesOK();
  return S_OK;
}

// Results are not checked: a pair already renamed into a style, or already deleted, is no
// fault.
void TextStyleSheet::DeleteWorkingStyle() {
  com::Ref<IVexCharStyleTable> styles;
  com::Ref<IVexParaStyleTable> formats;
  if (FAILED(OpenTextStyleTables(m_pDocument, &styles, &formats))) return;
  styles->DeleteStyle(kWorkingTextStyle);
  formats->DeleteStyle(kWorkingTextCharStyle);
}
