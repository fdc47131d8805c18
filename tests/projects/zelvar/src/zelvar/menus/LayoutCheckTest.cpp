// Paints every screen with the generated data set at every screen size the data set has, in
// every language, reads the drawing back and fails on text that does not read well: off the
// screen or cut, outside the page's text area, over another text, under or across a picture,
// with word gaps that do not read as spaces, touching a cell's border or under a scroll bar;
// and pictures out of place: decoration past the screen's edge, menu rows cut by the title or
// the soft-key bar or against the title's letters, panel digits against its icons, a prompt's
// lines off the middle of its panel. Faults known and waiting for their mend are listed with a
// reason; a listed fault that no longer happens fails too, so the list shrinks.
// One contact sheet per size, <build>/screens/layout_<size>.png with the faults outlined in
// red, and its index layout_<size>.txt, are there for a person to look through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageManager.h"
#include "gamelib/LangInfo.h"
#include "projects/zelvar/src/zelvar/menus/ClearanceCheck.h"
#include "projects/zelvar/src/zelvar/menus/KeyTintCheck.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"
#include "projects/zelvar/src/zelvar/menus/HudScene.h"
#include "projects/zelvar/src/zelvar/menus/PlacementCheck.h"
#include "projects/zelvar/src/zelvar/menus/RealDataScope.h"
#include "support/PngWriter.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/LoadingScreen.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/application/ScreenLayout.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/AboutPage.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/HelpPage.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/HudPanel.h"
#include "zelvar/menus/LevelResultPage.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/PageTexts.h"
#include "zelvar/menus/Prompts.h"
#include "zelvar/menus/TextPage.h"
#include "zelvar/menus/WrapText.h"

namespace zelvar {
namespace layout_check_test {

using layout_check::Box;
using layout_check::Fault;
using menus_test::RealDataScope;
using tqm::gamelib::ScreenCanvas;

// A fault seen and not yet mended: where it shows and why it may stay for now.
struct KnownFault {
  const char* size;      // "WxH", or "" for every size
  const char* screen;    // part of the screen's name
  const char* kind;
  const char16_t* text;  // part of the text
  enum Band { Anywhere, Top, Bottom } band;  // the screen's quarter the fault lies in
  const char* reason;
};

const std::vector<KnownFault> kKnownFaults = {
};

struct Shot {
  std::string name;
  DPtr<DImage> image;
  std::vector<Fault> faults;
};

std::string sizeName(const ResolutionFamily& f) {
  return std::to_string(f.width) + "x" + std::to_string(f.height);
}

// One size, one language: the data set mounted, the layout of the size applied as the program
// applies it, and every screen painted in turn.
class ScreenTour {
 public:
  ScreenTour(const ResolutionFamily& family, int language)
      : m_family(family), data(family.width, family.height) {
    if (!data.available) return;
    tqm::gamelib::GameLib::s_logicalWidth = family.logicalWidth;
    tqm::gamelib::GameLib::s_logicalHeight = family.logicalHeight;
    tqm::gamelib::LangInfo::getInstance()->setCurrentLanguage(language);
    m_code = std::u16string(tqm::gamelib::LangInfo::getCurrentLanguage()->view());
    data.useTexts((u"/dat/cfg_" + m_code + u".dat").c_str());
    applyScreenLayout();
    layoutMenuScreens(true);
    readPageTexts(data.texts);
    readPageSettings(data.texts);
    Game::s_pageTitle = u"";
  }
  ~ScreenTour() {
    releasePageStatics();
    resetTimedBonuses();
    Game::s_mainMenu = nullptr;
    Game::s_optionsMenu = nullptr;
    Game::s_customControls = nullptr;
    Game::s_panelPack = nullptr;
    Game::s_score = 0;
    Game::s_levelStartScore = 0;
    Game::s_gameState = 0;
    Game::s_appState = 0;
    Game::s_panelY = 0;
    Game::s_panelX = 0;
    Game::s_readyHint = false;
    tqm::gamelib::GameLib::s_logicalWidth = 0;
    tqm::gamelib::GameLib::s_logicalHeight = 0;
  }

