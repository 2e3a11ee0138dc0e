// The extended combo box: a combo box that shows a picture of its image list beside each
// entry, one picture for the entry and one for it while it is selected.
//
//   CComboBoxEx types;
//   types.SubclassDlgItem(20363, page);
//   types.SetImageList(pictures);                      // not owned
//   COMBOBOXEXITEM item{CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE, 0, L"Box", 3, 3};
//   types.InsertItem(&item);
#pragma once

#include <vector>

#include "afx/combobox.h"
#include "win/imagelist.h"

constexpr UINT CBEIF_TEXT = 0x0001;
constexpr UINT CBEIF_IMAGE = 0x0002;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x0004;
constexpr UINT CBEIF_LPARAM = 0x0020;

struct COMBOBOXEXITEM {
  UINT mask = 0;
  LONG_PTR iItem = 0;  // -1: at the end
  LPCWSTR pszText = nullptr;
  int iImage = -1;
  int iSelectedImage = -1;
  LPARAM lParam = 0;
};

class CComboBoxEx : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxEx)

 public:
  // Answers the list given before; the combo never destroys a list.
  HIMAGELIST SetImageList(HIMAGELIST list);
  HIMAGELIST GetImageList() const { return m_hImages; }
  // Inserts the item at iItem (or the end); answers its index, -1 when it could not.
  int InsertItem(const COMBOBOXEXITEM* item);
  // Fills the item of index item->iItem for the fields its mask names; the text is not
  // copied (use GetLBText). FALSE for no such item.
  BOOL GetItem(COMBOBOXEXITEM* item) const;
  int DeleteItem(int index);

 private:
  struct Pictures {
    int image = -1, selectedImage = -1;
  };
  HIMAGELIST m_hImages = nullptr;
  std::vector<Pictures> m_pictures;  // per entry, in list order
};
