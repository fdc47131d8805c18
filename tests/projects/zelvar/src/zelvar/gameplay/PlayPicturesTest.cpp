// What the play painters put on the screen: a pack whose every frame has a place and a colour of
// its own, so that a pixel of the painted picture tells which frame was drawn there, and its
// shade over the black screen tells the alpha. Frames are probed at their corners and just
// outside them, so that a move by one pixel shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "FlowFixture.h"
#include "SyntheticPlayPack.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlayPainters.h"

namespace zelvar::test {
namespace {

constexpr int32_t kPictureWidth = 240;
constexpr int32_t kPictureHeight = 320;
constexpr int32_t kFrameSize = 22;
constexpr int32_t kBallSize = 7;
constexpr int32_t kBlue = 16;

// Frame i is red i mod 32, green 32 + i / 32 (in 5-6-5 steps) and a fixed blue.
uint32_t labelColour(int32_t index) {
  return 0xFF000000u | static_cast<uint32_t>(index & 31) << 19 |
         static_cast<uint32_t>(32 + (index >> 5)) << 10 | kBlue << 3;
}

class PlayPicturesTest : public FlowFixture {
 protected:
  void SetUp() override {
    std::map<std::string, int> pack = fullPack();
    // Three frames where the painters pick one by a counter.
    for (const char* set : {"bl2", "bl3", "bl4", "bl5", "bl6", "bomb", "rbomb", "fx_expl",
                            "fx_bl_db", "fx_ice_db", "fx_tel", "ball0", "ball1", "ball2",
                            "ball3", "ball4"})
      pack[set] = 3;
    std::string descriptor;
    auto place = [&](const std::string& name) {
      // The ball sets' frames, "ball00" to "ball42", are small.
      const bool ball = name.size() == 6 && name.starts_with("ball") && name[4] != '_';
      const int32_t size = ball ? m_ballSize : kFrameSize;
      descriptor += name + ";" + std::to_string(kFrameSize * static_cast<int32_t>(m_names.size())) +
                    ";0;" + std::to_string(size) + ";" + std::to_string(size) + "\n";
      m_names.push_back(name);
    };
    for (const auto& [name, count] : pack) {
      if (count == 0) place(name);
      for (int i = 0; i < count; ++i) place(name + std::to_string(i));
    }
    const int32_t width = kFrameSize * static_cast<int32_t>(m_names.size());
    std::vector<uint32_t> pixels(static_cast<size_t>(width * kFrameSize));
    for (int32_t y = 0; y < kFrameSize; ++y)
      for (int32_t x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y * width + x)] = labelColour(x / kFrameSize);
    m_extraEntries.emplace_back("img/play.pack.png", pngOf(width, kFrameSize, pixels));
    for (const char* button : {"but_launch", "but_pause", "but_radio_l", "but_radio_r"})
      m_extraEntries.emplace_back(std::string(button) + ".png", plainPng(40, 40, 0x80FFFFFF));
    FlowFixture::SetUp();
    m_archive.folder().writeFile("img/play.pack.txt", descriptor);
    Game::s_gamePack = new ImageManager(u"img/play.pack");
    loadPlayImages();
    PlaySeams::touchScreen = [] { return 0; };
    m_screen = DImage::createImage(kPictureWidth, kPictureHeight);
    clear();
  }

  void clear() {
    DPtr<DGraphics> g = graphics();
    g->setColor(0);
    g->fillRect(0, 0, kPictureWidth, kPictureHeight);
  }
  DPtr<DGraphics> graphics() { return m_screen->getGraphics(); }

  uint32_t pixel(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return 0;
    DPtr<DintArray> argb = new DintArray(1);
    m_screen->getRGB(argb, 0, 1, x, y, 1, 1);
    return static_cast<uint32_t>(argb[0]) & 0xFFFFFF;
  }

  // The frame drawn opaquely at (x, y); "" for the black screen, "?" for anything else.
  std::string frameAt(int32_t x, int32_t y) {
    const uint32_t c = pixel(x, y);
    if (c == 0) return "";
    const uint32_t green = (c >> 10) & 63;
    if (((c >> 3) & 31) != kBlue || green < 32) return "?";
    const size_t index = ((c >> 19) & 31) | (green - 32) << 5;
    return index < m_names.size() ? m_names[index] : "?";
  }

  // The frame `name` covers exactly the w x h rectangle at (x, y), as far as its corners show.
  void expectFrame(const std::string& name, int32_t x, int32_t y, int32_t w = kFrameSize,
                   int32_t h = kFrameSize) {
    SCOPED_TRACE(name);
    EXPECT_EQ(frameAt(x, y), name) << "top left at " << x << ", " << y;
    EXPECT_EQ(frameAt(x + w - 1, y + h - 1), name) << "bottom right";
    EXPECT_NE(frameAt(x - 1, y), name) << "left of it";
    EXPECT_NE(frameAt(x, y - 1), name) << "above it";
    EXPECT_NE(frameAt(x + w, y + h - 1), name) << "right of it";
    EXPECT_NE(frameAt(x + w - 1, y + h), name) << "below it";
  }

