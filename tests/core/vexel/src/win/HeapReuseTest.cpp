#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "HostScope.h"

namespace {

// A block the size of a picture pack, each of its pages written once.
void writeBlock(size_t bytes) {
  auto* block = static_cast<volatile char*>(std::malloc(bytes));
  ASSERT_NE(block, nullptr);
  for (size_t at = 0; at < bytes; at += 4096) block[at] = 1;
  std::free(const_cast<char*>(block));
}

long pageFaultsOf(void (*work)(size_t), size_t bytes) {
  rusage before{};
  rusage after{};
  getrusage(RUSAGE_SELF, &before);
  work(bytes);
  getrusage(RUSAGE_SELF, &after);
  return after.ru_minflt - before.ru_minflt;
}

}  // namespace

// Once the entry has run, a large block freed and taken again lands on the pages it had: no
// fresh page to fault in for each screen's pictures.
TEST(HeapReuseTest, ALargeBlockFreedAndTakenAgainReusesItsPages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
  HostScope host;
  testApplication().onStart = [](RecordingApp& app) { app.notifyDestroyed(); };
  host.run();
  constexpr size_t kPack = 3 << 20;
  writeBlock(kPack);
  EXPECT_LT(pageFaultsOf(writeBlock, kPack), static_cast<long>(kPack / 4096 / 8));
}
