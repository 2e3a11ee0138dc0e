// The sensing helper of the drafting commands: VexSMHelper2d with the locate of the
// pointer. Each pointer message locates the elements under the pointer (through the
// view's spatial index); at idle time the glyphs of what was sensed are shown.
//
//   sensing.Locate(view, point, 1);    // a move; 0 for a click
//   sensing.Evaluate(view, document, &model, &holder, 1);
//   sensing.OnIdle(view);
#pragma once

#include <vector>

#include "verbframe/vexsmhelper2d.h"

class KalSMHelper : public VexSMHelper2d {
 public:
  KalSMHelper() = default;
  ~KalSMHelper() override;

  // Locates the elements within the tolerance of the device point (not the target or the
  // ignored element), top-most first. move: 1 for a pointer move, 0 for a click. S_OK when
  // something is under the pointer, S_FALSE when not; E_POINTER without a view.
  HRESULT Locate(IUnknown* view, POINT device, LONG move);
  // Shows the glyphs of the last sensing in the view.
  HRESULT OnIdle(IUnknown* view);

  // What the last Locate found (no references) and the top-most of it (null: nothing).
  const std::vector<IUnknown*>& Located() const { return m_located; }
  IUnknown* LocateElement() const { return m_located.empty() ? nullptr : m_located.front(); }
  // Whether the last Locate was a click.
  BOOL LocatedByClick() const { return m_bClick; }

 private:
  void ForgetLocated();

  std::vector<IUnknown*> m_located;  // counted
  bool m_bClick = false;
};
