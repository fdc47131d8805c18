/*
 * Throws alloc_error from the new-handler, so a failed allocation unwinds.
 */
#include "win/AllocError.h"

namespace tqm::host {

void onOutOfMemory() { throw alloc_error(); }

}  // namespace tqm::host
