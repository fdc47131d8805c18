#include "zelvar/gameplay/PlayImages.h"

#include <initializer_list>
#include <string_view>

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/AppState.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DExceptionBase;
using tqm::lang::DExceptionCode::IllegalState;
using S = PlayImages;

// A frame set and the fewest frames the painters index.
struct SetName {
  const char16_t* name;
  int32_t minimum = 1;
};

constexpr const char16_t* kBonusIcons[kBonusIconCount] = {
    u"ghost_b", u"fire_g",   u"ice_g",   u"glue_n",  u"speed-down_n",
    u"speed-up_n", u"shrink_b", u"enlarge_g", u"3balls_g", u"net_g",
    u"auto_n",  u"clock_n",  u"radio_n", u"mine_g",  u"gun_g"};

constexpr const char16_t* kTouchImages[kTouchButtonCount] = {u"but_launch", u"but_pause",
                                                             u"but_radio_l", u"but_radio_r"};

[[noreturn]] void missing(const char16_t* name, int32_t minimum) {
  throw DExceptionBase(IllegalState, u"game pack: \"%s\" needs %d frame(s)", name, minimum);
}

DPtr<GameImage> fetchFrame(const char16_t* name) {
  DPtr<GameImage> frame = S::s_gamePack->getImage(name);
  if (!frame) missing(name, 1);
  return frame;
}

DPtr<FrameSet> fetchSet(SetName set) {
  DPtr<FrameSet> frames = S::s_gamePack->getImages(set.name);
  if (!frames || frames->length < set.minimum) missing(set.name, set.minimum);
  return frames;
}

DPtr<FrameSets> fetchSets(std::initializer_list<SetName> sets) {
  DPtr<FrameSets> table = new FrameSets(static_cast<int32_t>(sets.size()));
  int32_t i = 0;
  for (SetName set : sets) table[i++] = fetchSet(set);
  return table;
}

void step(int32_t loadStep) {
  Game::s_loadStep = loadStep;
  if (PlaySeams::repaintNow) PlaySeams::repaintNow();
}

void fetchSpritesAndBalls() {
  S::s_bgObjectFrames = fetchSets({{u"bati"}, {u"_bati"}, {u"fish"}, {u"_fish"}, {u"fish_a"},
                                   {u"_fish_a"}, {u"fish_b"}, {u"_fish_b"}, {u"fish_c"},
                                   {u"_fish_c"}});
  S::s_ballFrames = fetchSets(
      {{u"ball0"}, {u"ball1"}, {u"ball2"}, {u"ball3"}, {u"ball4"}, {u"mine"}, {u"rocket", 2}});
  S::s_trailFrames = fetchSets({{u"ball_tf", 3}, {u"ball_it", 3}, {u"track"}});
  S::s_splashFrames = fetchSet({u"pls", 3});
}

void fetchPaddle() {
  S::s_paddleFrames = fetchSet({u"pl", 3});
  S::s_gluePaddleFrames = fetchSets({{u"pl0g"}, {u"pl1g"}, {u"pl2g"}});
  S::s_paddleLeftEdgeFrames = fetchSet({u"plxle", 2});
  S::s_paddleRightEdgeFrames = fetchSet({u"plxre", 2});
  S::s_gunFrames = fetchSet({u"gun_stv"});
  S::s_gunFrames2 = fetchSet({u"gun_stv"});
  S::s_gunRightFrames = fetchSet({u"gun_rstatic"});
  S::s_gunLeftFrames = fetchSet({u"gun_lstatic"});
  S::s_icePaddleFrames = fetchSets({{u"pl0ce", 3}, {u"pl1ce", 3}, {u"pl2ce", 3}});
}

void fetchCells() {
  S::s_solidBlockImage = fetchFrame(u"bl0");
  S::s_hardBlockImage = fetchFrame(u"bl1");
  S::s_blockFrames = fetchSets({{u"bl2"}, {u"bl3"}, {u"bl4"}, {u"bl5"}});
  S::s_frozenFrames = fetchSet({u"bl6"});
  S::s_bombFrames = fetchSet({u"bomb"});
  S::s_growthFrames = fetchSet({u"rbomb"});
  S::s_teleportFrames = fetchSet({u"teleport", 2});
}

void fetchSensorsAndCapsules() {
  S::s_sensorFrames = fetchSets({{u"s0-", 2}, {u"s1-", 2}, {u"s2-", 2}});
  S::s_capsuleFrames = fetchSets({{u"bonus_b"}, {u"bonus_n"}, {u"bonus_g"}});
}

