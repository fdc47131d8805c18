#pragma once
// The game's full-screen state object and the game's shared state. All state that screens and
// play share lives in class statics of Game (the few the game library reads or writes live in
// gamelib::GameScreen and are named here through Game as well). Positions, speeds and sizes of
// play are 16.16 fixed point in playfield units, the field being 10.0 units wide.
//
// Names used elsewhere for the same statics:
//   s_menuLayout1..4 = s_frameAnchors, s_frameCorners, s_textCorners, s_titlePos;
//   s_frameLayout1/2 = s_leftSoftKeyTextPos, s_rightSoftKeyTextPos;
//   s_hudLayout1..4 = s_autoLedPos, s_timeLedPos, s_scorePos, s_speedLedPos;
//   s_levelInfoLayout1/2 = s_levelDigitPos, s_levelInfoWidth; s_highestGrid = s_deepestGrid;
//   s_ticks3s ~ s_ledBlinkTicks (there 3000 / s_processTick); s_frameMetrics ~ s_textRect
//   (item 2 the width); s_menuFrameInts ~ s_frameRect; s_loadingImages = s_loadingScreen;
//   s_frameStrips = s_borderStrips; GameLib::s_versionText = GameLib::s_appVersion;
//   ScreenCanvas::s_pointerPrevY = s_prevPointerY.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "common/util/DRandom.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameScreen.h"
#include "gamelib/SoundManager.h"
#include "gamelib/VirtualKeyboard.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "zelvar/application/SiteOpening.h"

namespace zelvar {

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageManager;
using tqm::gamelib::SoundManager;
using tqm::gamelib::VirtualKeyboard;
using tqm::lang::DintArray;
using tqm::lang::DintArray2d;
using tqm::lang::DintArray3d;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;
using tqm::util::DRandom;

// Frames of one base name, base + "0", base + "1", ...
using FrameSet = tqm::lang::DTypedArray<GameImage>;
using FrameSets = DObjectArrayOf<FrameSet>;
// Lines of a prompt's message.
using TextLines = DObjectArrayOf<DString>;

class Accelerometer;
class CustomControls;
// Sound types of the sound list, as the sound manager stops, pauses and resumes them.
inline constexpr int32_t kMenuSoundType = 0;
inline constexpr int32_t kPlaySoundType = 1;
// Raw code of the left soft key in ScreenCanvas::s_keyCode.
inline constexpr int32_t kLeftSoftKeyCode = -6;
// The canvas's key set of the player's own assignments; set 0 holds the defaults.
inline constexpr int32_t kPlayerKeySet = 1;

class GameBGBuble;
class GameMenu;
class ItemBall;
class ItemBgObject;
class ItemBonus;
class ItemEffect;
class ItemSensor;
class TouchButton;
struct ScrollOffset;

class Game : public tqm::gamelib::GameScreen {
 public:
  DOBJECT_CLASS_NAME(Game)

  // Becomes s_instance and puts the application state back to 0.
  Game();

  // The loading sequence, release, paint dispatcher and application-state machine.
  void load() override;
  void release() override;
  void paint(DPtr<DGraphics> graphics) override;
  void tick() override;
  // Pause: bubbles back on, the new-game prompt asks again, and from play the main menu comes
  // up with "continue" selected and the play sounds paused.
  void interrupt() override;

  // Sound `index` of the sound list, once, at `pan` (-128 left .. 127 right).
  static void playSound(int32_t index, int32_t pan);

  // Record 1 of the store "CFG" (see Settings.h): read into the sound manager's kept volumes,
  // the options menu, the level lists and the statics (a missing, short or stale record gives
  // the defaults for what it cannot supply; leaves key set 0 selected), and written back (a
  // failure leaves the previous record in place).
  static void loadSettings();
  static void saveSettings();
  // Re-reads the table after a language change: texts, tick lengths, every menu's items and the
  // key screen's texts.
  static void reloadLanguage();

  // -1 until the new-game prompt is answered (0 or 1).
  int32_t m_newGameAnswer = -1;
  // The web site, once the player asked for it, until the desktop has decided.
  SiteOpening m_siteOpening;

  // The most recently constructed screen; play interrupts through it.
  static inline DPtr<Game> s_instance;

  // --- Statics that initGameStatics sets ---------------------------------------------------
  static inline int32_t s_drawTick = 0;
  // Milliseconds per game step, for turning durations into step counts.
  static inline int32_t s_processTick = 0;
  static inline int64_t s_backgroundFramePeriod = 0;

