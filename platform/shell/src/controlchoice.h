// A choice from a list control as the user makes it, wherever the control sits.
#pragma once

#include <string>

#include "win/types.h"

namespace shell {

// Chooses entry (its text, found ignoring case, or "#N" from 0) of combo box, list box or
// value set id of holder; its owner hears the choice as from the user, even of the entry
// already chosen. False with a message when holder has no such control or entry.
bool ChooseInControl(HWND holder, int id, const std::string& entry, std::string* error);

}  // namespace shell
