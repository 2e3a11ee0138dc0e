// COM enumerators for any module without one class per collection: CallbackEnumerator
// (elements from a fetch callback, parked in the owner's EnumeratorCache at its last
// release) and ArrayEnumerator (a private array of elements). Both answer the enumerator
// interface they are created for and IUnknown; their slots are QueryInterface, AddRef,
// Release, Next, Skip, Reset, Clone.
#pragma once

#include "core/uarrenum.h"
#include "core/ucbenum.h"
#include "core/uenumbase.h"
#include "core/uenumcache.h"
