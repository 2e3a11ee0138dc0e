// PixCreateTextBox, PixCreateTextBoxInRect: empty text boxes for the text commands.
#include <cmath>

#include "drawcore/elements/text_box.h"
#include "picturex/picturex.h"
#include "placement.h"

namespace {

// Expects a tagGPosition behind the untyped pointer and keeps only x and y.
tagGPosition2d OriginOf(const void* origin) {
  const auto* at = static_cast<const tagGPosition*>(origin);
  return {at->x, at->y};
}

}  // namespace

HRESULT PixCreateTextBox(IUnknown* container, const void* origin, LONG, IUnknown** box, LONG free) {
  if (!box) return E_POINTER;
  *box = nullptr;
  if (!origin) return E_POINTER;
  return picturex::Deliver(drawcore::TextBox::Create(OriginOf(origin)), container, free, box);
}

HRESULT PixCreateTextBoxInRect(IUnknown* container, const void* origin, const double* height, const double* width,
                               const double* angle, LONG unitKind, LONG, IUnknown** box, LONG free) {
  if (!box) return E_POINTER;
  *box = nullptr;
  if (!origin || !height || !width || !angle) return E_POINTER;
  // Values other than these two size kinds are refused before a box is made.
  if (unitKind != drawcore::kTextSizePaper && unitKind != drawcore::kTextSizeModel) return E_INVALIDARG;
  // Written as a negated comparison so that NaN fails as well as zero; a negative size such as -3
  // passes.
  if (!(std::abs(*height) > 0) || !(std::abs(*width) > 0)) return E_INVALIDARG;
  // CreateSized takes width before height, the reverse of this function's parameters.
  return picturex::Deliver(drawcore::TextBox::CreateSized(OriginOf(origin), *width, *height, *angle), container, free, box);
}
