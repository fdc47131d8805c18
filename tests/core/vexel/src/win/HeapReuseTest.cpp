#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

void runEntry() {
  HostScope host;
  testApplication().onStart = [](RecordingApp& app) { app.notifyDestroyed(); };
  host.run();
}

// Huge pages are given where a program advises them, unless the system turned them off.
bool hugePagesOnAdvice() {
  std::string modes;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
  return modes.find("[always]") != std::string::npos ||
         modes.find("[madvise]") != std::string::npos;
}

}  // namespace

// Once the entry has run, a large block freed and taken again lands on the pages it had: no
// fresh page to fault in for each screen's pictures.
TEST(HeapReuseTest, ALargeBlockFreedAndTakenAgainReusesItsPages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
  runEntry();
  constexpr size_t kPack = 3 << 20;
  writeBlock(kPack);
  EXPECT_LT(pageFaultsOf(writeBlock, kPack), static_cast<long>(kPack / 4096 / 8));
}

// A screen's first pictures take fresh heap: once the entry has run, its pages fault in a huge
// page at a time.
TEST(HeapReuseTest, FreshLargeBlocksFaultInOnHugePages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
  if (!hugePagesOnAdvice()) GTEST_SKIP() << "the system gives no huge pages";
  runEntry();
  constexpr size_t kPictures = 8 << 20;
  EXPECT_LT(pageFaultsOf(writeBlock, kPictures), static_cast<long>(kPictures / 4096 / 8));
}