  // Paints each screen over the menu background and hands it to `look` with its faults.
  void visitAll(const std::function<void(const Shot&)>& look) {
    const auto prefix = narrow(m_code) + "_";
    const DPtr<DImage> background = data.newScreen();
    const DPtr<DImage> screen = DImage::createImage(m_family.width, m_family.height);
    const layout_check::StripInk font;
    auto take = [&](const std::string& name, const std::function<void(DPtr<DGraphics>)>& paint,
                    Frame frame) {
      const bool framed = frame != Frame::None;
      screen->getGraphics()->drawImageOpaque(background, 0, 0, 20, 0);
      DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
      paint(g);
      std::optional<Box> area;
      if (framed)
        area = Box{Game::s_frameMetrics[0], Game::s_frameMetrics[1], Game::s_frameMetrics[2],
                   Game::s_frameMetrics[3]};
      const DPtr<DintArray>& panelRect = Game::s_menuFrameInts;
      const Box panel = Box{panelRect[0], panelRect[1], panelRect[2], panelRect[3]}.meet(
          {0, 0, m_family.width, m_family.height});
      // A prompt keeps no room for a scroll bar: its text rectangle, as wide as a page's, stands
      // in the middle of the panel.
      if (frame == Frame::Prompt) area->x = panel.x + (panel.w - area->w) / 2;
      const layout_check::Reading reading = layout_check::readCalls(g->calls, font);
      std::vector<Fault> faults = layout_check::checkScreen(reading, m_family.width, m_family.height, area);
      addPlacementFaults(faults, g->calls, reading, framed);
      addClearanceFaults(faults, g->calls, reading, area);
      if (frame == Frame::Prompt) {
        const std::vector<Fault> offCentre = layout_check::linesOffCentre(reading, panel, *area);
        faults.insert(faults.end(), offCentre.begin(), offCentre.end());
      }
      // Keyed pictures whose rim was blended with the key colour.
      if (const layout_check::KeyTint tint = layout_check::keyTintedPixels(reading); tint.count > 0)
        faults.push_back({"key-tinted pixels", u"", std::to_string(tint.count) + " shown", tint.where});
      look({prefix + name, screen, std::move(faults)});
    };
    startUpScreens(take);
    menus(take);
    pages(take);
    prompts(take);
    play(take);
  }

 private:
  // The screen's frame: none, a page's, or a prompt's, whose lines stand centred in its panel.
  enum class Frame { None, Page, Prompt };
  using Take = std::function<void(const std::string&, const std::function<void(DPtr<DGraphics>)>&, Frame)>;

  static void settle(GameMenu& menu) {
    for (int tick = 0; tick < 40 && menu.selected < 0; ++tick) menu.update();
  }

  void startUpScreens(const Take& take) {
    // The loading picks its pictures before the game's texts.
    tqm::gamelib::GameLib::s_versionText = tqm::gamelib::getAppVersion();
    Game::s_backImage = tqm::gamelib::GameLib::loadImage(u"img/back");
    Game::s_platformImage = tqm::gamelib::GameLib::loadImage(u"platform");
    take("loading", [](DPtr<DGraphics> g) { paintLoadingScreen(g); }, Frame::None);
    Game::s_backImage = nullptr;
    Game::s_platformImage = nullptr;
    tqm::gamelib::GameLib::s_versionText = nullptr;
    DPtr<LangMenu> language = new LangMenu();
    language->load();
    take("language", [&](DPtr<DGraphics> g) { language->paint(g); }, Frame::None);
    language->release();
    DPtr<StartMessageMenu> message = new StartMessageMenu();
    message->load();
    take("start_message", [&](DPtr<DGraphics> g) { message->paint(g); }, Frame::None);
    message->release();
  }

  void menus(const Take& take) {
    Game::s_mainMenu = new GameMenu();
    Game::s_mainMenu->setItems(data.text(u"MENU_MAIN"));
    for (int32_t item = 0; item < Game::s_mainMenu->itemCount(); ++item) {
      Game::s_mainMenu->select(item);
      settle(*Game::s_mainMenu);
      take("main_menu_" + std::to_string(item), [](DPtr<DGraphics> g) { Game::s_mainMenu->paint(g); }, Frame::None);
    }
    const bool touch = isTouchScreen();
    Game::s_optionsMenu = new GameMenu();
    Game::s_optionsMenu->setItems(data.text(touch ? u"MENU_OPTION_TOUCH" : u"MENU_OPTION"));
    for (int32_t item = 0; item < Game::s_optionsMenu->itemCount(); ++item) {
      Game::s_optionsMenu->select(item);
      settle(*Game::s_optionsMenu);
      take("options_" + std::to_string(item), [](DPtr<DGraphics> g) { Game::s_optionsMenu->paint(g); }, Frame::None);
    }
    Game::s_customControls = new CustomControls(31);
    Game::s_customControls->init(u"ZelvarOndel");
    Game::s_customControls->loadKeys();
    take("key_assignment", [](DPtr<DGraphics> g) { paintKeyConfigScreen(g); }, Frame::Page);
  }