  // The frame `name` blended with `alpha` over the black screen covers the size x size square
  // at (x, y).
  void expectBlended(const std::string& name, int32_t alpha, int32_t x, int32_t y,
                     int32_t size = kFrameSize) {
    SCOPED_TRACE(name);
    const auto at = std::find(m_names.begin(), m_names.end(), name);
    ASSERT_NE(at, m_names.end());
    const uint32_t full = labelColour(static_cast<int32_t>(at - m_names.begin()));
    auto shaded = [&](uint32_t c) {
      for (int32_t shift : {16, 8, 0}) {
        const int32_t want = static_cast<int32_t>((full >> shift) & 0xFF) * alpha / 255;
        if (std::abs(static_cast<int32_t>((c >> shift) & 0xFF) - want) > 9) return false;
      }
      return true;
    };
    const int32_t last = size - 1;
    EXPECT_TRUE(shaded(pixel(x, y))) << std::hex << pixel(x, y) << " at " << std::dec << x << ", " << y;
    EXPECT_TRUE(shaded(pixel(x + last, y + last))) << std::hex << pixel(x + last, y + last);
    EXPECT_EQ(pixel(x - 1, y), 0u);
    EXPECT_EQ(pixel(x, y - 1), 0u);
    EXPECT_EQ(pixel(x + size, y + last), 0u);
    EXPECT_EQ(pixel(x + last, y + size), 0u);
  }

