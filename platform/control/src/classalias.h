// A window class of the control library that behaves as a system control class: it takes
// that class's window procedure, read from a window made for the purpose, and is registered
// once by its name, so that dialog templates and CreateWindowEx can name it.
#pragma once

#include "win/types.h"

// TRUE when the class name is registered (now or before); FALSE when the system class
// cannot be read or registering fails.
BOOL CtlRegisterClassAlias(LPCWSTR name, LPCWSTR systemClass);
