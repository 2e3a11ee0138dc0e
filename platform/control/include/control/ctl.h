// The control library's settings and services for bars and buttons.
#pragma once

#include "win/types.h"

// The lowest control bar id (from 0xE820) that no child window of frame uses and that no
// caller was given before and still holds (CtlReleaseBarId gives it back).
UINT CtlGetFreeBarId(HWND frame = nullptr);
void CtlReleaseBarId(UINT id);
// Which of the four picture sets buttons show: large or small, colour or monochrome
// (small and colour until set).
BOOL CtlUseLargeButtons();
BOOL CtlUseColorButtons();
void CtlSetButtonLook(BOOL large, BOOL color);

// Whether bars show grippers, and whether the frame's user interface is ready (the active
// view then comes from the application object, else from the frame); FALSE until set.
BOOL CtlUseBarGrippers();
void CtlSetUseBarGrippers(BOOL grippers);
BOOL CtlIsFrameUiReady();
void CtlSetFrameUiReady(BOOL ready);
// Whether the frame waits for a click to show help about what is clicked (the user asked
// for help on a control, Shift+F1); FALSE until set.
BOOL CtlIsContextHelpMode();
void CtlSetContextHelpMode(BOOL on);

// The window the engine is hosted in (host-window mode, drawcore::SetHostWindowMode); null
// when the engine runs its own windows.
HWND CtlGetHostWindow();
// Whether combo boxes skip the drop-down workaround (opening and closing the list before
// they change its width); FALSE until a session sets it.
BOOL CtlSkipComboWorkaround();
void CtlSetSkipComboWorkaround(BOOL skip);
