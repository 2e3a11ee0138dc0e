// Image lists: pictures of one size kept side by side, handed to controls that show a
// picture beside each entry (the extended combo box). A list is made with room for a
// number of pictures and grows by a step whenever an added picture does not fit.
//
//   HIMAGELIST pictures = ImageList_Create(16, 15, ILC_COLOR8 | ILC_MASK, 24, 2);
//   ImageList_AddMasked(pictures, LoadBitmap(resources, MAKEINTRESOURCE(9266)), RGB(0, 0, 0));
//   ImageList_Destroy(pictures);
#pragma once

#include <cstdint>
#include <vector>

#include "win/api.h"

struct HIMAGELIST__ {
  int unused;
};
using HIMAGELIST = HIMAGELIST__*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR24 = 0x0018;

// A list of cx by cy pictures with room for initial ones, growing by grow (at least 1).
// Null for a size below 1.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Cuts the bitmap into pictures of the list's width, left to right, and adds them; pixels
// of the mask colour become transparent. Answers the index of the first one added, -1 when
// the bitmap is none or its height is not the list's.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

namespace win {

// The room the list has (pictures it holds before it grows again); 0 for no list.
int ImageListCapacity(HIMAGELIST list);
// Picture index of the list, row-major 0xAARRGGBB; empty for no such picture.
std::vector<std::uint32_t> ImageListPicture(HIMAGELIST list, int index);

}  // namespace win
