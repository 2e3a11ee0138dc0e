// Reporting of failures: each failing call is reported where it happens, into the session's
// event log (win::Host::Current().Events(), type "error"), and its result passed on.
// Reporting never stops the program.
#pragma once

#include "win/types.h"

// Records Event{"error", hr, text (empty for null), source, line} when hr is a failure
// and returns hr, so callers write `return HRerr(hr, nullptr, __FILE__, __LINE__);`.
// A success code is returned unrecorded.
HRESULT HRerr(HRESULT hr, const wchar_t* text, const char* sourcePath, int line);

// Reports that an object of class clsid could not be created (text "cannot create an
// object of class {...}"). The answer asks the caller to break into a debugger when
// nonzero; headless there is none, so it is always 0. The second argument is the caller's
// severity and is kept in the event's flags.
int RCfatalerr(REFCLSID clsid, int severity, HRESULT hr, const char* sourcePath, int line);
