// Placeholder bodies so that dependants link while the parser and the file format land.
#include "resfile/resfile.h"

namespace resfile {

bool ParseSource(std::string_view, const std::string& sourceName, ResourceTable&, std::string& error) {
    error = sourceName + ":1: resource sources cannot be read yet";
    return false;
}

bool WriteLibrary(const ResourceTable&, const std::filesystem::path& file, std::string& error) {
    error = file.string() + ": resource libraries cannot be written yet";
    return false;
}

bool ReadLibrary(const std::filesystem::path& file, ResourceTable&, std::string& error) {
    error = file.string() + ": resource libraries cannot be read yet";
    return false;
}

}  // namespace resfile
