/*
 * Sets up and tears down the process-wide statics of the game. initGameStatics runs six setup
 * steps in a fixed order and then makes the shared random source: timing and the debug key
 * sequence, fixed-point play constants and counters, the bubble pool and page objects, play
 * tables, the layout defaults taken from row 0 of the resolution tables, and paddle tables. The
 * helpers ints and rows turn literal lists into the engine's int arrays and tables.
 * releaseGameStatics lets the library release its own statics first, then sets every object static
 * back to null and a few plain values back to their start.
 */
#include <initializer_list>

#include "gamelib/FixedPoint.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpDiv;
using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpToInt;
using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;

// The value s_gameState holds before any game has started; initTiming and initPlayConstants both
// write it.
constexpr int32_t kGameStateNewGame = 7;
// Number of slots in the background bubble array made in initBubblesAndPages.
constexpr int32_t kBubblePoolSize = 32;

// Typed in the first play states: four keys, then three digits.
constexpr int32_t kDebugKeys[] = {'7', '3', '1', '9'};
// Slots after the four keys, meant for the digits; debugDigits does not write them.
constexpr int32_t kDebugDigitSlots = 3;

// The layout rows the loading sequence falls back to for sizes it does not know.
constexpr HudClass kDefaultHud = hudClass(0);
constexpr MenuClass kDefaultMenu = menuClass(0);
constexpr ProgressBarLayout kDefaultProgressBar = progressBarLayout(0);
constexpr FrameLayout kDefaultFrame = frameLayout(0);

// Copies the values in order into a new array of exactly their count; an empty list gives an array
// of length 0.
DPtr<DintArray> ints(std::initializer_list<int32_t> values) {
  DPtr<DintArray> array = new DintArray(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (int32_t value : values) array->data[i++] = value;
  return array;
}

// A point as a two-entry array, x first.
DPtr<DintArray> ints(Point point) { return ints({point.x, point.y}); }

// Builds one row per value through ints, so Row must be a type that ints accepts; rows keep the
// order of the list.
template <class Row>
DPtr<DintArray2d> rows(std::initializer_list<Row> values) {
  DPtr<DintArray2d> table = new DintArray2d(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (const Row& row : values) table->data[i++] = ints(row).get();
  return table;
}

// Seven entries: the four key codes of kDebugKeys at 0 to 3, then three slots this function leaves
// as they are.
DPtr<DintArray> debugDigits() {
  DPtr<DintArray> digits = new DintArray(std::size(kDebugKeys) + kDebugDigitSlots);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kDebugKeys)); ++i)
    digits->data[i] = kDebugKeys[i];
  return digits;
}

// Steps of `milliseconds` at the fixed step length.
int32_t stepsOf(int32_t milliseconds) { return milliseconds / GameLib::s_stepInterval; }

// All three tick lengths start at the library's step interval; readTickLengths later replaces the
// draw and process ticks from the language table.
void initTiming() {
  Game::s_drawTick = GameLib::s_stepInterval;
  Game::s_processTick = GameLib::s_stepInterval;
  Game::s_backgroundFramePeriod = GameLib::s_stepInterval;
  Game::s_gameState = kGameStateNewGame;
  ScreenCanvas::s_debugDigits = debugDigits();
}

void initPlayConstants() {
  // fpDiv of two plain integers gives their quotient in fixed point, as s_fixedHalf below shows,
  // so the radius is a third of a unit.
  const int32_t ballRadius = fpDiv(8, 24);
  Game::s_fixedOne = fpFromInt(1);
  Game::s_fixedHalf = fpDiv(1, 2);
  Game::s_paddleY = fpFromInt(7);
  Game::s_netY = fpDiv(23, 3);
  Game::s_bonusFloorY = fpFromInt(9);
  Game::s_lossDepth = fpDiv(10, 3);
  Game::s_ballLimitY = fpDiv(66, 10);
  Game::s_ballRadius = ballRadius;
  // Half the radius, found as the radius times the fixed-point half.
  Game::s_ballProbeOffset = fpMul(ballRadius, fpDiv(1, 2));
  // The radius in pixels, taken from s_unitPx as it stands at this call: with a 24 px unit, a
  // third of it gives 8. A later change of s_unitPx does not update this value.
  Game::s_ballRadiusPx = fpToInt(fpMul(ballRadius, fpFromInt(Game::s_unitPx)));
  // Integer division by the step interval: with 30 ms steps, 3000 ms gives 100 ticks and 2000 ms
  // gives 66, since the remainder is dropped.
  Game::s_ticks3s = stepsOf(3000);
  Game::s_ticks2s = stepsOf(2000);
  Game::s_scrollVelocity = fpDiv(1, 2);
  Game::s_gridExitTime = 0;
  Game::s_bgObjectTimer = -1;
  Game::s_playImagesLoaded = false;
  Game::s_gridStarted = false;
  Game::s_gridIndex = 0;
  Game::s_highestGrid = 0;
  Game::s_previousGrid = 0;
  Game::s_targetGrid = 0;
  Game::s_sharedAnimTicks = 0;
  Game::s_sharedAnimFrame = 0;
  Game::s_gameState = kGameStateNewGame;
  Game::s_cellsDestroyed = 0;
  Game::s_score = 0;
  Game::s_levelStartScore = 0;
  Game::s_levelWon = false;
  Game::s_firstLevelSet = true;
  Game::s_allLevelsDone = false;
  Game::s_loadStep = 0;
  Game::s_loadingImages = false;
  Game::s_needPlayImages = false;
  Game::s_needMenuImages = false;
  Game::s_keepImageSets = false;
  Game::s_restartMenuMusic = false;
  Game::s_clipToPlayfield = false;
  Game::s_levelIndex = 0;
  // The scroll speed starts equal to the scroll velocity, half a unit.
  Game::s_scrollSpeed = Game::s_scrollVelocity;
  Game::s_paddleSpeed = fpDiv(1, 4);
  Game::s_sinTable = tqm::gamelib::newSinTable();
  Game::s_tanTable = tqm::gamelib::newTanTable();
}

