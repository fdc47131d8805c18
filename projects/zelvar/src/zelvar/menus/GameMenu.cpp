/*
 * Runs the swaying menu pages: each item a pre-composed steel button placed on a sine curve, with
 * a pair of arrows and the scroll gliding to the selected item over several ticks. setItems splits
 * the item text, lays out the positions, composes the shared button images and starts a glide to
 * the first item; update, once per tick, applies stylus drags and taps, advances the glide, then
 * reads keys. During a glide selected is -1 and target holds its goal; at its end selected takes
 * the target and gliding becomes 0, and only then do keys change values or choose.
 */
#include "zelvar/menus/GameMenu.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "gamelib/GameImage.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {

namespace {

using tqm::gamelib::ActionFlags;
using tqm::gamelib::fpSinDeg;
using tqm::gamelib::fpToInt;
using tqm::gamelib::GameImage;
using tqm::gamelib::LangInfo;
using tqm::gamelib::ScreenCanvas;
using tqm::gamelib::StringManager;
using S = MenuStatics;

constexpr int32_t kFirstSwayDegrees = 20;
constexpr int32_t kSwayStepDegrees = 60;
constexpr int32_t kFlingStep = 10;
constexpr int32_t kBackgroundShift = 2;
constexpr int32_t kMaxVolumeSteps = 10;
constexpr int32_t kEffectsItem = 2;  // less 1 on a touch screen
constexpr int32_t kMusicItem = 3;

int32_t steelWidth(int32_t piece) { return S::s_itemImages[piece]->width; }
int32_t buttonHeight() { return S::s_itemImages[0]->height; }
int32_t arrowWidth() { return S::s_itemArrowFrames[0][0]->width; }

void playSound(int32_t index) { Game::playSound(index, 0); }

bool soundOn() { return Game::s_soundManager && Game::s_soundManager->isEnabled(); }

// The page whose rows a tap is tested against: the one of the application state.
GameMenu* pageOfState() {
  switch (Game::s_appState) {
    case STATE_MAIN_MENU: return Game::s_mainMenu.get();
    case STATE_OPTIONS: return Game::s_optionsMenu.get();
    case STATE_LEVEL_SELECT: return Game::s_levelMenu.get();
    case STATE_WORLD_SELECT: return Game::s_worldMenu.get();
    default: return nullptr;
  }
}

void reloadLanguage() {
  if (S::s_reloadLanguage) S::s_reloadLanguage();
}

void stepLanguage(int32_t direction) {
  const int32_t count = LangInfo::getLanguageCount();
  if (count < 1) return;
  const int32_t current = currentLanguageId();
  // The double modulo wraps both ways: with three languages, stepping back from 0 gives ((-1 % 3)
  // + 3) % 3 = 2.
  setLanguageId(((current + direction) % count + count) % count);
  reloadLanguage();
}

}  // namespace

bool isTouchScreen() { return tqm::lang::DSystem::getIntProperty(u"input.touchscreen") == 1; }

int32_t currentLanguageId() { return LangInfo::getInstance()->currentLanguageId(); }

void setLanguageId(int32_t index) { LangInfo::getInstance()->setCurrentLanguage(index); }

DPtr<DImage> getCurrentLanguageImage() {
  DPtr<LangInfo> languages = LangInfo::getInstance();
  const int32_t index = languages->getCurrentIndex();
  if (index < 0 || index >= languages->getCount()) return nullptr;
  return languages->getFlag(index);
}

GameMenu::GameMenu() : arrowPos(new DintArray(2)), arrowStep(new DintArray(2)) {}

int32_t GameMenu::itemCount() const { return items ? items->length : 0; }

bool GameMenu::isValueItem(int32_t index) const {
  DPtr<DObjectArrayOf<DString>> parts = items[index];
  // A value item has a label and a one-character second part after its slash.
  return parts->length == 2 && DPtr<DString>(parts[1])->length() == 1;
}

DPtr<DString> GameMenu::labelOf(int32_t index) const {
  DPtr<DObjectArrayOf<DString>> parts = items[index];
  const bool selectedValue = index == selected && isValueItem(index);
  // A switched-off two-part item shows its second part, except a value item while it is selected.
  if (!itemOn[index] && !selectedValue && parts->length == 2) return parts[1];
  return parts[0];
}

