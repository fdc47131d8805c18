/*
 * Builds, for each language-table key, a callable that reads the text the game holds now, reduced
 * to the form it can be compared in against the table entry. List statics are joined back with
 * ';'. Wrapped statics are joined with nothing and stripped of spaces, and kept() strips spaces
 * from the table side for kWrapped only, so both sides match. labelsOf reads item labels either
 * from a live menu or from a ';' list string.
 */
#pragma once
// Every language text the game keeps for its screens, with the table key it comes from, and the
// item labels of its menus, as plain strings to compare with a language table.
#include <functional>
#include <string>
#include <vector>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "gamelib/GameScreen.h"
#include "gamelib/StringManager.h"
#include "support/StringUnits.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/PageStatics.h"

namespace app_test {

using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;

// Lists are split at ';'; wrapped texts are broken into lines at spaces.
enum class Form { kText, kList, kWrapped };

// Puts glue only between parts, so ["a","b"] with ";" gives "a;b". A null array yields the marker
// "<null>", which compares unequal to any table text.
inline std::u16string joined(const DPtr<DObjectArrayOf<DString>>& parts, const std::u16string& glue) {
  if (!parts) return u"<null>";
  std::u16string text;
  for (int32_t i = 0; i < parts->length; ++i) text += (i > 0 ? glue : u"") + units(DPtr<DString>(parts[i]));
  return text;
}

inline std::u16string withoutSpaces(std::u16string text) {
  // Lines are broken at spaces, so the space at a break is lost. ["Quit the","game?"] joins to
  // "Quit thegame?", and removing every space gives "Quitthegame?", the same as the stripped table
  // text "Quit the game?".
  std::erase(text, u' ');
  return text;
}

// A table text as the game keeps it in `form`, reduced to what survives the form.
inline std::u16string kept(Form form, const DPtr<DString>& text) {
  return form == Form::kWrapped ? withoutSpaces(units(text)) : units(text);
}

struct ShownText {
  const char16_t* key;
  Form form;
  // Called at comparison time, so it reports the game's value then, not when the list was built.
  std::function<std::u16string()> shown;
};

inline std::vector<ShownText> shownTexts() {
  using P = zelvar::PageStatics;
  // Each inner lambda holds a reference to the static, so every call reads that static's current
  // value.
  auto text = [](const DPtr<DString>& s) { return [&s] { return units(s); }; };
  auto list = [](const DPtr<DObjectArrayOf<DString>>& s) { return [&s] { return joined(s, u";"); }; };
  auto lines = [](const DPtr<DObjectArrayOf<DString>>& s) {
    return [&s] { return withoutSpaces(joined(s, u"")); };
  };
  // STR_TASK_0 and STR_TASK_1 each appear twice, once for Game's static and once for PlaySeams's.
  // Keys in this list are therefore not unique.
  return {
      {u"STR_BACK", Form::kText, text(Game::s_strBack)},
      {u"STR_NO", Form::kText, text(Game::s_strNo)},
      {u"STR_YES", Form::kText, text(Game::s_strYes)},
      {u"STR_OK", Form::kText, text(Game::s_strOk)},
      {u"STR_EXIT", Form::kText, text(Game::s_strExit)},
      {u"STR_ENTER_NAME", Form::kText, text(tqm::gamelib::GameScreen::s_strEnterName)},
      {u"STR_HELP", Form::kText, text(Game::s_strHelp)},
      {u"STR_SCORE", Form::kText, text(Game::s_strScore)},
      {u"STR_RESULT", Form::kText, text(Game::s_strResult)},
      {u"STR_ABOUT", Form::kText, text(Game::s_strAbout)},
      {u"STR_VERSION", Form::kText, text(Game::s_strVersion)},
      {u"STR_DELETE", Form::kText, text(Game::s_strDelete)},
      {u"STR_CANCEL", Form::kText, text(Game::s_strCancel)},
      {u"STR_DEFAULT", Form::kText, text(Game::s_strDefault)},
      {u"STR_CNTRLS", Form::kText, text(Game::s_strCntrls)},
      {u"STR_TASK_0", Form::kText, text(Game::s_strTask0)},
      {u"STR_TASK_1", Form::kText, text(Game::s_strTask1)},
      {u"STR_TASK_0", Form::kText, text(zelvar::PlaySeams::s_strTask0)},
      {u"STR_TASK_1", Form::kText, text(zelvar::PlaySeams::s_strTask1)},
      {u"STR_CNTRL", Form::kList, list(Game::s_strCntrl)},
      {u"STR_RESULTS", Form::kList, list(P::s_resultLabels)},
      {u"WORLD_NAME", Form::kList, list(P::s_levelNames)},
      {u"STR_SUPPORT", Form::kText, text(P::s_supportText)},
      {u"STR_ABOUT_INFO", Form::kList, list(P::s_aboutInfo)},
      {u"LEVELS_BG", Form::kList, list(zelvar::Game::s_levelBackgrounds)},
      {u"STR_MENU", Form::kText, text(Game::s_strMenu)},
      {u"STR_SOUND_T", Form::kText, text(Game::s_strSoundT)},
      {u"STR_NEWGAME_T", Form::kText, text(Game::s_strNewgameT)},
      {u"STR_WAP_T", Form::kText, text(Game::s_strWapT)},
      {u"STR_RESTART_T", Form::kText, text(Game::s_strRestartT)},
      {u"SITE_URL", Form::kText, text(Game::s_siteUrl)},
      {u"STR_QUIT_GAME", Form::kWrapped, lines(Game::s_strQuitGame)},
      {u"STR_WAP_OPEN", Form::kWrapped, lines(Game::s_strWapOpen)},
      {u"STR_QUIT_APP", Form::kWrapped, lines(Game::s_strQuitApp)},
      {u"STR_SOUND", Form::kWrapped, lines(Game::s_strSound)},
      {u"STR_RESTART", Form::kWrapped, lines(Game::s_strRestart)},
  };
}

// The labels (part 0 of each item) of a menu page.
inline std::vector<std::u16string> labelsOf(const DPtr<zelvar::GameMenu>& menu) {
  std::vector<std::u16string> labels;
  // Each item is an array of strings whose element 0 is the label. menu must be non-null.
  for (int32_t i = 0; i < menu->itemCount(); ++i)
    labels.push_back(units(DPtr<DString>(DPtr<DObjectArrayOf<DString>>(menu->items[i])[0])));
  return labels;
}

// The labels a ';' list of items gives.
inline std::vector<std::u16string> labelsOf(const DPtr<DString>& list) {
  std::vector<std::u16string> labels;
  // Every ';' item is split again at '/' and only part 0 is kept, so "Play/x;Help" gives "Play"
  // and "Help".
  DPtr<DObjectArrayOf<DString>> items = tqm::gamelib::StringManager::split(list, u';');
  for (int32_t i = 0; i < items->length; ++i)
    labels.push_back(units(DPtr<DString>(tqm::gamelib::StringManager::split(items[i], u'/')[0])));
  return labels;
}

}  // namespace app_test
