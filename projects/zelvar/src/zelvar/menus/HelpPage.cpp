#include "zelvar/menus/HelpPage.h"

#include <algorithm>

#include "common/lang/DStringBuffer.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::LangInfo;
using tqm::gamelib::ScreenCanvas;
using tqm::gamelib::StringManager;
using tqm::lang::DStringBuffer;

constexpr char16_t kBreakToken[] = u"_br";
// Empty lines at the end of every help page.
constexpr int32_t kTailLines = 3;

// The loading state for the length of the load, left again however the load ends.
class LoadingState {
 public:
  LoadingState() : m_returnState(Game::s_appState) {
    Game::s_appState = STATE_BOOT;
    Game::s_loadingImages = true;
    showStep(5);
  }
  ~LoadingState() {
    showStep(100);
    Game::s_loadingImages = false;
    Game::s_appState = m_returnState;
    GameLib::restartClock();
  }
  LoadingState(const LoadingState&) = delete;
  LoadingState& operator=(const LoadingState&) = delete;

  static void showStep(int32_t step) {
    Game::s_loadStep = step;
    ScreenCanvas::flushGraphics();
  }

 private:
  int32_t m_returnState;
};

// Every line of the file followed by " _br ". The data set must hold the file; one whose
// records do not decode or do not end with its data is damaged data.
DPtr<DString> readHelpText(const DPtr<DString>& name) {
  DPtr<DStringBuffer> text = new DStringBuffer();
  DPtr<DObjectArrayOf<DString>> lines = StringManager::readRequiredRecords(name);
  for (int32_t i = 0; i < lines->length; ++i) {
    text->append(DPtr<DString>(lines[i]));
    text->append(u" _br ");
  }
  return text->toString();
}

int32_t fontHeight() { return std::max(1, ImageFont::getHeight()); }

// Both passes walk the words alike; only the layout pass writes lines.
class HelpLayout {
 public:
  HelpLayout(DPtr<DObjectArrayOf<DString>> words, int32_t width, int32_t halfwayStep)
      : m_words(std::move(words)), m_width(width), m_halfwayStep(halfwayStep) {}

  // Lines the text takes.
  int32_t count() {
    walk(nullptr);
    return m_row + (m_x != 0 ? 1 : 0);
  }
  void layOut(const DPtr<DObjectArrayOf<DString>>& lines) { walk(lines); }

 private:
  void walk(const DPtr<DObjectArrayOf<DString>>& lines) {
    m_row = 0;
    m_x = 0;
    const int32_t half = m_words->length >> 1;
    for (int32_t i = 0; i < m_words->length; ++i) {
      if (i == half) LoadingState::showStep(m_halfwayStep);
      DPtr<DString> word = m_words[i];
      if (word->startsWith(kBreakToken)) {
        ++m_row;
        m_x = 0;
      } else if (DPtr<DImage> image = pageImageOf(word)) {
        placeImage(lines, word, image->getHeight() / fontHeight());
      } else if (word->startsWith(kImageToken)) {
        // A picture token without its picture is a fault of the data: laid out as a word it
        // would start a line that the page paints as a picture, hiding the words after it.
        continue;
      } else {
        placeWord(lines, word);
      }
    }
  }

  // An empty line above the picture, its own line, `roomLines` under it, then a new line.
  void placeImage(const DPtr<DObjectArrayOf<DString>>& lines, const DPtr<DString>& word,
                  int32_t roomLines) {
    m_row += 2;
    if (lines) lines[m_row] = word;
    for (int32_t k = 0; k < roomLines; ++k) {
      ++m_row;
      if (lines) lines[m_row] = DPtr<DString>(kImageRoomToken);
    }
    ++m_row;
    m_x = 0;
  }

  void placeWord(const DPtr<DObjectArrayOf<DString>>& lines, const DPtr<DString>& word) {
    const int32_t w = ImageFont::stringWidth(word + u" ");
    m_x += w;
    if (m_x > m_width) {
      ++m_row;
      m_x = w;
    }
    if (lines) lines[m_row] = lines[m_row] + word + u" ";
  }

  DPtr<DObjectArrayOf<DString>> m_words;
  int32_t m_width;
  int32_t m_halfwayStep;
  int32_t m_row = 0;
  int32_t m_x = 0;
};

}  // namespace

void loadHelpPage(DPtr<DString> path) {
  LoadingState loading;
  Game::s_pageTitle = Game::s_strHelp;
  DPtr<DString> text = readHelpText(path + u".dat");
  LoadingState::showStep(30);
  DPtr<DObjectArrayOf<DString>> words = StringManager::split(text, u' ');
  const int32_t width = textRect().width;
  const int32_t count = HelpLayout(words, width, 45).count();
  LoadingState::showStep(60);
  startPage(count + kTailLines, u"", false);
  HelpLayout(words, width, 80).layOut(PageStatics::s_pageLines);
  PageStatics::s_pageRows = textPageRows();
}

void loadCurrentHelpPage() { loadHelpPage(u"/dat/hlp_" + LangInfo::getCurrentLanguage()); }

bool showHelpPage() {
  PageStatics::s_pageDirty = true;
  if (!PageStatics::s_pageLines) loadCurrentHelpPage();
  return updateTextPage();
}

}  // namespace zelvar
