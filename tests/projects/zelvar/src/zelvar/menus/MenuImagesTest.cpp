#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "support/Thrown.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuImages.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {
namespace {

using menus_test::Frame;
using tqm::gamelib::GameLib;
using tqm::gamelib::text;
using menus_test::MenuScope;
using S = MenuStatics;

std::vector<Frame> without(std::vector<Frame> frames, const std::vector<std::string>& names) {
  std::erase_if(frames, [&](const Frame& f) {
    return std::find(names.begin(), names.end(), f.name) != names.end();
  });
  return frames;
}

// Images hold 16-bit colour: channels are compared to the top five bits.
uint32_t pixelAt(const DPtr<DImage>& image, int32_t x, int32_t y) {
  DPtr<DintArray> rgb = new DintArray(1);
  image->getRGB(rgb, 0, 1, x, y, 1, 1);
  return static_cast<uint32_t>(rgb->data[0]) & 0xF8F8F8;
}

TEST(MenuImagesTest, HelpPicturesWithAndWithoutTheInfoPicture) {
  for (bool withInfo : {false, true}) {
    SCOPED_TRACE(withInfo);
    MenuScope scope;
    scope.mount();
    if (withInfo) Game::s_infoImage = DImage::createImage(4, 4);
    loadMenuImages();
    ASSERT_EQ(S::s_helpImages->length, withInfo ? 30 : 29);
    if (withInfo) {
      EXPECT_EQ(DPtr<DImage>(S::s_helpImages[29]).get(), Game::s_infoImage.get());
    }
    for (int32_t i = 0; i < kPackHelpImages; ++i) EXPECT_NE(S::s_helpImages[i], nullptr) << i;
    EXPECT_EQ(DPtr<DImage>(S::s_helpImages[0])->getWidth(), 120);
  }
}

TEST(MenuImagesTest, HelpPicturesComeInTheOrderTheHelpTextNumbersThem) {
  // Pictures 1 to 13 are frames of the game pack, 14 to 28 bonus icons on their capsules.
  const std::vector<std::string> order = {
      "bl0",     "bl1",   "bl20",         "bl30",      "bl40",     "bl50",     "bl60",
      "bomb0",   "rbomb0", "teleport1",   "s0-0",      "s1-0",     "s2-0",     "net_g",
      "ice_g",   "fire_g", "speed-up_n",  "speed-down_n", "enlarge_g", "shrink_b", "ghost_b",
      "radio_n", "3balls_g", "glue_n",    "clock_n",   "auto_n",   "gun_g",    "mine_g"};
  // Each its own colour, in 16-bit steps.
  auto colourOf = [&](const std::string& name) {
    const auto at = std::find(order.begin(), order.end(), name);
    return at == order.end() ? 0u : 0xFF004080u | static_cast<uint32_t>(8 * (at - order.begin() + 1)) << 16;
  };
  std::vector<Frame> frames = menus_test::gamePackFrames();
  for (Frame& f : frames)
    if (const uint32_t colour = colourOf(f.name)) f.colour = colour;
  MenuScope scope;
  scope.mountWith(menus_test::menuPackFrames(), frames);
  loadMenuImages();
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    DPtr<DImage> picture = S::s_helpImages[static_cast<int32_t>(i + 1)];
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pixelAt(picture, picture->getWidth() / 2, picture->getHeight() / 2),
              colourOf(order[i]) & 0xF8F8F8);
  }
}

TEST(MenuImagesTest, SoftKeysFallBackToTheCommonPlate) {
  struct Case {
    std::vector<std::string> removed;
    bool withCommonPlate;
    int leftWidth;  // 0: null
    int rightWidth;
  };
  const Case cases[] = {
      {{}, true, 80, 70},
      {{"softLeft", "softRight"}, true, 50, 50},
      {{"softRight"}, true, 80, 50},
      {{"softRight"}, false, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed.size());
    MenuScope scope;
    std::vector<Frame> frames = without(menus_test::menuPackFrames(), c.removed);
    if (c.withCommonPlate) frames.push_back({"softKey", 50, 16});
    scope.mountWith(frames, menus_test::gamePackFrames());
    loadMenuImages();
    for (int side = 0; side < 2; ++side) {
      const int expected = side == 0 ? c.leftWidth : c.rightWidth;
      DPtr<GameImage> plate = Game::s_softKeyImages[side];
      if (expected == 0)
        EXPECT_EQ(plate, nullptr);
      else
        EXPECT_EQ(plate->width, expected);
    }
  }
}

