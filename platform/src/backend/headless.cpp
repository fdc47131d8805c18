// No screen and no user: tests inject input, time is whatever clock is installed (a fake one
// moves when waited on), and frames are read back from the panel.
#include <functional>

#include "backends.h"
#include "platform/backend.h"
#include "platform/time.h"

namespace platform {

namespace {

std::function<bool()>& idleHandler() {
  static std::function<bool()> handler;
  return handler;
}

std::function<void(uint64_t)>& idleWait() {
  static std::function<void(uint64_t)> wait;
  return wait;
}

std::function<void()>& windowSystemCall() {
  static std::function<void()> call;
  return call;
}

class HeadlessBackend : public Backend {
 public:
  void pumpEvents(bool) override {}

  bool waitForEvents(std::optional<uint64_t> deadline) override {
    if (deadline) {
      uint64_t now = GetTickCount();
      if (*deadline > now) Sleep(static_cast<DWORD>(*deadline - now));
      return true;
    }
    return idleHandler() && idleHandler()();
  }

  bool waitWhileIdle(uint64_t deadline) override {
    if (!idleWait()) return false;
    idleWait()(deadline);
    return true;
  }

  void presentFrame() override { callWindowSystem(); }

  void showMessage(std::u16string_view, std::u16string_view, UINT) override { callWindowSystem(); }

 private:
  static void callWindowSystem() {
    if (windowSystemCall()) windowSystemCall()();
  }
};

}  // namespace

void setHeadlessIdleHandler(std::function<bool()> handler) { idleHandler() = std::move(handler); }

void setHeadlessIdleWait(std::function<void(uint64_t)> wait) { idleWait() = std::move(wait); }

void setHeadlessWindowSystemCall(std::function<void()> call) { windowSystemCall() = std::move(call); }

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform
