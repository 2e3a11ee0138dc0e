// IVexTextEdit: typing, selection, formatting of the selection and the clipboard.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "drawcore/text/text_clipboard.h"
#include "out_values.h"

namespace drawcore {

// The values of a document's text style of that name: its character part's and its own
// paragraph values, and its librarian id.
struct NamedTextStyleValues {
  VexTextCharData chars{};
  VexTextParaData paragraph{};
  LONG id = 0;
};

namespace {

// Backspace reaches the box as a character through InsertChar, while the delete key comes as a key
// code through KeyDown.
constexpr wchar_t kBackspace = 8;

bool On(SHORT value) { return value != 0; }

// The value of one attribute number of a format, for IsAttributeUniform.
bool SameAttribute(int attribute, const CharFormat& a, const CharFormat& b) {
  // Number 19 is missing here because IsAttributeUniform compares it over paragraphs before it
  // gets this far. A number with no case counts as equal, so it is reported as uniform.
  switch (attribute) {
    case 17: return a.styleName == b.styleName;
    case 32: return a.fontName == b.fontName;
    case 33: return a.size == b.size;
    case 34: return a.language == b.language;
    case 35: return a.bold == b.bold;
    case 36: return a.italic == b.italic;
    case 37: return a.underline == b.underline;
    case 43: return a.color == b.color;
    case 52: return a.sizeUnit == b.sizeUnit;
    default: return true;
  }
}

// Without a document the reference comes back null, and the result of GetService is not passed on,
// so callers test the reference itself.
com::Ref<IVexStyleLibrarian> LibrarianOf(Document* document) {
  com::Ref<IVexStyleLibrarian> librarian;
  if (document)
    static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian, reinterpret_cast<void**>(librarian.put()));
  return librarian;
}

// Reads a style in steps: the style by its key, its paragraph values, its character part, then
// that part's values. If one step fails the result is empty, so callers never see a half-filled
// set of values.
std::optional<NamedTextStyleValues> TextStyleWithId(IVexStyleLibrarian* librarian, LONG id) {
  NamedTextStyleValues values;
  values.id = id;
  com::Ref<IUnknown> style;
  if (!librarian || FAILED(librarian->GetStyleByKey(id, style.put()))) return std::nullopt;
  com::Ref<IVexTextParaPart> paragraph = COM_QUERY_AS(IVexTextParaPart, style.get());
  com::Ref<IUnknown> charStyle;
  if (!paragraph || FAILED(paragraph->GetParaData(&values.paragraph)) ||
      FAILED(paragraph->GetCharPart(charStyle.put())))
    return std::nullopt;
  com::Ref<IVexTextCharPart> chars = COM_QUERY_AS(IVexTextCharPart, charStyle.get());
  if (!chars || FAILED(chars->GetCharData(&values.chars))) return std::nullopt;
  return values;
}

std::optional<NamedTextStyleValues> FindNamedTextStyle(Document* document, const std::wstring& name) {
  if (!document || name.empty()) return std::nullopt;
  com::Ref<IVexStyleLibrarian> librarian = LibrarianOf(document);
  LONG id = 0;
  BSTR styleName = SysAllocString(name.c_str());
  // Only S_OK counts as found. A test with SUCCEEDED would also let S_FALSE through and go on with
  // an id of 0.
  const bool found = librarian && librarian->FindStyleId(styleName, TextStyleTypeId, &id) == S_OK;
  SysFreeString(styleName);
  return found ? TextStyleWithId(librarian.get(), id) : std::nullopt;
}

// A style colour of 0xFFFFFFFF is the element's own: the characters keep theirs.
void TakeStyleCharacters(const VexTextCharData& style, CharFormat& format) {
  format.fontName = style.fontName;
  format.size = style.size;
  format.sizeUnit = static_cast<int>(style.sizeUnit);
  format.bold = (style.flags & kVexTextBold) != 0;
  format.italic = (style.flags & kVexTextItalic) != 0;
  format.underline = (style.flags & kVexTextUnderline) != 0;
  // Character colours hold 24 bits, so the top byte is cut off: 0x02345678 is stored as 0x345678.
  if (style.color != 0xFFFFFFFF) format.color = style.color & 0xFFFFFF;
  format.language = style.language;
}

}  // namespace

// ---- Selection and caret ------------------------------------------------------------------

const CharFormat& TextBox::FormatAtCaret() const { return selStart_ < selEnd_ ? content_.FormatAt(selStart_) : typing_; }

