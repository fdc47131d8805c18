/*
 * Construction sets the shared screen size first, then, only when the built archive exists, copies
 * it into the scope's program folder, opens it and loads fonts, statics, sound, packs, strips and
 * texts for the screen's resolution family. The destructor undoes this, releasing game statics and
 * closing the archive only when the data was there. Tests check available before calling
 * newScreen, useTexts or save, which paints a background, switches language tables, and pins and
 * writes a finished screen.
 */
#pragma once
// The generated data set mounted for one screen size, with what the loading sequence sets up for
// the menu screens: search path, font, languages, packs, border strips and corners, header,
// menu texts, the layout tables of the screen's class and the menu layout. Screens painted in
// it are written as PNG files under the build folder for people to look at. Tests skip when
// the data set has not been built.
#include <filesystem>
#include <string>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ImageManager.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "support/GraphicsScope.h"
#include "support/PicturePins.h"
#include "support/PngWriter.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"

namespace menus_test {

inline std::filesystem::path gameDataPath() { return MENUS_GAME_DATA; }
inline std::filesystem::path screensFolder() { return MENUS_SCREENS_DIR; }

class RealDataScope {
 public:
  RealDataScope(int width, int height) : m_width(width), m_height(height) {
    using namespace tqm::gamelib;
    ScreenCanvas::s_screenWidth = width;
    ScreenCanvas::s_screenHeight = height;
    // The screen size is set even when the data is missing, and the destructor clears it either
    // way.
    available = std::filesystem::exists(gameDataPath());
    if (!available) return;
    // Copied under the name that the next line opens.
    std::filesystem::copy_file(gameDataPath(), m_folder.path() / "game.dat");
    tqm::io::D7zipInputStream::openArchive(u"game.dat", u"");
    const zelvar::ResolutionFamily* family = zelvar::findResolutionFamily(width, height);
    std::u16string folder;
    // Each byte of the family's folder name is widened to one char16_t.
    for (const char* c = family->folder; *c; ++c) folder += static_cast<char16_t>(*c);
    // A one-entry search path: the family's folder is the only one loadImage and the packs look
    // in.
    GameLib::s_searchPath = new tqm::lang::DObjectArrayOf<tqm::lang::DString>(1);
    GameLib::s_searchPath[0] = tqm::lang::DPtr<tqm::lang::DString>(folder.c_str());
    ImageFont::loadFonts(nullptr, u"", false);
    zelvar::initGameStatics();
    zelvar::Game::s_soundManager = new SoundManager(media);
    zelvar::Game::s_soundManager->enableSound();
    media.sfx = 35;
    media.music = 49;
    // The layout tables follow the family's logical width, while strips and screens use the real
    // width.
    loadMenuSide(family->logicalWidth);
  }
  // Menu statics and the game instance are cleared always; game statics and the archive only when
  // the constructor got past the availability check, since only then were they set up.
  ~RealDataScope() {
    using namespace tqm::gamelib;
    zelvar::releaseMenuScreenStatics();
    zelvar::Game::s_instance = nullptr;
    if (available) {
      zelvar::releaseGameStatics();
      tqm::io::D7zipInputStream::closeArchive();
    }
    GameLib::s_searchPath = nullptr;
    LangInfo::release();
    // Font tables and the count are cleared so the next scope loads its own fonts.
    ImageFont::s_images = nullptr;
    ImageFont::s_charsets = nullptr;
    ImageFont::s_glyphOffsets = nullptr;
    ImageFont::s_glyphWidths = nullptr;
    ImageFont::s_fontCount = 0;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_screenWidth = 0;
    ScreenCanvas::s_screenHeight = 0;
  }
  // One scope owns the global state; a copy's destructor would release it a second time.
  RealDataScope(const RealDataScope&) = delete;
  RealDataScope& operator=(const RealDataScope&) = delete;

  tqm::lang::DPtr<tqm::lang::DString> text(const char16_t* key) { return texts->getString(key); }

