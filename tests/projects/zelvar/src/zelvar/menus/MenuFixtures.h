/*
 * Builds a fake game archive for menu tests: image packs whose frames sit side by side in one PNG
 * with a text descriptor, a bitmap font with fixed advances, and a sound media that only keeps
 * volumes. MenuScope ties these to the game's global state. The constructor sets only the screen
 * size. mount or mountWith writes the packs and font into the archive, mounts it, loads the fonts,
 * initialises the game statics and the sound manager, and opens the packs, so nothing may read the
 * packs before one of them runs. The destructor puts the globals back.
 */
#pragma once
// Small image packs and a bitmap font with fixed advances, mounted as the game's archive, with
// the screen size, the game's statics and the menu packs in place for the lifetime of the
// object. Sizes follow the data set's class "other" (240 x 320) unless a test changes them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "gamelib/ImageManager.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/SoundMedia.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/HelpCopies.h"
#include "zelvar/menus/MenuStatics.h"

namespace menus_test {

struct Frame {
  std::string name;
  int width;
  int height;
  uint32_t colour = 0xFF808080;
};

// Frames side by side in one pack image, over the key colour.
inline void addPack(AssetArchive& archive, const std::string& name,
                    const std::vector<Frame>& frames) {
  // The pack image is as wide as all frames together and as tall as the tallest; frames of 16x22,
  // 48x22 and 8x3 give a 72 by 22 image.
  int width = 0;
  int height = 1;
  for (const Frame& f : frames) {
    width += f.width;
    height = std::max(height, f.height);
  }
  // The whole image starts as key colour, so the rows below a shorter frame stay key colour.
  std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 1) * height), 0xFFFF00FF);
  std::string descriptor;
  int x = 0;
  for (const Frame& f : frames) {
    // Each frame fills only its own column strip, from row 0 down to its height, at index row *
    // width + x.
    for (int row = 0; row < f.height; ++row)
      std::fill_n(pixels.begin() + row * width + x, f.width, f.colour);
    // Each descriptor line is name;x;0;width;height, and y is 0 because every frame sits in the
    // one row.
    descriptor += f.name + ";" + std::to_string(x) + ";0;" + std::to_string(f.width) + ";" +
                  std::to_string(f.height) + "\n";
    x += f.width;
  }
  // Drops the newline after the last record.
  descriptor.pop_back();
  // The picture and its descriptor go in as name.png and name.txt; a load that fails on a missing
  // frame names this .txt entry as the damaged one.
  archive.add(name + ".png", pngOf(std::max(width, 1), height, pixels))
      .add(name + ".txt", descriptor);
}

// Button pieces per menu class of the data set.
struct ButtonSizes {
  // These defaults are the sizes for the class "other" (240 x 320).
  int capWidth = 16;
  int middleWidth = 48;
  int height = 22;
  int arrowWidth = 10;
};

// Only classes 176, 352 and 480 have their own sizes, and any other class, 240 included, gets the
// defaults; for example, 352 gives caps of 24, a middle of 72, a height of 32 and arrows of 15.
inline ButtonSizes buttonSizesOf(int layoutClass) {
  switch (layoutClass) {
    case 176: return {12, 36, 22, 8};
    case 352: return {24, 72, 32, 15};
    case 480: return {32, 96, 44, 20};
    default: return {};
  }
}

