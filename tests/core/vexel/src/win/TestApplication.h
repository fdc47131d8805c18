#pragma once
// The application the host runs in these tests (the host's createMIDlet makes it): it records
// what the host does to it, to its canvas and to the sound device, and runs a script at each
// step. The script is the test's way into the running loop.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/microedition/media/SoundDeviceTable.h"
#include "win/microedition/lcdui/DGameCanvas.h"
#include "win/microedition/midlet/DMIDlet.h"

using tqm::lang::DPtr;
using tqm::lang::DString;

class RecordingCanvas : public tqm::microedition::lcdui::DGameCanvas {
 public:
  void showNotify() override;
  void hideNotify() override;
  void keyPressed(int32_t keyCode) override;
  void keyReleased(int32_t keyCode) override;
  void keyRepeated(int32_t keyCode) override;
  void pointerPressed(int32_t x, int32_t y) override;
  void pointerReleased(int32_t x, int32_t y) override;
  void pointerDragged(int32_t x, int32_t y) override;
  void pointerMoved(int32_t x, int32_t y) override;
};

class RecordingApp : public tqm::microedition::midlet::DMIDlet {
 public:
  void startApp() override;
  void step() override;
  void pauseApp() override;
  void destroyApp(bool unconditional) override;
  DPtr<DString> getAppProperty(DPtr<DString> key) override;

  DPtr<RecordingCanvas> canvas;
  int steps = 0;
};

struct TestApplication {
  std::vector<std::string> log;
  // Sees every entry as it is recorded, to look at the world at that moment.
  std::function<void(const std::string& entry)> onRecord;
  // Runs after the canvas is current in startApp.
  std::function<void(RecordingApp&)> onStart;
  // Runs at every step with the step's number (1 for the first).
  std::function<void(RecordingApp&, int step)> onStep;
  // The application ends itself at this step unless the script ended it before.
  int lastStep = 500;
  std::map<std::u16string, std::u16string> properties;
  bool throwOnStart = false;
  bool throwOnDestroy = false;
  // Answers of the sound device's open, one per call; 1 once they run out.
  std::deque<int32_t> soundOpenResults;
  bool makeApplication = true;

  // The log entries that start with `prefix`.
  std::vector<std::string> entries(const std::string& prefix) const;
};

TestApplication& testApplication();

// Makes the media layer's sound device table record into the application's log for the
// lifetime of the object.
class RecordingSoundDevice {
 public:
  RecordingSoundDevice();
  ~RecordingSoundDevice() { tqm::media::SoundDeviceTable = m_saved; }
  RecordingSoundDevice(const RecordingSoundDevice&) = delete;
  RecordingSoundDevice& operator=(const RecordingSoundDevice&) = delete;

 private:
  tqm::media::SoundDeviceEntries m_saved;
};

std::string narrowText(const DPtr<DString>& text);
