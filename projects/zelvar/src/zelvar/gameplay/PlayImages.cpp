/*
 * Loads every gameplay frame from Game::s_gamePack in six stages, publishing each stage in
 * Game::s_loadStep and asking for a repaint so a progress display can follow. While loading, the
 * app state is STATE_BOOT and s_loadingImages is set; both are restored whether loading succeeds
 * or throws. A required image or set that is absent or too short marks the pack's descriptor entry
 * as damaged and throws IllegalState. On success it ensures the HUD images, sets
 * s_playImagesLoaded and builds the touch buttons; releaseGameImages drops the same references and
 * clears the flag.
 */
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
  // Most sets need only one frame; a set indexed higher by the painters asks for more.
  int32_t minimum = 1;
};

constexpr const char16_t* kBonusIcons[kBonusIconCount] = {
    u"ghost_b", u"fire_g",   u"ice_g",   u"glue_n",  u"speed-down_n",
    u"speed-up_n", u"shrink_b", u"enlarge_g", u"3balls_g", u"net_g",
    u"auto_n",  u"clock_n",  u"radio_n", u"mine_g",  u"gun_g"};

constexpr const char16_t* kTouchImages[kTouchButtonCount] = {u"but_launch", u"but_pause",
                                                             u"but_radio_l", u"but_radio_r"};

// The pack's descriptor is what lacks the frames.
[[noreturn]] void missing(const ImageManager& pack, const char16_t* name, int32_t minimum) {
  // The entry is noted before the throw, so the damage is recorded even if the exception is
  // caught.
  GameLib::noteDamagedEntry(GameLib::resourceEntry(pack.descriptor()));
  throw DExceptionBase(IllegalState, u"game pack: \"%s\" needs %d frame(s)", name, minimum);
}

DPtr<GameImage> fetchFrame(const char16_t* name) {
  DPtr<GameImage> frame = Game::s_gamePack->getImage(name);
  if (!frame) missing(*Game::s_gamePack, name, 1);
  return frame;
}

DPtr<FrameSet> fetchSet(SetName set) {
  DPtr<FrameSet> frames = Game::s_gamePack->getImages(set.name);
  if (!frames || frames->length < set.minimum) missing(*Game::s_gamePack, set.name, set.minimum);
  return frames;
}

DPtr<FrameSets> fetchSets(std::initializer_list<SetName> sets) {
  // The table keeps the order of the list, which is the index the painters use, such as
  // s_icePaddleFrames[step] for size steps 0 to 2.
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
  Game::s_bgObjectFrames = fetchSets({{u"bati"}, {u"_bati"}, {u"fish"}, {u"_fish"}, {u"fish_a"},
                                   {u"_fish_a"}, {u"fish_b"}, {u"_fish_b"}, {u"fish_c"},
                                   {u"_fish_c"}});
  Game::s_ballFrames = fetchSets(
      {{u"ball0"}, {u"ball1"}, {u"ball2"}, {u"ball3"}, {u"ball4"}, {u"mine"}, {u"rocket", 2}});
  Game::s_trailFrames = fetchSets({{u"ball_tf", 3}, {u"ball_it", 3}, {u"track"}});
  Game::s_splashFrames = fetchSet({u"pls", 3});
}

void fetchPaddle() {
  Game::s_paddleFrames = fetchSet({u"pl", 3});
  Game::s_gluePaddleFrames = fetchSets({{u"pl0g"}, {u"pl1g"}, {u"pl2g"}});
  Game::s_paddleLeftEdgeFrames = fetchSet({u"plxle", 2});
  Game::s_paddleRightEdgeFrames = fetchSet({u"plxre", 2});
  Game::s_gunFrames = fetchSet({u"gun_stv"});
  // The same set serves both gun barrels, held in two fields.
  Game::s_gunFrames2 = fetchSet({u"gun_stv"});
  Game::s_gunRightFrames = fetchSet({u"gun_rstatic"});
  Game::s_gunLeftFrames = fetchSet({u"gun_lstatic"});
  Game::s_icePaddleFrames = fetchSets({{u"pl0ce", 3}, {u"pl1ce", 3}, {u"pl2ce", 3}});
}

void fetchCells() {
  Game::s_solidBlockImage = fetchFrame(u"bl0");
  Game::s_hardBlockImage = fetchFrame(u"bl1");
  Game::s_blockFrames = fetchSets({{u"bl2"}, {u"bl3"}, {u"bl4"}, {u"bl5"}});
  Game::s_frozenFrames = fetchSet({u"bl6"});
  Game::s_bombFrames = fetchSet({u"bomb"});
  Game::s_growthFrames = fetchSet({u"rbomb"});
  Game::s_teleportFrames = fetchSet({u"teleport", 2});
}

void fetchSensorsAndCapsules() {
  Game::s_sensorFrames = fetchSets({{u"s0-", 2}, {u"s1-", 2}, {u"s2-", 2}});
  Game::s_capsuleFrames = fetchSets({{u"bonus_b"}, {u"bonus_n"}, {u"bonus_g"}});
}

