/*
 * Implements the recording application that the host runs in tests. Its canvas callbacks, MIDlet
 * life-cycle methods, property lookup, MIDlet factory and sound device table all append a text
 * entry to the shared TestApplication log through record. The same object's callbacks and switches
 * (onStart, onStep, lastStep, the throw flags, properties, sound results) let each test steer the
 * run.
 */
#include "TestApplication.h"

#include "common/lang/DExceptionBase.h"
#include "win/microedition/lcdui/DDisplay.h"

using tqm::lang::throwException;
using tqm::lang::DExceptionCode::IllegalState;
using tqm::microedition::lcdui::DDisplay;

namespace {

void record(const std::string& entry) {
  testApplication().log.push_back(entry);
  // onRecord is called after the append, so it sees a log that already holds the entry.
  if (testApplication().onRecord) testApplication().onRecord(entry);
}

std::string point(const char* what, int32_t x, int32_t y) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
}

std::string key(const char* what, int32_t code) {
  return std::string(what) + " " + std::to_string(code);
}

}  // namespace

std::string narrowText(const DPtr<DString>& text) {
  if (!text) return "null";
  std::string narrow;
  // Each UTF-16 unit is cast to char, so only ASCII comes through unchanged; a null string gives
  // "null", as in "sound.open null".
  for (char16_t unit : text->view()) narrow += static_cast<char>(unit);
  return narrow;
}

std::vector<std::string> TestApplication::entries(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& entry : log)
    if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
  return found;
}

TestApplication& testApplication() {
  // One instance for the whole process, shared by the host's calls and by the tests.
  static TestApplication application;
  return application;
}

void RecordingCanvas::showNotify() { record("showNotify"); }
void RecordingCanvas::hideNotify() { record("hideNotify"); }
void RecordingCanvas::keyPressed(int32_t code) { record(key("keyPressed", code)); }
void RecordingCanvas::keyReleased(int32_t code) { record(key("keyReleased", code)); }
void RecordingCanvas::keyRepeated(int32_t code) { record(key("keyRepeated", code)); }
void RecordingCanvas::pointerPressed(int32_t x, int32_t y) { record(point("pressed", x, y)); }
void RecordingCanvas::pointerReleased(int32_t x, int32_t y) { record(point("released", x, y)); }
void RecordingCanvas::pointerDragged(int32_t x, int32_t y) { record(point("dragged", x, y)); }
void RecordingCanvas::pointerMoved(int32_t x, int32_t y) { record(point("moved", x, y)); }

void RecordingApp::startApp() {
  record("startApp");
  // The entry is logged before the throw, so a failed start still shows in the log.
  if (testApplication().throwOnStart) throwException(IllegalState, u"RecordingApp", 1);
  canvas = new RecordingCanvas();
  DDisplay::getDisplay(this)->setCurrent(canvas);
  // The canvas is current before onStart runs, so onStart may draw on it or read its size.
  canvas->setInputMode(1);
  if (testApplication().onStart) testApplication().onStart(*this);
}

void RecordingApp::step() {
  // Counted before the callback, so onStep first sees 1; on the last step onStep still runs before
  // notifyDestroyed.
  ++steps;
  record("step");
  if (testApplication().onStep) testApplication().onStep(*this, steps);
  if (steps >= testApplication().lastStep) notifyDestroyed();
}

void RecordingApp::pauseApp() { record("pauseApp"); }

void RecordingApp::destroyApp(bool unconditional) {
  record(unconditional ? "destroyApp" : "destroyApp conditional");
  if (testApplication().throwOnDestroy) throwException(IllegalState, u"RecordingApp", 2);
}

DPtr<DString> RecordingApp::getAppProperty(DPtr<DString> key) {
  std::u16string name(key->view());
  record("getAppProperty " + narrowText(key));
  auto found = testApplication().properties.find(name);
  // An unknown name returns null, after the request has been logged.
  if (found == testApplication().properties.end()) return nullptr;
  return new DString(found->second.c_str());
}

namespace tqm::microedition::midlet {

DPtr<DMIDlet> createMIDlet() {
  record("createMIDlet");
  // The entry is logged even when makeApplication is off and no MIDlet is returned.
  if (!testApplication().makeApplication) return nullptr;
  return new RecordingApp();
}

}  // namespace tqm::microedition::midlet

namespace {

int32_t openSound(DPtr<DString> name) {
  record("sound.open " + narrowText(name));
  auto& results = testApplication().soundOpenResults;
  // With no queued results every open returns 1; otherwise results are used in order, one per
  // open.
  if (results.empty()) return 1;
  int32_t result = results.front();
  results.pop_front();
  return result;
}

void pauseSound() { record("sound.pause"); }
void resumeSound() { record("sound.resume"); }
void closeSound() { record("sound.close"); }

}  // namespace

// The current table is kept in m_saved before the recorders are installed.
RecordingSoundDevice::RecordingSoundDevice() : m_saved(tqm::media::SoundDeviceTable) {
  tqm::media::SoundDeviceTable = {openSound, pauseSound, resumeSound, closeSound};
}
