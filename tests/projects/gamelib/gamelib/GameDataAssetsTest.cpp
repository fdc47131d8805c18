// The asset classes over the generated data set, in every screen family it serves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string>

#include "common/io/D7zipInputStream.h"
#include "common/io/DDataInputStream.h"
#include "gamelib/GameImage.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ImageManager.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "gamelib/VirtualKeyboard.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "support/FakeClockScope.h"
#include "support/Narrow.h"

#ifdef GAME_DATA
#include "zelvar/application/ResolutionClasses.h"

namespace tqm::gamelib {
namespace {

// Widens byte by byte, which maps ASCII text such as folder names one to one.
DPtr<DString> wide(const std::string& text) {
  return DPtr<DString>(std::u16string(text.begin(), text.end()).c_str());
}

// Runs once per resolution family. SetUp mounts a copy of the generated data set, sets the
// family's screen size and makes its folder the only search prefix.
class GameDataAssetsTest : public ::testing::TestWithParam<zelvar::ResolutionFamily> {
 protected:
  void SetUp() override {
    // With no data set at the configured path, the test is skipped rather than failed.
    if (!std::filesystem::exists(GAME_DATA)) GTEST_SKIP() << "no data set at " << GAME_DATA;
    // The archive is opened by the name game.dat, so the data set is first copied to that name in
    // the temporary program folder.
    std::filesystem::copy_file(GAME_DATA, m_folder.path() / "game.dat");
    io::D7zipInputStream::openArchive(u"game.dat", u"");
    const zelvar::ResolutionFamily& family = GetParam();
    ScreenCanvas::s_screenWidth = family.width;
    ScreenCanvas::s_screenHeight = family.height;
    DPtr<lang::DObjectArrayOf<DString>> path = new lang::DObjectArrayOf<DString>(1);
    path[0] = wide(family.folder);
    GameLib::s_searchPath = path;
  }
  // Drops the archive and the statics that SetUp or the tests fill, the loaded fonts and the
  // language list among them, so the next family starts fresh.
  void TearDown() override {
    io::D7zipInputStream::closeArchive();
    GameLib::s_searchPath = nullptr;
    ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
    ImageFont::s_images = nullptr;
    ImageFont::s_charsets = nullptr;
    ImageFont::s_glyphOffsets = nullptr;
    ImageFont::s_glyphWidths = nullptr;
    ImageFont::s_fontCount = 0;
    LangInfo::release();
  }