void initBubblesAndPages() {
  Game::s_bubbles = new DObjectArrayOf<GameBGBuble>(kBubblePoolSize);
  Game::s_bubbleRandom = new DRandom();
  Game::s_frameMetrics = new DintArray(4);
  Game::s_menuFrameInts = new DintArray(4);
  Game::s_pageTitle = u"";
  Game::s_playerName = u"NEMO";
  Game::s_virtualKeyboard = new VirtualKeyboard();
}

void initPlayTables() {
  // Fixed-point zone bounds of 0.4, 0.7, 1 and 2 units, in rising order.
  Game::s_paddleEdgeZones = ints({fpDiv(4, 10), fpDiv(7, 10), fpFromInt(1), fpFromInt(2)});
  Game::s_ballSpeeds = ints({fpDiv(7, 32), fpDiv(11, 50), fpDiv(14, 60), fpDiv(16, 62),
                             fpDiv(1, 150), fpDiv(15, 32)});
  Game::s_kindAnimDirections = ints({1, 1, 1, 1});
  Game::s_playRandom = new DRandom();
}

void initLayoutDefaults() {
  Game::s_progressFirstX = kDefaultProgressBar.firstX;
  Game::s_progressStepX = kDefaultProgressBar.stepX;
  const int32_t* segY = kDefaultProgressBar.segY;
  // Three offsets. paintProgressBar indexes them with 1 for a segment not yet reached and 2 for a
  // reached one, so it never reads entry 0.
  Game::s_progressSegY = ints({segY[0], segY[1], segY[2]});
  Game::s_hudLayout1 = ints(kDefaultHud.autoLed);
  Game::s_hudLayout2 = ints(kDefaultHud.timeLed);
  Game::s_hudLayout3 = ints(kDefaultHud.score);
  Game::s_hudLayout4 = ints(kDefaultHud.speedLed);
  const int32_t* pause = kDefaultHud.pauseRect;
  Game::s_pauseButtonRect = ints({pause[0], pause[1], pause[2], pause[3]});
  // Two rows, one for each entry of levelDigits.
  Game::s_levelInfoLayout1 = rows({kDefaultHud.levelDigits[0], kDefaultHud.levelDigits[1]});
  // A plain int rather than an array, unlike the layout statics around it.
  Game::s_levelInfoLayout2 = kDefaultMenu.levelInfoWidth;
  Game::s_levelInfoLayout3 = 7;
  Game::s_frameLayout1 = ints({40, -8});
  Game::s_frameLayout2 = ints({-39, -8});
  Game::s_layoutIndexes = ints({0, 2, 3, 0, 2, 3});
  const Point* anchors = kDefaultFrame.anchors;
  Game::s_menuLayout1 = rows({anchors[0], anchors[1], anchors[2], anchors[3], anchors[4], anchors[5]});
  Game::s_menuLayout2 = rows({kDefaultFrame.frameCorners[0], kDefaultFrame.frameCorners[1]});
  Game::s_menuLayout3 = rows({kDefaultFrame.textCorners[0], kDefaultFrame.textCorners[1]});
  Game::s_menuLayout4 = ints({130, 22});
}

void initPaddleTables() {
  // Three fixed-point widths: 2.3, 3 and 4 units.
  Game::s_paddleWidths = ints({fpDiv(23, 10), fpFromInt(3), fpFromInt(4)});
  Game::s_paddleMoveFrames = ints({0, 0, 0, 1, 1, 1, 0});
  Game::s_paddleIdleFrames = ints({0, 0, 0, 1, 1});
  Game::s_animHoldTimes = ints({30000, 20000, 10000, 1000, 1000});
}

}  // namespace

// Forwards to the sound manager without looping. It needs s_soundManager to be set, and both
// Game::release and releaseGameStatics clear it.
void Game::playSound(int32_t index, int32_t pan) { s_soundManager->play(index, false, pan); }

// Object statics not made here start null: this runs once per process.
void initGameStatics() {
  // The steps read GameLib::s_stepInterval, which must be set and nonzero before this call because
  // stepsOf divides by it.
  initTiming();
  initPlayConstants();
  initBubblesAndPages();
  initPlayTables();
  initLayoutDefaults();
  initPaddleTables();
  Game::s_random = new DRandom();
}

