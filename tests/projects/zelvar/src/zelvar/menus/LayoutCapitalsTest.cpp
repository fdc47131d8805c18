// The layout check's capitals: every text of every language table and help page, drawn with the
// bitmap font of every screen size the data set has, must come out in the language's capitals.
// No letter may be drawn in lower case, and a capital with a diaeresis must stand above the
// capital line with its letter as tall as the capital without marks: a shorter letter under the
// dots reads as lower case ("ZURüCK"), and the sharp s, which the fonts have no capital of, is
// written "SS" ("ABZUSCHIESSEN", not "ABZUSCHIEßEN").
#include <gtest/gtest.h>

#include <locale.h>

#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/io/DDataInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "gamelib/StringManager.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"
#include "projects/zelvar/src/zelvar/menus/RealDataScope.h"
#include "zelvar/application/ResolutionClasses.h"

namespace zelvar {
namespace layout_capitals_test {

using tqm::gamelib::GameLib;
using tqm::gamelib::LangInfo;
using tqm::gamelib::StringManager;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;

// The capital of a letter by the C library's Unicode tables.
char16_t capitalOf(char16_t unit) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const wint_t upper = towupper_l(unit, unicode);
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

// The capital without marks of the marked capitals the languages use.
char16_t unmarkedOf(char16_t unit) {
  switch (unit) {
    case u'Ä': return u'A';
    case u'Ö': return u'O';
    case u'Ü': return u'U';
    default: return 0;
  }
}

// The lines of a text resource as the game reads them; for a table, the values.
std::vector<std::u16string> linesOf(const std::u16string& path, bool values) {
  std::vector<std::u16string> lines;
  DPtr<tqm::io::DDataInputStream> in =
      new tqm::io::DDataInputStream(GameLib::loadResource(DPtr<DString>(path.c_str())));
  try {
    while (DPtr<DString> line = StringManager::readLine(in, StringManager::kModeUtfRecords)) {
      std::u16string text(line->view());
      if (values) text = text.find(u'=') == std::u16string::npos ? u"" : text.substr(text.find(u'=') + 1);
      lines.push_back(text);
    }
  } catch (const DExceptionBase& e) {
    if (!e.matches(tqm::lang::DExceptionCode::EOF_)) throw;
  }
  return lines;
}

std::vector<std::u16string> wordsOf(const std::u16string& text) {
  std::vector<std::u16string> words;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(u' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// What a reader would misread in `word` as drawn: a lower-case letter, a letter missing, or a
// marked capital whose letter is shorter than the capital without marks.
std::vector<std::string> capitalFaults(const std::u16string& word, const layout_check::StripInk& font,
                                       const DPtr<tqm::microedition::lcdui::DImage>& screen) {
  DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
  tqm::gamelib::ImageFont::drawString(g, DPtr<DString>(word.c_str()), 0, 0, 20);
  std::u16string drawn;
  std::vector<layout_check::SetGlyph> glyphs;
  for (const layout_check::SetText& text : layout_check::readCalls(g->calls, font).texts) {
    drawn += text.text;
    glyphs.insert(glyphs.end(), text.glyphs.begin(), text.glyphs.end());
  }
  std::u16string capitals;
  for (char16_t unit : word) capitals += unit == u'ß' ? u"SS" : std::u16string(1, capitalOf(unit));
  std::vector<std::string> faults;
  if (drawn != capitals) faults.push_back("drawn \"" + narrow(drawn) + "\"");
  for (const layout_check::SetGlyph& glyph : glyphs) {
    const char16_t letter = unmarkedOf(glyph.unit);
    const int32_t plain = letter ? tqm::gamelib::ImageFont::s_charsets[0]->indexOf(letter) : -1;
    if (plain < 0) continue;
    const layout_check::Box unmarked = font.ink(static_cast<size_t>(plain));
    const layout_check::Box marked{glyph.ink.x, glyph.ink.y, glyph.ink.w, glyph.ink.h};
    if (marked.bottom() != unmarked.bottom() || marked.y >= unmarked.y)
      faults.push_back("\"" + narrow(std::u16string(1, glyph.unit)) + "\" stands no higher than \"" +
                       narrow(std::u16string(1, letter)) + "\"");
  }
  return faults;
}

TEST(LayoutCheck, EveryTextIsDrawnInTheLanguagesCapitalsAtEverySize) {
  if (!std::filesystem::exists(menus_test::gameDataPath())) GTEST_SKIP() << "no data set";
  for (const ResolutionFamily& family : kResolutionFamilies) {
    menus_test::RealDataScope data(family.width, family.height);
    ASSERT_TRUE(data.available);
    const layout_check::StripInk font;
    // Wide enough for any word at its full size.
    const DPtr<tqm::microedition::lcdui::DImage> screen =
        tqm::microedition::lcdui::DImage::createImage(2048, family.height);
    for (int language = 0; language < LangInfo::getLanguageCount(); ++language) {
      LangInfo::getInstance()->setCurrentLanguage(language);
      const std::u16string code(LangInfo::getCurrentLanguage()->view());
      std::vector<std::u16string> texts = linesOf(u"/dat/cfg_" + code + u".dat", true);
      ASSERT_FALSE(texts.empty()) << narrow(code);
      for (const std::u16string& line : linesOf(u"/dat/hlp_" + code + u".dat", false)) texts.push_back(line);
      for (const std::u16string& text : texts)
        for (const std::u16string& word : wordsOf(text))
          for (const std::string& fault : capitalFaults(word, font, screen))
            ADD_FAILURE() << family.width << "x" << family.height << " " << narrow(code) << ": \""
                          << narrow(word) << "\" " << fault;
    }
  }
}

}  // namespace layout_capitals_test
}  // namespace zelvar
