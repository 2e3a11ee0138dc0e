/*
 * Adds a pair of picture numbers to each combo box entry, kept in m_pictures beside the control's
 * own text and item data. Element i belongs to entry i, so entries must be inserted and deleted
 * through InsertItem and DeleteItem.
 */
#include "afx/comboboxex.h"

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

HIMAGELIST CComboBoxEx::SetImageList(HIMAGELIST list) {
  HIMAGELIST previous = m_hImages;
  // The replaced list goes back to the caller and is not destroyed here.
  m_hImages = list;
  return previous;
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
  if (!item) return -1;
  // A negative or too large index appends: with 3 entries, both -1 and 7 become 3.
  const int at = item->iItem < 0 || item->iItem > GetCount() ? GetCount() : static_cast<int>(item->iItem);
  const int index = InsertString(at, (item->mask & CBEIF_TEXT) && item->pszText ? item->pszText : L"");
  if (index < 0) return -1;
  if (item->mask & CBEIF_LPARAM) SetItemData(index, static_cast<DWORD_PTR>(item->lParam));
  Pictures pictures;
  if (item->mask & CBEIF_IMAGE) pictures.image = item->iImage;
  if (item->mask & CBEIF_SELECTEDIMAGE) pictures.selectedImage = item->iSelectedImage;
  // Done only after the control accepted the entry, so a failed insertion leaves the pictures
  // unshifted.
  m_pictures.insert(m_pictures.begin() + index, pictures);
  return index;
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) const {
  if (!item || item->iItem < 0 || item->iItem >= static_cast<LONG_PTR>(m_pictures.size())) return FALSE;
  const Pictures& pictures = m_pictures[static_cast<size_t>(item->iItem)];
  if (item->mask & CBEIF_IMAGE) item->iImage = pictures.image;
  if (item->mask & CBEIF_SELECTEDIMAGE) item->iSelectedImage = pictures.selectedImage;
  if (item->mask & CBEIF_LPARAM) item->lParam = static_cast<LPARAM>(GetItemData(static_cast<int>(item->iItem)));
  return TRUE;
}

int CComboBoxEx::DeleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(m_pictures.size())) return CB_ERR;
  m_pictures.erase(m_pictures.begin() + index);
  return DeleteString(static_cast<UINT>(index));
}
