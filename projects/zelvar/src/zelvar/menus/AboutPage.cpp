#include "zelvar/menus/AboutPage.h"

#include <algorithm>
#include <cstdint>

#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/ScreenFrame.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;

// Screens taller than this leave more room above the logo.
constexpr int32_t kTallScreen = 320;

DPtr<DString> versionText() {
  DPtr<DString> version =
      GameLib::s_instance ? GameLib::s_instance->getAppProperty(u"MIDlet-Version") : nullptr;
  return version ? version : tqm::gamelib::getAppVersion();
}

int32_t logoHeight() {
  DPtr<DObjectArrayOf<DImage>> images = MenuStatics::s_helpImages;
  if (!images || images->length == 0 || !images[0]) return 0;
  return images[0]->getHeight();
}

// The support text on one line, or broken after its at sign when it is too wide.
struct SupportLines {
  DPtr<DString> first;
  DPtr<DString> second;  // null: one line
};

SupportLines supportLines(int32_t width) {
  DPtr<DString> text = PageStatics::s_supportText ? PageStatics::s_supportText : u"";
  const int32_t at = text->indexOf(u'@');
  if (ImageFont::stringWidth(text) < width || at < 0) return {text, nullptr};
  return {text->substring(0, at + 1), text->substring(at + 1)};
}

}  // namespace

void buildAboutPage() {
  const int32_t width = textRect().width;
  const int32_t h = std::max(1, ImageFont::getHeight());
  const int32_t rows = textPageRows() - 1;
  PageStatics::s_pageRows = rows;
  Game::s_pageTitle = Game::s_strAbout;

  const int32_t entries = PageStatics::s_aboutInfo ? PageStatics::s_aboutInfo->length : 0;
  const int32_t logoLines = logoHeight() / h + 1;
  const SupportLines support = supportLines(width);
  // The logo, the version, the support lines, a blank line and every entry with the blank
  // line after it.
  const int32_t contentLines = logoLines + 1 + (support.second ? 2 : 1) + 1 + 2 * entries;
  const bool tall = ScreenCanvas::s_screenHeight > kTallScreen;
  int32_t top = 0;
  if ((tall ? 4 : 2) + logoLines < rows)
    top = std::max(0, (rows - (tall ? 6 : 2) - logoLines) >> 1);
  // Centring the logo must not push the last entry below the window: a page that fits its
  // rows shows no scroll bar.
  top = std::max(0, std::min(top, rows - contentLines));

  const int32_t versionLine = top + logoLines;
  const int32_t lastSupportLine = versionLine + (support.second ? 2 : 1);
  const int32_t firstEntryLine = lastSupportLine + 2;
  const int32_t lineCount = top + contentLines;

  startPage(lineCount, u" ", false);
  DPtr<DObjectArrayOf<DString>> lines = PageStatics::s_pageLines;
  lines[top] = DPtr<DString>(u"_img_c_0");
  for (int32_t i = top + 1; i < versionLine; ++i) lines[i] = DPtr<DString>(kImageRoomToken);
  lines[versionLine] =
      padCentred(width, Game::s_strVersion + u" " + versionText(), u' ');
  lines[versionLine + 1] = padCentred(width, support.first, u' ');
  if (support.second) lines[versionLine + 2] = padCentred(width, support.second, u' ');
  for (int32_t j = 0; j < entries; ++j)
    lines[firstEntryLine + 2 * j] =
        padCentred(width, listEntry(PageStatics::s_aboutInfo, j), u' ');
}

bool showAboutPage() {
  if (!PageStatics::s_pageLines) buildAboutPage();
  return updateTextPage();
}

}  // namespace zelvar
