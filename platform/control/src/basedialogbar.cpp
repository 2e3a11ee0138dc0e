/*
 * Sizes a resizable dialog bar from its last committed size, a stretch request or a drag length.
 */
#include "control/basedialogbar.h"

IMPLEMENT_DYNAMIC(CBaseDialogBar, CDialogBar)

CSize CBaseDialogBar::CalcDynamicLayout(int length, DWORD mode) {
  const bool horz = (mode & LM_HORZ) != 0;
  CSize size = m_floatingSize.cx > 0 ? m_floatingSize : CalcFixedLayout(FALSE, horz ? TRUE : FALSE);
  if (mode & LM_STRETCH) {
    if (horz && m_bStretchHorz) size.cx = kFullLength;
    if (!horz && m_bStretchVert) size.cy = kFullLength;
    // Returning here keeps kFullLength out of m_floatingSize, even when LM_COMMIT is also set.
    return size;
  }
  if (m_bResizeable && length > 0 && !(mode & LM_MRUWIDTH)) (mode & LM_LENGTHY ? size.cy : size.cx) = length;
  if (mode & LM_COMMIT) m_floatingSize = size;
  return size;
}