  // A screen-sized image with the menu background: "img/back" centred on black.
  tqm::lang::DPtr<tqm::microedition::lcdui::DImage> newScreen() {
    using namespace tqm::microedition::lcdui;
    tqm::lang::DPtr<DImage> screen = DImage::createImage(m_width, m_height);
    tqm::lang::DPtr<DGraphics> g = screen->getGraphics();
    g->setColor(0x000000);
    g->fillRect(0, 0, m_width, m_height);
    // Without the image the screen stays plain black; with it, it is drawn centred on both axes.
    if (tqm::lang::DPtr<DImage> back = tqm::gamelib::GameLib::loadImage(u"img/back"))
      g->drawImage(back, m_width / 2, m_height / 2, Anchor::HCENTER | Anchor::VCENTER, 0);
    return screen;
  }
  // "<build>/screens/<width>x<height>/<name>.png", and the picture pinned as
  // "screens/<width>x<height>-<name>".
  bool save(const std::string& name, tqm::lang::DPtr<tqm::microedition::lcdui::DImage> screen) {
    // For example "240x320", used both for the folder and the pin name.
    const std::string size = std::to_string(m_width) + "x" + std::to_string(m_height);
    const std::filesystem::path folder = screensFolder() / size;
    // A folder that cannot be made is not reported here; writePng's result shows the failure.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(m_width * m_height);
    screen->getRGB(argb, 0, m_width, 0, 0, m_width, m_height);
    // Every ARGB pixel goes into the hash, so a change to any pixel changes the pinned value.
    PictureHash hash;
    for (int32_t i = 0; i < argb->length; ++i) hash.add(static_cast<uint32_t>(argb[i]));
    expectPinned("screens/" + size + "-" + name, hash.value());
    return writePng((folder / (name + ".png")).string(), m_width, m_height,
                    std::vector<uint32_t>(argb->data, argb->data + argb->length));
  }

  // The text table of a language, with the soft-key labels taken from it.
  void useTexts(const char16_t* table) {
    using tqm::gamelib::StringManager;
    // The table is read as UTF records, and the soft-key labels below come from it so dialogs show
    // this language.
    texts = StringManager::createAndLoad(table, StringManager::kModeUtfRecords, false);
    zelvar::Game::s_strOk = text(u"STR_OK");
    zelvar::Game::s_strExit = text(u"STR_EXIT");
    zelvar::Game::s_strBack = text(u"STR_BACK");
    zelvar::Game::s_strYes = text(u"STR_YES");
    zelvar::Game::s_strNo = text(u"STR_NO");
  }

  bool available = false;
  VolumeMedia media;
  tqm::lang::DPtr<tqm::gamelib::StringManager> texts;

 private:
  // The packs are opened first because the corners and the border strips are taken from them.
  void loadMenuSide(int layoutClass) {
    using namespace tqm::gamelib;
    using tqm::microedition::lcdui::DImage;
    using zelvar::Game;
    Game::s_menuPack = new ImageManager(u"img/menu.pack");
    Game::s_gamePack = new ImageManager(u"img/game.pack");
    Game::s_infoImage = GameLib::loadImage(u"info");
    Game::s_headerImage = GameLib::loadImage(u"header0");
    // Two corners: the left one in slot 0, the right one in slot 1.
    Game::s_cornerImages = new tqm::lang::DObjectArrayOf<GameImage>(2);
    Game::s_cornerImages[0] = Game::s_menuPack->getImage(u"border-lt");
    Game::s_cornerImages[1] = Game::s_menuPack->getImage(u"border-rt");
    makeBorderStrips();
    useTexts(u"/dat/cfg_en.dat");
    zelvar::setMenuLayoutTables(layoutClass, m_width);
    zelvar::layoutMenuScreens(false);
  }
  // Tiles of "border-h" across the screen and "border-v" / "borderV" down it, drawn opaque.
  void makeBorderStrips() {
    using namespace tqm::gamelib;
    using tqm::microedition::lcdui::DImage;
    using zelvar::Game;
    using zelvar::MenuStatics;
    // Three slots; a missing tile leaves its slot null.
    MenuStatics::s_borderStrips = new tqm::lang::DObjectArrayOf<DImage>(3);
    const char16_t* names[] = {u"border-h", u"border-v", u"borderV"};
    for (int i = 0; i < 3; ++i) {
      tqm::lang::DPtr<GameImage> tile = Game::s_gamePack->getImage(names[i]);
      if (!tile) continue;
      // Slot 0 runs across the screen at the tile's height; slots 1 and 2 run down it at the
      // tile's width.
      const bool across = i == 0;
      tqm::lang::DPtr<DImage> strip =
          DImage::createImage(across ? m_width : tile->width, across ? tile->height : m_height);
      tqm::lang::DPtr<tqm::microedition::lcdui::DGraphics> g = strip->getGraphics();
      // Tiles step by their own size until the strip is covered, the last one cut at the edge: a
      // 240-wide screen and a 16-wide tile give 15 tiles at x 0 to 224.
      for (int offset = 0; offset < (across ? m_width : m_height);
           offset += across ? tile->width : tile->height)
        tile->draw(g, across ? offset : 0, across ? 0 : offset, true, 255);
      MenuStatics::s_borderStrips[i] = strip;
    }
  }

  int m_width;
  int m_height;
  // Members are built before the constructor body runs, so the program folder exists when the
  // archive is copied into it, and both outlive the destructor body.
  GraphicsScope m_graphics;
  TempProgramFolder m_folder;
};

}  // namespace menus_test
