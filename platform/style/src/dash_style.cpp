/*
 * Hands out a dash style's name through CopyStyleText, the helper dimension styles also use.
 */
#include "dash_style.h"

#include "library_style.h"

namespace style {

HRESULT DashStyle::GetDashName(BSTR* name) { return CopyStyleText(name_, name); }

}  // namespace style