// Every menu draws the buttons, their lamps and arrows, the scroll marks and the volume steps: a
// pack without one is damaged data, named by its descriptor, and so is a set with fewer pieces
// than a button takes. The frame pieces and the soft-key plates may be left out.
TEST(MenuImagesTest, AMissingFrameFailsNamingThePack) {
  const std::vector<std::string> required = {"ledOn2-0",   "ledOn1-3",     "ledNone3",
                                             "ledOff0",    "itemLOn0",     "itemSteelR",
                                             "infoScroll", "infoScrollLR", "progressStep"};
  for (const std::string& frame : required) {
    MenuScope scope;
    scope.mountWith(without(menus_test::menuPackFrames(), {frame}), menus_test::gamePackFrames());
    GameLib::s_damagedEntry = nullptr;
    EXPECT_EQ(raised([] { loadMenuImages(); }), tqm::lang::DExceptionCode::IO) << frame;
    EXPECT_EQ(text(GameLib::s_damagedEntry), "r/img/menu.pack.txt") << frame;
  }
  MenuScope scope;
  scope.mountWith(without(menus_test::menuPackFrames(), {"softLeft", "softRight", "info0"}),
                  menus_test::gamePackFrames());
  loadMenuImages();
  EXPECT_TRUE(Game::s_menuImagesLoaded);
  EXPECT_EQ(S::s_frameImages, nullptr);
}

// Capsules are blue (_b), green (_n) and red (anything else); icons are white and centred.
TEST(MenuImagesTest, IconsSitOnTheCapsuleOfTheirSuffixOverBlack) {
  struct Case {
    const char16_t* icon;
    uint32_t capsule;
  };
  MenuScope scope;
  std::vector<Frame> frames = menus_test::gamePackFrames();
  frames.push_back({"wide_g", 30, 8, 0xFFFFFFFF});
  scope.mountWith(menus_test::menuPackFrames(), frames);
  // The key colour inside a capsule shows the black background.
  for (const Case& c : {Case{u"shrink_b", 0x0000F8}, Case{u"glue_n", 0x00F800},
                        Case{u"3balls_g", 0xF80000}, Case{u"speed-up_n", 0x00F800}}) {
    DPtr<DImage> icon = composeBonusIcon(Game::s_gamePack, c.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 20);
    EXPECT_EQ(pixelAt(icon, 0, 0), c.capsule);
    EXPECT_EQ(pixelAt(icon, 10, 10), 0xF8F8F8u);
    EXPECT_EQ(pixelAt(icon, 3, 3), c.capsule);
  }
  // Wider than its capsule: placed at x = -5 and clipped.
  DPtr<DImage> wide = composeBonusIcon(Game::s_gamePack, u"wide_g");
  EXPECT_EQ(pixelAt(wide, 0, 10), 0xF8F8F8u);
  EXPECT_EQ(pixelAt(wide, 0, 0), 0xF80000u);
}

TEST(MenuImagesTest, KeyColourInACapsuleStaysBlack) {
  MenuScope scope;
  std::vector<Frame> frames = menus_test::gamePackFrames();
  frames.push_back({"hollow_g", 4, 4, 0xFFFF00FF});
  scope.mountWith(menus_test::menuPackFrames(), frames);
  DPtr<DImage> icon = composeBonusIcon(Game::s_gamePack, u"hollow_g");
  EXPECT_EQ(pixelAt(icon, 10, 10), 0x000000u);
}

// A missing icon or capsule gives no help picture instead of stopping the load part-way.
// An icon or a capsule missing gives no picture; the help pages show every one, so the game pack
// without it is damaged data.
TEST(MenuImagesTest, MissingBonusPartsGiveNoPictureAndFailTheHelpPictures) {
  const std::pair<std::string, const char16_t*> cases[] = {
      {"ghost_b", u"ghost_b"}, {"bonus_n0", u"glue_n"}, {"bl20", nullptr}};
  for (const auto& [frame, icon] : cases) {
    MenuScope scope;
    scope.mountWith(menus_test::menuPackFrames(), without(menus_test::gamePackFrames(), {frame}));
    if (icon) {
      EXPECT_EQ(composeBonusIcon(Game::s_gamePack, icon), nullptr) << frame;
    }
    EXPECT_NE(composeBonusIcon(Game::s_gamePack, u"net_g"), nullptr) << frame;
    GameLib::s_damagedEntry = nullptr;
    EXPECT_EQ(raised([] { loadMenuImages(); }), tqm::lang::DExceptionCode::IO) << frame;
    EXPECT_EQ(text(GameLib::s_damagedEntry), "r/img/game.pack.txt") << frame;
  }
}

TEST(MenuImagesTest, LoadingAgainReplacesEveryImage) {
  MenuScope scope;
  scope.mount();
  loadMenuImages();
  DPtr<GameImage> firstSteel = S::s_itemImages[0];
  DPtr<DImage> firstHelp = S::s_helpImages[3];
  loadMenuImages();
  DPtr<GameImage> secondSteel = S::s_itemImages[0];
  EXPECT_NE(secondSteel.get(), firstSteel.get());
  EXPECT_EQ(secondSteel->width, firstSteel->width);
  EXPECT_NE(DPtr<DImage>(S::s_helpImages[3]).get(), firstHelp.get());
  releaseMenuStatics();
  EXPECT_FALSE(Game::s_menuImagesLoaded);
  EXPECT_EQ(S::s_itemImages, nullptr);
  EXPECT_EQ(Game::s_softKeyImages, nullptr);
}

}  // namespace
}  // namespace zelvar