void releaseGameStatics() {
  // The library releases its application statics before any of the game's statics is cleared.
  GameLib::releaseApplicationStatics();
  Game::s_instance = nullptr;
  Game::s_random = nullptr;
  Game::s_sinTable = nullptr;
  Game::s_tanTable = nullptr;
  Game::s_softKeyImages = nullptr;
  Game::s_strEnterName = nullptr;
  ScreenCanvas::s_debugDigits = nullptr;
  Game::s_bubbleImages = nullptr;
  Game::s_backgroundStrips = nullptr;
  Game::s_bubbles = nullptr;
  Game::s_bubbleRandom = nullptr;
  Game::s_frameMetrics = nullptr;
  Game::s_menuFrameInts = nullptr;
  Game::s_pageTitle = nullptr;
  Game::s_hsNames = nullptr;
  Game::s_hsScores = nullptr;
  Game::s_playerName = nullptr;
  Game::s_virtualKeyboard = nullptr;
  Game::s_panelImage = nullptr;
  Game::s_paddleEdgeZones = nullptr;
  Game::s_ballSpeeds = nullptr;
  Game::s_effectFrameTicks = nullptr;
  Game::s_effectFrameCounts = nullptr;
  Game::s_animFrameTicks = nullptr;
  Game::s_animFrameCounts = nullptr;
  Game::s_grids = nullptr;
  Game::s_kindAnimTimers = nullptr;
  Game::s_kindAnimFrames = nullptr;
  Game::s_kindAnimDirections = nullptr;
  Game::s_playRandom = nullptr;
  Game::s_progressSegY = nullptr;
  Game::s_hudLayout1 = nullptr;
  Game::s_hudLayout2 = nullptr;
  Game::s_hudLayout3 = nullptr;
  Game::s_hudLayout4 = nullptr;
  Game::s_pauseButtonRect = nullptr;
  Game::s_levelInfoLayout1 = nullptr;
  // These two are plain ints and go back to 0 instead of null.
  Game::s_levelInfoLayout2 = 0;
  Game::s_levelInfoLayout3 = 0;
  Game::s_frameLayout1 = nullptr;
  Game::s_frameLayout2 = nullptr;
  Game::s_layoutIndexes = nullptr;
  Game::s_menuLayout1 = nullptr;
  Game::s_menuLayout2 = nullptr;
  Game::s_menuLayout3 = nullptr;
  Game::s_menuLayout4 = nullptr;
  Game::s_paddleWidths = nullptr;
  Game::s_paddleMoveFrames = nullptr;
  Game::s_paddleIdleFrames = nullptr;
  Game::s_animHoldTimes = nullptr;
  Game::s_soundManager = nullptr;
  Game::s_backPack = nullptr;
  Game::s_levelBackgrounds = nullptr;
  Game::s_particles = nullptr;
  Game::s_particleImages = nullptr;
  Game::s_teleportFxFrames = nullptr;
  Game::s_balls = nullptr;
  Game::s_bgObjects = nullptr;
  Game::s_bonuses = nullptr;
  Game::s_effects = nullptr;
  Game::s_cellEffects = nullptr;
  Game::s_sensors = nullptr;
  Game::s_touchButtons = nullptr;
  Game::s_siteUrl = nullptr;
  Game::s_strMenu = nullptr;
  Game::s_strSoundT = nullptr;
  Game::s_strNewgameT = nullptr;
  Game::s_strWapT = nullptr;
  Game::s_strRestartT = nullptr;
  Game::s_strQuitGame = nullptr;
  Game::s_strWapOpen = nullptr;
  Game::s_strQuitApp = nullptr;
  Game::s_strSound = nullptr;
  Game::s_strRestart = nullptr;
  // The only colour reset here, set back to white.
  Game::s_provColor = 0xFFFFFF;
  Game::s_progressPack = nullptr;
  Game::s_progressImages = nullptr;
  Game::s_backImage = nullptr;
  Game::s_platformImage = nullptr;
  Game::s_newImage = nullptr;
  Game::s_rateImage = nullptr;
  Game::s_strHelp = nullptr;
  Game::s_strScore = nullptr;
  Game::s_strResult = nullptr;
  Game::s_strAbout = nullptr;
  Game::s_strVersion = nullptr;
  Game::s_strDelete = nullptr;
  Game::s_strCancel = nullptr;
  Game::s_strDefault = nullptr;
  Game::s_strCntrls = nullptr;
  Game::s_strTask0 = nullptr;
  Game::s_strTask1 = nullptr;
  Game::s_strCntrl = nullptr;
  Game::s_panelPack = nullptr;
  Game::s_menuImagesLoaded = false;
  Game::s_cornerImages = nullptr;
  Game::s_headerImage = nullptr;
  Game::s_infoImage = nullptr;
  Game::s_menuPack = nullptr;
  Game::s_gamePack = nullptr;
  Game::s_strOk = nullptr;
  Game::s_strExit = nullptr;
  Game::s_strBack = nullptr;
  Game::s_strYes = nullptr;
  Game::s_strNo = nullptr;
}

}  // namespace zelvar
