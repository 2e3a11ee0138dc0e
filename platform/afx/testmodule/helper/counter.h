// A helper that several test modules compile in: a counter kept in static data.
#pragma once

namespace afxtest {

// Counts calls within the calling module: 1, 2, 3, ...
int NextCount();

}  // namespace afxtest