// The typing format follows the character before the caret (the first one at the start).
void TextBox::TypingFromCaret() {
  // Empty text has no character to copy from, so the typing format stays as it was.
  if (content_.Length() == 0) return;
  long at = selStart_ > 0 ? selStart_ - 1 : 0;
  // After a paragraph end the caret stands at the start of the next paragraph and takes the format
  // of the character that follows. In five characters with the paragraph end at 2, a caret at 3
  // first looks at 2 and then moves on to 3. If the paragraph end is the last character, its own
  // format is used.
  if (content_.Text()[at] == TextContent::kParagraphEnd && at + 1 < content_.Length() && selStart_ > 0) at = selStart_;
  typing_ = content_.FormatAt(std::min(at, content_.Length() - 1));
}

void TextBox::MoveCaret(long position, bool extend) {
  // Callers may pass a position one step outside the text, as KeyDown does with -1 at the start or
  // length + 1 at the end; the caret then stays at the edge.
  position = std::clamp(position, 0L, content_.Length());
  selEnd_ = position;
  if (!extend) selStart_ = position;
  // The rest of the class relies on selStart_ <= selEnd_, so an extension that crosses the start
  // swaps the two.
  if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
  TypingFromCaret();
}

// Works on local copies and writes the members only after the switch, so an unknown unit returns
// E_INVALIDARG with the old selection intact.
HRESULT TextBox::SetSelection(LONG from, LONG to, int unit) {
  long length = content_.Length();
  long start = std::clamp<long>(from, 0, length);
  long end = std::clamp<long>(to, 0, length);
  // The ends may come in either order: 8 and 3 select 3 to 8. Negative values are clamped and have
  // no special meaning, so 0 and -1 give a caret at 0; unit 5 selects the whole text.
  if (start > end) std::swap(start, end);
  long ignored = 0;
  switch (unit) {
    case 0: break;
    case 1:
      // Each end is widened by the word around it. The start keeps only the lower bound and the
      // end only the upper one; the other bound goes to ignored.
      content_.WordAround(start, start, ignored);
      content_.WordAround(end, ignored, end);
      break;
    case 2:
      start = content_.ParagraphStart(content_.ParagraphOf(start));
      end = content_.ParagraphEnd(content_.ParagraphOf(end));
      break;
    case 5:
      start = 0;
      end = length;
      break;
    default: return E_INVALIDARG;
  }
  selStart_ = start;
  selEnd_ = end;
  TypingFromCaret();
  return S_OK;
}

HRESULT TextBox::GetSelection(LONG* start, LONG* end) { return GiveValues(selStart_, start, selEnd_, end); }

HRESULT TextBox::BeginEdit(IVexGraphicView* view) {
  if (!view) return E_POINTER;
  // The view also serves as the editing flag: IsEditing and ShowCaret test only whether it is set.
  editView_ = view;
  caretShown_ = true;
  return S_OK;
}

HRESULT TextBox::EndEdit() {
  editView_ = nullptr;
  caretShown_ = false;
  return S_OK;
}

HRESULT TextBox::IsEditing(BOOL* editing) { return GiveValue(editView_ ? TRUE : FALSE, editing); }

HRESULT TextBox::ShowCaret(BOOL show) {
  // The caret shows only during an edit. Outside one, a request to show it still returns S_OK but
  // leaves it hidden.
  caretShown_ = show && editView_;
  return S_OK;
}

HRESULT TextBox::IsCaretShown(BOOL* shown) { return GiveValue(caretShown_ ? TRUE : FALSE, shown); }

// ---- Hit tests ------------------------------------------------------------------------------

HRESULT TextBox::HitTest(double x, double y, double z, SHORT* hit) {
  if (!hit) return E_POINTER;
  // The layout knows only text coordinates, so the point goes first into the box's and then into
  // the text's. z plays no part.
  tagGPosition2d inBox = ToBox(x, y), inText = BoxToText(inBox.x, inBox.y);
  *hit = Layout().OnText(inText.x, inText.y) ? 1 : 0;
  return S_OK;
}

// S_FALSE when the position is the one the previous call answered.
HRESULT TextBox::GetCharIndexAt(double x, double y, double z, LONG* index) {
  if (!index) return E_POINTER;
  tagGPosition2d inBox = ToBox(x, y), inText = BoxToText(inBox.x, inBox.y);
  long position = Layout().PositionAt(inText.x, inText.y);
  // The index is filled in either way; S_FALSE only tells the caller that it has not changed since
  // the last call.
  bool same = position == lastIndex_;
  lastIndex_ = *index = position;
  return same ? S_FALSE : S_OK;
}

