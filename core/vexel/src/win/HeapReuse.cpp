#include "win/HeapReuse.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace tqm::host {

namespace {

// The C library's largest mapping threshold: no block the program takes comes near it.
constexpr int kLargestHeapBlock = 32 << 20;
// Room at the heap's top for what the largest screen set takes, below the threshold so the heap
// keeps it once freed.
constexpr size_t kHugePageRoom = 24 << 20;
constexpr uintptr_t kHugePage = 2 << 20;

// Blocks the program takes first would land below the room's first huge page boundary, on
// small pages: held and never written, this block keeps them out of there.
void* volatile s_heldBelowRoom = nullptr;

constexpr uintptr_t hugePageBelow(uintptr_t at) { return at & ~(kHugePage - 1); }

// The heap's room from its top on: grown once, kept, and advised to take huge pages, so a
// screen's fresh pictures fault in a 2 MB page at a time instead of 4 KB.
void growHeapOnHugePages() {
  static bool grown = false;
  if (std::exchange(grown, true)) return;
  void* volatile room = std::malloc(kHugePageRoom);
  if (!room) return;
  const auto start = reinterpret_cast<uintptr_t>(room);
  const uintptr_t boundary = hugePageBelow(start + kHugePage - 1);
  std::free(room);
  // Advised before the held block writes the header of the free top after it: a page faulted
  // in before would leave those 2 MB on small pages.
  const uintptr_t end = hugePageBelow(reinterpret_cast<uintptr_t>(sbrk(0)));
  if (end <= boundary) return;
  madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);
  // Taken where the room begins (no freed block is that large), it ends where the next block's
  // header puts its data on a boundary.
  s_heldBelowRoom = std::malloc(boundary + kHugePage - start);
}

}  // namespace

// Pictures, packs and screen buffers of hundreds of kilobytes come and go with every screen.
// The C library maps such blocks afresh and unmaps them when freed, so each of their pages is a
// fault (tens of microseconds in a virtual machine) every time; taken from the heap and kept
// there once freed, the next screen's blocks land on pages already in place.
void keepFreedBlocksForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock);
  growHeapOnHugePages();
}

}  // namespace tqm::host
