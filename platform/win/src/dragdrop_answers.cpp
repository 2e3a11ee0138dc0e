#include "win/dragdrop_answers.h"

#include <deque>

namespace win {
namespace {

std::deque<DragDropAnswer>& QueuedDragDropAnswers() {
  static std::deque<DragDropAnswer> answers;
  return answers;
}

}  // namespace

void QueueDragDropAnswer(const DragDropAnswer& answer) { QueuedDragDropAnswers().push_back(answer); }

std::optional<DragDropAnswer> TakeDragDropAnswer() {
  std::deque<DragDropAnswer>& answers = QueuedDragDropAnswers();
  if (answers.empty()) return std::nullopt;
  DragDropAnswer next = answers.front();
  answers.pop_front();
  return next;
}

void ClearDragDropAnswers() { QueuedDragDropAnswers().clear(); }

}  // namespace win