void GameMenu::setItems(DPtr<DString> list) {
  DPtr<DObjectArrayOf<DString>> entries = StringManager::split(list, u';');
  const int32_t count = entries->length;
  items = new DObjectArrayOf<DObjectArrayOf<DString>>(count);
  for (int32_t i = 0; i < count; ++i) items[i] = StringManager::split(entries[i], u'/');
  layOutItems(count);
  renderButtons();
  select(0);
}

void GameMenu::setItemsWithLeds(DPtr<DString> list, DPtr<DboolArray> flags) {
  ledFlags = flags;
  hasLedFlags = true;
  setItems(list);
}

void GameMenu::setItemTexts(DPtr<DString> list) {
  DPtr<DObjectArrayOf<DString>> entries = StringManager::split(list, u';');
  const int32_t count = itemCount();
  // Only the texts change: count and layout stay, a missing entry becomes an empty item, and extra
  // entries are dropped.
  DPtr<DObjectArrayOf<DObjectArrayOf<DString>>> texts =
      new DObjectArrayOf<DObjectArrayOf<DString>>(count);
  for (int32_t i = 0; i < count; ++i)
    texts[i] = StringManager::split(
        i < entries->length ? DPtr<DString>(entries[i]) : DPtr<DString>(u""), u'/');
  items = texts;
}

void GameMenu::releaseItems() {
  items = nullptr;
  itemOn = nullptr;
}

void GameMenu::layOutItems(int32_t count) {
  itemOn = new DboolArray(count);
  std::fill_n(itemOn->data, count, true);
  buttonX = new DintArray(count);
  itemY = new DintArray(count);
  centreX = new DintArray(count);
  textY = new DintArray(count);
  arrowX = new DintArray2d(2, count);

  const int32_t wL = steelWidth(0);
  const int32_t wC = steelWidth(1);
  const int32_t wA = arrowWidth();
  const int32_t hL = buttonHeight();
  const int32_t halfWidth = ScreenCanvas::s_screenWidth / 2;
  // The radius is half the width of a button's left and centre pieces plus both arrows.
  const int32_t radius = (wL + wC + 2 * wA) / 2;
  int32_t widest = fpToInt(radius * fpSinDeg(20));
  // Items sit at 20 + 60 times i degrees, whose sines only take the sizes of sin 20, sin 80 and
  // sin 140, so these three give the widest swing of any item.
  for (int32_t degrees : {80, 140}) widest = std::max(widest, fpToInt(radius * fpSinDeg(degrees)));
  // Narrows the sway so that the widest swing stays on the screen.
  const float scale = (1.0f - static_cast<float>(widest) / static_cast<float>(halfWidth)) * 0.9f;

  int32_t spacing = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t degrees = kFirstSwayDegrees + kSwayStepDegrees * i;
    if (degrees > 359) degrees %= 360;
    const int32_t swing = fpToInt(radius * fpSinDeg(degrees));
    // With a widest swing of 40 on a half width of 120 the scale is (1 - 1/3) times 0.9 = 0.6, so
    // a swing of 30 puts the centre at 138.
    centreX[i] =
        static_cast<int32_t>(scale * static_cast<float>(swing) + static_cast<float>(halfWidth));
    // The button starts left of the centre by its left and one centre piece; the left arrow ends
    // at its left edge and the right arrow starts 2 wL + 2 wC to the right of it.
    buttonX[i] = centreX[i] - wL - wC;
    arrowX[0][i] = buttonX[i] - wA;
    arrowX[1][i] = buttonX[i] + 2 * wL + 2 * wC;
    // Items stand three quarters of the running spacing apart; the spacing grows by 2.4 button
    // heights per item, so with a 20-pixel button itemY runs 0, 36, 72.
    itemY[i] = (spacing * 3) / 4;
    textY[i] = S::s_menuTextOffset + itemY[i];
    spacing = static_cast<int32_t>(2 * hL * 1.2 + spacing);
  }
}