  void pages(const Take& take) {
    auto page = [&](const std::string& name) {
      take(name, [](DPtr<DGraphics> g) {
        PageStatics::s_pageDirty = true;
        paintTextPage(g);
      }, Frame::Page);
    };
    // Fire closes the page in front, so that the next one opens.
    auto close = [] {
      ScreenCanvas::s_actionFlags = {};
      ScreenCanvas::s_actionFlags.fire = true;
      updateTextPage();
      ScreenCanvas::s_actionFlags = {};
    };
    loadHelpPage(DPtr<DString>((u"/dat/hlp_" + m_code).c_str()));
    const int32_t lines = PageStatics::s_pageLines->length;
    const int32_t rows = std::max(PageStatics::s_pageRows, 1);
    for (int32_t n = 0;; ++n) {
      PageStatics::s_pageTop = std::min(n * rows, std::max(lines - rows, 0));
      page("help_" + std::to_string(n));
      if (PageStatics::s_pageTop + rows >= lines) break;
    }
    close();
    buildAboutPage();
    page("about");
    close();
    addHighScore(u"NEMO", 4200);
    showHighScoresPage();
    page("high_scores");
    close();
    Game::s_levelIndex = 2;
    Game::s_levelStartScore = 1200;
    Game::s_score = 3450;
    Game::s_levelWon = true;
    Game::s_highestGrid = 4;
    Game::s_cellsDestroyed = 87;
    buildLevelResultPage();
    page("level_result");
    // Down six lines and up two, the scroll bar's thumb part-way with its up mark lit.
    for (const bool down : {true, true, true, true, true, true, false, false}) {
      ScreenCanvas::s_actionFlags = {};
      (down ? ScreenCanvas::s_actionFlags.down : ScreenCanvas::s_actionFlags.up) = true;
      updateTextPage();
    }
    ScreenCanvas::s_actionFlags = {};
    page("level_result_scrolled");
    close();
    Game::s_pageTitle = data.text(u"STR_ENTER_NAME");
    layOutNameEntryKeyboard();  // as the loading lays it out
    Game::s_virtualKeyboard->name = u"WWWWWWWWW";  // as long as a name gets
    take("name_entry", [](DPtr<DGraphics> g) { paintNameEntry(g); }, Frame::Page);
  }

  void prompts(const Take& take) {
    const std::pair<const char16_t*, const char16_t*> prompts[] = {
        {u"STR_QUIT_APP", u"STR_EXIT"},       {u"STR_SOUND", u"STR_SOUND_T"},
        {u"STR_QUIT_GAME", u"STR_NEWGAME_T"}, {u"STR_RESTART", u"STR_RESTART_T"},
        {u"STR_WAP_OPEN", u"STR_WAP_T"}};
    for (const auto& [message, title] : prompts)
      take("prompt_" + narrow(title), [&](DPtr<DGraphics> g) {
        paintDialog(g, wrapText(Game::s_frameMetrics[2], data.text(message)), data.text(title));
      }, Frame::Prompt);
  }

  void play(const Take& take) {
    if (!test::stageHudScene(m_family.width, m_family.height)) return;
    take("play_panel", [](DPtr<DGraphics> g) {
      paintHudPanel(g);
      paintLevelInfo(g, Game::s_strTask0, 7);
    }, Frame::None);
    releaseHudImages();
  }

  // Where the screen just painted placed its decoration, its menu rows and its panel digits.
  void addPlacementFaults(std::vector<Fault>& faults, const std::vector<DrawCall>& calls,
                          const layout_check::Reading& reading, bool framed) const {
    using namespace layout_check;
    auto add = [&](const std::vector<Fault>& more) { faults.insert(faults.end(), more.begin(), more.end()); };
    if (framed) add(decorationsOffScreen(calls, decorationPieces(), m_family.width, m_family.height));
    std::vector<const void*> rows;
    for (int32_t i = 0; MenuStatics::s_buttonImages && i < MenuStatics::s_buttonImages->length; ++i)
      rows.push_back(MenuStatics::s_buttonImages[i].get());
    add(rowsUnderTitle(calls, rows, {Game::s_headerImage.get(), MenuStatics::s_borderStrips[0].get()},
                       m_family.height));
    add(rowsAgainstTitle(reading, calls, rows, {Game::s_headerImage.get()}, m_family.height));
    add(rowsUnderSoftKeys(calls, rows, m_family.width, m_family.height));
    if (Game::s_panelImage) add(digitsAgainstIcons(scoreDigits(), panelIcons()));
  }

