#include "win/HeapReuse.h"

#include <malloc.h>

namespace tqm::host {

namespace {

// The C library's largest mapping threshold: no block the program takes comes near it.
constexpr int kLargestHeapBlock = 32 << 20;

}  // namespace

// Pictures, packs and screen buffers of hundreds of kilobytes come and go with every screen.
// The C library maps such blocks afresh and unmaps them when freed, so each of their pages is a
// fault (tens of microseconds in a virtual machine) every time; taken from the heap and kept
// there once freed, the next screen's blocks land on pages already in place.
void keepFreedBlocksForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock);
}

}  // namespace tqm::host
