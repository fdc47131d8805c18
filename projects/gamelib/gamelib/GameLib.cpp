#include "gamelib/GameLib.h"

#include <algorithm>
#include <string_view>

#include "common/io/D7zipInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/util/DVector.h"
#include "gamelib/ImageFont.h"
#include "gamelib/LangInfo.h"
#include "gamelib/LocalWords.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/program_end.h"
#include "platform/quit_signals.h"
#include "platform/time.h"
#include "win/io/DFileInputStream.h"
#include "win/lang/DSystem.h"
#include "win/microedition/lcdui/DDisplay.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::gamelib {

namespace {

using io::D7zipInputStream;
using io::DFileInputStream;
using io::DInputStream;
using lang::DExceptionBase;
using lang::DSystem;
using microedition::lcdui::DDisplay;
using microedition::lcdui::DFont;

constexpr const char16_t* kGameLibSource = u"..\\..\\gamelib\\GameLib";
constexpr int32_t kAnchorHCenter = 1;
constexpr int32_t kAnchorVCenter = 2;
constexpr int32_t kAnchorLeft = 4;
constexpr int32_t kAnchorTop = 16;
constexpr int32_t kAnchorBottom = 32;

// Blocks the loop; sleeping between readings lets a fake clock move. A quit signal cuts it short:
// no loop serves one meanwhile.
void waitSince(int64_t start, int64_t milliseconds) {
  while (now() - start < milliseconds && !platform::quitSignalPending()) DSystem::sleep(1);
}

bool isRuntimeFailure(const DExceptionBase& e) { return e.matches(lang::DExceptionCode::Any); }

constexpr LocalWords::Entry kDamagedDataEnglish[] = {
    {u"DATA_DAMAGED_T", u"Error!"},
    {u"DATA_DAMAGED", u"The game data \"game.dat\" is damaged."},
    {u"DATA_DAMAGED_ENTRY", u"The game data \"game.dat\" is damaged: \"%1\" cannot be read."},
};

LocalWords& damagedDataWords() {
  static LocalWords words(kDamagedDataEnglish);
  return words;
}

void tellPlayerOfFailure(const char16_t* text, const char16_t* title = u"Error!") {
  MessageBoxW(nullptr, text, title, MB_ICONSTOP);
}

DPtr<DString> withoutLeadingSlash(DPtr<DString> name) {
  return name->startsWith(u"/") ? name->substring(1) : name;
}

// The archive's size of the entry; -1 also when no archive is mounted.
int32_t archiveSize(DPtr<DString> entry) {
  try {
    return D7zipInputStream::getSize(entry);
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    return -1;
  }
}

// Look-up candidates: index -1 is the bare name, then each search-path prefix.
int32_t searchPathLength() { return GameLib::s_searchPath ? GameLib::s_searchPath->length : 0; }

DPtr<DString> candidate(DPtr<DString> bare, int32_t index) {
  if (index < 0) return bare;
  DPtr<DString> prefix = GameLib::s_searchPath[index];
  return prefix + bare;
}

DPtr<DInputStream> openArchiveEntry(DPtr<DString> entry) {
  try {
    return D7zipInputStream::open(entry);
  } catch (const DExceptionBase& e) {
    if (isRuntimeFailure(e)) GameLib::noteDamagedEntry(entry);
    throw;
  }
}

DPtr<DInputStream> openFile(DPtr<DString> name) {
  if (!name->startsWith(u"/")) name = u"/" + name;
  try {
    return DFileInputStream::open(name, false);
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    return nullptr;
  }
}

// "<width>x<height>.dat": the data of one screen size.
bool isResolutionFileName(std::u16string_view name) {
  const size_t cross = name.find(u'x');
  auto digits = [](std::u16string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  };
  return name.ends_with(u".dat") && cross != std::u16string_view::npos &&
         digits(name.substr(0, cross)) &&
         digits(name.substr(cross + 1, name.size() - cross - 1 - 4));
}

// A data set holds the data of at least one screen size; an archive without any is none.
bool archiveHoldsScreenData() {
  DPtr<util::DVector> names = D7zipInputStream::getCurrentArchive()->entryNames();
  for (int32_t i = 0; i < names->size(); ++i)
    if (isResolutionFileName(static_cast<DString*>(names->elementAt(i))->view())) return true;
  return false;
}

// A start-up that fails leaves the host's splash, or a screen begun, in the window; the message
// stands over a black one instead.
void blankScreen() {
  DPtr<DGraphics> graphics = ScreenCanvas::s_graphics;
  if (!graphics) return;
  graphics->setClip(0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
  graphics->setColor(0x000000);
  graphics->fillRect(0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
  ScreenCanvas::flushGraphics();
}

void dropFontTables() {
  ImageFont::s_images = nullptr;
  ImageFont::s_charsets = nullptr;
  ImageFont::s_glyphOffsets = nullptr;
  ImageFont::s_glyphWidths = nullptr;
  ImageFont::s_fontCount = 0;
}

// The separator is a process-wide setting of the text tables; restored also on a failure.
class SeparatorScope {
 public:
  explicit SeparatorScope(char16_t separator) : m_saved(StringManager::s_separator) {
    StringManager::s_separator = separator;
  }
  ~SeparatorScope() { StringManager::s_separator = m_saved; }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  char16_t m_saved;
};

struct LogicalSizeRule {
  int32_t width;   // 0: any
  int32_t height;  // 0: any
  int32_t logicalWidth;
  int32_t logicalHeight;
};

// First match wins; a screen no row names keeps W x W.
constexpr LogicalSizeRule kLogicalSizes[] = {
    {320, 480, 352, 352}, {320, 240, 240, 208}, {320, 0, 320, 320}, {360, 0, 352, 352},
    {400, 240, 400, 208}, {400, 0, 400, 400},   {208, 208, 176, 176}, {208, 0, 240, 208},
    {480, 272, 240, 240}, {480, 320, 240, 240}, {240, 240, 240, 208},
};

}  // namespace

DPtr<DString> getAppVersion() { return u"v1.4.3"; }

int64_t now() { return DSystem::currentTimeMillis(0); }

GameLib::GameLib() {
  s_instance = this;
  // A new run has read no language table.
  forgetDamagedDataTexts();
}

void GameLib::destroyApp(bool /*unconditional*/) {
  if (s_currentGame) s_currentGame->release();
  if (s_gameHooks.releaseGameStatics)
    s_gameHooks.releaseGameStatics();
  else
    releaseApplicationStatics();
  D7zipInputStream::closeArchive();
  platform::programEndBegins();
}

void GameLib::pauseApp() {
  if (s_currentGame) s_currentGame->interrupt();
  if (!ScreenCanvas::s_canvas) return;
  ScreenCanvas::s_canvas->keyPressed(-4);
  ScreenCanvas::s_canvas->keyReleased(-4);
  ScreenCanvas::s_canvas->selectKeySet(0);
}

DPtr<DString> GameLib::getAppProperty(DPtr<DString> key) {
  if (!key) return nullptr;
  if (key->equals(u"app.name")) return u"ZelvarOndel";
  if (key->equals(u"start_fullscreen")) return u"true";
  return nullptr;
}

void GameLib::startApp() {
  s_stepClock = now();
  s_searchPath = new DObjectArrayOf<DString>(1);
  s_searchPath->data[0] = DPtr<DString>(u"");
  GameScreen::s_random = new util::DRandom();
  try {
    D7zipInputStream::openArchive(u"game.dat", u"");
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    tellPlayerOfFailure(u"The game data \"game.dat\" is missing or cannot be read.");
    notifyDestroyed();
    return;
  }
  s_damagedEntry = nullptr;
  try {
    runStartUp();
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    blankScreen();
    endOnDamagedData();
  }
}

void GameLib::endOnDamagedData() {
  tellDamagedEntry(s_damagedEntry);
  // Dropped without its release: a game that loaded only in part would store its defaults over
  // the player's settings.
  s_currentGame = nullptr;
  s_instance->notifyDestroyed();
}

void GameLib::runStartUp() {
  ScreenCanvas::s_canvas = new ScreenCanvas();
  ScreenCanvas::s_canvas->setInputMode(1);
  DDisplay::getDisplay(this)->setCurrent(ScreenCanvas::s_canvas);
  readOptions();
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  s_resolutionSupported = resolutionDataExists(width, height);
  if (!s_resolutionSupported) {
    if (!archiveHoldsScreenData())
      failOnDamagedEntry(withoutLeadingSlash(getResolutionFileName(width, height)));
    showUnsupportedScreen();
    waitSince(now(), kRefusalMs);
    // The page is all the player sees of the refusal; the exit code tells it too.
    platform::noteFailedRun();
    notifyDestroyed();
    return;
  }
  s_versionText = getAppVersion();
  s_currentGame = nullptr;
  readSearchPath();
  computeLogicalSize();
  dropFontTables();
  ImageFont::loadFonts(this, u"", false);
  requireFont();
  chooseFirstScreen();
  s_stepClock = now();
}

// A data set without options leaves the flags off; options that cannot be read are damaged data.
void GameLib::readOptions() {
  DPtr<StringManager> options = new StringManager(false);
  options->load(u"/dat/options.dat", StringManager::kModeUtfRecords, true, false);
  GameScreen::s_noAboutUrl = options->getInt(u"NO_ABOUT_URL", 0) != 0;
  GameScreen::s_appExitButton = options->getInt(u"APP_EXIT_BUTTON", 0) != 0;
  s_showStartMessage = options->getInt(u"SHOW_START_MESSAGE", 0) != 0;
}

void GameLib::readSearchPath() {
  SeparatorScope separator(u'=');
  DPtr<StringManager> resolution = StringManager::createAndLoad(
      getResolutionFileName(ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight),
      StringManager::kModeBytes, false);
  DPtr<DString> path = resolution->getString(u"PATH");
  // Without its search path no picture of the screen can be found.
  if (path->equals(u"PATH") || path->length() == 0) {
    failOnDamagedEntry(withoutLeadingSlash(
        getResolutionFileName(ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight)));
  }
  s_searchPath = StringManager::split(path, u';');
  for (int32_t i = s_searchPath->length - 1; i >= 0; --i) {
    DPtr<DString> prefix = s_searchPath[i];
    if (!prefix->endsWith(u"/")) s_searchPath[i] = prefix + u"/";
  }
}

// Every text is drawn with the first strip of the picture font.
void GameLib::requireFont() {
  if (ImageFont::s_useSystemFont) return;
  const bool picture = ImageFont::s_images && ImageFont::s_images[0];
  if (picture && ImageFont::s_fontCount > 0) return;
  failOnDamagedEntry(resourceEntry(picture ? u"font_0.dat" : u"font_0.png"));
}

void GameLib::chooseFirstScreen() {
  DPtr<GameScreen> languageScreen =
      s_gameHooks.newLanguageScreen ? s_gameHooks.newLanguageScreen() : nullptr;
  if (languageScreen) languageScreen->load();
  if (languageScreen && !LangInfo::languageIdExists() && LangInfo::getLanguageCount() >= 2)
    s_currentGame = languageScreen;
  else
    showFirstScreen();
}

void GameLib::step() {
  // A sleep inside the step lasts as asked.
  platform::clearIdleHint();
  if (!s_resolutionSupported) {
    stepUnsupported();
    return;
  }
  const int64_t start = now();
  const int64_t lag = start - s_stepInterval - s_stepClock;
  if (lag > 16 * static_cast<int64_t>(s_stepInterval)) s_stepClock = now();
  if (lag >= 0) {
    s_stepClock += s_stepInterval;
    ScreenCanvas::processNextKey();
    runStep();
  }
  s_lastStepDuration = now() - start;
  // Keys wait in their queue for the step: until it falls due only input can give the loop work.
  platform::idleUntil(static_cast<uint64_t>(s_stepClock + s_stepInterval));
}

void GameLib::runStep() {
  // Data that fails during play (a picture loaded for a level) ends the game as at start-up.
  s_damagedEntry = nullptr;
  // The letter keyboard asks for typed text in each tick that it has focus.
  platform::setTextEntry(false);
  try {
    // A screen may replace itself during its tick; it lives until the tick returns.
    if (DPtr<GameScreen> current = s_currentGame) current->tick();
    if (s_lastStepDuration < s_stepInterval + (s_stepInterval >> 2)) repaintNow();
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    // A read gave way to a quit signal: the game, loaded whole, closes as asked and keeps what a
    // close keeps.
    if (platform::quitSignalPending())
      notifyDestroyed();
    else
      endOnDamagedData();
  }
}

void GameLib::stepUnsupported() {
  ScreenCanvas::processNextKey();
  showUnsupportedScreen();
  ScreenCanvas::s_graphics->drawString(u"Exit", 1, ScreenCanvas::s_screenHeight - 1,
                                       kAnchorLeft | kAnchorBottom);
  ScreenCanvas::flushGraphics();
  const ActionFlags& flags = ScreenCanvas::s_actionFlags;
  if ((flags.leftSoft || flags.pointerPressed) && s_currentGame) {
    s_currentGame->release();
    s_currentGame = nullptr;
    notifyDestroyed();
  }
}

void GameLib::exitApp() { s_instance->notifyDestroyed(); }

void GameLib::startGame() {
  if (s_currentGame) s_currentGame->release();
  s_currentGame = nullptr;
  s_currentGame = s_gameHooks.newGame();
  if (!GameScreen::s_sinTable && s_gameHooks.initGameStatics) s_gameHooks.initGameStatics();
  // What an earlier load found damaged but could do without is not this load's failure.
  s_damagedEntry = nullptr;
  try {
    s_currentGame->load();
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
    endOnDamagedData();
    return;
  }
  s_stepClock = now();
}

void GameLib::restartClock() { s_stepClock = now(); }

void GameLib::repaintNow() {
  DPtr<DGraphics> graphics = ScreenCanvas::s_graphics;
  if (s_currentGame) s_currentGame->paint(graphics);
  graphics->setClip(0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
  graphics->setColor(0xFFFFFF);
  ScreenCanvas::flushGraphics();
}

DPtr<io::DInputStream> GameLib::loadResource(DPtr<DString> name) {
  DPtr<DString> bare = withoutLeadingSlash(name);
  const int32_t prefixes = searchPathLength();
  for (int32_t i = -1; i < prefixes; ++i) {
    DPtr<DString> entry = candidate(bare, i);
    if (archiveSize(entry) >= 0) return openArchiveEntry(entry);
  }
  for (int32_t i = -1; i < prefixes; ++i)
    if (DPtr<DInputStream> file = openFile(candidate(bare, i))) return file;
  return nullptr;
}

DPtr<io::DInputStream> GameLib::requireResource(DPtr<DString> name) {
  DPtr<DInputStream> stream = loadResource(name);
  // Named as asked for: where the data set lacks it, no prefix says more.
  if (!stream) failOnDamagedEntry(withoutLeadingSlash(name));
  return stream;
}

int32_t GameLib::getResourceSize(DPtr<DString> name) {
  try {
    return D7zipInputStream::getSize(name);
  } catch (const DExceptionBase& e) {
    if (!isRuntimeFailure(e)) throw;
  }
  return DFileInputStream::open(name, false)->available();
}

DPtr<DString> GameLib::imageEntry(DPtr<DString> name) {
  DPtr<DString> bare = withoutLeadingSlash(name);
  const int32_t prefixes = searchPathLength();
  for (int32_t i = -1; i < prefixes; ++i) {
    for (const char16_t* extension : {u".png", u".jpg"}) {
      DPtr<DString> entry = candidate(bare, i) + extension;
      if (archiveSize(entry) >= 0) return entry;
    }
  }
  return nullptr;
}

DPtr<DImage> GameLib::loadImage(DPtr<DString> name) {
  DPtr<DString> entry = imageEntry(std::move(name));
  if (!entry) return nullptr;
  try {
    return DImage::createImage(entry, 0, false);
  } catch (const DExceptionBase& e) {
    if (isRuntimeFailure(e)) noteDamagedEntry(entry);
    throw;
  }
}

DPtr<DString> GameLib::resourceEntry(DPtr<DString> name) {
  DPtr<DString> bare = withoutLeadingSlash(name);
  const int32_t prefixes = searchPathLength();
  for (int32_t i = -1; i < prefixes; ++i)
    if (archiveSize(candidate(bare, i)) >= 0) return candidate(bare, i);
  return candidate(bare, prefixes > 0 ? 0 : -1);
}

void GameLib::noteDamagedEntry(DPtr<DString> entry) { s_damagedEntry = std::move(entry); }

void GameLib::failOnDamagedEntry(DPtr<DString> entry) {
  noteDamagedEntry(std::move(entry));
  lang::throwException(lang::DExceptionCode::IO, kGameLibSource, __LINE__);
}

void GameLib::tellDamagedEntry(DPtr<DString> entry) {
  // Reads give way to a quit signal, which no loop serves while the data loads: what they left
  // unread is no damage, and the program closes as asked.
  if (platform::quitSignalPending()) return;
  const LocalWords& words = damagedDataWords();
  const std::u16string text = entry ? words.text(u"DATA_DAMAGED_ENTRY", entry->view())
                                    : words.text(u"DATA_DAMAGED");
  tellPlayerOfFailure(text.c_str(), words.text(u"DATA_DAMAGED_T").c_str());
}

void GameLib::readDamagedDataTexts(const DPtr<StringManager>& table) {
  damagedDataWords().read(table);
}

void GameLib::forgetDamagedDataTexts() { damagedDataWords().forget(); }

DPtr<DString> GameLib::getResolutionFileName(int32_t width, int32_t height) {
  DPtr<DString> name = u"/";
  return name + width + u"x" + height + u".dat";
}

bool GameLib::resolutionDataExists(int32_t width, int32_t height) {
  return D7zipInputStream::getSize(getResolutionFileName(width, height)) >= 0;
}

void GameLib::computeLogicalSize() {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  s_logicalWidth = width;
  s_logicalHeight = width;
  if (width >= 640 && height >= 241) {
    s_logicalWidth = s_logicalHeight = 352;
  } else {
    for (const LogicalSizeRule& rule : kLogicalSizes) {
      if (rule.width != width || (rule.height != 0 && rule.height != height)) continue;
      s_logicalWidth = rule.logicalWidth;
      s_logicalHeight = rule.logicalHeight;
      break;
    }
  }
  if (DSystem::getIntProperty(u"platform.type") == 3 && height > 320)
    s_logicalWidth = s_logicalHeight = 352;
}

void GameLib::showUnsupportedScreen() {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<DGraphics> graphics = ScreenCanvas::s_graphics;
  graphics->setColor(0x000000);
  const int32_t line = DFont::getDefaultFont()->getHeight() + 5;
  const int32_t anchor = kAnchorHCenter | kAnchorTop;
  graphics->drawString(u"This screen", width / 2, height / 2 - line, anchor);
  graphics->drawString(u"resolution is", width / 2, height / 2, anchor);
  graphics->drawString(u"not supported!", width / 2, height / 2 + line, anchor);
  ScreenCanvas::flushGraphics();
}

void GameLib::showLogo() {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<DImage> logo = loadImage(u"quintaro");
  DPtr<DGraphics> graphics = ScreenCanvas::s_graphics;
  graphics->setColor(0xFFFFFF);
  graphics->setClip(0, 0, width, height);
  graphics->fillRect(0, 0, width, height);
  if (logo) graphics->drawImage(logo, width / 2, height / 2, kAnchorHCenter | kAnchorVCenter, 0);
  graphics->setColor(0x000000);
  graphics->drawString(s_versionText, kVersionInset, 0, 0);
  const int64_t shown = now();
  ScreenCanvas::flushGraphics();
  waitSince(shown, kSplashMs);
  startGame();
}

void GameLib::showStartMessage() {
  if (!s_gameHooks.newStartMessageScreen) {
    showLogo();
    return;
  }
  DPtr<GameScreen> screen = s_gameHooks.newStartMessageScreen();
  screen->load();
  s_currentGame = screen;
}

void GameLib::showFirstScreen() {
  if (s_showStartMessage)
    showStartMessage();
  else
    showLogo();
}

void GameLib::releaseApplicationStatics() {
  s_instance = nullptr;
  s_currentGame = nullptr;
  s_searchPath = nullptr;
  ScreenCanvas::s_graphics = nullptr;
  ScreenCanvas::s_canvas = nullptr;
  s_versionText = nullptr;
  LangInfo::release();
}

}  // namespace tqm::gamelib
