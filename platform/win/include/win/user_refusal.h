// A step of the scripted user's answer that a user could not take (an entry a list does not
// have), kept for the session to tell the script: the first one until it is taken. The
// answer's steps after it are not taken. A fresh host starts with none.
#pragma once

#include <string>

namespace win {

// why names the control and why the step could not be taken.
void RefuseUserStep(std::string why);
bool UserStepRefused();
// The refusal kept, and none kept after; empty when none.
std::string TakeUserStepRefusal();

}  // namespace win
