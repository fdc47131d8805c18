// "game.dat" with one entry missing or cut to half its bytes: the game starts through the real
// loaders up to its main menu, or it tells the player which entry it cannot use and ends; it
// never lets a failure escape to the host, never crashes and never hangs. Runs in this process:
// each case starts the application afresh over its own archive. The screen is the smallest, the
// quickest to load; its archive leaves out the folders of the other screens, which the start-up
// thereby shows it never needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/io/DArchive.h"
#include "common/io/D7zipInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "platform/notices.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "support/Narrow.h"
#include "support/ZipBuilder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"

namespace game_test {
namespace damaged_data_test {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DPtr;
using tqm::lang::DString;
using zelvar::Game;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Steps after start-up before a run that has not reached the main menu counts as hung: the
// start-up screens and the sound prompt take a few each.
constexpr int kStepLimit = 200;
// Main-menu frames painted before the run counts as started.
constexpr int kMenuFrames = 3;
constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 220;
constexpr char kResolutionFile[] = "176x220.dat";

std::string narrowOf(const DPtr<DString>& text) { return narrow(text->view()); }

// The screen's picture folder, as its resolution file names it ("PATH=r176/").
std::string screenFolder(const Entries& entries) {
  for (const auto& [name, bytes] : entries) {
    if (name != kResolutionFile) continue;
    const size_t start = bytes.find('=') + 1;
    return bytes.substr(start, bytes.find('/') + 1 - start);
  }
  return "";
}

// Entries in a folder of another screen's pictures: "r<digits>/...".
bool isOtherScreensPicture(const std::string& name, const std::string& folder) {
  return name.size() > 1 && name[0] == 'r' && std::isdigit(static_cast<unsigned char>(name[1])) &&
         name.compare(0, folder.size(), folder) != 0;
}

// Every entry of the built data set the screen may look up, unpacked, in archive order.
const Entries& builtEntries() {
  static const Entries entries = [] {
    Entries out;
    TempProgramFolder folder;
    std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
    DPtr<tqm::io::DArchive> archive = tqm::io::DArchive::open(u"game.dat", u"");
    DPtr<tqm::util::DVector> names = archive->entryNames();
    for (int32_t i = 0; i < names->size(); ++i) {
      DPtr<DString> name = static_cast<DString*>(names->elementAt(i));
      DPtr<tqm::io::DInputStream> in = archive->openEntry(name);
      std::string bytes(static_cast<size_t>(archive->getEntrySize(name)), '\0');
      const int32_t got = bytes.empty() ? 0 : in->read(reinterpret_cast<int8_t*>(bytes.data()),
                                                      static_cast<int32_t>(bytes.size()));
      bytes.resize(static_cast<size_t>(std::max(got, 0)));
      out.emplace_back(narrowOf(name), std::move(bytes));
    }
    const std::string pictures = screenFolder(out);
    std::erase_if(out, [&](const auto& entry) { return isOtherScreensPicture(entry.first, pictures); });
    return out;
  }();
  return entries;
}

// The copies of an entry that a damaged archive holds, in order; none: left out.
using Change =
    std::function<std::vector<std::string>(const std::string& name, const std::string& bytes)>;

// The built archive with each entry as `change` leaves it; stored, as the reader takes either
// method alike, and with the sizes after the data, as the data set's writer streams them. The
// entry `unreadable` gets a CRC that its content does not have.
std::string archiveOf(const Change& change, const std::string& unreadable = "") {
  ZipBuilder zip;
  for (const auto& [name, bytes] : builtEntries())
    for (const std::string& data : change(name, bytes))
      zip.add({.name = name,
               .data = data,
               .method = 0,
               .dataDescriptor = true,
               .wrongCrc = name == unreadable});
  return zip.build();
}

// Removed, cut to its first half, refused by its CRC, replaced by random bytes with a right CRC,
// followed by a second copy of random bytes (the later copy is the one read), its local header
// damaged, or its directory record pointing at the previous entry's local header.
enum class Damage {
  Removed,
  Halved,
  Unreadable,
  Junk,
  JunkSecondCopy,
  LocalHeader,
  PointsAtThePrevious
};

// Bytes in which a table finds none of its keys.
std::string junk() {
  std::string bytes(2000, '\0');
  uint32_t seed = 1;
  for (char& c : bytes) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// The name of the entry before `name` in the built archive.
std::string entryBefore(const std::string& name) {
  const Entries& entries = builtEntries();
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i].first == name) return entries[i - 1].first;
  return "";
}

// The built archive with `damaged` damaged as `damage` says.
std::string archiveWith(const std::string& damaged, Damage damage) {
  std::string zip = archiveOf(
      [&](const std::string& name, const std::string& bytes) -> std::vector<std::string> {
        if (name != damaged) return {bytes};
        switch (damage) {
          case Damage::Removed: return {};
          case Damage::Halved: return {bytes.substr(0, bytes.size() / 2)};
          case Damage::Junk: return {junk()};
          case Damage::JunkSecondCopy: return {bytes, junk()};
          default: return {bytes};
        }
      },
      damage == Damage::Unreadable ? damaged : "");
  if (damage == Damage::LocalHeader) zip[recordsOf(zip, damaged).local] = 'Q';
  if (damage == Damage::PointsAtThePrevious) {
    putField(zip, recordsOf(zip, damaged).central + 42,
             static_cast<uint32_t>(recordsOf(zip, entryBefore(damaged)).local));
  }
  return zip;
}

struct Outcome {
  bool mainMenu = false;     // the main menu painted its frames
  bool played = false;       // a level was started
  bool paged = false;        // the help page was asked for
  bool refused = false;      // the page refusing a screen without data
  bool ended = false;        // the application ended itself
  std::string escaped;       // what escaped to the host, if anything
  std::vector<std::string> messages;
  std::vector<std::string> titles;
};

// How far a run goes: to the main menu; from there to the help page; or with fire on every
// screen after the main menu too, into the first level.
enum class Route { MainMenu, HelpPage, FirstLevel };

// The stored choice of the second language, German.
const std::string kGerman("\0\0\0\1", 4);
// The main menu's item that steps to the next language.
constexpr int32_t kLanguageItem = 2;

void stepOnce(GameCanvasScope& scope) {
  scope.clock.advance(GameLib::s_stepInterval);
  GameLib::s_instance->step();
}

// Moves the main menu to its language item, then fire once the page rests there: the game
// reads the next language's table.
void chooseNextLanguage(GameCanvasScope& scope) {
  const DPtr<zelvar::GameMenu>& menu = Game::s_mainMenu;
  menu->select(kLanguageItem);
  auto atRest = [&] {
    return menu->selected == kLanguageItem && menu->gliding == 0 && !menu->chosen;
  };
  for (int step = 0; step < kStepLimit && !atRest() && scope.application->isRunning(); ++step) {
    ScreenCanvas::clearActions();
    stepOnce(scope);
  }
  ScreenCanvas::s_actionFlags.anyKey = true;
  ScreenCanvas::s_actionFlags.fire = true;
  stepOnce(scope);
}

// Starts the game over `archive` and answers every screen before the main menu with fire, then
// goes on along `route`. With `language`, the stored choice of language: the game starts in it
// instead of asking. With `switchLanguage`, the main menu's language item is chosen first.
Outcome startOver(const std::string& archive, Route route = Route::MainMenu,
                  const std::string& language = "", bool switchLanguage = false) {
  Outcome outcome;
  GameCanvasScope scope(kScreenWidth, kScreenHeight);
  platform::clearNotices();
  zelvar::installGameHooks();
  scope.folder.writeFile("game.dat", archive);
  if (!language.empty()) scope.folder.writeFile("langid", language);
  int menuFrames = 0;
  bool switched = false;
  try {
    scope.application->startApp();
    const bool beyond = route != Route::MainMenu;
    for (int step = 0; step < (beyond ? 3 : 1) * kStepLimit && scope.application->isRunning();
         ++step) {
      if (Game::s_appState == zelvar::STATE_MAIN_MENU && GameLib::s_currentGame &&
          ++menuFrames > kMenuFrames) {
        if (switchLanguage && !switched) {
          chooseNextLanguage(scope);
          switched = true;
          continue;
        }
        if (!beyond) break;
        // The main menu's help item, once.
        if (route == Route::HelpPage && !outcome.paged) {
          Game::s_appState = zelvar::STATE_HELP;
          outcome.paged = true;
        }
      }
      outcome.played = outcome.played || Game::s_appState == zelvar::STATE_PLAYING;
      ScreenCanvas::s_actionFlags.anyKey = true;
      ScreenCanvas::s_actionFlags.fire = true;
      stepOnce(scope);
    }
  } catch (const tqm::lang::DExceptionBase& e) {
    outcome.escaped = narrow(tqm::lang::exceptionClassName(e.code));
  }
  outcome.mainMenu = menuFrames > kMenuFrames;
  outcome.ended = !scope.application->isRunning();
  outcome.refused = !GameLib::s_resolutionSupported;
  for (const platform::MessageBoxRecord& box : platform::messageBoxes()) {
    outcome.messages.push_back(narrow(box.text));
    outcome.titles.push_back(narrow(box.caption));
  }
  try {
    scope.application->destroyApp(true);
  } catch (const tqm::lang::DExceptionBase& e) {
    if (outcome.escaped.empty())
      outcome.escaped = "on destroy: " + narrow(tqm::lang::exceptionClassName(e.code));
  }
  tqm::io::D7zipInputStream::closeArchive();
  tqm::gamelib::LangInfo::release();
  Game::s_instance = nullptr;
  return outcome;
}

// The message that names `entry`.
std::string namingMessage(const std::string& entry) {
  return "The game data \"game.dat\" is damaged: \"" + entry + "\" cannot be read.";
}

// What went wrong with the outcome of damaging `entry`, or "".
std::string faultOf(const Outcome& outcome, const std::string& entry) {
  if (!outcome.escaped.empty()) return outcome.escaped + " escaped to the host";
  if (outcome.mainMenu) return "";
  // Without its resolution file the screen is one the data set does not support.
  if (entry == kResolutionFile && outcome.ended && outcome.refused) return "";
  if (!outcome.ended)
    return "neither the main menu nor an end after " + std::to_string(kStepLimit) + " steps";
  const bool named =
      std::any_of(outcome.messages.begin(), outcome.messages.end(),
                  [&](const std::string& text) { return text.find(entry) != std::string::npos; });
  return named ? "" : "ended without a message naming it";
}

TEST(DamagedDataTest, EveryEntryMissingOrHalvedStartsOrIsNamed) {
  ASSERT_NE(screenFolder(builtEntries()), "");
  const Outcome intact = startOver(archiveWith("", Damage::Removed));
  ASSERT_TRUE(intact.mainMenu) << faultOf(intact, "");
  for (const auto& [entry, bytes] : builtEntries()) {
    for (Damage damage : {Damage::Removed, Damage::Halved}) {
      const Outcome outcome = startOver(archiveWith(entry, damage));
      const std::string what = entry + (damage == Damage::Removed ? " removed" : " halved");
      EXPECT_EQ(faultOf(outcome, entry), "") << what;
      // A sound that cannot be read plays nothing; the game goes on without it.
      if (entry.starts_with("snd/")) {
        EXPECT_TRUE(outcome.mainMenu) << what;
      }
    }
  }
}

// A frame that only play needs: the failure comes in a tick of the running game, not at start-up.
TEST(DamagedDataTest, AFrameMissingFromThePlayPackEndsTheGameNamingThePack) {
  std::string pack;
  for (const auto& entry : builtEntries())
    if (entry.first.ends_with("img/game.pack.txt")) pack = entry.first;
  ASSERT_NE(pack, "");
  const Outcome outcome = startOver(
      archiveOf([&](const std::string& name, const std::string& bytes) -> std::vector<std::string> {
        if (name != pack) return {bytes};
        const size_t line = bytes.find("fx_tel0;");
        return {bytes.substr(0, line) + bytes.substr(bytes.find('\n', line) + 1)};
      }),
      Route::FirstLevel);
  EXPECT_EQ(outcome.escaped, "");
  EXPECT_TRUE(outcome.played);
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{namingMessage(pack)});
}

