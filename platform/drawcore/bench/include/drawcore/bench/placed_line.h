// A line put straight into a benchmark's document, as drawings are filled before the
// command under measure starts.
#pragma once

#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "planar/lines.h"

namespace drawcore::bench {

// The document holds the line; no reference for the caller.
inline drawcore::Line* AddLine(drawcore::Document* document, tagGPosition2d a, tagGPosition2d b) {
  G2dLine record{};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  drawcore::Line* line = drawcore::Line::Create(record);
  document->AddMember(document->Root(), line);
  line->Release();
  return line;
}

}  // namespace drawcore::bench
