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
#include "guilib/GUIEngine.h"
#include "guilib/GUIFont.h"
#include "guilib/GUIWidget.h"
#include "projects/guilib/guilib/RecordingGraphics.h"
#include "support/FakeClockScope.h"
#include "support/GraphicsScope.h"

namespace tqm::guilib::testing {

using gamelib::ImageFont;
using gamelib::ScreenCanvas;
using lang::DPtr;
using lang::DString;

inline constexpr int32_t kGlyphWidth = 6;
inline constexpr int32_t kGlyphHeight = 10;
// The space comes first: the font takes its width from the first glyph.
inline constexpr char16_t kCharset[] = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?<>&;:-'()";

inline int32_t languageZero() { return 0; }

// Every unit of the charset as a glyph strip of 6-pixel cells.
inline void installFixtureFont() {
  const int32_t count = static_cast<int32_t>(std::char_traits<char16_t>::length(kCharset));
  ImageFont::s_images = new lang::DObjectArrayOf<microedition::lcdui::DImage>(ImageFont::kMaxStrips);
  ImageFont::s_charsets = new lang::DObjectArrayOf<DString>(ImageFont::kMaxStrips);
  ImageFont::s_glyphOffsets = new lang::DintArray2d(ImageFont::kMaxStrips);
  ImageFont::s_glyphWidths = new lang::DbyteArray2d(ImageFont::kMaxStrips);
  DPtr<microedition::lcdui::DImage> strip =
      microedition::lcdui::DImage::createImage(count * kGlyphWidth, kGlyphHeight);
  DPtr<microedition::lcdui::DGraphics> g = strip->getGraphics();
  g->setColor(0x202020);
  g->fillRect(0, 0, count * kGlyphWidth, kGlyphHeight);
  ImageFont::s_images[0] = strip;
  ImageFont::s_charsets[0] = new DString(kCharset, count);
  DPtr<lang::DintArray> offsets = new lang::DintArray(count + 1);
  DPtr<lang::DbyteArray> widths = new lang::DbyteArray(count + 1);
  for (int32_t i = 0; i < count; ++i) {
    widths[i] = kGlyphWidth;
    offsets[i + 1] = offsets[i] + kGlyphWidth;
  }
  ImageFont::s_glyphOffsets[0] = offsets;
  ImageFont::s_glyphWidths[0] = widths;
  ImageFont::s_fontCount = 1;
  ImageFont::s_letterSpacing = 0;
}

inline void removeFixtureFont() {
  ImageFont::s_images = nullptr;
  ImageFont::s_charsets = nullptr;
  ImageFont::s_glyphOffsets = nullptr;
  ImageFont::s_glyphWidths = nullptr;
  ImageFont::s_fontCount = 0;
}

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
