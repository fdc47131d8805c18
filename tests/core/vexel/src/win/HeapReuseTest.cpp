#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "HostScope.h"

namespace {

// What the program asked of the C library's allocator, by setting.
std::map<int, int>& heapSettingsAsked() {
  static std::map<int, int> asked;
  return asked;
}

}  // namespace

// Records each setting, then passes it on. A sanitizer's allocator ignores these settings, so
// what the program asked for is what a sanitized run can check.
extern "C" int mallopt(int param, int value) noexcept {
  heapSettingsAsked()[param] = value;
  static const auto next = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "mallopt"));
  return next ? next(param, value) : 0;
}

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
  getrusage(RUSAGE_THREAD, &before);
  work(bytes);
  getrusage(RUSAGE_THREAD, &after);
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
// page at a time, from the first block taken on.
TEST(HeapReuseTest, FreshLargeBlocksFaultInOnHugePages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
  if (!hugePagesOnAdvice()) GTEST_SKIP() << "the system gives no huge pages";
  runEntry();
  constexpr size_t kPictures = 8 << 20;
  EXPECT_LT(pageFaultsOf(writeBlock, kPictures), static_cast<long>(kPictures / 4096 / 32));
}

// The entry sets the heap to keep blocks far larger than a screen's pictures: taken from the
// heap rather than mapped, and not handed back to the system when freed at its top.
TEST(HeapReuseTest, TheEntryAsksTheHeapToKeepLargeBlocks) {
  constexpr int kPictures = 8 << 20;
  heapSettingsAsked().clear();
  runEntry();
  for (int setting : {M_MMAP_THRESHOLD, M_TRIM_THRESHOLD}) {
    SCOPED_TRACE(setting);
    ASSERT_EQ(heapSettingsAsked().count(setting), 1u) << "not asked";
    EXPECT_GT(heapSettingsAsked()[setting], kPictures);
  }
}
