// A paper library without its function table, as an installation with a damaged or foreign
// paperlite.dll would have: the loaders must refuse it.
extern "C" {
__attribute__((visibility("default"))) int paperlite_version = 1;
}
