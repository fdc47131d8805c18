#pragma once
// While this lives, a death test's child is the test program run afresh, up to that test: a fork
// of this process, whose other threads may hold a lock of the memory allocator at that moment,
// could wait for it for good, and a child that must show what a fresh process loads needs one.
#include <gtest/gtest.h>

#include <string>

class FreshChildren {
 public:
  FreshChildren() : m_style(GTEST_FLAG_GET(death_test_style)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  ~FreshChildren() { GTEST_FLAG_SET(death_test_style, m_style); }
  FreshChildren(const FreshChildren&) = delete;
  FreshChildren& operator=(const FreshChildren&) = delete;

 private:
  std::string m_style;
};
