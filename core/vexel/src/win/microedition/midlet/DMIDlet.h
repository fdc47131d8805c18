#pragma once
// The application class: the host starts it once, steps it every loop turn, pauses it when the
// window goes to the background and destroys it at the end. Applications derive from it; the
// application's own factory (createMIDlet, below) makes the one instance.
#include <cstdint>

#include "common/lang/DGlobals.h"
#include "common/lang/DObject.h"
#include "common/lang/DString.h"
#include "platform/wintypes.h"

namespace tqm::microedition::lcdui {
class DDisplay;
}

namespace tqm::microedition::midlet {

using lang::DPtr;
using lang::DString;

class DMIDlet : public lang::DObject {
 public:
  // Running, without a display; becomes s_instance (the previous one released).
  DMIDlet();
  ~DMIDlet() override;

  // Called once by the host's shutdown.
  virtual void destroyApp(bool unconditional) = 0;
  // The host's window went to the background.
  virtual void pauseApp() = 0;
  // Called once, after the window is shown and the display exists.
  virtual void startApp() = 0;
  // One loop turn of the host.
  virtual void step() = 0;
  // The application's answer for `key`; null by default.
  virtual DPtr<DString> getAppProperty(DPtr<DString> key);

  // The host's loop ends after the current turn.
  void notifyDestroyed() { m_running = 0; }
  int32_t isRunning() const { return m_running; }
  // Hands web addresses to the desktop and "tel:" addresses to the phone; true when the
  // request was taken. Given `opener`, a web or mail address does not wait for the desktop's
  // verdict: true once its opener is started, which `opener` then holds for the caller to
  // follow and close (null when there is none to follow: the request was taken).
  bool platformRequest(DPtr<DString> url, HANDLE* opener = nullptr);

  static lang::DStaticPtr<DMIDlet> s_instance;

 private:
  friend class lcdui::DDisplay;

  int32_t m_running = 1;
  DPtr<lcdui::DDisplay> m_display;
};

// Defined by the application: its new application object (null when none could be made).
DPtr<DMIDlet> createMIDlet();

}  // namespace tqm::microedition::midlet
