// The message handling most placement commands share, written once: their message map,
// and the button release that reaches the command's own HandleButtonUp.
#pragma once

#include "cmdframe/kalplacecmd.h"

// The message map of a placement command that restarts its input on a right click (its own
// OnRButtonUp, or KalPlace's): the right button, the pointer, the value fields, then any
// entries of the command's own.
#define IMPLEMENT_KAL_PLACE_MESSAGE_MAP(Cmd, ...) \
  BEGIN_MESSAGE_MAP(Cmd, KalPlace)                \
  ON_WM_RBUTTONUP()                               \
  ON_KAL_PLACE_POINTER()                          \
  ON_KAL_PLACE_VALUES()                           \
  __VA_ARGS__                                     \
  END_MESSAGE_MAP()

// A button release goes to the command's HandleButtonUp once it has a view, a document and
// a graphic view; without them it is a failure reported at the command's source.
#define IMPLEMENT_KAL_PLACE_BUTTON_UP(Cmd)            \
  void Cmd::OnLButtonUp(UINT flags, CPoint point) {   \
    if (!m_pView || !m_pDocument || !m_pGraphicView) { \
      REPORT(E_POINTER);                              \
      return;                                         \
    }                                                 \
    HandleButtonUp(flags, point);                     \
  }
