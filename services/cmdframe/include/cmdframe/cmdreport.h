// A command's failure reported where it happens: REPORT(hr) hands the result to HRerr with
// the source path and line, and gives it back for the caller to return.
//
// The source path is the enclosing class's kSource where the class names one (a command's
// head does), else the source file's own, which the file defines as a macro before its first
// use and which its other reports name directly (HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__)):
//   #define VEX_SOURCE_PATH "dcx\\shapepen\\KALTHINGCMD"
// A macro, not a constant at file scope, so that the sources of a target can compile as one
// unity source: the unity build forgets it after each source (#undef, set by vex_module and
// vex_object_library), so a source that reports without defining it fails to compile
// instead of taking its neighbour's path.
#pragma once

#include "basekit/errors.h"

namespace cmdreport {

// What kSource and VEX_SOURCE_PATH name where neither a class nor the source names a path.
struct NoPath {};

template <class FilePath>
constexpr const char* PathOf(const char* classPath, FilePath) {
  return classPath;
}
constexpr const char* PathOf(NoPath, const char* filePath) { return filePath; }
// Reported outside a class that names its kSource in a source that defines no VEX_SOURCE_PATH.
const char* PathOf(NoPath, NoPath) = delete;

}  // namespace cmdreport

inline constexpr cmdreport::NoPath kSource{};
#pragma push_macro("VEX_SOURCE_PATH")
#undef VEX_SOURCE_PATH
inline constexpr cmdreport::NoPath VEX_SOURCE_PATH{};
#pragma pop_macro("VEX_SOURCE_PATH")

#define REPORT(hr) HRerr((hr), nullptr, ::cmdreport::PathOf(kSource, VEX_SOURCE_PATH), __LINE__)