void fetchBonusIcons() {
  Game::s_bonusImages = new DObjectArrayOf<GameImage>(kBonusIconCount);
  Game::s_bonusClasses = new DintArray(kBonusIconCount);
  for (int32_t kind = 0; kind < kBonusIconCount; ++kind)
    loadBonusImage(Game::s_gamePack, kind, kBonusIcons[kind]);
}

void fetchEffects() {
  // The antenna and the net are optional and stay null when absent; paintNet falls back to the top
  // wall strip.
  Game::s_antennaImage = Game::s_gamePack->getImage(u"antenna");
  S::s_netImage = Game::s_gamePack->getImage(u"net");
  Game::s_explosionFrames = fetchSet({u"fx_expl"});
  Game::s_blockBreakFrames = fetchSet({u"fx_bl_db"});
  Game::s_iceBreakFrames = fetchSet({u"fx_ice_db"});
  Game::s_teleportFxFrames = fetchSet({u"fx_tel"});
}

}  // namespace

int32_t capsuleClassOf(std::u16string_view iconName) {
  // The suffix picks the capsule set in s_capsuleFrames order: "ghost_b" gives 0, "ice_g" gives 2,
  // and any other suffix, such as "_n", gives 1.
  if (iconName.ends_with(u"_b")) return 0;
  if (iconName.ends_with(u"_g")) return 2;
  return 1;
}

// Needs Game::s_bonusImages and Game::s_bonusClasses to be allocated for kind already, as
// fetchBonusIcons does.
void loadBonusImage(DPtr<ImageManager> pack, int32_t kind, const char16_t* name) {
  DPtr<GameImage> icon = pack->getImage(name);
  if (!icon) missing(*pack, name, 1);
  Game::s_bonusImages[kind] = icon;
  Game::s_bonusClasses[kind] = capsuleClassOf(name);
}

void loadPlayImages() {
  // Saved so that the boot state shown during loading can be undone.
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
  // Runs only after every stage succeeded, before the loaded flag goes up.
  if (PlaySeams::ensureHudImages) PlaySeams::ensureHudImages(false);
  Game::s_playImagesLoaded = true;
  step(6);
  Game::s_loadingImages = false;
  Game::s_appState = appState;
  // Built after the state is restored; these images come from GameLib, not from the pack.
  makeTouchButtons();
}

void makeTouchButtons() {
  DPtr<DObjectArrayOf<TouchButton>> buttons = newTouchButtons();
  for (int32_t i = 0; i < kTouchButtonCount; ++i) {
    DPtr<TouchButton> button = buttons[i];
    button->image = GameLib::loadImage(kTouchImages[i]);
    // A missing image leaves a zero-sized button, which paintTouchButtons never draws.
    button->width = button->image ? button->image->getWidth() : 0;
    button->height = button->image ? button->image->getHeight() : 0;
  }
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<TouchButton> fire = buttons[kTouchFire];
  // Fire sits at the right edge, centred vertically, and pause at the right edge with its y as
  // created. Up and down keep their x and sit just above and just below the middle.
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
  // The touch buttons are not dropped here; they keep their images.
  if (PlaySeams::releaseHudImages) PlaySeams::releaseHudImages();
  Game::s_bgObjectFrames = nullptr;
  Game::s_ballFrames = nullptr;
  Game::s_trailFrames = nullptr;
  Game::s_splashFrames = nullptr;
  Game::s_paddleFrames = nullptr;
  Game::s_gluePaddleFrames = nullptr;
  Game::s_paddleLeftEdgeFrames = nullptr;
  Game::s_paddleRightEdgeFrames = nullptr;
  Game::s_gunFrames = nullptr;
  Game::s_gunFrames2 = nullptr;
  Game::s_gunRightFrames = nullptr;
  Game::s_gunLeftFrames = nullptr;
  Game::s_icePaddleFrames = nullptr;
  Game::s_solidBlockImage = nullptr;
  Game::s_hardBlockImage = nullptr;
  Game::s_blockFrames = nullptr;
  Game::s_frozenFrames = nullptr;
  Game::s_bombFrames = nullptr;
  Game::s_growthFrames = nullptr;
  Game::s_teleportFrames = nullptr;
  Game::s_sensorFrames = nullptr;
  Game::s_capsuleFrames = nullptr;
  Game::s_bonusImages = nullptr;
  Game::s_bonusClasses = nullptr;
  Game::s_antennaImage = nullptr;
  S::s_netImage = nullptr;
  Game::s_explosionFrames = nullptr;
  Game::s_blockBreakFrames = nullptr;
  Game::s_iceBreakFrames = nullptr;
  Game::s_teleportFxFrames = nullptr;
  Game::s_playImagesLoaded = false;
}

}  // namespace zelvar