// Every page uses the same pieces, so the buttons are composed once per build and only blitted.
void GameMenu::renderButtons() {
  const int32_t wL = steelWidth(0);
  const int32_t wC = steelWidth(1);
  const int32_t width = wL + 2 * wC + steelWidth(2);
  const int32_t height = buttonHeight();
  const int32_t phases = S::s_ledOnFrames->length;
  // Image 0 has its lamps off, image 1 uses the none frames, and images from 2 on one per lamp-on
  // phase; all pages share them through s_buttonImages.
  DPtr<DObjectArrayOf<DImage>> buttons = new DObjectArrayOf<DImage>(2 + phases);
  for (int32_t b = 0; b < buttons->length; ++b) {
    DPtr<DImage> button = DImage::createImage(width, height);
    DPtr<DGraphics> g = button->getGraphics();
    S::s_itemImages[0]->draw(g, 0, 0, true, 255);
    S::s_itemImages[1]->draw(g, wL, 0, true, 255);
    S::s_itemImages[1]->draw(g, wL + wC, 0, true, 255);
    S::s_itemImages[2]->draw(g, wL + 2 * wC, 0, true, 255);
    if (b == 0) {
      DPtr<GameImage> lamp = S::s_ledOffFrames[0];
      lamp->draw(g, S::s_ledInset, 0, false, 255);
      lamp->draw(g, width - lamp->width - S::s_ledInset, 0, false, 255);
    } else {
      DPtr<FrameSet> pieces = b == 1 ? S::s_ledNoneFrames : DPtr<FrameSet>(S::s_ledOnFrames[b - 2]);
      DPtr<GameImage> lamp = pieces[0];
      lamp->draw(g, S::s_ledInset, 0, false, 255);
      lamp->draw(g, width - lamp->width - S::s_ledInset, 0, false, 255);
      DPtr<GameImage> accent = pieces[1];
      accent->draw(g, wL + S::s_ledMiddleGap, 0, false, 255);
      accent->draw(g, wL + S::s_ledMiddleGap + wC, 0, false, 255);
      DPtr<GameImage> top = pieces[2];
      top->draw(g, S::s_ledInnerInset, 0, false, 255);
      top->draw(g, width - S::s_ledInnerInset - top->width, 0, false, 255);
      DPtr<GameImage> bottom = pieces[3];
      bottom->draw(g, S::s_ledInnerInset, S::s_ledLowerY, false, 255);
      bottom->draw(g, width - bottom->width - S::s_ledInnerInset, S::s_ledLowerY, false, 255);
    }
    buttons[b] = button;
  }
  S::s_buttonImages = buttons;
}

void GameMenu::select(int32_t index) {
  // A select that interrupts a running glide gets the restart step count.
  glideSteps = gliding == -1 ? kRestartedGlideSteps : kGlideSteps;
  selected = -1;
  target = index;
  gliding = -1;
  // The steps are integer quotients and the final settleOnTarget takes up the remainder: a
  // distance of 50 over 8 steps moves 6 a tick, and the settle adds the last 2.
  scrollStep = (S::s_menuFocusY - textY[index] - scrollY) / glideSteps;
  for (int32_t k = 0; k < 2; ++k) arrowStep[k] = (arrowX[k][index] - arrowPos[k]) / glideSteps;
  arrowYStep = (itemY[index] - arrowY) / glideSteps;
}

bool GameMenu::isMainMenu() const { return this == Game::s_mainMenu.get(); }

bool GameMenu::update() {
  const bool pointerDown = ScreenCanvas::s_actionFlags.pointerPressed;
  dragScroll(pointerDown);
  // A tap counts on release, on the first tick without the pointer, and only if the press was
  // never dragged.
  if (!pointerDown && s_pointerWasDown && !s_dragged) handleTap();
  // A choice reported on the previous tick is taken back here: the page settles on it and starts a
  // new glide to the same item.
  if (chosen && selected >= 0) {
    settleOnTarget();
    select(selected);
    chosen = false;
  }
  if (selected == -1) glideStep();
  const int32_t count = itemCount();
  if (gliding == 0 && selected >= 0 && selected < count)
    handleSettledKeys();
  else
    handleGlidingKeys();
  // Read after the key handlers, which clear the pointer flag on a choice.
  s_pointerWasDown = ScreenCanvas::s_actionFlags.pointerPressed;
  return selected >= 0 && chosen;
}

