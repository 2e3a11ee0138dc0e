/*
 * Counts up from zero in a variable private to this source, so each module that links it has its
 * own.
 */
#include "counter.h"

namespace afxtest {

namespace {
int count = 0;
}

int NextCount() { return ++count; }

}  // namespace afxtest
