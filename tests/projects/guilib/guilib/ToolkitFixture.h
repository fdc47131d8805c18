#pragma once
// The toolkit over a 240 x 320 screen: a recording graphics as the screen's, a fixture bitmap
// font of 6-pixel glyphs 10 pixels high as the default font, a fixed language, a fake clock,
// and an engine that is shut down afterwards so that no widget outlives the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIFont.h"
#include "guilib/GUIWidget.h"
#include "projects/guilib/guilib/FixtureFont.h"
#include "support/FakeClockScope.h"
#include "support/GraphicsScope.h"
#include "support/RecordingGraphics.h"

namespace tqm::guilib::testing {

using gamelib::ImageFont;
using gamelib::ScreenCanvas;
using lang::DPtr;
using lang::DString;

inline int32_t languageZero() { return 0; }

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenCanvas::s_screenWidth = 240;
    ScreenCanvas::s_screenHeight = 320;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerY = 0;
    ScreenCanvas::s_pointerPrevX = ScreenCanvas::s_pointerPrevY = 0;
    GUIEngine::s_languageSource = &languageZero;
    installFixtureFont();
    screenImage = microedition::lcdui::DImage::createImage(240, 320);
    graphics = new RecordingGraphics(screenImage);
    ScreenCanvas::s_graphics = graphics;
    engine = GUIEngine::getInstance();
    font = new GUIFont(new ImageFontRef());
    engine->setFont(font);
  }
  void TearDown() override {
    engine = nullptr;
    font = nullptr;
    GUIEngine::shutdown();
    ScreenCanvas::s_graphics = nullptr;
    graphics = nullptr;
    screenImage = nullptr;
    removeFixtureFont();
    ScreenCanvas::s_actionFlags = {};
    GUIEngine::s_languageSource = nullptr;
  }

  // One client tick: drain the queue, then update.
  void tick() {
    drain();
    engine->update();
  }
  void drain() {
    while (DPtr<GUIAction> action = engine->nextAction()) engine->dispatch(action);
  }

  GraphicsScope graphicsScope;
  FakeClockScope clock{1000000};
  DPtr<microedition::lcdui::DImage> screenImage;
  DPtr<RecordingGraphics> graphics;
  DPtr<GUIEngine> engine;
  DPtr<GUIFont> font;
};

// A kind-0 drawable over a pack of one animation without frame records.
inline DPtr<GUIAnimation> frameAnimation() {
  DPtr<AnimationPack> pack = new AnimationPack(1);
  pack[0] = new gamelib::Animation(nullptr);
  return new GUIAnimation(pack, 0);
}

// A widget that writes down the events it handles.
class EventLog : public GUIWidget {
 public:
  explicit EventLog(int32_t id) : GUIWidget(id) {}
  bool handleEvent(int32_t type, bool broadcast, const void* data, int32_t length) override {
    events.push_back(type);
    if (data && length >= 8) {
      int32_t point[2];
      std::memcpy(point, data, sizeof(point));
      lastPoint = {point[0], point[1]};
    }
    return GUIWidget::handleEvent(type, broadcast, data, length);
  }
  int32_t count(int32_t type) const {
    return static_cast<int32_t>(std::count(events.begin(), events.end(), type));
  }
  std::vector<int32_t> events;
  GUIPoint lastPoint;
};

}  // namespace tqm::guilib::testing
