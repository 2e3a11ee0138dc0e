/*
 * Holds one process-wide queue of prepared drag-and-drop answers, built on first use, which
 * callers fill, take from and clear through three thin functions.
 */
#include "win/dragdrop_answers.h"

#include "answer_queue.h"

namespace win {
namespace {

detail::AnswerQueue<DragDropAnswer>& QueuedDragDropAnswers() {
  static detail::AnswerQueue<DragDropAnswer> answers;
  return answers;
}

}  // namespace

void QueueDragDropAnswer(const DragDropAnswer& answer) { QueuedDragDropAnswers().Queue(answer); }

std::optional<DragDropAnswer> TakeDragDropAnswer() { return QueuedDragDropAnswers().Take(); }

void ClearDragDropAnswers() { QueuedDragDropAnswers().Clear(); }

}  // namespace win
