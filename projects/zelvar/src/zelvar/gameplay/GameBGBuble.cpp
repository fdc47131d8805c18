/*
 * Draws and animates the background. At init, each frame of the named set is pre-rendered into a
 * screen-wide strip. updateAll cycles through the strips on a timer and moves the bubbles, and
 * paintAll tiles the current strip down the screen beneath the bubbles. Bubbles come from a fixed
 * pool in Game::s_bubbles: spawnAt claims free ones, and step frees each one once it rises off the
 * top. initAll must run before the others have images to use; releaseAll drops everything.
 */
#include "zelvar/gameplay/GameBGBuble.h"

#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpSinDeg;
using tqm::gamelib::fpToInt;
using tqm::gamelib::ScreenCanvas;

constexpr int32_t kFlatColour = 0x142C44;
using tqm::gamelib::kTopLeft;
// The strip timer loses the step length less this, so at 13 ms or less it never runs out.
constexpr int32_t kStripTimerSlack = 13;
constexpr int32_t kFreedAboveY = -10;
constexpr char16_t kBubbleSet[] = u"bubble";

DRandom& bubbleRandom() { return *Game::s_bubbleRandom; }

// One screen-wide strip with `frame` tiled across it at the size of the set's first frame.
DPtr<DImage> stripOf(DPtr<GameImage> frame, int32_t frameWidth, int32_t frameHeight) {
  DPtr<DImage> strip = DImage::createImage(ScreenCanvas::s_screenWidth, frameHeight);
  DPtr<DGraphics> g = strip->getGraphics();
  // The last tile may run past the right edge when the screen width is not a multiple of the frame
  // width.
  for (int32_t x = 0; x < ScreenCanvas::s_screenWidth; x += frameWidth)
    frame->draw(g, x, 0, true, 255);
  return strip;
}

}  // namespace

void GameBGBuble::initAll(DPtr<DString> name) {
  // A second init first drops the previous strips and bubbles.
  if (Game::s_bubblesReady) {
    Game::s_bubbleImages = nullptr;
    Game::s_bubblesReady = false;
    for (int32_t i = 0; i < Game::s_bubbles->length; ++i) Game::s_bubbles[i] = nullptr;
    Game::s_backgroundStrips = nullptr;
  }
  // One read of the pack for the strips' rows and the bubbles'; the strips then keep the former.
  Game::s_backPack->hold(packSets(name));
  DPtr<DObjectArrayOf<GameImage>> frames = Game::s_backPack->getImages(name);
  // Without a usable first frame, no strips are made and paintAll falls back to the flat colour.
  DPtr<GameImage> first = frames && frames->length > 0 ? DPtr<GameImage>(frames[0]) : nullptr;
  if (first && first->width > 0 && first->height > 0) {
    DPtr<DObjectArrayOf<DImage>> strips = new DObjectArrayOf<DImage>(frames->length);
    // Every frame is taken to have the size of the first.
    for (int32_t i = 0; i < frames->length; ++i)
      strips[i] = stripOf(frames[i], first->width, first->height);
    Game::s_backgroundStrips = strips;
  }
  Game::s_bubbleImages = Game::s_backPack->getImages(kBubbleSet);
  Game::s_backPack->hold({kBubbleSet});
  // New bubbles start free, with m_image at -1.
  for (int32_t i = 0; i < Game::s_bubbles->length; ++i) Game::s_bubbles[i] = new GameBGBuble();
  Game::s_backgroundFrameTimer = Game::s_backgroundFramePeriod;
  Game::s_backgroundAnimOn = true;
  Game::s_backgroundFrame = 0;
  Game::s_bubblesReady = true;
}

std::vector<DPtr<DString>> GameBGBuble::packSets(DPtr<DString> name) {
  return {std::move(name), kBubbleSet};
}

void GameBGBuble::updateAll() {
  if (!Game::s_bubblesVisible || !Game::s_bubblesReady) return;
  DPtr<DObjectArrayOf<DImage>> strips = Game::s_backgroundStrips;
  if (Game::s_backgroundAnimOn && strips && strips->length > 0) {
    // With a 33 ms tick, the timer loses 20 per update.
    Game::s_backgroundFrameTimer -= Game::s_processTick - kStripTimerSlack;
    if (Game::s_backgroundFrameTimer <= 0) {
      Game::s_backgroundFrameTimer = Game::s_backgroundFramePeriod;
      // Wraps back to strip 0 after the last one.
      if (++Game::s_backgroundFrame >= strips->length) Game::s_backgroundFrame = 0;
    }
  }
  // The clock bonus freezes the bubbles but not the strip animation.
  if (Game::s_clockBonusOn) return;
  for (int32_t i = 0; i < Game::s_bubbles->length; ++i)
    if (DPtr<GameBGBuble> bubble = Game::s_bubbles[i]) bubble->step();
}

