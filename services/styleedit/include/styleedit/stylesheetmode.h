// What a style sheet is shown for: a new style, the style modified, or an override of the
// active style. The order is that of the sheets' captions.
#pragma once

enum class StyleSheetMode { New = 0, Modify = 1, Override = 2 };