  static inline int32_t s_fixedOne = 0;
  static inline int32_t s_fixedHalf = 0;
  static inline int32_t s_paddleY = 0;
  // The net line of the ball step; with s_lossDepth the loss line.
  static inline int32_t s_netY = 0;
  // A falling capsule below this is lost.
  static inline int32_t s_bonusFloorY = 0;
  static inline int32_t s_lossDepth = 0;
  // y of a ball lying on the paddle.
  static inline int32_t s_ballLimitY = 0;
  static inline int32_t s_ballRadius = 0;
  static inline int32_t s_ballProbeOffset = 0;
  static inline int32_t s_ballRadiusPx = 0;
  static inline int32_t s_ticks3s = 0;
  static inline int32_t s_ticks2s = 0;
  static inline int32_t s_scrollVelocity = 0;
  static inline int32_t s_gridExitTime = 0;
  // Steps until the next background object; below 1 it is reloaded.
  static inline int32_t s_bgObjectTimer = 0;
  static inline bool s_playImagesLoaded = false;
  static inline bool s_gridStarted = false;
  static inline int32_t s_gridIndex = 0;
  static inline int32_t s_highestGrid = 0;
  static inline int32_t s_previousGrid = 0;
  static inline int32_t s_targetGrid = 0;
  static inline int32_t s_sharedAnimTicks = 0;
  static inline int32_t s_sharedAnimFrame = 0;
  static inline int32_t s_cellsDestroyed = 0;
  static inline int32_t s_score = 0;
  // The score when the current level began.
  static inline int32_t s_levelStartScore = 0;
  static inline bool s_levelWon = false;
  // Built-in set A; false: set B.
  static inline bool s_firstLevelSet = false;
  static inline bool s_allLevelsDone = false;
  static inline int32_t s_loadStep = 0;
  // Set while the play images load.
  static inline bool s_loadingImages = false;
  static inline bool s_needPlayImages = false;
  static inline bool s_needMenuImages = false;
  static inline bool s_keepImageSets = false;
  static inline bool s_restartMenuMusic = false;
  static inline bool s_clipToPlayfield = false;
  static inline int32_t s_levelIndex = 0;
  static inline int32_t s_scrollSpeed = 0;
  // Paddle movement per move step.
  static inline int32_t s_paddleSpeed = 0;

  static inline DPtr<DObjectArrayOf<GameImage>> s_bubbleImages;
  static inline DPtr<DObjectArrayOf<DImage>> s_backgroundStrips;
  static inline DPtr<DObjectArrayOf<GameBGBuble>> s_bubbles;
  static inline DPtr<DRandom> s_bubbleRandom;

  // Menu frame metrics; item 2 is the width dialog texts wrap to.
  static inline DPtr<DintArray> s_frameMetrics;
  static inline DPtr<DintArray> s_menuFrameInts;
  static inline DPtr<DString> s_pageTitle;
  static inline DPtr<DObjectArrayOf<DString>> s_hsNames;
  static inline DPtr<DintArray> s_hsScores;
  static inline DPtr<DString> s_playerName;
  static inline DPtr<VirtualKeyboard> s_virtualKeyboard;
  static inline DPtr<GameImage> s_panelImage;

  // Rebound zones at the paddle ends.
  static inline DPtr<DintArray> s_paddleEdgeZones;
  // Ball (and capsule launch) speed per speed level 0..3, projectile speed, and 15/32.
  static inline DPtr<DintArray> s_ballSpeeds;
  static inline DPtr<DintArray> s_effectFrameTicks;
  static inline DPtr<DintArray> s_effectFrameCounts;
  static inline DPtr<DintArray> s_animFrameTicks;
  static inline DPtr<DintArray> s_animFrameCounts;
  // Cell words per grid, row 0..5 and column 0..9.
  static inline DPtr<DintArray3d> s_grids;
  static inline DPtr<DintArray> s_kindAnimTimers;
  static inline DPtr<DintArray> s_kindAnimFrames;
  static inline DPtr<DintArray> s_kindAnimDirections;
  // Level loader, balls, background objects and play.
  static inline DPtr<DRandom> s_playRandom;

