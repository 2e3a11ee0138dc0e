/*
 * Scales two defaults with the host's screen size: 1920 by 1080 gives a slope of 1500 and a width
 * of 2.
 */
#include "basekit/pixeldust.h"

#include <algorithm>

#include "win/host.h"

HRESULT CalculateDefaultPixelDust(double* slope, int, UINT* maxWidth) {
  if (!slope || !maxWidth) return E_POINTER;
  const win::InputState& screen = win::Host::Current().Input();
  *slope = 1000.0 + 100.0 * (screen.screenWidth / 384);
  *maxWidth = static_cast<UINT>(std::max(1, screen.screenHeight / 540));
  return S_OK;
}