  int32_t m_ballSize = kBallSize;  // of every ball set's frames
  std::vector<std::string> m_names;
  DPtr<DImage> m_screen;
};

TEST_F(PlayPicturesTest, EachCellKindShowsItsFrameOfItsAnimationInItsCell) {
  loadGrids({{"#.a.b.c.d.", "..........", "f.x.B.T.H.", "..........", "G.y.z....."}});
  Game::s_kindAnimFrames = ints({1, 2, 0, 1, 2, 1, 0, 0, 0, 2});
  const int32_t sensorFrames[] = {1, 0, 1};
  for (int32_t i = 0; i < 3; ++i) DPtr<ItemSensor>(Game::s_sensors[i])->frame = sensorFrames[i];
  constexpr int32_t kOffset = 7;
  paintCells(graphics(), kOffset);
  struct Cell {
    int32_t column, row;
    const char* frame;
  };
  const Cell cells[] = {{0, 0, "bl0"},   {2, 0, "bl21"},     {4, 0, "bl32"},  {6, 0, "bl40"},
                        {8, 0, "bl51"},  {0, 2, "bl62"},     {2, 2, "s0-1"},  {4, 2, "bomb1"},
                        {6, 2, "teleport1"}, {8, 2, "bl1"},  {0, 4, "rbomb2"}, {2, 4, "s1-0"},
                        {4, 4, "s2-1"}};
  for (const Cell& cell : cells)
    expectFrame(cell.frame, Game::s_fieldX + kFrameSize * cell.column,
                Game::s_fieldY + kFrameSize * cell.row + kOffset);
  DPtr<ItemEffect>(Game::s_cellEffects[0])->cycleDone = false;
  paintCells(graphics(), kOffset);
  EXPECT_EQ(frameAt(Game::s_fieldX + 6 * kFrameSize, Game::s_fieldY + 2 * kFrameSize + kOffset),
            "teleport0")
      << "a teleport not yet ready";
}

TEST_F(PlayPicturesTest, CellsAndEffectsScrollWithLayerCPaddleAndCapsulesWithABallsWithB) {
  playOn({{"a........."}}, 0);
  Game::s_gameState = GS_PLAYING;
  Game::s_scrollA.value = 3;
  Game::s_scrollB.value = 40;
  Game::s_scrollC.value = 90;
  Paddle::s_bodyFrame = -1;
  Paddle::s_leftFrame = Paddle::s_rightFrame = -1;
  DPtr<ItemBall> b = startBall(0, 5 * kOne, 3 * kOne, 270);
  for (int32_t i = 1; i < ordinaryBallCount(); ++i) ball(i)->active = false;
  DPtr<ItemBonus> capsule = Game::s_bonuses[0];
  capsule->init(8 * kOne, 2 * kOne, 90, 0, kBonusFire);
  spawnEffect(kEffectBlast, 7, 4);
  paintGame(graphics());
  const int32_t x0 = Game::s_fieldX;
  const int32_t y0 = Game::s_fieldY;
  expectFrame("bl20", x0, y0 + 90);
  expectFrame("fx_expl0", x0 + 7 * kFrameSize, y0 + 4 * kFrameSize + 90);
  expectFrame("ball00", x0 + 5 * kFrameSize - 3, y0 + 3 * kFrameSize + 40 - 3, kBallSize, kBallSize);
  expectFrame("fire_g", x0 + 8 * kFrameSize - kFrameSize / 2, y0 + 2 * kFrameSize + 3 - kFrameSize / 2);
  expectFrame("pl" + std::to_string(Paddle::s_sizeStep), Paddle::s_pixelX,
              pixelsOf(Paddle::s_y) + y0 + 3 - 1);
}

TEST_F(PlayPicturesTest, EachEffectKindDrawsItsFrameAtItsPlaceAndAlpha) {
  placePaddle(3 * kOne, Game::s_paddleY, 1);
  struct Case {
    int32_t kind;
    int32_t frame;
    const char* picture;
    int32_t alpha;
  };
  // Centred on (120, 100), except the glue splash: 30 right of the paddle's left edge, less a
  // quarter of its width and half the ball's radius, its top at 100.
  const Case cases[] = {
      {kEffectBlast, 1, "fx_expl1", 255},      {kEffectBreak, 2, "fx_bl_db2", 150},
      {kEffectFrozenBreak, 0, "fx_ice_db0", 150}, {kEffectGrowth, 0, "fx_bl_db2", 255},
      {kEffectGlue, 1, "pls1", 200},           {kEffectTeleportIn, 0, "fx_tel0", 255},
      {kEffectTeleportOut, 5, "fx_tel1", 255},
  };
  constexpr int32_t kOffset = 5;
  DPtr<ItemEffect> effect = Game::s_effects[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    clear();
    const bool glue = c.kind == kEffectGlue;
    effect->init(c.kind, glue ? 30 : 120, 100, 9, 1);
    effect->frame = c.frame;
    paintEffects(graphics(), kOffset);
    const int32_t x = glue ? Paddle::s_pixelX + 30 - kFrameSize / 4 - Game::s_ballRadiusPx / 2
                           : 120 - kFrameSize / 2;
    const int32_t y = glue ? 100 + kOffset : 100 + kOffset - kFrameSize / 2;
    if (c.alpha == 255)
      expectFrame(c.picture, x, y);
    else
      expectBlended(c.picture, c.alpha, x, y);
  }
}

TEST_F(PlayPicturesTest, EachBallModeShowsItsSetAtItsAlpha) {
  struct Case {
    const char* mode;
    void (*set)(ItemBall&);
    const char* picture;
    int32_t alpha;
  };
  const Case cases[] = {
      {"normal", [](ItemBall&) {}, "ball02", 255},
      {"ghost", [](ItemBall& b) { b.ghost = true; }, "ball12", 170},
      {"fire", [](ItemBall& b) { b.fire = true; }, "ball22", 255},
      {"ice", [](ItemBall& b) { b.ice = true; }, "ball32", 200},
      {"six", [](ItemBall& b) { b.modeSix = true; }, "ball42", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    clear();
    DPtr<ItemBall> b = startBall(0, 5 * kOne, 6 * kOne, 270);
    // The trail of fire and ice stays where the ball was, out of the way.
    for (int32_t i = 0; i < 3; ++i) b->xHistory[i] = b->yHistory[i] = 0;
    c.set(*b);
    b->frame = 2;
    paintBalls(graphics(), 0);
    const int32_t x = Game::s_fieldX + 5 * kFrameSize - 3;
    const int32_t y = Game::s_fieldY + 6 * kFrameSize - 3;
    if (c.alpha == 255)
      expectFrame(c.picture, x, y, kBallSize, kBallSize);
    else
      expectBlended(c.picture, c.alpha, x, y, kBallSize);
  }
}

// Balls as large as cells twice the usual size make them: 15 pixels.
class LargeBallPicturesTest : public PlayPicturesTest {
 protected:
  void SetUp() override {
    m_ballSize = 15;
    PlayPicturesTest::SetUp();
  }
};

// A ball, and the trail behind it, sit centred on the ball's position whatever the ball's size:
// drawn from its radius up and left of it, not from the 3 pixels of the usual 7-pixel ball.
TEST_F(LargeBallPicturesTest, ABallAndItsTrailAreCentredOnItsPosition) {
  constexpr int32_t kRadius = 7;
  DPtr<ItemBall> b = startBall(0, 5 * kOne, 6 * kOne, 270);
  b->fire = true;
  // The oldest trail frame alone, the newer two out of its way.
  for (int32_t i = 0; i < 3; ++i) b->xHistory[i] = b->yHistory[i] = 0;
  b->xHistory[2] = b->yHistory[2] = 3 * kOne;
  paintBalls(graphics(), 0);
  expectFrame("ball20", Game::s_fieldX + 5 * kFrameSize - kRadius, Game::s_fieldY + 6 * kFrameSize - kRadius,
              m_ballSize, m_ballSize);
  const int32_t trailInset = kRadius + (kFrameSize - m_ballSize) / 2;
  expectBlended("ball_tf2", 200, Game::s_fieldX + 3 * kFrameSize - trailInset,
                Game::s_fieldY + 3 * kFrameSize - trailInset);
}

}  // namespace
}  // namespace zelvar::test
