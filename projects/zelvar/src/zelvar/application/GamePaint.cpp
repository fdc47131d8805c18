// The paint dispatcher: the background bubbles and particles under every screen, then the layer
// of the current application state; and what a game screen releases when it is replaced.
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "win/microedition/lcdui/DFont.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ImageSets.h"
#include "zelvar/application/LoadingScreen.h"
#include "zelvar/application/Settings.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayPainters.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/HudPanel.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/Prompts.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using tqm::microedition::lcdui::DFont;

enum Anchor : int32_t {
  kTopLeft = 0,
  kHCentre = 1,
  kCentre = 3,
  kTopCentre = 17,
  kTopRight = 24,
  kBottomRight = 40,
};
// Below this screen height the platform picture sits in the corner.
constexpr int32_t kLowScreen = 160;
constexpr int32_t kProgressSegments = 7;
// States that only the splash uses: a white screen with the picture and the version.
constexpr int32_t kSplashStates[] = {1, 2};

int32_t width() { return ScreenCanvas::s_screenWidth; }
int32_t height() { return ScreenCanvas::s_screenHeight; }

void paintWhiteScreen(const DPtr<DGraphics>& g) {
  g->setColor(0xFFFFFF);
  g->setClip(0, 0, width(), height());
  g->fillRect(0, 0, width(), height());
}

// The label stands over the back picture, dark or light: light letters on a dark plate read on
// either.
void paintVersion(const DPtr<DGraphics>& g) {
  const DPtr<DFont> font = DFont::getDefaultFont();
  const int32_t inset = GameLib::kVersionInset;
  g->setFont(font);
  g->setColor(0x000000);
  g->fillRect(0, 0, font->stringWidth(GameLib::s_versionText) + 2 * inset, font->getHeight());
  g->setColor(0xFFFFFF);
  g->drawString(GameLib::s_versionText, inset, 0, kTopLeft);
}

void paintBackPicture(const DPtr<DGraphics>& g) {
  paintWhiteScreen(g);
  if (Game::s_backImage) g->drawImage(Game::s_backImage, width() / 2, height() / 2, kCentre, 0);
}

// Drawn over whatever the buffer holds, and pushed at once.
void paintProgressBar(const DPtr<DGraphics>& g) {
  const DPtr<DObjectArrayOf<GameImage>>& images = Game::s_progressImages;
  if (!images || !images[0]) return;
  DPtr<GameImage> bar = images[0];
  const int32_t x0 = (width() - bar->width) / 2;
  const int32_t y0 = height() - bar->height;
  bar->draw(g, x0, y0, false, 255);
  for (int32_t i = 0; i < kProgressSegments; ++i) {
    const int32_t k = i <= Game::s_loadStep ? 2 : 1;
    DPtr<GameImage> segment = images[k];
    if (segment)
      segment->draw(g, x0 + Game::s_progressFirstX + i * Game::s_progressStepX,
                    y0 + Game::s_progressSegY[k], false, 255);
  }
  ScreenCanvas::flushGraphics();
}

void paintUnsupportedNotice() {
  DPtr<DGraphics> g = ScreenCanvas::s_graphics;
  paintWhiteScreen(g);
  g->setColor(0x000000);
  g->setFont(DFont::getDefaultFont());
  const int32_t line = DFont::getDefaultFont()->getHeight() + 5;
  const int32_t cx = width() / 2;
  const int32_t cy = height() / 2;
  g->drawString(u"This screen", cx, cy - line, kHCentre);
  g->drawString(u"resolution is", cx, cy, kHCentre);
  g->drawString(u"not supported!", cx, cy + line, kHCentre);
  g->drawString(u"Press LEFT SOFT to exit", 5, height() - line, kTopLeft);
}

void paintMainMenu(const DPtr<DGraphics>& g) {
  Game::s_mainMenu->paint(g);
  if (Game::s_rateImage) g->drawImage(Game::s_rateImage, width(), 0, kTopRight, 0);
}

void paintPlay(const DPtr<DGraphics>& g) {
  if (Game::s_gameState == GS_TO_MENU) return;
  paintGame(g);
  paintHudPanel(g);
}

void paintAmbient(const DPtr<DGraphics>& g) {
  if (Game::s_clipToPlayfield) g->setClip(Game::s_fieldX, 0, Game::s_fieldRight - Game::s_fieldX, height());
  if (Game::s_appState > STATE_LOADING) {
    GameBGBuble::paintAll(g);
    paintParticles(g);
  }
}

