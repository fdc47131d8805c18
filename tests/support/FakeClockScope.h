#pragma once
// Installs a fake clock for the lifetime of the object; the real one comes back afterwards.
#include "platform/time.h"

class FakeClockScope {
 public:
  explicit FakeClockScope(int64_t utcMilliseconds = 0)
      : m_clock(utcMilliseconds), m_previous(platform::setClock(&m_clock)) {}
  ~FakeClockScope() { platform::setClock(m_previous); }
  FakeClockScope(const FakeClockScope&) = delete;
  FakeClockScope& operator=(const FakeClockScope&) = delete;

  platform::FakeClock& clock() { return m_clock; }
  void advance(uint64_t milliseconds) { m_clock.advance(milliseconds); }

 private:
  platform::FakeClock m_clock;
  platform::Clock* m_previous;
};
