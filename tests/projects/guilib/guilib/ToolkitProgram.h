#pragma once
// The toolkit in a program of its own (a fuzz target, a benchmark) over a 240 x 320 screen: no
// application, language 0, and the fixture bitmap font as the engine's font. Include it in one
// file of the program only: it defines the program's application factory.
#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIFont.h"
#include "projects/guilib/guilib/FixtureFont.h"
#include "raster/RasterLibrary.h"
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::microedition::midlet {
DPtr<DMIDlet> createMIDlet() { return nullptr; }
}  // namespace tqm::microedition::midlet

namespace tqm::guilib::testing {

inline int32_t programLanguage() { return 0; }

// Sets the toolkit up and gives the engine's font.
inline DPtr<GUIFont> setUpToolkitProgram() {
  rasterInit();
  microedition::lcdui::DImageFactoryRaz::install();
  gamelib::ScreenCanvas::s_screenWidth = 240;
  gamelib::ScreenCanvas::s_screenHeight = 320;
  installFixtureFont();
  GUIEngine::s_languageSource = &programLanguage;
  DPtr<GUIFont> font = new GUIFont(new ImageFontRef());
  GUIEngine::getInstance()->setFont(font);
  return font;
}

}  // namespace tqm::guilib::testing