// Steel pieces, arrows, LEDs, frame decoration, scroll marks, soft keys, corners and "hlp0".
inline std::vector<Frame> menuPackFrames(int infoTileWidth = 8, ButtonSizes button = {}) {
  // infoTileWidth sets only the width of "info1", the frame the layout tiles across a span. The
  // button sizes shape the three steel pieces and the eight arrows.
  std::vector<Frame> frames = {
      {"itemSteelL", button.capWidth, button.height, 0xFF9090A0},
      {"itemSteelC", button.middleWidth, button.height, 0xFFA0A0B0},
      {"itemSteelR", button.capWidth, button.height, 0xFF9090A0},
      {"ledOff0", 8, 22},
      {"infoScroll", 3, 24},
      {"infoScrollLU", 9, 5},
      {"infoScrollLD", 9, 5},
      {"infoScrollLL", 5, 9},
      {"infoScrollLR", 5, 9},
      {"progressStep", 5, 5},
      {"softLeft", 80, 16},
      {"softRight", 70, 12},
      {"border-lt", 16, 16},
      {"border-rt", 16, 16},
      {zelvar::kHelpMenuCopy, 120, 48},
      {"info0", 36, 18},
      {"info1", infoTileWidth, 6},
      {"info2", 128, 34},
      {"info3", 28, 24},
      {"info4", 28, 60},
      {"info5", 103, 20},
  };
  // There are four animation frames of each arrow, itemLOn0 to itemLOn3 and itemROn0 to itemROn3,
  // all as tall as the button.
  for (int i = 0; i < 4; ++i) {
    frames.push_back({"itemLOn" + std::to_string(i), button.arrowWidth, button.height, 0xFFFFD000});
    frames.push_back({"itemROn" + std::to_string(i), button.arrowWidth, button.height, 0xFFFFD000});
  }
  // Each LED set gets four frames named by prefix plus digit, such as "ledOn2-0" or "ledNone3": a
  // full-height piece and three 3-pixel strips.
  for (const std::string& set :
       {std::string("ledNone"), std::string("ledOn0-"), std::string("ledOn1-"),
        std::string("ledOn2-"), std::string("ledOn3-")}) {
    frames.push_back({set + "0", 8, 22, 0xFF00C000});
    frames.push_back({set + "1", 8, 3, 0xFF00C000});
    frames.push_back({set + "2", 6, 3, 0xFF00C000});
    frames.push_back({set + "3", 6, 3, 0xFF00C000});
  }
  return frames;
}

// Border tiles, the help copies, the three capsules and the fifteen bonus icons.
inline std::vector<Frame> gamePackFrames() {
  // The three 20 by 20 capsules each have their own colour, and the bonus icons that follow are 12
  // by 12 in white, so an icon centred on its capsule leaves a capsule-coloured rim.
  std::vector<Frame> frames = {{"border-h", 16, 16},
                               {"border-v", 4, 16},
                               {"borderV", 4, 16},
                               {"bonus_b0", 20, 20, 0xFF0000FF},
                               {"bonus_n0", 20, 20, 0xFF00FF00},
                               {"bonus_g0", 20, 20, 0xFFFF0000}};
  for (const char* name : zelvar::kHelpGameCopies) frames.push_back({name, 12, 6});
  for (const char* name :
       {"net_g", "ice_g", "fire_g", "speed-up_n", "speed-down_n", "enlarge_g", "shrink_b",
        "ghost_b", "radio_n", "3balls_g", "glue_n", "clock_n", "auto_n", "gun_g", "mine_g"})
    frames.push_back({name, 12, 12, 0xFFFFFFFF});
  return frames;
}

// Every glyph kAdvance wide (the space kSpaceAdvance), no spacing, kFontHeight high.
inline constexpr int kAdvance = 6;
// The space advance is kept apart from kAdvance so that a test can give the space a different
// width through addFont's parameter.
inline constexpr int kSpaceAdvance = 4;
inline constexpr int kFontHeight = 10;

// `Archive` is anything with add(name, bytes).
template <class Archive>
void addFont(Archive& archive, const std::string& folder, int spaceAdvance = kSpaceAdvance) {
  // The glyphs, after the space, in the order their metric records are written.
  const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:-?[]@<";
  // The metrics open with a count byte covering the glyphs plus the space, followed by a zero
  // byte.
  std::string metrics{static_cast<char>(glyphs.size() + 1), 0};
  // The space record comes first, then one record per glyph, each followed by a single advance
  // byte.
  metrics += utfRecord(" ") + static_cast<char>(spaceAdvance);
  for (char c : glyphs) metrics += utfRecord(std::string(1, c)) + static_cast<char>(kAdvance);
  // The font picture is one solid strip, as wide as the sum of advances; with the defaults that is
  // 4 + 6 * 44 = 268 pixels.
  const int width = spaceAdvance + kAdvance * static_cast<int>(glyphs.size());
  archive.add(folder + "font_0.png", plainPng(std::max(width, 1), kFontHeight, 0xFFFFFFFF))
      .add(folder + "font_0.dat", metrics);
}

