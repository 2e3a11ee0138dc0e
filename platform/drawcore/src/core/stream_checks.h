// The checksum stream of a document file (drawcore/document_format.h): each of the drawing's
// streams by name with its size and CRC-32, so that a stream renamed, unlinked or changed on
// the disk is found and named when the file opens.
#pragma once

#include <string>
#include <vector>

#include "document_archive.h"
#include "storage/storage.h"

namespace drawcore {

// The checksum stream's bytes for the streams (each but the version stream, whose own words
// the reading checks and a symbol file's maker rewrites in place).
std::string StreamChecksOf(const DocumentStreams& streams);

// Checks the streams read from a file against its checksum stream, when the file has one
// and the version that wrote it kept it up to date: a listed stream the file lacks is named
// as not found, one whose bytes differ as damaged and taken out of streams, and a checksum
// stream that does not read as damaged. Without one, or with an earlier version's, only the
// streams every drawing has are looked for. The answer names what was found: the missing
// streams every drawing has first, then in the order the checksum stream lists them.
std::vector<storage::UnreadElement> CheckStreams(StreamViews* streams);

}  // namespace drawcore
