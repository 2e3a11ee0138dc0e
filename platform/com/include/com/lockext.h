// External locks on in-process objects: what keeps an object alive for outside clients that
// hold no reference of their own (a class factory under LockServer).
#pragma once

#include "com/unknown.h"

// Holds (lock TRUE) or gives back (lock FALSE) one reference to object on behalf of its outside
// clients, so that a locked object lives on when they release it: each lock adds a reference,
// each unlock releases one. Unlocking an object that holds no lock changes nothing; with
// lastUnlockReleases the last unlock also releases the references that earlier locks left
// (there are none in process: each lock holds exactly one). E_INVALIDARG for a null object.
HRESULT CoLockObjectExternal(LPUNKNOWN object, BOOL lock, BOOL lastUnlockReleases);