// A table stored as records of a big-endian length and UTF-8 with each line as `edit` leaves
// it; an empty line is left out.
std::string withLines(const std::string& table,
                      const std::function<std::string(const std::string&)>& edit) {
  std::string out;
  for (size_t at = 0; at + 2 <= table.size();) {
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(table[at]) << 8 |
                                              static_cast<uint8_t>(table[at + 1]));
    const std::string line = edit(table.substr(at + 2, length));
    at += 2 + length;
    if (line.empty()) continue;
    out += static_cast<char>(line.size() >> 8);
    out += static_cast<char>(line.size());
    out += line;
  }
  return out;
}

// A language table that lacks a menu or a soft-key label, or holds a menu with fewer items than
// the game finds by their place, is damaged data named like any other; texts the game can do
// without may be missing.
TEST(DamagedDataTest, ALanguageTableWithoutWhatTheGameNeedsIsNamed) {
  auto without = [](const std::string& key) {
    return [key](const std::string& line) { return line.starts_with(key + "=") ? "" : line; };
  };
  auto lastItemCut = [](const std::string& key) {
    return [key](const std::string& line) {
      return line.starts_with(key + "=") ? line.substr(0, line.rfind(';')) : line;
    };
  };
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> edit;
    bool damaged;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) { return std::string(); }, true},
      {"without the OK label", without("STR_OK"), true},
      {"without the level names", without("WORLD_NAME"), true},
      {"the main menu one item short", lastItemCut("MENU_MAIN"), true},
      {"the options of a device with keys one item short", lastItemCut("MENU_OPTION"), true},
      {"without the start message", without("START_MESSAGE"), false},
      {"without the web address", without("SITE_URL"), false},
      {"without the help title", without("STR_HELP"), false},
      {"without the tick length", without("GAME_PROCESS_TICK"), false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const Outcome outcome = startOver(archiveOf(
        [&](const std::string& name, const std::string& bytes) -> std::vector<std::string> {
          return {name == "dat/cfg_en.dat" ? withLines(bytes, test.edit) : bytes};
        }));
    EXPECT_EQ(outcome.escaped, "");
    EXPECT_EQ(outcome.ended, test.damaged);
    EXPECT_EQ(outcome.mainMenu, !test.damaged);
    EXPECT_EQ(outcome.messages,
              test.damaged ? std::vector<std::string>{namingMessage("dat/cfg_en.dat")}
                           : std::vector<std::string>{});
  }
}

