// Compound files to and from a storage tree, through libgsf's reader and writer.
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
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
// STG_E_DOCFILECORRUPT. Given fault, it says why a file answered STG_E_DOCFILECORRUPT.
// Given owner, what holds file's bytes, a stream that is a good part of a sound file and lies
// in it in one run is read in place (Node::inPlace): it shares the bytes and keeps owner.
HRESULT ReadCompoundFile(std::string_view file, std::shared_ptr<Node>* tree,
                         std::vector<UnreadElement>* unread = nullptr, std::wstring* fault = nullptr,
                         std::shared_ptr<const void> owner = nullptr);

// Before a file of length bytes is read whole: STG_E_DOCFILECORRUPT, with *fault saying why,
// when head (its first 512 bytes or fewer) is a compound file's header whose allocation table
// cannot reach that far (a file padded or made sparse past its end); S_OK otherwise.
HRESULT CheckFileLength(std::string_view head, std::uint64_t length, std::wstring* fault);

// Writes the tree as a compound file, handing its bytes to sink in one piece; STG_E_CANTSAVE
// for a tree past the bounds the reader takes (directory_check.h).
HRESULT WriteCompoundFile(const Node& tree, const std::function<HRESULT(std::string_view)>& sink);

}  // namespace storage::detail
