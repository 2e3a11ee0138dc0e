// A command's failure reported where it happens: REPORT(hr) hands the result to HRerr with
// the command's source path and line, and gives it back for the caller to return. The
// source file defines its path before using it:
//   constexpr char kSource[] = "dcx\\shapepen\\KALTHINGCMD";
#pragma once

#include "basekit/errors.h"

#define REPORT(hr) HRerr((hr), nullptr, kSource, __LINE__)
