// A picture file read for a frame or an image, by one reader for every command that places
// pictures. Only a regular file is read (a folder, a device or a pipe is refused without
// waiting on it); its header is checked against the file's length before the rest is read,
// so a claim the drawing cannot hold or the file cannot carry costs a few bytes; the rest is
// read and taken only when the whole picture decodes (CheckWholePicture).
#pragma once

#include <filesystem>
#include <string>

#include "drawcore/picture.h"

namespace drawcore {

struct PictureFile {
  PictureCheck check;  // fault None when the file is a sound picture
  std::string bytes;   // the whole file when it is one; empty otherwise
};

PictureFile ReadPictureFile(const std::filesystem::path& path);

}  // namespace drawcore
