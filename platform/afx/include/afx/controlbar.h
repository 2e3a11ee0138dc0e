// A bar of controls along a side of a frame, or floating. Commands of its controls that
// the bar's own message map does not handle go on to its owner, the parent window.
#pragma once

#include <cstdint>
#include <string>

#include "afx/size.h"
#include "afx/wnd.h"

// Bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_NOALIGN = 0x0000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_ALL = 0xFFFF;

// Modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

constexpr LRESULT DLGC_STATIC = 0x0100;  // WM_GETDLGCODE: a control that takes no input

// A tool of a bar's tip: the window (or the id within it) the tip is about and its text.
struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;  // LPSTR_TEXTCALLBACK: asked for when shown
  LPARAM lParam;
};
constexpr UINT TTF_IDISHWND = 0x0001;       // uId is the tool's window
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_NOTBUTTON = 0x80000000;  // the class library's: the tool is no button
inline LPWSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPWSTR>(static_cast<std::intptr_t>(-1));

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
  // The sides the bar may dock on (0: it stays floating).
  void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY; }
  DWORD GetDockingStyle() const { return m_dwDockStyle; }
  BOOL IsFloating() const { return m_dwDockStyle == 0 || (m_dwStyle & CBRS_FLOATING) != 0; }

  // The bar's size docked (bHorz: along a horizontal side) and while resized.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  virtual CSize CalcDynamicLayout(int length, DWORD mode);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The tool under point (client coordinates) for a tip: its id, info filled, the text a
  // block from malloc that the caller frees; -1 when there is none (the default).
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;
  // The tip shown while the pointer rests at point (client coordinates) of a bar with
  // CBRS_TOOLTIPS, as OnToolHitTest gives it; empty without one or when the text is asked
  // for later (LPSTR_TEXTCALLBACK).
  std::wstring ToolTipAt(CPoint point) const;

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CSize m_sizeDefault;
};