  // Text against the lines of the cells it stands in, and beside the text window's scroll bar.
  static void addClearanceFaults(std::vector<Fault>& faults, const std::vector<DrawCall>& calls,
                                 const layout_check::Reading& reading, const std::optional<Box>& area) {
    using namespace layout_check;
    using S = MenuStatics;
    auto add = [&](const std::vector<Fault>& more) { faults.insert(faults.end(), more.begin(), more.end()); };
    add(textTouchingLines(reading, linesDrawn(calls)));
    if (area)
      add(textUnderScrollBar(reading, scrollBarColumn(reading,
                                                      {S::s_infoScrollImage.get(), S::s_infoScrollUpImage.get(),
                                                       S::s_infoScrollDownImage.get()},
                                                      *area)));
  }

  // The frame's decoration pieces where the layout put them; the tiled piece once per copy.
  static std::vector<layout_check::Placed> decorationPieces() {
    using S = MenuStatics;
    std::vector<layout_check::Placed> pieces;
    if (!S::s_frameImages) return pieces;
    for (int32_t i = 0; i < S::s_frameImages->length; ++i) {
      DPtr<tqm::gamelib::GameImage> piece = S::s_frameImages[i];
      const int32_t copies = i == 1 ? S::s_frameTileCount : 1;
      for (int32_t k = 0; k < copies; ++k)
        pieces.push_back({u"info" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                          {S::s_frameImageX[i] + k * piece->width, S::s_frameImageY[i], piece->width, piece->height}});
    }
    return pieces;
  }

  // The score's digits as the panel sets them, the last one at the score position.
  static std::vector<layout_check::Placed> scoreDigits() {
    DPtr<tqm::gamelib::GameImage> digit = PageStatics::s_digitImages[0];
    const std::string decimal = std::to_string(Game::s_score);
    const std::u16string score(decimal.begin(), decimal.end());
    std::vector<layout_check::Placed> digits;
    for (size_t k = 0; k < score.size(); ++k)
      digits.push_back({score.substr(score.size() - 1 - k, 1),
                        {Game::s_panelX + Game::s_hudLayout3[0] - static_cast<int32_t>(k) * digit->width,
                         Game::s_panelY + Game::s_hudLayout3[1], digit->width, digit->height}});
    return digits;
  }

  // The pause button (its tap zone, which its picture fills), the two lamps and the speed gauge.
  static std::vector<layout_check::Placed> panelIcons() {
    const int32_t x = Game::s_panelX, y = Game::s_panelY;
    const int32_t right = x + Game::s_panelImage->width;
    const DPtr<DintArray>& pause = Game::s_pauseButtonRect;
    auto at = [&](const DPtr<DintArray>& position, const DPtr<tqm::gamelib::GameImage>& image) {
      return layout_check::Box{x + position[0], y + position[1], image->width, image->height};
    };
    return {{u"pause button", {right - pause[0], y + pause[1], pause[0] - pause[2], pause[3] - pause[1]}},
            {u"auto lamp", at(Game::s_hudLayout1, PageStatics::s_autoLed)},
            {u"clock lamp", at(Game::s_hudLayout2, PageStatics::s_timeLed)},
            {u"speed gauge", at(Game::s_hudLayout4, PageStatics::s_speedLed)}};
  }

  const ResolutionFamily& m_family;
  std::u16string m_code;

 public:
  RealDataScope data;
};

bool matches(const KnownFault& known, const std::string& size, int height, const Shot& shot, const Fault& fault) {
  const int middle = fault.where.y + fault.where.h / 2;
  const bool inBand = known.band == KnownFault::Anywhere ||
                      (known.band == KnownFault::Top ? middle < height / 4 : middle >= height * 3 / 4);
  return size.find(known.size) != std::string::npos && shot.name.find(known.screen) != std::string::npos &&
         (!*known.kind || fault.kind == known.kind) && fault.text.find(known.text) != std::u16string::npos &&
         inBand;
}

// The screens of one size side by side, large ones at half size, each fault outlined in red,
// with an index naming each tile and its faults.
class ContactSheet {
 public:
  ContactSheet(const std::string& size, int width, int height)
      : m_size(size), m_width(width), m_height(height), m_scale(width >= 480 || height >= 480 ? 2 : 1),
        m_tileW(width / m_scale + 4), m_tileH(height / m_scale + 4), m_columns(std::max(1, 2000 / m_tileW)),
        m_sheetW(m_columns * m_tileW), m_pixels(new DintArray(width * height)),
        m_index(menus_test::screensFolder() / ("layout_" + size + ".txt")) {}

