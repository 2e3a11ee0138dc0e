/*
 * Keeps the clipboard letters as pairs of both cases and turns a key into its pair's index. Load
 * must run first: an empty list matches no key.
 */
#include "clipkeys.h"

#include <cwctype>

#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "scribeids.h"

HRESULT TextClipboardKeys::Load(HINSTANCE resources) {
  m_letters.clear();
  for (UINT id : {IDS_CLIP_CUT, IDS_CLIP_COPY, IDS_CLIP_PASTE}) {
    GUserText letter;
    HRESULT hr = letter.LoadStringResource(resources, id);
    if (FAILED(hr) || letter.IsEmpty()) return REPORT(FAILED(hr) ? hr : E_FAIL);
    const wchar_t c = letter.c_str()[0];
    m_letters += static_cast<wchar_t>(std::towupper(c));
    m_letters += static_cast<wchar_t>(std::towlower(c));
  }
  return S_OK;
}

int TextClipboardKeys::LetterOf(UINT key) const {
  // With C and c at positions 2 and 3, either gives 1.
  for (size_t letter = 0; letter * 2 + 1 < m_letters.size(); ++letter)
    if (key == static_cast<UINT>(m_letters[letter * 2]) || key == static_cast<UINT>(m_letters[letter * 2 + 1]))
      return static_cast<int>(letter);
  return -1;
}
