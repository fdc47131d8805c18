#include "zelvar/menus/Prompts.h"

#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/ScreenFrame.h"

namespace zelvar {

namespace {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::microedition::lcdui::Anchor::HCENTER;
using tqm::microedition::lcdui::Anchor::TOP;

}  // namespace

int32_t pollOkCancel() {
  const tqm::gamelib::ActionFlags& flags = ScreenCanvas::s_actionFlags;
  if (!flags.fire && !flags.leftSoft && !flags.rightSoft) return kNoAnswer;
  const bool no = flags.rightSoft;
  Game::clearInput();
  return no ? kAnswerNo : kAnswerYes;
}

void paintDialog(DPtr<DGraphics> g, DPtr<DObjectArrayOf<DString>> lines, DPtr<DString> title) {
  Game::s_pageTitle = title;
  paintScreenFrame(g);
  paintBottomStrip(g);
  paintLeftSoftKey(g, Game::s_strYes);
  paintRightSoftKey(g, Game::s_strNo);
  const DPtr<DintArray>& text = Game::s_frameMetrics;
  const int32_t count = lines->length;
  const int32_t lineHeight = ImageFont::getHeight();
  // Centred as if the lines had no gap.
  const int32_t top = (text[3] >> 1) - ((count * lineHeight) >> 1) + text[1];
  // Across, centred in the panel: the text rectangle stands off its middle by the room a page
  // keeps for its scroll bar, which a prompt has not. The glyphs reach past the measured width
  // by their overhang.
  const DPtr<DintArray>& panel = Game::s_menuFrameInts;
  const int32_t x = panel[0] + ((panel[2] - glyphOverhang()) >> 1);
  for (int32_t i = 0; i < count; ++i)
    ImageFont::drawString(g, lines[i], x, (lineHeight + MenuStatics::s_lineGap) * i + top,
                          HCENTER | TOP);
}

}  // namespace zelvar
