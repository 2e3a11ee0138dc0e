// The scripted user's answers to drags out of a view: where each next drag of a selection
// out of its view ends. The engine's drag and drop takes them in order; a session starts
// with none (Clear).
//
//   win::QueueDragDropAnswer({0, screenPoint});   // back over the view at that point
//   win::QueueDragDropAnswer({1, {}});             // nothing dropped
#pragma once

#include <optional>

#include "win/types.h"

namespace win {

struct DragDropAnswer {
  int effect = 1;  // 0 back over the document's view, 1 nothing dropped, 2 copied, 3 moved
  POINT at{0, 0};  // effect 0: where the pointer comes back (screen pixels)
};

void QueueDragDropAnswer(const DragDropAnswer& answer);
// The next answer; nullopt when none is queued.
std::optional<DragDropAnswer> TakeDragDropAnswer();
void ClearDragDropAnswers();

}  // namespace win