  // Layout defaults; the loading sequence replaces them for the screen sizes it knows.
  static inline int32_t s_progressFirstX = 0;
  static inline int32_t s_progressStepX = 0;
  static inline DPtr<DintArray> s_progressSegY;
  static inline DPtr<DintArray> s_hudLayout1;
  static inline DPtr<DintArray> s_hudLayout2;
  static inline DPtr<DintArray> s_hudLayout3;
  static inline DPtr<DintArray> s_hudLayout4;
  static inline DPtr<DintArray> s_pauseButtonRect;
  static inline DPtr<DintArray2d> s_levelInfoLayout1;
  static inline int32_t s_levelInfoLayout2 = 0;
  static inline int32_t s_levelInfoLayout3 = 0;
  static inline DPtr<DintArray> s_frameLayout1;
  static inline DPtr<DintArray> s_frameLayout2;
  static inline DPtr<DintArray> s_layoutIndexes;
  static inline DPtr<DintArray2d> s_menuLayout1;
  static inline DPtr<DintArray2d> s_menuLayout2;
  static inline DPtr<DintArray2d> s_menuLayout3;
  static inline DPtr<DintArray> s_menuLayout4;

  // Paddle width per size step 0..2.
  static inline DPtr<DintArray> s_paddleWidths;
  // Paddle end frame by move counter 1..7.
  static inline DPtr<DintArray> s_paddleMoveFrames;
  static inline DPtr<DintArray> s_paddleIdleFrames;
  // Hold time in ms per sprite-animation kind.
  static inline DPtr<DintArray> s_animHoldTimes;

  // --- Statics that other parts of the game set --------------------------------------------
  static inline int32_t s_returnState = 0;
  static inline bool s_soundPresent = true;
  static inline bool s_bubblesVisible = true;
  static inline bool s_backgroundAnimOn = false;
  // External level packs found; the probe starts at "external_0".
  static inline int32_t s_worldCount = 0;
  static inline int32_t s_gridCount = 5;
  static inline int32_t s_autoSpeedTimer = 500;
  // Pixels per playfield unit.
  static inline int32_t s_unitPx = 12;
  static inline int32_t s_speedLevel = 0;
  static inline bool s_particlesOff = false;
  static inline bool s_bgObjectsOff = false;
  static inline bool s_pointerFollow = false;
  static inline bool s_tiltControl = false;
  static inline DPtr<SoundManager> s_soundManager;

  // --- Statics of the rules of play --------------------------------------------------------
  // Playfield origin and right edge, outer wall and panel line, in pixels (the play layout
  // sets them).
  static inline int32_t s_fieldX = 4;
  static inline int32_t s_fieldY = 4;
  static inline int32_t s_fieldRight = 0;
  static inline int32_t s_wallLeftX = 0;
  static inline int32_t s_panelY = 0;
  // Particles of a cell hit or a wall spark.
  static inline int32_t s_hitParticles = 8;
  // Ball pool length; its last s_projectileSlots entries carry projectiles.
  static inline int32_t s_ballLimit = 25;
  static inline int32_t s_projectileSlots = 10;
  static inline int32_t s_subSteps = 4;
  static inline int32_t s_subStepShift = 2;
  static inline int32_t s_paddleBounceTicks = 3;
  // -1: the built-in level pack; n: "/dat/external_" + n + ".zl2".
  static inline int32_t s_worldIndex = -1;
  static inline bool s_clockBonusOn = false;
  static inline int32_t s_gunCycle = 0;
  static inline int32_t s_gunSway = 0;
  static inline int32_t s_backgroundFrame = 0;
  static inline int64_t s_backgroundFrameTimer = 0;
  static inline int32_t s_backgroundScroll = 0;
  static inline bool s_bubblesReady = false;
  static inline DPtr<ImageManager> s_backPack;
  // Background name per level index.
  static inline DPtr<DObjectArrayOf<DString>> s_levelBackgrounds;
  // 100 records {active, x, y, vx, vy, age}.
  static inline DPtr<DintArray2d> s_particles;
  static inline DPtr<DObjectArrayOf<GameImage>> s_particleImages;
  // The teleport flash strip ("fx_tel").
  static inline DPtr<DObjectArrayOf<GameImage>> s_teleportFxFrames;
  static inline DPtr<DObjectArrayOf<ItemBall>> s_balls;
  static inline DPtr<DObjectArrayOf<ItemBgObject>> s_bgObjects;
  static inline DPtr<DObjectArrayOf<ItemBonus>> s_bonuses;
  static inline DPtr<DObjectArrayOf<ItemEffect>> s_effects;
  // The teleports of the current grid.
  static inline DPtr<DObjectArrayOf<ItemEffect>> s_cellEffects;
  static inline DPtr<DObjectArrayOf<ItemSensor>> s_sensors;
  // Fire, pause, up, down.
  static inline DPtr<DObjectArrayOf<TouchButton>> s_touchButtons;

