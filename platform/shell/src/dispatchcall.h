// A member of an automation object called by name from a script, its arguments whole numbers
// or texts, and the call recorded as an event.
#pragma once

#include <string>
#include <vector>

#include "com/dispatch.h"

namespace shell {

// Calls (or reads) member of object; given one argument, a member that is no method is set as
// a property, or else read with the argument as its index. An event of eventType records the member (text), what it gave
// (caption: a text, a number or the name of the object given) and the result code (hr). A
// member the object lacks is an error naming what (false); a failing call is only recorded.
bool CallByName(IDispatch* object, const std::string& what, const std::string& member,
                const std::vector<std::string>& arguments, const char* eventType, std::string* error);

}  // namespace shell
