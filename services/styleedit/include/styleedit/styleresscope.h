// The module's resource library made current for as long as a style sheet is built and
// shown (or a message of the module is).
#pragma once

#include "cmdframe/cmdresscope.h"

using StyleResourceScope = CmdResourceScope;
