// Case mapping and letter tests for the scripts the application's texts use: Latin (basic,
// Latin-1, Extended-A), Greek and Cyrillic; other characters are their own case. Fixed
// tables, so results never depend on the process locale.
#pragma once

namespace basekit {

wchar_t UpperChar(wchar_t c);
wchar_t LowerChar(wchar_t c);
// Letters of those scripts, plus the letters of the other alphabets of Latin Extended-B
// and the CJK ideographs.
bool IsLetter(wchar_t c);

}  // namespace basekit
