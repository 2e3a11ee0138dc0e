/*
 * Works out the symbology an element is drawn with: if the document's style librarian knows the
 * element's style name, colour, width and dash come from that linear style instead of the
 * element's own values. Answers are kept by style name, so a style edited later is not seen by the
 * same object.
 */
#include "drawcore/drawn_symbology.h"

#include "com/bstr.h"
#include "drawcore/document.h"

namespace drawcore {

DrawnSymbology::DrawnSymbology(const Document& document) {
  const_cast<Document&>(document).GetService(IID_IVexStyleLibrarian, librarian_.put_void());
}

Symbology DrawnSymbology::Of(const Element& element) {
  const Symbology& own = element.GetSymbology();
  if (!librarian_ || own.styleName.empty() || own.styleName == L"Solid") return own;
  auto found = resolved_.find(own.styleName);
  // A miss is stored too, as an empty optional, so an unknown name is looked up once.
  if (found == resolved_.end()) found = resolved_.emplace(own.styleName, Find(own.styleName)).first;
  if (!found->second) return own;
  Symbology drawn = *found->second;
  // Find leaves the style name unset; a style without a dash is drawn as Solid.
  drawn.styleName = drawn.dashName.empty() ? L"Solid" : own.styleName;
  return drawn;
}

std::optional<Symbology> DrawnSymbology::Find(const std::wstring& name) {
  com::Bstr text(name);
  LONG id = 0;
  com::Ref<IUnknown> style;
  if (librarian_->FindStyleId(text.get(), LinearStyleTypeId, &id) != S_OK ||
      FAILED(librarian_->GetStyleByKey(id, style.put())))
    return std::nullopt;
  com::Ref<IVexLinearStyle> linear = COM_QUERY_AS(IVexLinearStyle, style.get());
  Symbology values;
  com::Bstr dash;
  if (!linear || FAILED(linear->GetColor(&values.color)) || FAILED(linear->GetWidth(&values.width)) ||
      FAILED(linear->GetDashName(dash.put())))
    return std::nullopt;
  values.dashName = dash.Text();
  return values;
}

}  // namespace drawcore