void GameBGBuble::spawnAt(int32_t x, int32_t y) {
  if (Game::s_clockBonusOn || !Game::s_bubblesReady) return;
  // Without bubble frames there is nothing to draw a bubble with.
  DPtr<DObjectArrayOf<GameImage>> images = Game::s_bubbleImages;
  if (!images || images->length == 0) return;
  // Two or three bubbles, or fewer when the pool lacks free ones.
  int32_t count = randomBelow(bubbleRandom(), 2) + 2;
  DPtr<DObjectArrayOf<GameBGBuble>> pool = Game::s_bubbles;
  for (int32_t i = 0; i < pool->length && count > 0; ++i) {
    DPtr<GameBGBuble> bubble = pool[i];
    if (!bubble || !bubble->isFree()) continue;
    bubble->start(x, y);
    --count;
  }
}

void GameBGBuble::paintAll(DPtr<DGraphics> g) {
  if (!Game::s_bubblesVisible) return;
  DPtr<DObjectArrayOf<DImage>> strips = Game::s_backgroundStrips;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<DImage> strip = strips && strips->length > 0 ? DPtr<DImage>(strips[Game::s_backgroundFrame])
                                                    : nullptr;
  // Every strip is taken to have the height of strip 0.
  const int32_t h0 = strip ? DPtr<DImage>(strips[0])->getHeight() : 0;
  if (h0 <= 0) {
    g->setColor(kFlatColour);
    g->fillRect(0, 0, ScreenCanvas::s_screenWidth, height);
  } else {
    // Into -h0 < scroll <= 0 however far the view moved since the last paint.
    int32_t& scroll = Game::s_backgroundScroll;
    if (scroll > 0 || scroll <= -h0) {
      // With h0 = 64, a scroll of 70 becomes 6 and then -58. C++ % keeps the sign, so -130 becomes
      // -2, which is already in range.
      scroll %= h0;
      if (scroll > 0) scroll -= h0;
      if (scroll <= -h0) scroll += h0;
    }
    // Strips are drawn from the scroll offset downward until the bottom of the screen is covered.
    for (int32_t y = scroll; y < height; y += h0) g->drawImageOpaque(strip, 0, y, kTopLeft, 0);
  }
  // Bubbles are not drawn while particles are off.
  if (!Game::s_bubbleImages || Game::s_particlesOff) return;
  for (int32_t i = 0; i < Game::s_bubbles->length; ++i)
    if (DPtr<GameBGBuble> bubble = Game::s_bubbles[i]) bubble->paint(g);
}

void GameBGBuble::releaseAll() {
  Game::s_bubbleImages = nullptr;
  Game::s_bubbles = nullptr;
  Game::s_backgroundStrips = nullptr;
  Game::s_bubblesReady = false;
  Game::s_backgroundAnimOn = false;
}

void GameBGBuble::start(int32_t x, int32_t y) {
  DPtr<DObjectArrayOf<GameImage>> images = Game::s_bubbleImages;
  // m_image becomes non-negative, so this bubble is no longer free.
  m_image = randomBelow(bubbleRandom(), images->length);
  DPtr<GameImage> image = images[m_image];
  // Centred on (x, y) by half the image's size.
  m_x = x - (image->width >> 1);
  m_y = y - (image->height >> 1);
  // Step of 0-44 degrees, wobble of 5-9 pixels, rise of 5-11 pixels per step, and a starting phase
  // of 0-359.
  m_phaseStep = randomBelow(bubbleRandom(), 45);
  m_wobble = fpFromInt(randomBelow(bubbleRandom(), 5) + 5);
  m_riseSpeed = randomBelow(bubbleRandom(), 7) + 5;
  m_phase = randomBelow(bubbleRandom(), 360);
}

void GameBGBuble::paint(DPtr<DGraphics> g) {
  if (isFree()) return;
  DPtr<GameImage> image = Game::s_bubbleImages[m_image];
  // Sideways offset is sin(phase) times wobble, cut to whole pixels: phase 90 with wobble 7 gives
  // 7 pixels right.
  image->draw(g, m_x + fpToInt(fpMul(fpSinDeg(m_phase), m_wobble)), m_y, false, 255);
}

void GameBGBuble::step() {
  if (isFree()) return;
  m_phase += m_phaseStep;
  // m_phaseStep is below 45, so one subtraction keeps the phase in 0..359.
  if (m_phase >= 360) m_phase -= 360;
  m_y -= m_riseSpeed;
  // Once above y = -10, the bubble frees itself.
  if (m_y < kFreedAboveY) m_image = -1;
}

}  // namespace zelvar
