#pragma once
// Waiting for what another thread or process does. The limit is only a safety net against a
// hang: no machine, however busy, comes near it, so reaching it means the awaited thing never
// happens. How fast something happens is measured in bench/, not here.
#include <chrono>
#include <future>
#include <memory>
#include <thread>

inline constexpr std::chrono::seconds kPatience{60};

// Polls `done` until it holds or `limit` passes; returns its last answer.
template <class Condition>
bool eventually(Condition done, std::chrono::steady_clock::duration limit = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Whether `call`, run on a thread of its own, returns within kPatience. A call that does not is
// left running, so that the failure is reported instead of hanging; what it still touches may
// then be gone.
template <class Call>
bool returns(Call call) {
  auto returned = std::make_shared<std::promise<void>>();
  std::future<void> future = returned->get_future();
  std::thread thread([call = std::move(call), returned] {
    call();
    returned->set_value();
  });
  if (future.wait_for(kPatience) != std::future_status::ready) {
    thread.detach();
    return false;
  }
  thread.join();
  return true;
}