  // --- Frames of play, fetched from the game pack by loadPlayImages ------------------------
  // Background creatures by kind: each left-swimming set followed by its mirror.
  static inline DPtr<FrameSets> s_bgObjectFrames;
  // By BallFrameSet.
  static inline DPtr<FrameSets> s_ballFrames;
  // By TrailFrameSet.
  static inline DPtr<FrameSets> s_trailFrames;
  static inline DPtr<FrameSet> s_splashFrames;
  // The paddle by size step.
  static inline DPtr<FrameSet> s_paddleFrames;
  // Radio antenna animation per size step.
  static inline DPtr<FrameSets> s_gluePaddleFrames;
  static inline DPtr<FrameSet> s_paddleLeftEdgeFrames;
  static inline DPtr<FrameSet> s_paddleRightEdgeFrames;
  static inline DPtr<FrameSet> s_gunFrames;
  static inline DPtr<FrameSet> s_gunFrames2;
  static inline DPtr<FrameSet> s_gunRightFrames;
  static inline DPtr<FrameSet> s_gunLeftFrames;
  // Paddle body overlay per size step: frames 0 and 1 idle, 2 hit.
  static inline DPtr<FrameSets> s_icePaddleFrames;
  static inline DPtr<GameImage> s_solidBlockImage;
  static inline DPtr<GameImage> s_hardBlockImage;
  // Cell kinds 2..5.
  static inline DPtr<FrameSets> s_blockFrames;
  static inline DPtr<FrameSet> s_frozenFrames;
  static inline DPtr<FrameSet> s_bombFrames;
  static inline DPtr<FrameSet> s_growthFrames;
  // Frame 0 recharging, 1 ready.
  static inline DPtr<FrameSet> s_teleportFrames;
  // Per sensor kind: frame 0 closed .. last open.
  static inline DPtr<FrameSets> s_sensorFrames;
  // Capsule bodies by class.
  static inline DPtr<FrameSets> s_capsuleFrames;
  // Icon and capsule class per BonusKind 0..14.
  static inline DPtr<DObjectArrayOf<GameImage>> s_bonusImages;
  static inline DPtr<DintArray> s_bonusClasses;
  static inline DPtr<GameImage> s_antennaImage;
  static inline DPtr<FrameSet> s_explosionFrames;
  static inline DPtr<FrameSet> s_blockBreakFrames;
  static inline DPtr<FrameSet> s_iceBreakFrames;

  // --- Shared by the loading sequence, the paint dispatcher and the application tick -------
  // Texts of the current language.
  static inline DPtr<DString> s_siteUrl;
  static inline DPtr<DString> s_strMenu;
  // Prompt titles.
  static inline DPtr<DString> s_strSoundT;
  static inline DPtr<DString> s_strNewgameT;
  static inline DPtr<DString> s_strWapT;
  static inline DPtr<DString> s_strRestartT;
  // Prompt messages, wrapped to the text rectangle's width.
  static inline DPtr<TextLines> s_strQuitGame;
  static inline DPtr<TextLines> s_strWapOpen;
  static inline DPtr<TextLines> s_strQuitApp;
  static inline DPtr<TextLines> s_strSound;
  static inline DPtr<TextLines> s_strRestart;
  // "ProvColor", read once at start-up; nothing draws with it.
  static inline int32_t s_provColor = 0xFFFFFF;

  // Pictures of the loading screen and the main menu.
  static inline DPtr<ImageManager> s_progressPack;
  // "progressBar", "progressBarOff", "progressBarOn"; entries the pack lacks stay null.
  static inline DPtr<DObjectArrayOf<GameImage>> s_progressImages;
  // Present only while the loading sequence runs.
  static inline DPtr<DImage> s_backImage;
  static inline DPtr<DImage> s_platformImage;
  static inline DPtr<DImage> s_newImage;
  // Top-right corner of the main menu.
  static inline DPtr<DImage> s_rateImage;

