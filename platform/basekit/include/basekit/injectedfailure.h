// Failures that tests inject into engine calls (drawcore::FailEngineCall) are named in the
// errors that carry them: when the engine hands out an injected failure it notes the call's
// name with the result, and an error reported with that result afterwards names the call in
// its event's caption, so a test tells the report of the failing call from any other error.
#pragma once

#include "win/types.h"

// The call of that name answered hr by injection; later errors reported with hr name it.
void NoteInjectedFailure(const char* call, HRESULT hr);
// Forgets every noted call (a new session, or the injections taken back).
void ForgetInjectedFailures();
