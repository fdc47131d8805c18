/*
 * Shows the start message until it is dismissed, then the logo. load lays out the message, reads
 * the OK text and the message from the language table, wraps the message into lines centred on the
 * screen, and sets up the OK label at the bottom left with a tap area around it. paint draws the
 * darkened background, the lines and the label. tick turns a tap on that area into left-soft, and
 * either fire or left-soft leads on to the logo. load has to run before paint, because lines only
 * exist after it.
 */
#include "StartMessageMenu/StartMessageMenu.h"

#include "LangMenu/LangMenu.h"
#include "common/lang/DStringBuffer.h"
#include "common/util/DVector.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "zelvar/application/LanguageTexts.h"

namespace zelvar {

namespace {

using tqm::gamelib::ActionFlags;
using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::gamelib::StringManager;
using tqm::lang::DStringBuffer;
using tqm::microedition::lcdui::Anchor::HCENTER;
using tqm::microedition::lcdui::Anchor::LEFT;
using tqm::microedition::lcdui::Anchor::TOP;
using tqm::microedition::lcdui::Anchor::VCENTER;

// The gap between the OK label and the screen edges. The label's tap area reaches this far past
// the text on every side. Example with font height 12 on a 320-high screen: okY 302, and the area
// spans y 296..320 and x 0..text width + 12.
constexpr int32_t kOkMargin = 6;

using tqm::gamelib::now;

}  // namespace

void StartMessageMenu::load() {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  wrapWidth = (width / 5) * 4;
  centreX = width / 2;
  firstLineY = height / 2;
  DPtr<DImage> back = GameLib::loadImage(u"img/back");
  // The darkened band spans the whole picture, and a missing picture leaves background null.
  background = darkenBand(back, LangMenu::kBackgroundShade, 0, back ? back->getWidth() : 0);
  DPtr<StringManager> texts = zelvar::loadLanguageTable();
  okLabel = texts->getString(u"STR_OK");
  // wrapMessage reads wrapWidth, so it must come after it is set, and it replaces the firstLineY
  // set above.
  wrapMessage(texts->getString(u"START_MESSAGE"));
  const int32_t fontHeight = ImageFont::getHeight();
  okX = kOkMargin;
  okY = height - fontHeight - kOkMargin;
  okArea[0] = 0;
  okArea[1] = height - fontHeight - 2 * kOkMargin;
  okArea[2] = ImageFont::stringWidth(okLabel) + 2 * kOkMargin;
  okArea[3] = fontHeight + 2 * kOkMargin;
  loadTime = now();
}

void StartMessageMenu::release() {
  okLabel = nullptr;
  lines = nullptr;
  background = nullptr;
}

// Greedy: a word that does not fit starts a new line; a word wider than the whole line stands
// alone on its own.
void StartMessageMenu::wrapMessage(DPtr<DString> text) {
  DPtr<DObjectArrayOf<DString>> words = StringManager::split(text, u' ');
  const int32_t space = ImageFont::stringWidth(u" ");
  DPtr<tqm::util::DVector> wrapped = new tqm::util::DVector();
  DPtr<DStringBuffer> line = new DStringBuffer();
  int32_t lineWidth = 0;
  bool firstWord = true;
  for (int32_t i = 0; i < words->length; ++i) {
    DPtr<DString> word = words[i];
    const int32_t wordWidth = ImageFont::stringWidth(word) + (firstWord ? 0 : space);
    if (lineWidth + wordWidth > wrapWidth) {
      wrapped->addElement(line->toString());
      line->setLength(0);
      lineWidth = 0;
      firstWord = true;
    }
    lineWidth += wordWidth;
    if (!firstWord) line->append(u' ');
    line->append(word);
    firstWord = false;
  }
  // The last, unfinished line is added only if it holds text.
  if (line->length() > 0) wrapped->addElement(line->toString());
  lines = new DObjectArrayOf<DString>(wrapped->size());
  for (int32_t i = 0; i < lines->length; ++i)
    lines[i] = static_cast<DString*>(wrapped->elementAt(i));
  const int32_t height = ScreenCanvas::s_screenHeight;
  // Centres the block of lines vertically. Example with a pitch of 16 and 5 lines on a 320-high
  // screen: (320 - 80) / 2 = 120.
  firstLineY = (height - (ImageFont::getHeight() + kLineGap) * lines->length) >> 1;
}

void StartMessageMenu::paint(DPtr<DGraphics> g) {
  paintBackground(g, background);
  g->setColor(kTextColour);
  const int32_t pitch = ImageFont::getHeight() + kLineGap;
  for (int32_t i = 0; i < lines->length; ++i)
    ImageFont::drawString(g, lines[i], centreX, firstLineY + pitch * i, HCENTER | VCENTER);
  g->setColor(kLabelColour);
  ImageFont::drawString(g, okLabel, okX, okY, TOP | LEFT);
}

void StartMessageMenu::tick() {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  // Nothing happens until a key or a tap arrives, and after that the input is cleared every time.
  if (!flags.anyKey && !flags.pointerPressed) return;
  if (flags.pointerPressed) {
    handleTap();
    flags.pointerPressed = false;
  }
  // Replaces this screen; the application holds it until the tick returns.
  if (flags.fire || flags.leftSoft) GameLib::showLogo();
  clearInput();
}

// The guard runs from load only, so after that every tap is checked. A tap outside the OK area
// does nothing.
void StartMessageMenu::handleTap() {
  const int64_t elapsed = now() - loadTime;
  if (elapsed <= kTapGuardMs) return;
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  if (okArea[0] <= x && x <= okArea[0] + okArea[2] && okArea[1] <= y && y <= okArea[1] + okArea[3])
    ScreenCanvas::s_actionFlags.leftSoft = true;
}

}  // namespace zelvar
