/*
 * Keeps image lists as heap objects whose address serves as the handle, and a set of those alive
 * that calls check a handle against before they touch it. ImageList_Create enters a list in the
 * set and ImageList_Destroy takes it out and frees it. In between, ImageList_AddMasked cuts a
 * bitmap into pictures of the list's size and clears the pixels of the mask colour. The functions
 * in namespace win read the capacity and a picture's pixels back.
 */
#include "win/imagelist.h"

#include <algorithm>
#include <memory>
#include <set>

#include "resfile/resfile.h"

namespace {

struct ImageListData {
  int cx = 0, cy = 0;
  int capacity = 0, grow = 1;
  // Each picture holds cx * cy pixels, row after row from the top of the source's pixel array,
  // with 0 where the mask colour was.
  std::vector<std::vector<std::uint32_t>> pictures;
};

// The lists alive, so that a handle destroyed or never made is refused.
std::set<ImageListData*>& LiveImageLists() {
  static std::set<ImageListData*> lists;
  return lists;
}

ImageListData* ImageListFrom(HIMAGELIST list) {
  // The cast pointer is only compared with the set's members, so a made-up or destroyed handle is
  // never read through.
  auto* data = reinterpret_cast<ImageListData*>(list);
  return LiveImageLists().count(data) ? data : nullptr;
}

// A COLORREF has red in its low byte, while the pixels have it in bits 16 to 23: 0x0080FF (red FF,
// green 80) becomes 0xFF8000. The top byte is dropped.
std::uint32_t ImageListRgb(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Leaves space for one more picture. With capacity 4, grow 3 and 4 pictures, the capacity becomes
// 7. The loop ends because ImageList_Create keeps grow at 1 or more.
void ImageListMakeRoom(ImageListData& data) {
  while (static_cast<int>(data.pictures.size()) >= data.capacity) data.capacity += data.grow;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int initial, int grow) {
  // A width of at least 1 also keeps the loop in ImageList_AddMasked moving, as it steps by cx.
  if (cx < 1 || cy < 1) return nullptr;
  auto data = std::make_unique<ImageListData>();
  data->cx = cx;
  data->cy = cy;
  data->capacity = std::max(initial, 0);
  data->grow = std::max(grow, 1);
  LiveImageLists().insert(data.get());
  return reinterpret_cast<HIMAGELIST>(data.release());
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  ImageListData* data = ImageListFrom(list);
  if (!data) return FALSE;
  LiveImageLists().erase(data);
  delete data;
  return TRUE;
}

// Answers the index of the first picture added, or -1 for a bad list or bitmap or a height other
// than the list's.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  ImageListData* data = ImageListFrom(list);
  const resfile::Image* image = bitmap ? win::ImageOf(bitmap) : nullptr;
  if (!data || !image || image->height != data->cy) return -1;
  const int first = static_cast<int>(data->pictures.size());
  const std::uint32_t transparent = ImageListRgb(mask);
  // Only whole pictures are cut: a bitmap 50 wide with cx 16 gives those at 0, 16 and 32, and the
  // last 2 columns are left out.
  for (int left = 0; left + data->cx <= image->width; left += data->cx) {
    std::vector<std::uint32_t> picture;
    picture.reserve(static_cast<size_t>(data->cx * data->cy));
    for (int y = 0; y < data->cy; ++y)
      for (int x = left; x < left + data->cx; ++x) {
        const std::uint32_t pixel = image->pixels[static_cast<size_t>(y * image->width + x)];
        // The top byte takes no part in the comparison, but a pixel that is kept keeps it.
        picture.push_back((pixel & 0xFFFFFF) == transparent ? 0 : pixel);
      }
    ImageListMakeRoom(*data);
    data->pictures.push_back(std::move(picture));
  }
  return first;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  ImageListData* data = ImageListFrom(list);
  return data ? static_cast<int>(data->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  ImageListData* data = ImageListFrom(list);
  if (!data || !cx || !cy) return FALSE;
  *cx = data->cx;
  *cy = data->cy;
  return TRUE;
}

namespace win {

int ImageListCapacity(HIMAGELIST list) {
  ImageListData* data = ImageListFrom(list);
  return data ? data->capacity : 0;
}

// The pixels are a copy, so they outlast the list; a bad handle or index gives an empty vector.
std::vector<std::uint32_t> ImageListPicture(HIMAGELIST list, int index) {
  ImageListData* data = ImageListFrom(list);
  if (!data || index < 0 || index >= static_cast<int>(data->pictures.size())) return {};
  return data->pictures[static_cast<size_t>(index)];
}

}  // namespace win
