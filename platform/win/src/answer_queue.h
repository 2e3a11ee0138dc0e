// The scripted user's answers of one kind, taken in the order they were queued.
#pragma once

#include <deque>
#include <optional>
#include <utility>

namespace win::detail {

template <class Answer>
class AnswerQueue {
 public:
  void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
  // The answer queued first, taken off the queue; none when none waits.
  std::optional<Answer> Take() {
    if (answers_.empty()) return std::nullopt;
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    return next;
  }
  void Clear() { answers_.clear(); }

 private:
  std::deque<Answer> answers_;
};

}  // namespace win::detail