bool isTextPageState(int32_t state) {
  return state == STATE_HELP || state == STATE_HIGH_SCORES || state == STATE_LEVEL_RESULT ||
         state == STATE_ABOUT;
}

void paintStateLayer(const DPtr<DGraphics>& g) {
  const int32_t state = Game::s_appState;
  if (state == kSplashStates[0] || state == kSplashStates[1]) {
    paintBackPicture(g);
    paintVersion(g);
    return;
  }
  if (isTextPageState(state)) {
    paintTextPage(g);
    return;
  }
  switch (state) {
    case STATE_BOOT: paintProgressBar(g); break;
    case STATE_LOADING: paintLoadingScreen(g); break;
    case STATE_PLAYING: paintPlay(g); break;
    case STATE_MAIN_MENU: paintMainMenu(g); break;
    case STATE_OPTIONS: Game::s_optionsMenu->paint(g); break;
    case STATE_LEVEL_SELECT: Game::s_levelMenu->paint(g); break;
    case STATE_WORLD_SELECT: Game::s_worldMenu->paint(g); break;
    case STATE_NAME_ENTRY: paintNameEntry(g); break;
    case STATE_KEY_CONFIG: paintKeyConfigScreen(g); break;
    case STATE_CONFIRM_WEB: paintDialog(g, Game::s_strWapOpen, Game::s_strWapT); break;
    case STATE_CONFIRM_NEW_GAME: paintDialog(g, Game::s_strQuitGame, Game::s_strNewgameT); break;
    case STATE_CONFIRM_EXIT: paintDialog(g, Game::s_strQuitApp, Game::s_strExit); break;
    case STATE_CONFIRM_SOUND: paintDialog(g, Game::s_strSound, Game::s_strSoundT); break;
    case STATE_CONFIRM_RESTART: paintDialog(g, Game::s_strRestart, Game::s_strRestartT); break;
    case STATE_UNSUPPORTED_SCREEN: paintUnsupportedNotice(); break;
    default: break;
  }
}

void releaseItemsOf(const DPtr<GameMenu>& menu) {
  if (menu) menu->releaseItems();
}

}  // namespace

void paintLoadingScreen(const DPtr<DGraphics>& g) {
  if (!Game::s_backImage) {
    if (Game::s_platformImage && Game::s_headerImage) GameBGBuble::paintAll(g);
  } else {
    paintBackPicture(g);
  }
  if (const DPtr<DImage>& platform = Game::s_platformImage) {
    const int32_t right = height() < kLowScreen ? width() : (width() + platform->getWidth()) / 2;
    g->drawImage(platform, right, height(), kBottomRight, 0);
  }
  if (Game::s_headerImage) g->drawImage(Game::s_headerImage, width() / 2, 0, kTopCentre, 0);
  paintVersion(g);
}

void Game::paint(DPtr<DGraphics> graphics) {
  // A frame whose image set is missing is skipped, so a half-loaded screen never shows.
  if (requestMissingImageSet()) return;
  // A text page is built in the first tick of its state, after the paint of the tick that
  // entered it: until then the screen before it stays rather than the bare background.
  if (isTextPageState(s_appState) && !PageStatics::s_pageLines) return;
  if (s_appState != STATE_UNSUPPORTED_SCREEN) paintAmbient(graphics);
  paintStateLayer(graphics);
}

void Game::release() {
  if (Game::s_optionsMenu) Game::saveSettings();
  s_particles = nullptr;
  Game::s_headerImage = nullptr;
  if (s_soundManager) {
    s_soundManager->stop(-1, false);
    s_soundManager = nullptr;
  }
  releaseItemsOf(Game::s_mainMenu);
  releaseItemsOf(Game::s_optionsMenu);
  releaseItemsOf(Game::s_levelMenuA);
  releaseItemsOf(Game::s_levelMenuB);
  GameBGBuble::releaseAll();
  Game::s_strQuitGame = nullptr;
  Game::s_strWapOpen = nullptr;
  Game::s_strQuitApp = nullptr;
  Game::s_strSound = nullptr;
  Game::s_strRestart = nullptr;
  Game::s_levelMenuA = nullptr;
  Game::s_levelMenuB = nullptr;
  Game::s_worldMenu = nullptr;
}

}  // namespace zelvar
