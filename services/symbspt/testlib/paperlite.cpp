// A stand-in paper library for the loader's tests: it exports a function table.
extern "C" __attribute__((visibility("default"))) const void* paperlite_apifuncsT[2] = {nullptr, nullptr};
