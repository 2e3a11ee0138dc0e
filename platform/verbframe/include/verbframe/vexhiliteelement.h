// Shows whole elements highlighted over the drawing (several at a time), as a dynamics list
// of the view attached in the highlight colour (preference colour 1). VexSelectedElement
// shows them as selected instead (colour 2).
//
// The operations keep the engine's slot numbers:
//   23 AttachView (view, flag), 37 AddElement (element, redraw), 38 AddMember (element, 1):
//   an element that is a member of another one shown (a dimension's measured elements) is
//   shown with it, 39 Clear (redraw).
// redraw non-zero redisplays at once; 0 leaves it for the next element added or the
// command's DrawDynamicLists.
//
// The dump's display section lists, under "highlights", each one showing elements in the
// dumped view: its "look" ("highlighted" or "selected") and the "elements" it shows (ids).
#pragma once

#include <vector>

#include "com/unknown.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "win/no_copy.h"

class VexHiliteElement : private win::NoCopy {
 public:
  VexHiliteElement();
  virtual ~VexHiliteElement();

  virtual HRESULT AttachView(IUnknown* view, LONG flag);         // 23
  virtual HRESULT AddElement(IUnknown* element, LONG redraw);    // 37
  virtual HRESULT AddMember(IUnknown* element, LONG redraw);     // 38
  virtual HRESULT Clear(LONG redraw);                            // 39
  // Adds many elements at once (each once), then redraws when asked: linear in their number.
  HRESULT AddElements(const std::vector<IUnknown*>& elements, LONG redraw);

  // The ids of the elements shown, for the dump.
  std::vector<LONG> ElementIds() const;
  // "highlighted" or "selected".
  virtual const char* Look() const { return "highlighted"; }
  IUnknown* View() const { return m_pView; }

 protected:
  virtual int ColourIndex() const { return 1; }

 private:
  HRESULT Redisplay();

  IUnknown* m_pView = nullptr;           // not counted
  std::vector<IUnknown*> m_elements;     // counted
  VexDisplayGType2d m_display;
};

class VexSelectedElement : public VexHiliteElement {
 public:
  const char* Look() const override { return "selected"; }

 protected:
  int ColourIndex() const override { return 2; }
};