// ---- Typing -------------------------------------------------------------------------------

void TextBox::ReplaceSelection(std::wstring_view text, const std::vector<CharFormat>* formats) {
  // Both paragraph numbers must be read before Erase, because the selection's positions refer to
  // the old text.
  long first = content_.ParagraphOf(selStart_), last = content_.ParagraphOf(selEnd_);
  long returns = static_cast<long>(std::count(text.begin(), text.end(), TextContent::kParagraphEnd));
  content_.Erase(selStart_, selEnd_);
  if (formats) content_.Insert(selStart_, text, *formats);
  else content_.Insert(selStart_, text, typing_);
  // If the old selection lies in one paragraph and the new text has no paragraph end, the
  // paragraph count stays the same and the layout is told only of the edit inside it. Otherwise it
  // gets the old and new counts: replacing a selection over paragraphs 2 to 4 with text holding
  // one paragraph end gives Replaced(2, 3, 2). selEnd_ must still hold the old end here.
  if (first == last && returns == 0)
    layout_.Edited(first, selStart_, selEnd_ - selStart_, static_cast<long>(text.size()));
  else
    layout_.Replaced(first, last - first + 1, returns + 1);
  // The selection collapses to a caret behind the new text. The typing format is not read again
  // here, so further typing goes on in it.
  selStart_ = selEnd_ = selStart_ + static_cast<long>(text.size());
}

HRESULT TextBox::InsertChar(UINT character, UINT flags) {
  if (character == kBackspace) {
    if (selStart_ == selEnd_ && selStart_ == 0) return S_FALSE;
    CharFormat typing = typing_;
    Modify([&] {
      // With only a caret, the character before it is selected and then replaced by nothing. If
      // that is a paragraph end, two paragraphs become one and the layout is told so.
      if (selStart_ == selEnd_) --selStart_;
      ReplaceSelection(L"");
      return S_OK;
    });
    TypingFromCaret();
    // Once the last character is gone there is nothing to take a format from, so the one from
    // before the deletion is kept for the next typing.
    if (content_.Length() == 0) typing_ = typing;
    return S_OK;
  }
  // A return (13) or tab (9) ends here as well. The paragraph end for a return is inserted by
  // VK_RETURN in KeyDown, so it does not go in twice.
  if (character < 32 || character == 127) return S_FALSE;  // keys arrive through KeyDown
  wchar_t c = static_cast<wchar_t>(character);
  return Modify([&] {
    ReplaceSelection(std::wstring_view(&c, 1));
    return S_OK;
  });
}

HRESULT TextBox::KeyDown(UINT key, UINT flags) {
  const TextLayout& layout = Layout();
  double x = 0, top = 0, height = 0;
  switch (key) {
    // With a selection, left and right only collapse it to that edge: 3 to 7 gives 3 or 7. A caret
    // at 3 moves to 2 or 4.
    case VK_LEFT: MoveCaret(selStart_ < selEnd_ ? selStart_ : selStart_ - 1, false); return S_OK;
    case VK_RIGHT: MoveCaret(selStart_ < selEnd_ ? selEnd_ : selEnd_ + 1, false); return S_OK;
    case VK_UP:
    case VK_DOWN:
      layout.CaretAt(content_, selEnd_, x, top, height);
      // Aims at the middle of the neighbouring line, assuming it is as high as this one: with top
      // 10 and height 4, up probes 8 and down probes 16. x is taken afresh from the caret at each
      // press, so no earlier column is remembered.
      MoveCaret(layout.PositionAt(x, key == VK_UP ? top - height / 2 : top + height * 1.5), false);
      return S_OK;
    case VK_HOME:
    case VK_END: {
      long p = content_.ParagraphOf(selEnd_);
      // Home and End go by the laid-out line that holds the caret, not by the whole paragraph.
      const TextLine& line = layout.LineOf(p, selEnd_);
      MoveCaret(key == VK_HOME ? line.start : line.end, false);
      return S_OK;
    }
    case VK_DELETE:
      if (selStart_ == selEnd_ && selEnd_ == content_.Length()) return S_FALSE;
      return Modify([&] {
        // Mirrors backspace: the caret grows by one character to the right. The check above has
        // already ruled out the end of the text, so the selection stays inside it.
        if (selStart_ == selEnd_) ++selEnd_;
        ReplaceSelection(L"");
        return S_OK;
      });
    case VK_RETURN:
      return Modify([&] {
        ReplaceSelection(std::wstring(1, TextContent::kParagraphEnd));
        return S_OK;
      });
    default: return S_FALSE;
  }
}

