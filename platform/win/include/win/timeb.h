// The C run time's time of day with milliseconds, read from the session's virtual clock: a
// session starts at 0 seconds, and `wait` advances it.
#pragma once

#include <ctime>

struct _timeb {
  std::time_t time;        // seconds
  unsigned short millitm;  // milliseconds within the second
  short timezone;          // minutes west of UTC: 0
  short dstflag;           // 0
};

void _ftime(_timeb* now);
