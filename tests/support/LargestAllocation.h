#pragma once
// The largest single heap allocation made while the object lives, and how many were made, seen
// through AddressSanitizer's allocation hook; available() is false in builds without it. Only
// the thread that made the object is watched: a device's own thread is not the code under test.
#include <atomic>
#include <cstddef>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

class LargestAllocation {
 public:
  LargestAllocation() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(&onAllocation, [](const volatile void*) {}) != 0;
    (void)installed;
#endif
    largest().store(0);
    made().store(0);
    watched().store(std::this_thread::get_id());
    watching().store(true);
  }
  ~LargestAllocation() { watching().store(false); }
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  static bool available() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
  }
  size_t bytes() const { return largest().load(); }
  size_t count() const { return made().load(); }

 private:
  static std::atomic<size_t>& largest() {
    static std::atomic<size_t> value{0};
    return value;
  }
  static std::atomic<size_t>& made() {
    static std::atomic<size_t> value{0};
    return value;
  }
  static std::atomic<bool>& watching() {
    static std::atomic<bool> value{false};
    return value;
  }
  static std::atomic<std::thread::id>& watched() {
    static std::atomic<std::thread::id> value{};
    return value;
  }
  static void onAllocation(const volatile void*, size_t size) {
    if (!watching().load() || std::this_thread::get_id() != watched().load()) return;
    ++made();
    for (size_t seen = largest().load(); size > seen && !largest().compare_exchange_weak(seen, size);) {
    }
  }
};