// The delta is the pointer's movement since the previous tick, so a finger held still stops
// the list; after release the last delta decays by 10 pixels per tick.
void GameMenu::dragScroll(bool pointerDown) {
  const int32_t pointerY = ScreenCanvas::s_pointerY;
  if (pointerDown) {
    if (!s_pointerWasDown) s_lastPointerY = pointerY;
    s_dragDelta = s_lastPointerY - pointerY;
    s_lastPointerY = pointerY;
    // The fling step takes the drag's direction, so after release the delta decays toward zero
    // without crossing it: a last delta of 25 gives 15, then 5, then 0.
    s_flingStep = s_dragDelta < 1 ? -kFlingStep : kFlingStep;
  } else {
    s_dragDelta -= s_flingStep;
    if ((s_flingStep > 0 && s_dragDelta < 0) || (s_flingStep < 0 && s_dragDelta > 0))
      s_dragDelta = 0;
  }
  if (pointerDown && !s_pointerWasDown) s_dragged = false;
  if (ScreenCanvas::s_actionFlags.pointerDragged) s_dragged = true;
  if (s_dragDelta == 0) return;
  scrollY -= s_dragDelta;
  const int32_t halfHeight = ScreenCanvas::s_screenHeight / 2;
  const int32_t line = buttonHeight() + halfHeight;
  const int32_t last = itemCount() - 1;
  // The scroll is held so that the first item never lies below the line half a screen plus a
  // button down and the last never above it, so the list cannot be dragged past either end.
  if (itemY[0] + scrollY > line) scrollY = halfHeight - itemY[0] + buttonHeight();
  if (itemY[last] + scrollY <= line) scrollY = halfHeight - itemY[last] + buttonHeight();
}

void GameMenu::handleTap() {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  const DPtr<GameImage> left = Game::s_softKeyImages[0];
  const DPtr<GameImage> right = Game::s_softKeyImages[1];
  bool softKey = false;
  // Taps in the bottom strip over a soft-key image press that soft key and reach no item.
  if (y >= ScreenCanvas::s_screenHeight - left->height) {
    if (x < left->width) flags.leftSoft = softKey = true;
    if (x > ScreenCanvas::s_screenWidth - right->width) flags.rightSoft = softKey = true;
  }
  if (softKey) return;
  // The rows are tested on the page of the application state, which can differ from this page.
  GameMenu* page = pageOfState();
  if (!page) return;
  const int32_t hit = page->rowAt(y);
  if (hit >= 0) page->tapItem(hit);
}

int32_t GameMenu::rowAt(int32_t y) const {
  const int32_t height = buttonHeight();
  for (int32_t i = 0; i < itemCount(); ++i) {
    const int32_t rowY = s_firstRowY + itemY[i];
    if (rowY <= y && y <= rowY + height) return i;
  }
  return -1;
}

void GameMenu::tapItem(int32_t hit) {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  const int32_t x = ScreenCanvas::s_pointerX;
  if (hit != selected) {
    // The move sound plays only when no glide is running, and the tap selects only inside the
    // button's width.
    if (gliding == 0) playSound(kSoundMove);
    const int32_t left = buttonX[hit];
    if (left <= x && x <= left + S::s_buttonImages[0]->getWidth()) select(hit);
    return;
  }
  // On the selected row, a tap beyond either arrow acts as that direction key; arrowPos[1] is the
  // right arrow's left edge.
  if (x < arrowPos[0]) {
    flags.left = true;
  } else if (x > arrowPos[1]) {
    flags.right = true;
  } else if (isValueItem(hit) && !isMainMenu() && soundOn()) {
    playSound(kSoundMove);
    setVolumeFromTap();
  } else {
    flags.fire = true;
  }
}

// The bar's step under the pointer, from the sway of the first four items.
void GameMenu::setVolumeFromTap() {
  const int32_t touch = isTouchScreen() ? 1 : 0;
  // The effects item is 2, or 1 on a touch screen; any other value item reaching here is music.
  const bool effects = selected == kEffectsItem - touch;
  const int32_t stepWidth = S::s_progressStepImage->width;
  int32_t offset = 0;
  if (touch && effects) offset = centreX[2] - centreX[1];
  if (!touch && selected == kMusicItem) offset = centreX[2] - centreX[3];
  // With stepWidth 6, centreX[0] at 100 and no offset, a tap at x 80 gives (80 + 9 + 30 - 100) / 8
  // = 2 steps; more than ten are cut to ten.
  const int32_t steps = std::min(
      kMaxVolumeSteps,
      (ScreenCanvas::s_pointerX + 9 + 5 * stepWidth - centreX[0] + offset) / (stepWidth + 2));
  if (effects)
    Game::s_soundManager->setSoundVolume(steps * kVolumeStep);
  else
    Game::s_soundManager->setMusicVolume(steps * kVolumeStep);
}

