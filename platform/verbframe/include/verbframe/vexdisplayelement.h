// Shows elements in a view's dynamics as they are drawn, while a command builds them (the
// leader or balloon that follows the pointer until it is committed). The picture draws them
// over the document in its dynamics group; render's timer hears of the display while it shows
// something.
//
// The operations keep the engine's slot numbers:
//   23 AttachView (view, flag), 37 AddElement (element, redraw), 38 EraseElement (element,
//   redraw), 39 Clear (redraw).
// redraw non-zero draws at once; 0 leaves it for the next element added or the command's
// DrawDynamicLists. An element shown twice is shown once.
//
// The dump's display section lists, under "displayedElements", each display showing
// elements in the dumped view: the "elements" it shows (ids) and how often it "drew" them.
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"
#include "win/no_copy.h"

class VexDisplayElement : private win::NoCopy {
 public:
  VexDisplayElement();
  virtual ~VexDisplayElement();

  virtual HRESULT AttachView(IUnknown* view, LONG flag);       // 23; E_POINTER for none
  virtual HRESULT AddElement(IUnknown* element, LONG redraw);  // 37; E_POINTER for none
  // 38: S_FALSE when the element was not shown.
  virtual HRESULT EraseElement(IUnknown* element, LONG redraw);
  virtual HRESULT Clear(LONG redraw);                          // 39
  // Draws what is shown as it is now (nothing before a view is attached).
  HRESULT Redraw();

  IUnknown* View() const { return m_pView; }
  // The ids of the elements shown, for the dump.
  std::vector<LONG> ElementIds() const;
  int DrawCount() const { return m_nDraws; }
  int DisplayId() const { return m_displayId; }

  // What every display bound to view shows, as SVG shapes in model coordinates.
  static std::string SvgOfShown(IUnknown* view, double pixel = 1.0);

 private:
  IUnknown* m_pView = nullptr;        // not counted: a display lives no longer than its command
  std::vector<IUnknown*> m_elements;  // counted
  int m_displayId;
  int m_nDraws = 0;
};
