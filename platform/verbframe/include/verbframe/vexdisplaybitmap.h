// A list of bitmaps shown in a view beside the document while a command runs, each at a
// device point. The dump's display section names them ("bitmaps": per shown bitmap its
// resource name, device point and justification); the SVG draws their opaque pixels in the
// dynamics group, one view pixel each, centred on the point for justification 5 and with the
// point as top-left corner otherwise, in the second colour entry's colour when one is given.
//
//   VexDisplayBitmap marks;
//   marks.DisplayBitmaps(view, 1, bitmaps, points, 2, nullptr, nullptr, nullptr, justifications,
//                        nullptr, colours, nullptr);
//   ...
//   marks.ClearElements(view, 1);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/unknown.h"
#include "resfile/resfile.h"
#include "win/types.h"

class VexDisplayBitmap {
 public:
  struct Shown {
    std::wstring name;  // the bitmap's resource name
    POINT at{};
    int justification = 0;  // 5: centred on the point
    resfile::Image image;   // as it was when shown
    std::optional<COLORREF> colour;
  };

  VexDisplayBitmap() = default;
  ~VexDisplayBitmap();
  VexDisplayBitmap(const VexDisplayBitmap&) = delete;
  VexDisplayBitmap& operator=(const VexDisplayBitmap&) = delete;

  // Replaces what the list shows in view by count bitmaps at their device points. Masks,
  // units, sizes and the colour entries (null, or one entry a bitmap; the second colours a
  // pair a bitmap) are taken as given. A handle that names no bitmap (one already deleted)
  // is reported (E_HANDLE, 0x80070006, which is answered) and shown not. E_POINTER for a null view or
  // arrays, E_INVALIDARG for a count below 0.
  HRESULT DisplayBitmaps(IUnknown* view, LONG mode, const HBITMAP* bitmaps, const POINT* points, int count,
                         const HBITMAP* masks, const int* units, const SIZE* sizes, const int* justifications,
                         const COLORREF* first, const COLORREF* second, const COLORREF* third);
  HRESULT ClearElements(IUnknown* view, LONG mode);

  // Every bitmap shown in view by any list, in the order the lists were shown.
  static std::vector<Shown> ShownIn(IUnknown* view);
  // SVG shapes of the bitmaps shown in view, in model units (pixel: the model size of one
  // view pixel); view must answer IVexGraphicView.
  static std::string SvgOfShown(IUnknown* view, double pixel);

 private:
  void Forget();

  IUnknown* m_pView = nullptr;  // not counted: lists live no longer than their command
  std::vector<Shown> m_shown;
};
