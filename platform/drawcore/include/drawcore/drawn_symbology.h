// The symbology an element is drawn with: its own, or, when its line style name names a
// linear style of its document's librarian, that style's colour, width and dash (the style
// name then stays only when the style has a dash). The styles are looked up once per name
// for as long as the object lives, so one picture costs one look-up per style used.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/style_interfaces.h"

namespace drawcore {

class Document;

class DrawnSymbology {
 public:
  explicit DrawnSymbology(const Document& document);
  Symbology Of(const Element& element);

 private:
  std::optional<Symbology> Find(const std::wstring& name);

  com::Ref<IVexStyleLibrarian> librarian_;
  std::map<std::wstring, std::optional<Symbology>> resolved_;
};

}  // namespace drawcore