// An entry of each kind that cannot be read (a wrong CRC, a damaged local header or directory
// record, a text table of random bytes), read where the game first needs it: it ends the game
// naming the entry, however far the game had come; a sound is named once and the game goes on
// without it. A text table or a level pack the data set lacks is the same fault.
TEST(DamagedDataTest, AnUnreadableEntryOfEachKindIsNamedWhereItIsRead) {
  struct Case {
    const char* kind;
    std::string entry;
    Damage damage;
    Route route;
    bool goesOn;
  };
  const Case cases[] = {
      {"text table", "dat/cfg_en.dat", Damage::Unreadable, Route::MainMenu, false},
      {"text table missing", "dat/cfg_en.dat", Damage::Removed, Route::MainMenu, false},
      {"text table of random bytes", "dat/cfg_en.dat", Damage::Junk, Route::MainMenu, false},
      {"text table twice, the second random bytes", "dat/cfg_en.dat", Damage::JunkSecondCopy,
       Route::MainMenu, false},
      {"text table's local header", "dat/cfg_en.dat", Damage::LocalHeader, Route::MainMenu, false},
      {"title picture", "r176/header0.png", Damage::Unreadable, Route::MainMenu, false},
      {"picture font's local header", "r176/font_0.png", Damage::LocalHeader, Route::MainMenu,
       false},
      {"picture font's record pointing at its metrics' header", "r176/font_0.png",
       Damage::PointsAtThePrevious, Route::MainMenu, false},
      {"help page", "dat/hlp_en.dat", Damage::Unreadable, Route::HelpPage, false},
      {"help page of random bytes", "dat/hlp_en.dat", Damage::Junk, Route::HelpPage, false},
      {"tune", "snd/intro.mod", Damage::Unreadable, Route::MainMenu, true},
      {"effect", "snd/game_start.wav", Damage::Unreadable, Route::FirstLevel, true},
      // Last: a game ended in play leaves play's statics behind in this process.
      {"level pack", "dat/levels.zl2", Damage::Unreadable, Route::FirstLevel, false},
      {"level pack missing", "dat/levels.zl2", Damage::Removed, Route::FirstLevel, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.kind);
    const Outcome outcome = startOver(archiveWith(test.entry, test.damage), test.route);
    EXPECT_EQ(outcome.escaped, "");
    EXPECT_EQ(outcome.messages, std::vector<std::string>{namingMessage(test.entry)});
    EXPECT_EQ(outcome.ended, !test.goesOn);
    if (test.goesOn) {
      EXPECT_TRUE(test.route == Route::FirstLevel ? outcome.played : outcome.mainMenu);
    }
  }
}

