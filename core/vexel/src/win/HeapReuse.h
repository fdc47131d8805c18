#pragma once
// How the process heap treats the large blocks a run takes and frees.

namespace tqm::host {

// Large blocks freed by one screen stay in the heap for the next instead of going back to the
// system, and the heap's room for fresh ones takes huge pages.
void keepFreedBlocksForReuse();

}  // namespace tqm::host
