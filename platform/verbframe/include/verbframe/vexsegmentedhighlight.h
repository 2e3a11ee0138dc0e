// Shows, over the drawing, what a trim-family command would change: in mode 0 the piece of
// an element a trim would remove (IVexTrimmable::GetPieceCurve), in mode 1 the element as
// an extension or corner would leave it (IVexExtendable::GetChangeCurves). The curves are a
// dynamics list of the view attached, in the highlight colour (preference colour 1).
//
//   VexSegmentedHighlight piece;  piece.SetDisplayMode(0);
//   piece.Attach(view, 0);  piece.Add(element, pieceHandle);  ...  piece.RemoveAll();
//
// The dump's display section lists, under "segmentedHighlights", each highlight showing
// something in the dumped view: its "mode" and per shown handle the "element" id and "what"
// ("piece" or "change").
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"
#include "verbframe/vexdisplaygtype2d.h"

class VexSegmentedHighlight {
 public:
  struct Shown {
    LONG elementId = 0;
    std::string what;  // "piece" or "change"
  };

  VexSegmentedHighlight();
  ~VexSegmentedHighlight();
  VexSegmentedHighlight(const VexSegmentedHighlight&) = delete;
  VexSegmentedHighlight& operator=(const VexSegmentedHighlight&) = delete;

  HRESULT SetDisplayMode(LONG mode);
  LONG DisplayMode() const { return m_nMode; }
  HRESULT Attach(IUnknown* view, LONG flags);
  // Shows the piece (mode 0) or change (mode 1) handle of element; E_INVALIDARG for a null
  // handle, E_NOINTERFACE when the element cannot answer for it.
  HRESULT Add(IUnknown* element, void* handle);
  HRESULT RemoveAll();

  // What is shown, for the dump: the element and what of it.
  const std::vector<Shown>& Entries() const { return m_shown; }
  IUnknown* View() const { return m_pView; }

 private:
  HRESULT Redisplay();

  LONG m_nMode = 0;
  IUnknown* m_pView = nullptr;  // not counted: the highlight lives no longer than its command
  std::vector<Shown> m_shown;
  std::vector<tagGCurve2d> m_curves;
  std::vector<unsigned char> m_kinds;
  VexDisplayGType2d m_display;
};
