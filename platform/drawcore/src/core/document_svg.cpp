// The picture of a document's drawing.
#include <cstdio>
#include <map>
#include <optional>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/style_interfaces.h"

namespace drawcore {

namespace {

// The dash patterns of the dash styles the documents offer, in stroke widths of one pixel.
const char* DashArrayOf(const std::wstring& dash) {
  static const std::map<std::wstring, const char*> kPatterns = {
      {L"Dash", "6 3"},          {L"Dot", "1 3"},           {L"Dash Dot", "6 3 1 3"},
      {L"Dash Dot Dot", "6 3 1 3 1 3"}, {L"Long Dash", "12 4"}, {L"Center", "12 3 3 3"},
      {L"Phantom", "12 3 3 3 3 3"}, {L"Hidden", "4 2"},     {L"Border", "8 3 8 3 1 3"}};
  auto found = kPatterns.find(dash);
  return found == kPatterns.end() ? nullptr : found->second;
}

std::string StrokeOf(const Symbology& symbology) {
  char text[160];
  COLORREF c = symbology.color & 0xFFFFFF;
  // Width 0 is the thinnest line the device can draw: one pixel whatever the zoom.
  if (symbology.width > 0)
    std::snprintf(text, sizeof text, "stroke=\"#%02x%02x%02x\" stroke-width=\"%g\" ", GetRValue(c), GetGValue(c),
                  GetBValue(c), symbology.width);
  else
    std::snprintf(text, sizeof text, "stroke=\"#%02x%02x%02x\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\" ",
                  GetRValue(c), GetGValue(c), GetBValue(c));
  std::string stroke = text;
  if (const char* pattern = DashArrayOf(symbology.dashName))
    stroke += std::string("stroke-dasharray=\"") + pattern + "\" ";
  else if (symbology.styleName == L"Dashed") stroke += "stroke-dasharray=\"6 3\" ";
  else if (symbology.styleName == L"Dotted") stroke += "stroke-dasharray=\"1 3\" ";
  return stroke;
}

// An element drawn in a linear style of its document's librarian shows that style's colour,
// width and dash; the styles are looked up once per name for a picture.
class LinearStyleLookup {
 public:
  explicit LinearStyleLookup(IVexStyleLibrarian* librarian) : librarian_(librarian) {}

  Symbology Resolve(const Symbology& own) {
    if (!librarian_ || own.styleName.empty()) return own;
    auto found = resolved_.find(own.styleName);
    if (found == resolved_.end()) found = resolved_.emplace(own.styleName, Find(own.styleName)).first;
    if (!found->second) return own;
    Symbology drawn = *found->second;
    drawn.styleName = own.styleName;
    return drawn;
  }

 private:
  std::optional<Symbology> Find(const std::wstring& name) {
    BSTR text = SysAllocString(name.c_str());
    LONG id = 0;
    HRESULT hr = librarian_->FindStyleId(text, LinearStyleTypeId, &id);
    SysFreeString(text);
    com::Ref<IUnknown> style;
    if (hr != S_OK || FAILED(librarian_->GetStyleByKey(id, style.put()))) return std::nullopt;
    com::Ref<IVexLinearStyle> linear = COM_QUERY_AS(IVexLinearStyle, style.get());
    Symbology values;
    BSTR dash = nullptr;
    if (!linear || FAILED(linear->GetColor(&values.color)) || FAILED(linear->GetWidth(&values.width)) ||
        FAILED(linear->GetDashName(&dash)))
      return std::nullopt;
    values.dashName = dash ? dash : L"";
    SysFreeString(dash);
    return values;
  }

  IVexStyleLibrarian* librarian_;
  std::map<std::wstring, std::optional<Symbology>> resolved_;
};

}  // namespace

std::string Document::SvgDrawing() const {
  com::Ref<IVexStyleLibrarian> librarian;
  const_cast<Document*>(this)->GetService(IID_IVexStyleLibrarian, librarian.put_void());
  LinearStyleLookup styles(librarian.get());
  std::string svg;
  for (const Element* element : Elements()) {
    if (element->IsHidden()) continue;
    svg += "    " + element->SvgShape(StrokeOf(styles.Resolve(element->GetSymbology()))) + "\n";
  }
  return svg;
}

}  // namespace drawcore