void GameMenu::settleOnTarget() {
  // Exact positions for the target, taking up what the integer steps left over.
  scrollY = S::s_menuFocusY - textY[target];
  arrowPos[0] = arrowX[0][target];
  arrowPos[1] = arrowX[1][target];
  arrowY = itemY[target];
}

void GameMenu::glideStep() {
  chosen = false;
  // With N steps the glide moves on N ticks and settles on the next; the settle spawns a bubble at
  // each arrow's inner edge.
  if (glideSteps < 1) {
    settleOnTarget();
    GameBGBuble::spawnAt(arrowWidth() + arrowPos[0], S::s_menuFocusY);
    GameBGBuble::spawnAt(arrowPos[1], S::s_menuFocusY);
    gliding = 0;
    selected = target;
  } else {
    Game::s_backgroundScroll += movedUp ? kBackgroundShift : -kBackgroundShift;
    scrollY += scrollStep;
    arrowPos[0] += arrowStep[0];
    arrowPos[1] += arrowStep[1];
    arrowY += arrowYStep;
  }
  --glideSteps;
}

void GameMenu::handleSettledKeys() {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  const int32_t last = itemCount() - 1;
  if (flags.up) {
    playSound(kSoundMove);
    // Up and down wrap; movedUp is false on a wrap from the top to the bottom and true on one from
    // the bottom to the top, so the background turns with the jump.
    movedUp = selected != 0;
    select(selected == 0 ? last : selected - 1);
  } else if (flags.down) {
    playSound(kSoundMove);
    movedUp = selected == last;
    select(selected == last ? 0 : selected + 1);
  } else if (flags.left && isValueItem(selected)) {
    playSound(kSoundMove);
    changeValue(-1);
  } else if (flags.right && isValueItem(selected)) {
    playSound(kSoundMove);
    changeValue(1);
  } else if (flags.fire || flags.leftSoft) {
    // Fire on the main menu's value item also steps the language before the choice.
    if (isValueItem(selected) && isMainMenu()) stepLanguage(1);
    playSound(kSoundChoose);
    chosen = true;
    Game::clearInput();
    // The pointer flag is cleared too, so the next tick's release is not taken for a tap.
    ScreenCanvas::s_actionFlags.pointerPressed = false;
  }
}

void GameMenu::changeValue(int32_t direction) {
  if (isMainMenu()) {
    stepLanguage(direction);
  } else if (soundOn()) {
    SoundManager& sound = *Game::s_soundManager;
    const int32_t touch = isTouchScreen() ? 1 : 0;
    const int32_t change = direction * kVolumeStep;
    if (selected == kEffectsItem - touch) {
      const int32_t volume = sound.getSoundVolume();
      // A step is taken only while the volume is short of its limit in that direction.
      if (direction < 0 ? volume > 0 : volume < SoundManager::kMaxVolume)
        sound.setSoundVolume(volume + change);
    } else if (selected == kMusicItem - touch) {
      const int32_t volume = sound.getMusicVolume();
      if (direction < 0 ? volume > 0 : volume < SoundManager::kMaxVolume)
        sound.setMusicVolume(volume + change);
    }
  }
  // Input is cleared on every path, also when sound is off and nothing changed.
  Game::clearInput();
}

// A key pressed during a glide moves the glide's target without wrapping; anything else is
// dropped.
void GameMenu::handleGlidingKeys() {
  const ActionFlags& flags = ScreenCanvas::s_actionFlags;
  if (flags.up && target > 0) {
    playSound(kSoundMove);
    movedUp = true;
    select(target - 1);
  } else if (flags.down && target < itemCount() - 1) {
    playSound(kSoundMove);
    movedUp = false;
    select(target + 1);
  }
  Game::clearInput();
}

}  // namespace zelvar
