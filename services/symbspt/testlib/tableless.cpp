// A library for the loader's tests that exports no function table.
extern "C" __attribute__((visibility("default"))) int paperlite_version = 1;