void fetchBonusIcons() {
  S::s_bonusImages = new DObjectArrayOf<GameImage>(kBonusIconCount);
  S::s_bonusClasses = new DintArray(kBonusIconCount);
  for (int32_t kind = 0; kind < kBonusIconCount; ++kind)
    loadBonusImage(S::s_gamePack, kind, kBonusIcons[kind]);
}

void fetchEffects() {
  S::s_antennaImage = S::s_gamePack->getImage(u"antenna");
  S::s_netImage = S::s_gamePack->getImage(u"net");
  S::s_explosionFrames = fetchSet({u"fx_expl"});
  S::s_blockBreakFrames = fetchSet({u"fx_bl_db"});
  S::s_iceBreakFrames = fetchSet({u"fx_ice_db"});
  Game::s_teleportFxFrames = fetchSet({u"fx_tel"});
}

}  // namespace

int32_t capsuleClassOf(std::u16string_view iconName) {
  if (iconName.ends_with(u"_b")) return 0;
  if (iconName.ends_with(u"_g")) return 2;
  return 1;
}

void loadBonusImage(DPtr<ImageManager> pack, int32_t kind, const char16_t* name) {
  DPtr<GameImage> icon = pack->getImage(name);
  if (!icon) missing(name, 1);
  S::s_bonusImages[kind] = icon;
  S::s_bonusClasses[kind] = capsuleClassOf(name);
}

void loadPlayImages() {
  const int32_t appState = Game::s_appState;
  Game::s_appState = STATE_BOOT;
  Game::s_loadingImages = true;
  step(0);
  try {
    fetchSpritesAndBalls();
    step(1);
    fetchPaddle();
    step(2);
    fetchCells();
    step(3);
    fetchSensorsAndCapsules();
    step(4);
    fetchBonusIcons();
    step(5);
    fetchEffects();
  } catch (...) {
    Game::s_loadingImages = false;
    Game::s_appState = appState;
    throw;
  }
  if (PlaySeams::ensureHudImages) PlaySeams::ensureHudImages(false);
  Game::s_playImagesLoaded = true;
  step(6);
  Game::s_loadingImages = false;
  Game::s_appState = appState;
  makeTouchButtons();
}

void makeTouchButtons() {
  DPtr<DObjectArrayOf<TouchButton>> buttons = newTouchButtons();
  for (int32_t i = 0; i < kTouchButtonCount; ++i) {
    DPtr<TouchButton> button = buttons[i];
    button->image = GameLib::loadImage(kTouchImages[i]);
    button->width = button->image ? button->image->getWidth() : 0;
    button->height = button->image ? button->image->getHeight() : 0;
  }
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<TouchButton> fire = buttons[kTouchFire];
  fire->x = width - fire->width;
  fire->y = (height - fire->height) / 2;
  DPtr<TouchButton> pause = buttons[kTouchPause];
  pause->x = width - pause->width;
  DPtr<TouchButton> up = buttons[kTouchUp];
  up->y = height / 2 - up->height;
  DPtr<TouchButton> down = buttons[kTouchDown];
  down->y = height / 2;
  Game::s_touchButtons = buttons;
}

void releaseGameImages() {
  if (PlaySeams::releaseHudImages) PlaySeams::releaseHudImages();
  S::s_bgObjectFrames = nullptr;
  S::s_ballFrames = nullptr;
  S::s_trailFrames = nullptr;
  S::s_splashFrames = nullptr;
  S::s_paddleFrames = nullptr;
  S::s_gluePaddleFrames = nullptr;
  S::s_paddleLeftEdgeFrames = nullptr;
  S::s_paddleRightEdgeFrames = nullptr;
  S::s_gunFrames = nullptr;
  S::s_gunFrames2 = nullptr;
  S::s_gunRightFrames = nullptr;
  S::s_gunLeftFrames = nullptr;
  S::s_icePaddleFrames = nullptr;
  S::s_solidBlockImage = nullptr;
  S::s_hardBlockImage = nullptr;
  S::s_blockFrames = nullptr;
  S::s_frozenFrames = nullptr;
  S::s_bombFrames = nullptr;
  S::s_growthFrames = nullptr;
  S::s_teleportFrames = nullptr;
  S::s_sensorFrames = nullptr;
  S::s_capsuleFrames = nullptr;
  S::s_bonusImages = nullptr;
  S::s_bonusClasses = nullptr;
  S::s_antennaImage = nullptr;
  S::s_netImage = nullptr;
  S::s_explosionFrames = nullptr;
  S::s_blockBreakFrames = nullptr;
  S::s_iceBreakFrames = nullptr;
  Game::s_teleportFxFrames = nullptr;
  Game::s_playImagesLoaded = false;
}

}  // namespace zelvar
