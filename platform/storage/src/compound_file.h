// Compound files to and from a storage tree, through libgsf's reader and writer.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "node.h"

namespace storage::detail {

// True when the bytes start as a compound file does.
bool HasCompoundSignature(std::string_view file);

// The whole tree of a compound file: S_OK, STG_E_FILEALREADYEXISTS for bytes that are no
// compound file, STG_E_DOCFILECORRUPT for a damaged one. Every count and size read is bound
// by the file's own size before anything is allocated for it. Given unread, a file whose
// directory has damaged elements (directory_check.h) gives the tree of its sound ones and
// STG_S_PARTLYREAD, unread naming each element left out; without it such a file is
// STG_E_DOCFILECORRUPT.
HRESULT ReadCompoundFile(std::string_view file, std::shared_ptr<Node>* tree,
                         std::vector<UnreadElement>* unread = nullptr);

// Writes the tree as a compound file, handing its bytes to sink in one piece.
HRESULT WriteCompoundFile(const Node& tree, const std::function<HRESULT(std::string_view)>& sink);

}  // namespace storage::detail
