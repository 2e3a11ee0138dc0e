// The C library's localeconv() as this platform answers it: the C library's numeric
// conventions, with the decimal point the session set (Host::SetDecimalPoint), so that a
// comma locale can be tried on a machine that has none installed. Defined here, it takes
// the place of the C library's for every module of the process.
#include <dlfcn.h>

#include <clocale>

#include "win/host.h"

namespace {

using LocaleConv = struct lconv* (*)();

LocaleConv LibraryLocaleConv() {
  static const LocaleConv library = reinterpret_cast<LocaleConv>(dlsym(RTLD_NEXT, "localeconv"));
  return library;
}

}  // namespace

extern "C" struct lconv* localeconv() noexcept {
  static thread_local struct lconv answered;
  LocaleConv library = LibraryLocaleConv();
  const char* point = win::Host::DecimalPointOverride();
  if (!library) {
    answered.decimal_point = const_cast<char*>(point ? point : ".");
    return &answered;
  }
  struct lconv* conventions = library();
  if (!point) return conventions;
  answered = *conventions;
  answered.decimal_point = const_cast<char*>(point);
  return &answered;
}