  void add(const Shot& shot) {
    const int row = m_count / m_columns, column = m_count % m_columns;
    ++m_count;
    if (column == 0) m_bands.emplace_back(static_cast<size_t>(m_tileH) * m_sheetW, 0xFF303030);
    std::vector<uint32_t>& band = m_bands.back();
    const int left = column * m_tileW + 2, top = 2;
    m_index << "row " << row + 1 << " column " << column + 1 << ": " << shot.name << "\n";
    shot.image->getRGB(m_pixels, 0, m_width, 0, 0, m_width, m_height);
    const int32_t* from = m_pixels->data;
    for (int y = 0; y < m_height / m_scale; ++y) {
      uint32_t* to = &band[static_cast<size_t>(top + y) * m_sheetW + left];
      for (int x = 0; x < m_width / m_scale; ++x)
        to[x] = static_cast<uint32_t>(from[y * m_scale * m_width + x * m_scale]);
    }
    for (const Fault& fault : shot.faults) {
      m_index << "    " << fault.kind << ": \"" << narrow(fault.text) << "\" " << fault.detail << "\n";
      const Box b = fault.where;
      auto dot = [&](int x, int y) {
        x = std::clamp(x / m_scale, 0, m_width / m_scale - 1);
        y = std::clamp(y / m_scale, 0, m_height / m_scale - 1);
        band[static_cast<size_t>(top + y) * m_sheetW + left + x] = 0xFFFF0000;
      };
      for (int x = b.x - 1; x <= b.right(); ++x) dot(x, b.y - 1), dot(x, b.bottom());
      for (int y = b.y - 1; y <= b.bottom(); ++y) dot(b.x - 1, y), dot(b.right(), y);
    }
  }
  bool write() const {
    std::vector<uint32_t> sheet;
    for (const auto& band : m_bands) sheet.insert(sheet.end(), band.begin(), band.end());
    return writePng((menus_test::screensFolder() / ("layout_" + m_size + ".png")).string(), m_sheetW,
                    static_cast<int>(m_bands.size()) * m_tileH, sheet);
  }

 private:
  std::string m_size;
  int m_width, m_height, m_scale, m_tileW, m_tileH, m_columns, m_sheetW;
  int m_count = 0;
  DPtr<DintArray> m_pixels;
  std::vector<std::vector<uint32_t>> m_bands;  // one per row of tiles
  std::ofstream m_index;
};

TEST(LayoutCheck, EveryScreenReadsWellAtEverySizeInEveryLanguage) {
  if (!std::filesystem::exists(menus_test::gameDataPath())) GTEST_SKIP() << "no data set";
  std::vector<int> used(kKnownFaults.size(), 0);
  std::filesystem::create_directories(menus_test::screensFolder());
  for (const ResolutionFamily& family : kResolutionFamilies) {
    const std::string size = sizeName(family);
    ContactSheet sheet(size, family.width, family.height);
    auto look = [&](const Shot& shot) {
      for (const Fault& fault : shot.faults) {
        bool known = false;
        for (size_t k = 0; k < kKnownFaults.size(); ++k)
          if (matches(kKnownFaults[k], size, family.height, shot, fault)) {
            known = true;
            ++used[k];
          }
        EXPECT_TRUE(known) << size << " " << shot.name << ": " << fault.kind << ": \"" << narrow(fault.text)
                           << "\" " << fault.detail << " at " << fault.where.x << "," << fault.where.y << " "
                           << fault.where.w << "x" << fault.where.h;
      }
      sheet.add(shot);
    };
    for (int language = 0;; ++language) {
      ScreenTour tour(family, language);
      ASSERT_TRUE(tour.data.available);
      tour.visitAll(look);
      if (language + 1 >= tqm::gamelib::LangInfo::getLanguageCount()) break;
    }
    EXPECT_TRUE(sheet.write());
  }
  for (size_t k = 0; k < kKnownFaults.size(); ++k)
    EXPECT_GT(used[k], 0) << "no longer happens, take it off the list: " << kKnownFaults[k].size << " "
                          << kKnownFaults[k].screen << " " << kKnownFaults[k].kind << " ("
                          << kKnownFaults[k].reason << ")";
}

}  // namespace layout_check_test
}  // namespace zelvar