  FakeClockScope m_clock;
  GraphicsScope m_graphics;
  TempProgramFolder m_folder;
};

TEST_P(GameDataAssetsTest, TheResolutionFileNamesTheFamilysFolder) {
  const zelvar::ResolutionFamily& family = GetParam();
  // A 240 by 320 family reads /240x320.dat. Its PATH entry, with a trailing slash added when
  // missing, must equal the family's folder.
  std::string file = "/";
  file += std::to_string(family.width) + "x" + std::to_string(family.height) + ".dat";
  DPtr<StringManager> resolution =
      StringManager::createAndLoad(wide(file), StringManager::kModeBytes, false);
  std::string path = narrow(resolution->getString(u"PATH")->view());
  if (!path.ends_with('/')) path += '/';
  EXPECT_EQ(path, family.folder);
}

TEST_P(GameDataAssetsTest, EveryPackLoadsWithTheFramesTheLibraryReads) {
  struct Pack {
    const char16_t* name;
    std::vector<const char16_t*> frames;
    std::vector<const char16_t*> sets;
  };
  // Each pack with the frames and sets the library asks for by name; the names are spelled as the
  // library passes them, some with a leading slash.
  const Pack packs[] = {
      {u"img/progress.pack", {u"progressBar", u"progressBarOff", u"progressBarOn"}, {}},
      {u"img/menu.pack", {u"border-lt", u"border-rt"}, {}},
      {u"img/game.pack", {u"border-h", u"border-v", u"borderV"}, {u"bubble"}},
      {u"img/panel.pack", {}, {}},
      {u"/img/back.pack", {}, {u"water", u"bubble"}},
  };
  const zelvar::ResolutionFamily& family = GetParam();
  for (const Pack& pack : packs) {
    DPtr<ImageManager> images = new ImageManager(pack.name);
    ASSERT_TRUE(images->packImage()) << narrow(pack.name);
    for (const char16_t* frame : pack.frames) {
      DPtr<GameImage> image = images->getImage(frame);
      ASSERT_TRUE(image) << narrow(pack.name) << " " << narrow(frame);
      EXPECT_GT(image->width, 0);
      // Each frame must lie wholly inside the pack's image.
      EXPECT_LE(image->x + image->width, images->packImage()->getWidth());
      EXPECT_LE(image->y + image->height, images->packImage()->getHeight());
    }
    for (const char16_t* set : pack.sets)
      EXPECT_TRUE(images->getImages(set)) << narrow(pack.name) << " " << narrow(set);
  }
  DPtr<ImageManager> game = new ImageManager(u"img/game.pack");
  // Every family's game pack holds at least five bubble frames.
  EXPECT_GE(game->getImages(u"bubble")->length, 5) << family.folder;
}

// The back pack held a set at a time, as the game holds it, against the pack held whole: every
// frame of every set copies to the same pixels.
TEST_P(GameDataAssetsTest, TheBackPackHeldBySetsShowsEveryFrameAsAWholeOne) {
  DPtr<io::DDataInputStream> descriptor =
      new io::DDataInputStream(GameLib::loadResource(u"/img/back.pack.txt"));
  std::vector<DPtr<DString>> sets;
  // A descriptor line whose frame name ends in 0 starts a set, and dropping the 0 gives the set's
  // name: a line beginning "water0;" yields "water".
  while (DPtr<DString> line = StringManager::readLine(descriptor, StringManager::kModeBytes)) {
    std::u16string name(line->view().substr(0, line->view().find(u';')));
    if (!name.ends_with(u'0')) continue;
    name.pop_back();
    sets.push_back(DPtr<DString>(name.c_str()));
  }
  ASSERT_GE(sets.size(), 2u);
  DPtr<ImageManager> whole = new ImageManager(u"/img/back.pack");
  // Starts out holding only the first set; each hold call below names the sets to keep, the
  // current set plus bubble.
  DPtr<ImageManager> held = new ImageManager(u"/img/back.pack", {sets.front()});
  for (const DPtr<DString>& set : sets) {
    held->hold({set, u"bubble"});
    // A set's frames are numbered from 0 upward, and the first name the whole pack cannot create
    // ends the set.
    for (int32_t i = 0;; ++i) {
      DPtr<DString> name = set + i;
      DPtr<DImage> expected = whole->createImage(name);
      if (!expected) break;
      DPtr<DImage> copy = held->createImage(name);
      ASSERT_TRUE(copy) << narrow(name->view());
      const int32_t width = expected->getWidth();
      const int32_t height = expected->getHeight();
      DPtr<lang::DintArray> want = new lang::DintArray(width * height);
      DPtr<lang::DintArray> got = new lang::DintArray(width * height);
      expected->getRGB(want, 0, width, 0, 0, width, height);
      copy->getRGB(got, 0, width, 0, 0, width, height);
      // Compares whole ARGB values over the full frame, row by row.
      EXPECT_TRUE(std::equal(want->data, want->data + want->length, got->data))
          << narrow(name->view());
    }
  }
}

// The game reads the back pack only down to the last row of the sets it holds, so the sets lie
// from the top in the order the game first holds them: the bubbles and the menus' background at
// start-up, then the levels' backgrounds in level order.
TEST_P(GameDataAssetsTest, TheBackPackLiesInTheOrderTheGameReadsIt) {
  struct Rows {
    // Top starts at the largest int and bottom at 0, so the first frame of a set sets both edges.
    int32_t top = INT32_MAX, bottom = 0;
  };
  std::map<std::u16string, Rows> sets;
  DPtr<io::DDataInputStream> descriptor =
      new io::DDataInputStream(GameLib::loadResource(u"/img/back.pack.txt"));
  while (DPtr<DString> line = StringManager::readLine(descriptor, StringManager::kModeBytes)) {
    DPtr<lang::DObjectArrayOf<DString>> fields = StringManager::split(line, u';');
    ASSERT_EQ(fields->length, 5) << narrow(line->view());
    std::u16string name(fields[0]->view());
    // Strips the trailing frame number, so water0 and water12 both count toward the set water.
    name.erase(name.find_last_not_of(u"0123456789") + 1);
    // Field 2 is a frame's top row and field 4 its height; a set spans from its highest top to its
    // lowest bottom.
    const int32_t y = std::stoi(narrow(fields[2]->view()));
    const int32_t height = std::stoi(narrow(fields[4]->view()));
    Rows& rows = sets[name];
    rows.top = std::min(rows.top, y);
    rows.bottom = std::max(rows.bottom, y + height);
  }
  // Bubble first, then water, then each level background in the order LEVELS_BG lists them, each
  // theme only once even when levels share it.
  std::vector<std::u16string> order = {u"bubble", u"water"};
  DPtr<StringManager> texts =
      StringManager::createAndLoad(u"/dat/cfg_en.dat", StringManager::kModeUtfRecords, false);
  DPtr<lang::DObjectArrayOf<DString>> levels = StringManager::split(texts->getString(u"LEVELS_BG"), u';');
  ASSERT_GE(levels->length, 2);
  for (int32_t i = 0; i < levels->length; ++i) {
    std::u16string theme(levels[i]->view());
    if (std::find(order.begin(), order.end(), theme) == order.end()) order.push_back(theme);
  }
  // Both edges must keep the order, though neighbouring sets may overlap: bubble over rows 0 to 40
  // and water over 30 to 200 pass, while water ending at row 30 would fail.
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(sets.contains(order[i])) << narrow(order[i]);
    if (i == 0) continue;
    const Rows& before = sets[order[i - 1]];
    const Rows& set = sets[order[i]];
    EXPECT_LE(before.top, set.top) << narrow(order[i - 1]) << " before " << narrow(order[i]);
    EXPECT_LE(before.bottom, set.bottom) << narrow(order[i - 1]) << " before " << narrow(order[i]);
  }
}

TEST_P(GameDataAssetsTest, FrameDrawsKeepTheCallersClip) {
  DPtr<ImageManager> menu = new ImageManager(u"img/menu.pack");
  DPtr<GameImage> corner = menu->getImage(u"border-lt");
  DPtr<DImage> screen = DImage::createImage(GetParam().width, GetParam().height);
  DPtr<DGraphics> g = screen->getGraphics();
  // Both the opaque and the non-opaque draw are checked, and the clip is set again before each, so
  // each draw starts from the same clip.
  for (bool opaque : {false, true}) {
    g->setClip(3, 4, 5, 6);
    corner->draw(g, 1, 1, opaque, 255);
    EXPECT_EQ(g->getClipX(), 3);
    EXPECT_EQ(g->getClipY(), 4);
    EXPECT_EQ(g->getClipWidth(), 5);
    EXPECT_EQ(g->getClipHeight(), 6);
  }
}

TEST_P(GameDataAssetsTest, TheFontCoversTheTextsAndMeasuresAsItDraws) {
  const zelvar::ResolutionFamily& family = GetParam();
  ImageFont::loadFonts(nullptr, u"", false);
  // loadFonts fills ImageFont's statics, which TearDown clears again.
  ASSERT_GE(ImageFont::s_fontCount, 1);
  EXPECT_EQ(ImageFont::getHeight(), family.fontHeight);
  EXPECT_GT(ImageFont::stringWidth(u" "), 0);
  for (char16_t unit : std::u16string_view(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:;!?-+/()'\"<>=")) {
    const char16_t text[] = {unit, 0};
    // Each listed character must measure more than the letter spacing, so it has a glyph width of
    // its own.
    EXPECT_GT(ImageFont::stringWidth(text), ImageFont::s_letterSpacing) << narrow(text);
  }
  // Lower case and umlauts must measure the same as the same text in upper case.
  EXPECT_EQ(ImageFont::stringWidth(u"Name: äöü"), ImageFont::stringWidth(u"NAME: ÄÖÜ"));
}

TEST_P(GameDataAssetsTest, TheLetterKeyboardFitsTheScreen) {
  const zelvar::ResolutionFamily& family = GetParam();
  ImageFont::loadFonts(nullptr, u"", false);
  DPtr<VirtualKeyboard> keyboard = new VirtualKeyboard();
  keyboard->init();
  DPtr<DImage> screen = DImage::createImage(family.width, family.height);
  // Positions are read after a paint at the family's screen size: the grid needs 2 pixels of room
  // on the right and 4 below, and the name 4 above.
  keyboard->paint(screen->getGraphics(), nullptr);
  EXPECT_GE(keyboard->gridX, 0);
  EXPECT_LE(keyboard->gridX + keyboard->gridWidth + 2, family.width);
  EXPECT_LE(keyboard->gridY + keyboard->gridHeight + 4, family.height);
  EXPECT_GE(keyboard->nameY - 4, 0);
}

TEST_P(GameDataAssetsTest, EveryLanguageHasItsFlag) {
  DPtr<LangInfo> languages = LangInfo::getInstance();
  ASSERT_GE(languages->getCount(), 2);
  // The failure message names the language whose flag is missing.
  for (int32_t i = 0; i < languages->getCount(); ++i)
    EXPECT_TRUE(languages->getFlag(i)) << narrow(languages->getLanguageName(i)->view());
}

// One instance per resolution family, named by its size, such as 240x320.
INSTANTIATE_TEST_SUITE_P(Families, GameDataAssetsTest,
                         ::testing::ValuesIn(zelvar::kResolutionFamilies),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tqm::gamelib

#endif  // GAME_DATA