// Sound that plays nothing and keeps its two volumes.
class VolumeMedia : public tqm::gamelib::SoundMedia {
 public:
  // No player is ever made, so every player operation below has nothing to act on and does
  // nothing.
  tqm::lang::DPtr<tqm::media::DPlayer> createPlayer(tqm::lang::DPtr<tqm::io::DInputStream>,
                                                    tqm::lang::DPtr<tqm::lang::DString>) override {
    return nullptr;
  }
  void closePlayersOf(tqm::lang::DPtr<tqm::media::DPlayer>) override {}
  void stopPlayersOf(tqm::lang::DPtr<tqm::media::DPlayer>) override {}
  void startPlayersOf(tqm::lang::DPtr<tqm::media::DPlayer>) override {}
  void stopAllSounds() override {}
  void setSfxVolume(int32_t volume) override { sfx = volume; }
  void setMusicVolume(int32_t volume) override { music = volume; }
  int32_t getSfxVolume() override { return sfx; }
  int32_t getMusicVolume() override { return music; }
  // The volumes start at 0 and hold whatever the sound manager last set.
  int32_t sfx = 0;
  int32_t music = 0;
};

// Screen size, archive, font, game statics and packs; everything is put back afterwards.
class MenuScope {
 public:
  // Only the screen size is set here; the archive stays empty until mount or mountWith runs.
  MenuScope(int width = 240, int height = 320) {
    tqm::gamelib::ScreenCanvas::s_screenWidth = width;
    tqm::gamelib::ScreenCanvas::s_screenHeight = height;
  }
  // The statics are released first, and the archive and media members are destroyed only after
  // this body, as C++ orders it. Clearing the action flags keeps pointer state set by a drag test
  // from reaching the next test.
  ~MenuScope() {
    zelvar::releaseMenuScreenStatics();
    zelvar::releaseGameStatics();
    tqm::gamelib::ScreenCanvas::s_actionFlags = {};
    tqm::gamelib::ScreenCanvas::s_screenWidth = 0;
    tqm::gamelib::ScreenCanvas::s_screenHeight = 0;
  }
  // A copy would run a second destructor over the same global statics.
  MenuScope(const MenuScope&) = delete;
  MenuScope& operator=(const MenuScope&) = delete;

  void mount() { mountWith(menuPackFrames(), gamePackFrames()); }
  // The packs are written under "r/img/…" but opened as "img/…", relative to the mounted root
  // "r/". The archive must be mounted before the fonts load and the packs open. The sound manager
  // is set after initGameStatics.
  void mountWith(const std::vector<Frame>& menuFrames, const std::vector<Frame>& gameFrames) {
    addPack(archive, "r/img/menu.pack", menuFrames);
    addPack(archive, "r/img/game.pack", gameFrames);
    // spaceAdvance is read here, so a test has to change it before mounting.
    addFont(archive, "r/", spaceAdvance);
    archive.mount({u"r/"});
    tqm::gamelib::ImageFont::loadFonts(nullptr, u"", false);
    zelvar::initGameStatics();
    zelvar::Game::s_soundManager = new tqm::gamelib::SoundManager(media);
    zelvar::Game::s_soundManager->enableSound();
    openPacks();
  }
  // What the loading sequence makes for the menu pages: border strips and corners.
  static void makeBorders() {
    using zelvar::Game;
    using zelvar::MenuStatics;
    // This uses the current screen size and needs s_menuPack already open: strip 0 is full width
    // and 16 high, and strips 1 and 2 are 4 wide and full height.
    const int32_t width = tqm::gamelib::ScreenCanvas::s_screenWidth;
    const int32_t height = tqm::gamelib::ScreenCanvas::s_screenHeight;
    MenuStatics::s_borderStrips =
        new tqm::lang::DObjectArrayOf<tqm::microedition::lcdui::DImage>(3);
    MenuStatics::s_borderStrips[0] = tqm::microedition::lcdui::DImage::createImage(width, 16);
    MenuStatics::s_borderStrips[1] = tqm::microedition::lcdui::DImage::createImage(4, height);
    MenuStatics::s_borderStrips[2] = tqm::microedition::lcdui::DImage::createImage(4, height);
    Game::s_cornerImages = new tqm::lang::DObjectArrayOf<tqm::gamelib::GameImage>(2);
    Game::s_cornerImages[0] = Game::s_menuPack->getImage(u"border-lt");
    Game::s_cornerImages[1] = Game::s_menuPack->getImage(u"border-rt");
  }
  // Each call replaces both pack managers with new ones over the mounted archive.
  static void openPacks() {
    using zelvar::Game;
    Game::s_menuPack = new tqm::gamelib::ImageManager(u"img/menu.pack");
    Game::s_gamePack = new tqm::gamelib::ImageManager(u"img/game.pack");
  }

  AssetArchive archive;
  VolumeMedia media;
  int spaceAdvance = kSpaceAdvance;
};

}  // namespace menus_test
