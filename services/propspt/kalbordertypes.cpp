/*
 * Fills a combo box with named border pictures and translates between list positions and border
 * types. One table drives both directions, so its order is the order on screen. Fill has to run
 * first, since SelectType and SelectedType work on the positions it inserts.
 */
#include "propspt/kalbordertypes.h"

#include <iterator>

#include "afx/modstate.h"
#include "afx/cstring.h"

namespace {

constexpr UINT IDB_BORDER_TYPE_PICTURES = 9266;
constexpr int kBorderPictureCx = 16, kBorderPictureCy = 15, kBorderPictureRoom = 24, kBorderPictureGrowth = 2;

struct BorderTypeEntry {
  UINT stringId;
  int type;
};
// In list order: each entry's name and the border type it stores.
constexpr BorderTypeEntry kBorderTypes[] = {
    {2583, 2},  {2598, 13}, {2604, 22}, {2584, 20}, {2603, 15}, {2585, 9},  {2586, 3},  {2587, 4},
    {2588, 17}, {2601, 10}, {2605, 23}, {2589, 19}, {2602, 7},  {2590, 16}, {2591, 1},  {2599, 11},
    {2606, 24}, {2592, 18}, {2593, 5},  {2594, 12}, {2595, 21}, {2597, 6},  {2596, 14}, {2600, 8},
};
constexpr int kBorderTypeCount = static_cast<int>(std::size(kBorderTypes));

}  // namespace

KalBorderTypeCombo::~KalBorderTypeCombo() {
  if (m_hPictures) ImageList_Destroy(m_hPictures);
}

// Position 1 gives 13. A position out of range, including the -1 of an empty selection, gives 0,
// which no table entry uses.
int KalBorderTypeCombo::TypeAtPosition(int position) {
  return position >= 0 && position < kBorderTypeCount ? kBorderTypes[position].type : 0;
}

int KalBorderTypeCombo::PositionOfType(int type) {
  for (int position = 0; position < kBorderTypeCount; ++position)
    if (kBorderTypes[position].type == type) return position;
  return -1;
}

HRESULT KalBorderTypeCombo::Fill() {
  if (m_hPictures) return S_OK;
  m_hPictures = ImageList_Create(kBorderPictureCx, kBorderPictureCy, ILC_COLOR8 | ILC_MASK, kBorderPictureRoom,
                                 kBorderPictureGrowth);
  HBITMAP pictures = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_BORDER_TYPE_PICTURES));
  if (!m_hPictures || !pictures) return E_FAIL;
  ImageList_AddMasked(m_hPictures, pictures, RGB(0, 0, 0));
  // ImageList_AddMasked copies the pixels, with black as the transparent colour, so the bitmap can
  // go at once.
  DeleteObject(pictures);
  SetImageList(m_hPictures);
  for (int position = 0; position < kBorderTypeCount; ++position) {
    CString name;
    if (!name.LoadString(kBorderTypes[position].stringId)) return E_FAIL;
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = position;
    item.pszText = name;
    // The bitmap's pictures must stand in the table's order, as entry n shows picture n.
    item.iImage = item.iSelectedImage = position;
    InsertItem(&item);
  }
  return S_OK;
}

// A type not in the table gives -1, which clears the selection.
void KalBorderTypeCombo::SelectType(int type) { SetCurSel(PositionOfType(type)); }

int KalBorderTypeCombo::SelectedType() const { return TypeAtPosition(GetCurSel()); }