  // --- Texts of the text pages and the key screen, the keys and the panel pack -------------
  static inline DPtr<DString> s_strHelp;
  static inline DPtr<DString> s_strScore;
  static inline DPtr<DString> s_strResult;
  static inline DPtr<DString> s_strAbout;
  static inline DPtr<DString> s_strVersion;
  static inline DPtr<DString> s_strDelete;
  static inline DPtr<DString> s_strCancel;
  static inline DPtr<DString> s_strDefault;
  static inline DPtr<DString> s_strCntrls;
  // Tasks of the level box: below the last grid, and on it.
  static inline DPtr<DString> s_strTask0;
  static inline DPtr<DString> s_strTask1;
  // Row names of the key screen, up, down, left, right, fire.
  static inline DPtr<DObjectArrayOf<DString>> s_strCntrl;
  // The key assignment (made and released by the menus).
  static DPtr<CustomControls> s_customControls;
  // "img/panel.pack", opened by the loading sequence.
  static inline DPtr<ImageManager> s_panelPack;

  // --- The menu side's packs, pictures, texts and pages ------------------------------------
  static inline DPtr<ImageManager> s_menuPack;  // "img/menu.pack"
  static inline DPtr<ImageManager> s_gamePack;  // "img/game.pack"
  static inline DPtr<DImage> s_infoImage;       // "info"; null when the data has none
  static inline DPtr<DImage> s_headerImage;     // "header0"; may be null
  // "border-lt", "border-rt".
  static inline DPtr<DObjectArrayOf<GameImage>> s_cornerImages;
  static inline bool s_menuImagesLoaded = false;
  static inline DPtr<DString> s_strOk;
  static inline DPtr<DString> s_strExit;
  static inline DPtr<DString> s_strBack;
  static inline DPtr<DString> s_strYes;
  static inline DPtr<DString> s_strNo;
  // The menu pages (made and released by the menus).
  static DPtr<GameMenu> s_mainMenu;
  static DPtr<GameMenu> s_optionsMenu;
  static DPtr<GameMenu> s_worldMenu;
  static DPtr<GameMenu> s_levelMenuA;
  static DPtr<GameMenu> s_levelMenuB;
  static DPtr<DObjectArrayOf<GameMenu>> s_packLevelMenus;
  // The level list in use: one of the three kinds above.
  static DPtr<GameMenu> s_levelMenu;

  // --- The player's hands on play ----------------------------------------------------------
  // Counts 2, 1, 0 while an up or down touch button is held: they act every third step.
  static inline int32_t s_touchRepeat = 0;
  // The touch button selected in the previous step, -1 none.
  static inline int32_t s_lastTouchButton = -1;
  // Set when the pointer placed the paddle; the tilt then needs a strong reading to move it.
  static inline bool s_pointerSteered = false;
  // Pointer y where the last radio drag was measured from.
  static inline int32_t s_dragStartY = 0;
  static inline int32_t s_tiltGain = 0xB336;
  // Null without a tilt sensor; defined beside its class in play.
  static DPtr<Accelerometer> s_accelerometer;
  // The side the last wake bubbles came from: -1 left, 1 right, 0 none yet.
  static inline int32_t s_paddleWakeDir = 0;

  // --- The play layout (set once by layoutPlayScreen) --------------------------------------
  // The in-game panel's left edge; right-aligned when the panel is wider than the screen.
  static inline int32_t s_panelX = 0;
  // 2 x the ball radius (16.16): a glued ball is drawn this far above the paddle.
  static inline int32_t s_ballDiameter = 0;
  // Steps per shared animation frame, and the shared frame count (the antenna's).
  static inline int32_t s_sharedAnimPeriod = 1;
  static inline int32_t s_sharedAnimFrameCount = 1;
  // The rocket's flame relative to the rocket, pixels.
  static inline int32_t s_rocketFlameDX = 0;
  static inline int32_t s_rocketFlameDY = 0;
  static inline bool s_playLayoutDone = false;

  // --- The view's scroll between grids -----------------------------------------------------
  // Offsets of layers A, B and C (GridStart.h); defined beside their type in play.
  static ScrollOffset s_scrollA;
  static ScrollOffset s_scrollB;
  static ScrollOffset s_scrollC;
  // 16.16 remainder of the background drift.
  static inline int32_t s_scrollDrift = 0;

  // --- The play-state machine's own marks --------------------------------------------------
  // Set at every grid start; launching or moving the paddle hides the level box.
  static inline bool s_readyHint = false;
  // Clock reading when the level was lost.
  static inline int64_t s_lostTime = 0;

 private:
  // The menus put the main menu up with "continue" selected when play is interrupted.
  void selectContinueInMainMenu();
};

// Hands the game's screens and statics to the application object (GameLib::s_gameHooks).
void installGameHooks();
// Makes the statics above that must exist before the first screen loads; once per run.
void initGameStatics();
// Drops the application's statics, then every game static.
void releaseGameStatics();

}  // namespace zelvar
