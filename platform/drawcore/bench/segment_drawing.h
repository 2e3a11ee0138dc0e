// A drawing of unit segments on a grid a thousand wide, put straight into a new document with
// no undo history, as the drawcore benchmarks start from.
#pragma once

#include "../tests/core_segment.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "win/host.h"

namespace drawcore::bench {

inline Document* SegmentDrawing(int count) {
  win::Host::Reset({});
  Application::Reset();
  Document* document = Application::Get().NewDocument(L"Bench");
  for (int i = 0; i < count; ++i) {
    testing::Segment* segment = testing::Segment::Make(i % 1000, i / 1000, i % 1000 + 1, i / 1000 + 1);
    document->AddMember(document->Root(), segment);
    segment->Release();
  }
  document->Undo().Clear();
  return document;
}

}  // namespace drawcore::bench
