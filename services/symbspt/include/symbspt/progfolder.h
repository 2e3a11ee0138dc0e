// The application folder: the folder of the running program's file, however long its path.
#pragma once

#include <string>

// The program's file as GetModuleFileName gives it, read whole; empty when it cannot be read.
std::wstring GetProgramFileName();
// That file's folder (without the trailing separator); empty when the file name has none.
std::wstring GetProgramFolder();