HRESULT TextBox::SetPendingText(BSTR text) {
  // Null or empty text leaves the content and the selection alone and only takes the typing format
  // from the caret again.
  if (!text || !*text) {
    TypingFromCaret();
    return S_OK;
  }
  return Modify([&] {
    ReplaceSelection(text);
    return S_OK;
  });
}

HRESULT TextBox::IsEmpty(SHORT* empty) { return GiveValue(content_.Length() == 0 ? 1 : 0, empty); }

// ---- Clipboard ----------------------------------------------------------------------------

HRESULT TextBox::CopySelection() {
  // S_FALSE without a selection leaves the clipboard as it was, and CutSelection passes it on.
  if (selStart_ == selEnd_) return S_FALSE;
  return text_clipboard::Put(content_, selStart_, selEnd_) ? S_OK : E_FAIL;
}

HRESULT TextBox::CutSelection() {
  HRESULT hr = CopySelection();
  // Text is deleted only after a copy that returned S_OK, so a failed clipboard write does not
  // lose it.
  if (hr != S_OK) return hr;
  return Modify([&] {
    ReplaceSelection(L"");
    return S_OK;
  });
}

HRESULT TextBox::PasteAtSelection() {
  std::wstring text;
  std::vector<CharFormat> formats;
  if (!text_clipboard::Take(text, formats) || text.empty()) return S_FALSE;
  return Modify([&] {
    // Without formats from the clipboard, the null pointer makes ReplaceSelection insert the text
    // in the typing format.
    ReplaceSelection(text, formats.empty() ? nullptr : &formats);
    return S_OK;
  });
}

// ---- Character formatting -----------------------------------------------------------------

template <class Change>
HRESULT TextBox::ChangeCharacters(Change&& change) {
  // With only a caret, the change goes into the typing format and no text is touched, so Modify is
  // not called.
  if (selStart_ == selEnd_) {
    change(typing_);
    if (content_.Length() == 0) layout_.Reset();  // an empty box is one line of the typing format
    return S_OK;
  }
  return Modify([&] {
    long first = content_.ParagraphOf(selStart_), last = content_.ParagraphOf(selEnd_);
    content_.ChangeFormats(selStart_, selEnd_, change);
    // The number of paragraphs stays the same, but their lines must be laid out again since a font
    // or size change can move the breaks.
    layout_.Replaced(first, last - first + 1, last - first + 1);
    return S_OK;
  });
}

template <class Change>
HRESULT TextBox::ChangeParagraphs(Change&& change) {
  return Modify([&] {
    // Paragraph values apply to each paragraph the selection touches, even partly. A lone caret
    // therefore changes its own paragraph, unlike ChangeCharacters, which then changes only the
    // typing format.
    long first = content_.ParagraphOf(selStart_), last = content_.ParagraphOf(selEnd_);
    for (long p = first; p <= last; ++p) {
      ParagraphFormat format = content_.Paragraph(p);
      change(format);
      content_.SetParagraph(p, format);
    }
    layout_.Replaced(first, last - first + 1, last - first + 1);
    return S_OK;
  });
}

// A name no text style of the document has is kept on the characters and formats nothing.
HRESULT TextBox::SetStyleName(BSTR name) {
  // A null name counts as an empty one. That finds no style, so it only clears the name on the
  // characters.
  const std::wstring styleName = name ? name : L"";
  return TakeTextStyle(styleName, FindNamedTextStyle(OwnerDocument(), styleName));
}

HRESULT TextBox::TakeTextStyle(const std::wstring& styleName, const std::optional<NamedTextStyleValues>& style) {
  // Characters come first, and a failure there leaves the paragraphs untouched. With only a caret,
  // the character values go into the typing format while the caret's paragraph still takes the
  // paragraph values.
  HRESULT hr = ChangeCharacters([&](CharFormat& f) {
    if (style) TakeStyleCharacters(style->chars, f);
    f.styleName = styleName;
  });
  if (FAILED(hr) || !style) return hr;
  return ChangeParagraphs([&](ParagraphFormat& f) {
    f.justification = static_cast<int>(style->paragraph.justification);
    f.spacingBefore = style->paragraph.spaceBefore;
    f.spacingAfter = style->paragraph.spaceAfter;
    f.lineSpacing = style->paragraph.lineSpacing;
    // Paragraphs hold copies of the style's values; this id is what lets UsesStyle and FollowStyle
    // find them when the style is to be applied again.
    f.styleKey = style->id;
  });
}

