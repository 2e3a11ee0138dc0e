// The document file's stream of relationships (drawcore/document_format.h).
#pragma once

namespace solvekit {

void RegisterRelationshipPart();

}  // namespace solvekit
