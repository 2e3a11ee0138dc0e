// drxc SOURCE... -o OUTPUT: compiles resource sources into one resource library file.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "resfile/resfile.h"

namespace {

int Usage() {
  std::cerr << "usage: drxc SOURCE... -o OUTPUT\n";
  return 1;
}

int Failure(const std::string& message) {
  std::cerr << "drxc: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o") {
      // Steps onto the value after -o; reaching argc means -o came last, and a filled output means
      // it was given before.
      if (++i == argc || !output.empty()) return Usage();
      output = argv[i];
    } else {
      sources.push_back(arg);
    }
  }
  if (sources.empty() || output.empty()) return Usage();

  // One table is passed to every parse, so it gathers the resources of all sources.
  resfile::ResourceTable table;
  std::string error;
  for (const std::string& source : sources) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return Failure(source + ": cannot open");
    // The extra parentheses keep this from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!resfile::ParseSource(text, source, table, error)) return Failure(error);
  }
  // Reached only when every source has parsed, so a failed source never starts the write.
  if (!resfile::WriteLibrary(table, output, error)) return Failure(error);
  return 0;
}
