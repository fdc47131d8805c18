#pragma once
// Storage that fails while the object lives: the platform's calls that change storage
// (platform::FileWork) are counted from the object's making, and the `failAt`-th one fails with
// errno `error`, or, when `persistent`, every one from it on, as a full disk does. A `failAt` of
// 0 fails none and only counts. The calls are counted across kinds and threads.
#include <mutex>
#include <vector>

#include "platform/files.h"

class FailingStorage {
 public:
  FailingStorage(int failAt, int error, bool persistent = false) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_calls.clear();
    s_failAt = failAt;
    s_error = error;
    s_persistent = persistent;
    platform::setFileFault(&fault);
  }
  ~FailingStorage() { platform::setFileFault(nullptr); }
  FailingStorage(const FailingStorage&) = delete;
  FailingStorage& operator=(const FailingStorage&) = delete;

  // The kinds of the calls made so far, in order, the failed ones among them.
  std::vector<platform::FileWork> calls() const {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_calls;
  }

 private:
  static int fault(platform::FileWork work) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_calls.push_back(work);
    const int call = static_cast<int>(s_calls.size());
    const bool fails = s_failAt > 0 && (call == s_failAt || (s_persistent && call > s_failAt));
    return fails ? s_error : 0;
  }

  static inline std::mutex s_mutex;
  static inline std::vector<platform::FileWork> s_calls;
  static inline int s_failAt = 0;
  static inline int s_error = 0;
  static inline bool s_persistent = false;
};
