// Which element kinds a leader end or a balloon may attach to (the table is in
// drawcore/leader_interfaces.h), and the face manager every element answers.
#pragma once

#include "win/types.h"

namespace drawcore {

class Element;

// Whether elements of the class answer the attachment target id iid.
bool AnswersAttachmentTarget(const CLSID& kind, REFIID iid);
// The element's IVexFaceManager, with a reference.
HRESULT MakeFaceManager(Element* element, void** out);

}  // namespace drawcore