HRESULT TextBox::UsesStyle(LONG id, BOOL* uses) {
  if (!uses) return E_POINTER;
  *uses = FALSE;
  // Only the paragraphs' ids are looked at, not the style names on the characters, and the search
  // stops at the first match.
  for (long p = 0; p < content_.ParagraphCount() && !*uses; ++p) *uses = content_.Paragraph(p).styleKey == id;
  return S_OK;
}

// The whole box takes the style's values again, its selection kept.
HRESULT TextBox::FollowStyle(LONG id) {
  BOOL uses = FALSE;
  UsesStyle(id, &uses);
  if (!uses) return S_OK;
  com::Ref<IVexStyleLibrarian> librarian = LibrarianOf(OwnerDocument());
  std::optional<NamedTextStyleValues> style = TextStyleWithId(librarian.get(), id);
  if (!style) return S_OK;
  wchar_t name[261] = {};
  LONG size = 261;
  if (FAILED(librarian->GetStyleName(id, name, &size))) return S_OK;
  // TakeTextStyle works on the selection, so it is widened to the whole text for the call and put
  // back even if that fails. The saved positions stay valid because formatting does not change the
  // text's length. In an empty box the typing format takes the style.
  const long start = selStart_, end = selEnd_;
  selStart_ = 0;
  selEnd_ = content_.Length();
  HRESULT hr = TakeTextStyle(name, style);
  selStart_ = start;
  selEnd_ = end;
  return hr;
}

HRESULT TextBox::GetStyleName(BSTR* name) { return PutText(FormatAtCaret().styleName, name); }

HRESULT TextBox::SetLanguage(SHORT language) {
  return ChangeCharacters([&](CharFormat& f) { f.language = static_cast<std::uint16_t>(language); });
}

HRESULT TextBox::GetLanguage(SHORT* language) { return GiveValue(FormatAtCaret().language, language); }

HRESULT TextBox::SetSize(double size) {
  // The isfinite test is needed because NaN is not <= 0 and would pass the second check.
  if (!std::isfinite(size) || size <= 0) return E_INVALIDARG;
  return ChangeCharacters([&](CharFormat& f) { f.size = size; });
}

HRESULT TextBox::GetSize(double* size) { return GiveValue(FormatAtCaret().size, size); }

HRESULT TextBox::SetSizeAndUnit(double size, int unit) {
  if (!std::isfinite(size) || size <= 0 || unit < kTextSizePaper || unit > kTextSizePoints) return E_INVALIDARG;
  return ChangeCharacters([&](CharFormat& f) {
    f.size = size;
    f.sizeUnit = unit;
  });
}

HRESULT TextBox::GetSizeAndUnit(double* size, int* unit) {
  if (!unit) return E_POINTER;
  *unit = FormatAtCaret().sizeUnit;
  return GiveValue(FormatAtCaret().size, size);
}

// Any nonzero value switches it on, so VARIANT_TRUE (-1) works, but the getter answers 1.
HRESULT TextBox::SetBold(SHORT on) { return ChangeCharacters([&](CharFormat& f) { f.bold = On(on); }); }
HRESULT TextBox::GetBold(SHORT* on) { return GiveValue(FormatAtCaret().bold ? 1 : 0, on); }
HRESULT TextBox::SetItalic(SHORT on) { return ChangeCharacters([&](CharFormat& f) { f.italic = On(on); }); }
HRESULT TextBox::GetItalic(SHORT* on) { return GiveValue(FormatAtCaret().italic ? 1 : 0, on); }
HRESULT TextBox::SetUnderline(SHORT on) { return ChangeCharacters([&](CharFormat& f) { f.underline = On(on); }); }
HRESULT TextBox::GetUnderline(SHORT* on) { return GiveValue(FormatAtCaret().underline ? 1 : 0, on); }

HRESULT TextBox::SetFontName(BSTR name) {
  // An empty font name is refused, whereas SetStyleName accepts an empty style name.
  if (!name || !*name) return E_INVALIDARG;
  std::wstring font = name;
  return ChangeCharacters([&](CharFormat& f) { f.fontName = font; });
}

