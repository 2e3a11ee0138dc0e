// Copies of what a data medium carries, as data objects hand them out: a global memory
// block's bytes into a new block or the caller's, a stream's bytes from its start, and the
// canonical form of a format. Each leaves its source as it was (a stream's seek pointer too).
#pragma once

#include "storage/data_transfer.h"

namespace storage {

// A new block with a copy of the block's bytes; null when there is no memory.
HGLOBAL CopyOfGlobal(HGLOBAL block);
// The block's bytes into the caller's target: STG_E_MEDIUMFULL when there is no target or it
// is smaller than the block.
HRESULT CopyBlockInto(HGLOBAL block, HGLOBAL target);
// The stream's bytes from its start written at the target's seek pointer; E_INVALIDARG for
// a null stream or target.
HRESULT CopyStreamFromStart(IStream* stream, IStream* target);
// The format as every data object here answers GetCanonicalFormatEtc: the same format
// without a target device, DATA_S_SAMEFORMATETC; E_INVALIDARG for a null pointer.
HRESULT CanonicalFormat(const FORMATETC* format, FORMATETC* canonical);

}  // namespace storage
