// A member of an automation object called by name from a script, its arguments whole numbers,
// real numbers or texts, and the call recorded as an event.
#pragma once

#include <string>
#include <vector>

#include "com/dispatch.h"
#include "shell/callargument.h"
#include "win/host.h"

namespace shell {

// Calls (or reads) member of object; given one argument, a member that is no method is set as
// a property, or else read with the argument as its index. An event of eventType records the member (text), what it gave
// (caption: a text, a number or the name of the object given) and the result code (hr); when
// it gave a collection (an object that enumerates its members), also the members: flags
// kCallGaveCollection, x their count and source their names one a line. A member the object
// lacks, a number beyond what its argument's type holds (CallArgument; DISP_E_OVERFLOW from the
// call) is an error naming what (false), and nothing is called; a failing call is only recorded.
bool CallByName(IDispatch* object, const std::string& what, const std::string& member,
                const std::vector<CallArgument>& arguments, const char* eventType, std::string* error);

constexpr UINT kCallGaveCollection = 1;

// Whether events of the type record calls by name (variables, layers, frame styles, character
// formats).
bool IsCallByNameEvent(const std::string& type);
// The names of the members a call's event lists (empty when it gave no collection).
std::vector<std::string> CalledMembers(const win::Event& event);

}  // namespace shell
