#include "stream_checks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "drawcore/content_stream.h"
#include "drawcore/document_format.h"
#include "resfile/crc32.h"

namespace drawcore {

namespace {

constexpr std::uint32_t kChecksVersion = 1;
// The first minor version of the format that writes the checksum stream. A file of an earlier
// one may still hold a checksum stream: a version that did not know it kept it along as it
// was while it rewrote the streams it lists.
constexpr std::uint32_t kFirstCheckedMinor = 1;

struct Check {
  std::wstring name;
  std::uint32_t size = 0;
  std::uint32_t crc = 0;
};

const std::string_view* Find(const StreamViews& streams, const std::wstring& name) {
  for (const auto& [stream, bytes] : streams)
    if (stream == name) return &bytes;
  return nullptr;
}

// Whether the version stream says a version that keeps the checksum stream wrote the file.
bool WrittenWithChecks(const StreamViews& streams) {
  const std::string_view* version = Find(streams, kVersionStream);
  if (!version) return false;
  ContentReader in(*version);
  in.U32();
  const std::uint32_t minor = in.U32();
  return !in.Failed() && minor >= kFirstCheckedMinor;
}

// The checks the stream lists; false when it does not read.
bool ReadChecks(std::string_view bytes, std::vector<Check>* checks) {
  ContentReader in(bytes);
  if (in.U32() != kChecksVersion) return false;
  checks->resize(in.Count(12));
  for (Check& check : *checks) {
    check.name = in.Text();
    check.size = in.U32();
    check.crc = in.U32();
  }
  return !in.Failed() && in.AtEnd();
}

void Drop(StreamViews* streams, const std::wstring& name) {
  std::erase_if(*streams, [&](const auto& stream) { return stream.first == name; });
}

}  // namespace

std::string StreamChecksOf(const DocumentStreams& streams) {
  ContentWriter out;
  out.U32(kChecksVersion);
  const auto checked = std::count_if(streams.begin(), streams.end(),
                                     [](const auto& stream) { return stream.first != kVersionStream; });
  out.U32(static_cast<std::uint32_t>(checked));
  for (const auto& [name, bytes] : streams) {
    if (name == kVersionStream) continue;
    out.Text(name);
    out.U32(static_cast<std::uint32_t>(bytes.size()));
    out.U32(resfile::Crc32(bytes));
  }
  return out.Take();
}

std::vector<storage::UnreadElement> CheckStreams(StreamViews* streams) {
  std::vector<storage::UnreadElement> found;
  for (const std::wstring& name : DocumentArchive::RequiredStreams())
    if (!Find(*streams, name)) found.push_back({name, L"it was not found"});
  const std::string_view* listed = Find(*streams, kChecksumsStream);
  if (!listed || !WrittenWithChecks(*streams)) return found;
  std::vector<Check> checks;
  if (!ReadChecks(*listed, &checks)) {
    found.push_back({kChecksumsStream, L"it does not read"});
    Drop(streams, kChecksumsStream);
    return found;
  }
  const std::vector<std::wstring> known = DocumentArchive::KnownStreams();
  const std::vector<std::wstring> required = DocumentArchive::RequiredStreams();
  for (const Check& check : checks) {
    // A part this process does not have reads its stream as any other element it does not
    // know, and keeps it as it is.
    if (std::ranges::count(known, check.name) == 0) continue;
    const std::string_view* bytes = Find(*streams, check.name);
    if (!bytes) {
      if (std::ranges::count(required, check.name) == 0) found.push_back({check.name, L"it was not found"});
    } else if (bytes->size() != check.size || resfile::Crc32(*bytes) != check.crc) {
      found.push_back({check.name, L"its bytes are not those saved (their checksum differs)"});
      Drop(streams, check.name);
    }
  }
  return found;
}

}  // namespace drawcore
