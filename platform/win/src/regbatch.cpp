/*
 * Brackets a batch of registry changes; ending the outermost one flushes them.
 */
#include "state.h"

namespace win {

RegistryBatch::RegistryBatch() { detail::Session().registry.BeginBatch(); }

RegistryBatch::~RegistryBatch() { detail::Session().registry.EndBatch(); }

}  // namespace win