HRESULT TextBox::GetFontName(BSTR* name) { return PutText(FormatAtCaret().fontName, name); }

HRESULT TextBox::SetColor(COLORREF color) {
  // Without the mask, two equal colours that differ in the top byte would count as different in
  // IsAttributeUniform.
  return ChangeCharacters([&](CharFormat& f) { f.color = color & 0xFFFFFF; });
}

HRESULT TextBox::GetColor(COLORREF* color) { return GiveValue(FormatAtCaret().color, color); }

HRESULT TextBox::IsAttributeUniform(int attribute, SHORT* uniform) {
  if (!uniform) return E_POINTER;
  bool same = true;
  if (attribute == 19) {
    long first = content_.ParagraphOf(selStart_), last = content_.ParagraphOf(selEnd_);
    for (long p = first + 1; p <= last && same; ++p)
      same = content_.Paragraph(p).justification == content_.Paragraph(first).justification;
  } else {
    // Each character is compared with the first one: a selection of 4 to 7 checks 5 and 6 against
    // 4. With a caret or a single character the loop does not run and the answer is 1.
    for (long i = selStart_ + 1; i < selEnd_ && same; ++i)
      same = SameAttribute(attribute, content_.FormatAt(i), content_.FormatAt(selStart_));
  }
  *uniform = same ? 1 : 0;
  return S_OK;
}

// A formatting change made to the selection goes on into what is typed over it: the typing
// format takes the selection's first character's. Without a selection the typing format
// already holds the change. 0 drops the typing format for the caret's.
HRESULT TextBox::ApplyFormatting(int apply) {
  if (!apply || selStart_ == selEnd_) {
    if (!apply) TypingFromCaret();
    return S_OK;
  }
  // TypingFromCaret would read the character before the selection instead: after making 5 to 9
  // bold it would take 4, which may not be bold.
  typing_ = content_.FormatAt(selStart_);
  return S_OK;
}

// Characters arrive as wide characters; the second value is the code page of the
// language at the caret.
HRESULT TextBox::GetFontEncoding(int* encoding, int* info) {
  if (!encoding || !info) return E_POINTER;
  *encoding = 2;
  *info = VexCodePageOfLanguage(FormatAtCaret().language);
  return S_OK;
}

// ---- Paragraph formatting -----------------------------------------------------------------

HRESULT TextBox::SetParagraphJustification(int justification) {
  if (justification < 0 || justification > 2) return E_INVALIDARG;
  return ChangeParagraphs([&](ParagraphFormat& f) { f.justification = justification; });
}

HRESULT TextBox::GetParagraphJustification(int* justification) {
  // The paragraph getters answer for the paragraph where the selection starts, even if the others
  // in it differ; IsAttributeUniform with 19 tells whether the justification is shared.
  return GiveValue(content_.Paragraph(content_.ParagraphOf(selStart_)).justification, justification);
}

HRESULT TextBox::SetParagraphSpacingFirst(double value) {
  // Zero is allowed and means no extra space, while SetLineSpacing refuses it because its factor
  // must be positive.
  if (!std::isfinite(value) || value < 0) return E_INVALIDARG;
  return ChangeParagraphs([&](ParagraphFormat& f) { f.spacingBefore = value; });
}

HRESULT TextBox::GetParagraphSpacingFirst(double* value) {
  return GiveValue(content_.Paragraph(content_.ParagraphOf(selStart_)).spacingBefore, value);
}

HRESULT TextBox::SetParagraphSpacingSecond(double value) {
  if (!std::isfinite(value) || value < 0) return E_INVALIDARG;
  return ChangeParagraphs([&](ParagraphFormat& f) { f.spacingAfter = value; });
}

HRESULT TextBox::GetParagraphSpacingSecond(double* value) {
  return GiveValue(content_.Paragraph(content_.ParagraphOf(selStart_)).spacingAfter, value);
}

HRESULT TextBox::SetLineSpacing(double factor) {
  if (!std::isfinite(factor) || factor <= 0) return E_INVALIDARG;
  return ChangeParagraphs([&](ParagraphFormat& f) { f.lineSpacing = factor; });
}

HRESULT TextBox::GetLineSpacing(double* factor) {
  return GiveValue(content_.Paragraph(content_.ParagraphOf(selStart_)).lineSpacing, factor);
}

}  // namespace drawcore
