/*
 * Hands a URL to the platform and polls the opener process it may return, so the game loop never
 * blocks. takeVerdict answers only after start and clears the request once it has answered.
 */
#include "zelvar/application/SiteOpening.h"

#include "gamelib/GameLib.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "platform/time.h"

namespace zelvar {

SiteOpening::~SiteOpening() {
  if (m_opener) CloseHandle(m_opener);
}

void SiteOpening::start(tqm::lang::DPtr<tqm::lang::DString> url) {
  if (m_asked) return;
  m_asked = true;
  m_handedOver = tqm::gamelib::GameLib::s_instance->platformRequest(url, &m_opener);
  m_startTick = GetTickCount();
}

SiteVerdict SiteOpening::takeVerdict() {
  if (!m_asked) return SiteVerdict::kNone;
  SiteVerdict verdict = m_handedOver ? SiteVerdict::kTaken : SiteVerdict::kRefused;
  if (m_opener) {
    // A zero timeout makes this a poll. An opener that has exited with a non-zero code turns the
    // verdict to refused.
    if (WaitForSingleObject(m_opener, 0) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(m_opener, &code);
      if (code != 0) verdict = SiteVerdict::kRefused;
    } else if (GetTickCount() - m_startTick < kBrowserStartedMs) {
      return SiteVerdict::kNone;
    }
    CloseHandle(m_opener);
    m_opener = nullptr;
  }
  m_asked = false;
  return verdict;
}

}  // namespace zelvar
