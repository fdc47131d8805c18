#pragma once
// The game's application object, which the host creates, starts, steps and destroys: the
// start-up order, the current screen, resource and image look-up through a search path, the
// resolution check with its refusal page, the splash, and the fixed 42 ms step.
//
// Namespaces: the game library is tqm::gamelib; the game application (projects/zelvar/src/zelvar)
// is zelvar. The library includes nothing of the game: the game supplies its screens and its
// statics' life cycle through GameLib::s_gameHooks, and the game statics that the library uses
// live in GameScreen.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "gamelib/GameScreen.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::gamelib {

using lang::DObjectArrayOf;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DImage;

class StringManager;

// What the game application supplies. A missing language or start-message screen is left out
// of start-up: the first screen follows at once.
struct GameHooks {
  // A new `Game`.
  DPtr<GameScreen> (*newGame)() = nullptr;
  // Makes the game's statics; run once, before the first game loads.
  void (*initGameStatics)() = nullptr;
  // Drops every static, the library's first (GameLib::releaseApplicationStatics).
  void (*releaseGameStatics)() = nullptr;
  // The language choice, which calls GameLib::showFirstScreen once a language is chosen.
  DPtr<GameScreen> (*newLanguageScreen)() = nullptr;
  DPtr<GameScreen> (*newStartMessageScreen)() = nullptr;
};

// "v1.4.3": shown by the splash and the paint dispatcher.
DPtr<DString> getAppVersion();

// The platform clock in milliseconds, which the game's steps and timers read.
int64_t now();

class GameLib : public microedition::midlet::DMIDlet {
 public:
  DOBJECT_CLASS_NAME(GameLib)

  static constexpr int32_t kStepInterval = 42;
  static constexpr int64_t kRefusalMs = 2000;
  static constexpr int64_t kSplashMs = 1000;

  // Becomes s_instance; the damaged-data message is English again.
  GameLib();

  // Releases the current screen, which saves what the game keeps, and the statics; the program's
  // end then only lets go (platform::programEndBegins).
  void destroyApp(bool unconditional) override;
  // Interrupts the current screen and queues a press and release of the back key (-4).
  void pauseApp() override;
  void startApp() override;
  // At most one fixed step per call, painted unless the previous call was slow. A step that
  // fails ends the application as a failed start-up does.
  void step() override;
  DPtr<DString> getAppProperty(DPtr<DString> key) override;

  static void exitApp();
  // Replaces the current screen by a new game. A game that cannot load ends the application
  // as a failed start-up does (endOnDamagedData).
  static void startGame();
  // The next step falls due one interval from now.
  static void restartClock();
  // Paints the current screen with the full clip and white, then pushes the frame.
  static void repaintNow();
  // The bare name, then each search-path prefix: first in the archive, then, only when the
  // archive has none of them, as files. Null when not found; an archive entry found that cannot
  // be read is noted as damaged and its failure passed on.
  static DPtr<io::DInputStream> loadResource(DPtr<DString> name);
  // loadResource of what the data set must hold: one that is missing is damaged data too, named
  // as asked for.
  static DPtr<io::DInputStream> requireResource(DPtr<DString> name);
  // Archive size, or the file's available count when no archive is mounted.
  static int32_t getResourceSize(DPtr<DString> name);
  // From the archive only: for the bare name, then each prefix, ".png" before ".jpg". Null when
  // none is found; an entry that is found but does not read or decode is noted as damaged and
  // its failure passed on.
  static DPtr<DImage> loadImage(DPtr<DString> name);
  // The archive entry loadImage reads for `name`; null when there is none.
  static DPtr<DString> imageEntry(DPtr<DString> name);
  // The archive entry a resource is read from: the first candidate present, else the one it is
  // looked for under first (the first search-path prefix).
  static DPtr<DString> resourceEntry(DPtr<DString> name);
  // Remembers the entry that a loader found missing or unreadable where the game needs it; a
  // start-up or load that then fails names it to the player.
  static void noteDamagedEntry(DPtr<DString> entry);
  // Notes `entry` and fails with DIOException.
  [[noreturn]] static void failOnDamagedEntry(DPtr<DString> entry);
  // Tells the player that `entry` of "game.dat" (null: an entry not known) cannot be read,
  // without ending the application; nothing while a quit signal is pending. In English until
  // readDamagedDataTexts takes the words of the player's language, as the failure may come before
  // the table is read or be in it.
  static void tellDamagedEntry(DPtr<DString> entry);
  // The words of that message from the language table `table` ("DATA_DAMAGED_T", the title;
  // "DATA_DAMAGED" and "DATA_DAMAGED_ENTRY", "%1" standing for the entry); English for a key
  // it lacks.
  static void readDamagedDataTexts(const DPtr<StringManager>& table);
  // Back to the English words.
  static void forgetDamagedDataTexts();
  static DPtr<DString> getResolutionFileName(int32_t width, int32_t height);
  // s_searchPath from the screen size's resolution file; one without a search path is damaged:
  // noted, then DIOException.
  static void readSearchPath();
  static bool resolutionDataExists(int32_t width, int32_t height);
  static void computeLogicalSize();
  static void showUnsupportedScreen();
  static void showLogo();
  static void showStartMessage();
  static void showFirstScreen();
  // Drops the application-level statics and the languages.
  static void releaseApplicationStatics();

  static inline DPtr<GameLib> s_instance;
  // The last entry noted by noteDamagedEntry; null while none is.
  static inline DPtr<DString> s_damagedEntry;
  static inline DPtr<GameScreen> s_currentGame;
  // Directory prefixes, each ending with "/".
  static inline DPtr<DObjectArrayOf<DString>> s_searchPath;
  static inline DPtr<DString> s_versionText;
  // How far the version text stands in from the screen's left edge: at 0 its first letter is cut.
  static constexpr int32_t kVersionInset = 2;
  static inline int32_t s_logicalWidth = 0;
  static inline int32_t s_logicalHeight = 0;
  static inline bool s_resolutionSupported = false;
  static inline bool s_showStartMessage = false;

  static inline int32_t s_stepInterval = kStepInterval;
  // Time of the last step that fell due.
  static inline int64_t s_stepClock = 0;
  // How long the previous call of step took.
  static inline int64_t s_lastStepDuration = 0;

  static inline GameHooks s_gameHooks;

 private:
  void runStartUp();
  // Tells the player which entry of "game.dat" the game cannot use (MessageBoxW) and ends the
  // application; the current screen is dropped unreleased.
  static void endOnDamagedData();
  // The due step's tick and paint.
  void runStep();
  void stepUnsupported();
  static void readOptions();
  // A start-up without the picture font's first strip fails on the strip's entry.
  static void requireFont();
  static void chooseFirstScreen();
};

}  // namespace tqm::gamelib
