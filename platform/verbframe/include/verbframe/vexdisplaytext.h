// A list of text labels shown in a view beside the document while a command runs: the live
// values of the measuring commands. Nothing of it enters the document. The SVG draws each
// label in the dynamics group as its text in its colour on a box of its background colour;
// the dump's display section lists them ("labels": per shown label its slot (its place in
// the list), text, device position of its top-left corner, width and height in pixels, text
// and background colour).
//
// Units: style units 13 (the only style units served) give positions and sizes in view device
// pixels: a label's position is the top-left corner of its box, its height the font size in
// points at 96 pixels an inch (height 9 draws 12-pixel type). Geometry units 2 are taken as
// given (labels have no model geometry). Sizes come from render's font metrics: the width of
// the shaped run and the face's line height, in pixels.
//
// Colours: a COLORREF, or kVexSelectionColour for the system's selection colours (white text
// on the selection blue), which the SVG and the dump resolve.
//
//   VexDisplayText labels;
//   labels.SetStyleUnits(13);
//   labels.GetTextSize(L"12.5 mm", {0, 0}, L"Arial", 9.0, 0.0, 0, 0, 0, 0, 1, &h, &w);
//   labels.DisplayStrings(view, 1, n, texts, fonts, positions, heights, codes1, codes2, text, back);
//   labels.ClearElements(view, 1);
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"
#include "numerics/numerics.h"
#include "win/types.h"

// The colour value that stands for the system's selection colours.
constexpr COLORREF kVexSelectionColour = 0x80000000;

class VexDisplayText {
 public:
  struct Label {
    std::wstring text;
    std::wstring font;
    tagGPosition2d at{};  // device pixels, top-left corner
    double width = 0.0;   // pixels
    double height = 0.0;  // pixels
    double size = 0.0;    // pixels: the type size it was measured at
    COLORREF textColour = 0;
    COLORREF backColour = 0;
  };

  VexDisplayText() = default;
  ~VexDisplayText();
  VexDisplayText(const VexDisplayText&) = delete;
  VexDisplayText& operator=(const VexDisplayText&) = delete;

  // E_INVALIDARG for style units other than 13.
  HRESULT SetStyleUnits(LONG units);
  HRESULT SetGeometryUnits(LONG units);
  // The size of text drawn in font at height (see Units). The origin, angle, flags and codes
  // are taken as given. E_POINTER for a null text or out value, E_INVALIDARG for a height
  // that is not above 0.
  HRESULT GetTextSize(const wchar_t* text, const tagGPosition2d& origin, const wchar_t* font, double height,
                      double angle, int flag1, int flag2, int flag3, int code1, int code2, double* outHeight,
                      double* outWidth) const;
  // Replaces what the list shows in view by count labels. E_POINTER for a null view or
  // arrays, E_INVALIDARG for a count below 0 or a height that is not above 0.
  HRESULT DisplayStrings(IUnknown* view, LONG mode, int count, const wchar_t* const* texts,
                         const wchar_t* const* fonts, const tagGPosition2d* positions, const double* heights,
                         const int* codes1, const int* codes2, const COLORREF* textColours,
                         const COLORREF* backColours);
  HRESULT ClearElements(IUnknown* view, LONG mode);

  const std::vector<Label>& Labels() const { return m_labels; }

  // Every label shown in view by any list, in the order the lists were shown.
  static std::vector<Label> ShownIn(IUnknown* view);
  // SVG of the labels shown in view, in model units (y up; view must answer IVexGraphicView).
  static std::string SvgOfShown(IUnknown* view, double pixel);
  // The colour drawn for a label colour (kVexSelectionColour resolved); back: a background.
  static COLORREF Resolved(COLORREF colour, bool back);

 private:
  void Forget();

  IUnknown* m_pView = nullptr;  // not counted: lists live no longer than their command
  LONG m_nStyleUnits = 13;
  LONG m_nGeometryUnits = 2;
  std::vector<Label> m_labels;
};
