#pragma once
// The game's web site handed to the desktop, followed from the tick so that the game runs on
// while the desktop's opener decides: an opener that ends with 0 has taken the address, one that
// ends otherwise (a signal too) has refused it, and one still running long after it started has
// a browser open, which a plain opener waits for.
#include <cstdint>

#include "common/lang/DString.h"
#include "platform/wintypes.h"

namespace zelvar {

enum class SiteVerdict { kNone, kTaken, kRefused };

class SiteOpening {
 public:
  // On the game's clock.
  static constexpr uint64_t kBrowserStartedMs = 30000;

  SiteOpening() = default;
  ~SiteOpening();
  SiteOpening(const SiteOpening&) = delete;
  SiteOpening& operator=(const SiteOpening&) = delete;

  // Asks the desktop for `url`, unless it is still deciding on an earlier request.
  void start(tqm::lang::DPtr<tqm::lang::DString> url);
  // The verdict once it is there (kNone before and after).
  SiteVerdict takeVerdict();

 private:
  bool m_asked = false;
  bool m_handedOver = false;
  HANDLE m_opener = nullptr;
  uint64_t m_startTick = 0;
};

}  // namespace zelvar