// In a German game the message is German once the German table is read: about a tune, a
// picture of the menus or the help page. It stays English where the failure comes before the
// table is read (the options) or is in the table itself. A language chosen in the main menu
// takes over the message likewise: German after a switch from English, and English, not the
// German read before, where the English table switched to is the damaged entry.
TEST(DamagedDataTest, TheMessageIsInThePlayersLanguageOnceItsTableIsRead) {
  std::string menuPack;
  for (const auto& entry : builtEntries())
    if (entry.first.ends_with("img/menu.pack.png")) menuPack = entry.first;
  ASSERT_NE(menuPack, "");
  // The language the game starts in, and the one chosen in the main menu, if any.
  enum class Languages { German, EnglishThenGerman, GermanThenEnglish };
  struct Case {
    std::string entry;
    Route route;
    bool german;
    Languages languages = Languages::German;
  };
  const Case cases[] = {
      {"snd/intro.mod", Route::MainMenu, true},
      {menuPack, Route::MainMenu, true},
      {"dat/hlp_de.dat", Route::HelpPage, true},
      {"dat/options.dat", Route::MainMenu, false},
      {"dat/cfg_de.dat", Route::MainMenu, false},
      {"dat/hlp_de.dat", Route::HelpPage, true, Languages::EnglishThenGerman},
      {"dat/cfg_en.dat", Route::MainMenu, false, Languages::GermanThenEnglish},
  };
  for (const Case& test : cases) {
    const bool switched = test.languages != Languages::German;
    SCOPED_TRACE(test.entry + (switched ? " after a switch" : ""));
    const Outcome outcome =
        startOver(archiveWith(test.entry, Damage::Unreadable), test.route,
                  test.languages == Languages::EnglishThenGerman ? "" : kGerman, switched);
    EXPECT_EQ(outcome.escaped, "");
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{test.german ? "Die Spieldaten \"game.dat\" sind besch?digt: \"" +
                                                         test.entry + "\" kann nicht gelesen werden."
                                                   : namingMessage(test.entry)});
    EXPECT_EQ(outcome.titles, std::vector<std::string>{test.german ? "Fehler!" : "Error!"});
  }
}

}  // namespace damaged_data_test
}  // namespace game_test
