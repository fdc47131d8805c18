// Screens built from the toolkit over the generated data set, rendered to PNG files for people
// to look at: the help text as mark-up in a message box, and a text box with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/io/D7zipInputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"
#include "guilib/GUIMessageBox.h"
#include "guilib/GUIVirtualKeyboard.h"
#include "projects/guilib/guilib/ToolkitFixture.h"
#include "support/PngWriter.h"
#include "support/TempProgramFolder.h"

#ifdef GAME_DATA

namespace tqm::guilib::testing {
namespace {

using microedition::lcdui::DImage;

// One screen size per test instance: width and height replace the fixture's 240 x 320, and folder
// becomes the only entry of the resource search path, so each size loads its own set of resources.
struct Size {
  int32_t width, height;
  const char16_t* folder;
};

// The help file's lines as mark-up: its own tokens become breaks, pictures are left out.
DPtr<DString> helpAsMarkup() {
  // The help file is found through the search path that SetUp points at the size's folder inside
  // the mounted archive.
  DPtr<io::DDataInputStream> in = new io::DDataInputStream(gamelib::GameLib::loadResource(u"/dat/hlp_en.dat"));
  std::u16string markup;
  try {
    // The loop ends when readLine gives null or when it throws end of stream, which the catch
    // below absorbs.
    while (DPtr<DString> line = gamelib::StringManager::readLine(in, 1)) {
      std::u16string words;
      // Angle brackets are escaped first so that help text such as "a<b" is shown as written
      // instead of being read as a mark-up tag.
      for (char16_t unit : line->view()) {
        if (unit == u'<') words += u"&lt;";
        else if (unit == u'>') words += u"&gt;";
        else words += unit;
      }
      size_t at = 0;
      std::u16string out;
      while (at < words.size()) {
        // find gives npos when no space is left, and min clamps that to the string's end, so the
        // last word runs to the end of the line.
        const size_t end = std::min(words.find(u' ', at), words.size());
        const std::u16string word = words.substr(at, end - at);
        // Words are rebuilt one by one: for the line "Press _br OK _img3" the result is "Press
        // <br> OK <br>", because the break token is replaced, the picture token is dropped, and
        // the line's own break is added.
        if (word == u"_br") out += u"<br> ";
        else if (word.rfind(u"_img", 0) != 0) out += word + u" ";
        // Skipping one past the space; after the last word this passes the end, which stops the
        // loop.
        at = end + 1;
      }
      markup += out + u"<br>";
    }
  } catch (const lang::DExceptionBase& e) {
    // Running off the end of the file is the normal way out; any other failure still fails the
    // test.
    if (!e.matches(lang::DExceptionCode::EOF_)) throw;
  }
  return new DString(markup.c_str());
}

// A solid block with a white border, used wherever a face only needs to be visible in the PNG.
DPtr<GUIAnimation> picture(int32_t w, int32_t h, int32_t colour) {
  DPtr<DImage> image = DImage::createImage(w, h);
  DPtr<DGraphics> g = image->getGraphics();
  g->setColor(colour);
  g->fillRect(0, 0, w, h);
  g->setColor(0xFFFFFF);
  // The outline is given one less than the size because an lcdui rectangle outline covers width +
  // 1 by height + 1 pixels, so this keeps the border on the image's last column and row.
  g->drawRect(0, 0, w - 1, h - 1);
  return new GUIAnimation(image);
}

// Runs each test once per Size and writes PNGs named after the screen and the size.
class GameDataScreens : public ToolkitTest, public ::testing::WithParamInterface<Size> {
 protected:
  // The base SetUp has to run first: it sets up a 240 x 320 screen, the fixture font and its own
  // recording graphics, and the lines after it replace those with the parameter's size and a
  // matching image. A skip comes before it, so a run with no data set sets up nothing.
  void SetUp() override {
    if (!std::filesystem::exists(GAME_DATA)) GTEST_SKIP() << "no data set at " << GAME_DATA;
    ToolkitTest::SetUp();
    const Size& size = GetParam();
    ScreenCanvas::s_screenWidth = size.width;
    ScreenCanvas::s_screenHeight = size.height;
    screenImage = DImage::createImage(size.width, size.height);
    graphics = new RecordingGraphics(screenImage);
    ScreenCanvas::s_graphics = graphics;
    // The data set is copied into the test's temporary program folder under the name that
    // openArchive opens next.
    std::filesystem::copy_file(GAME_DATA, m_folder.path() / "game.dat");
    io::D7zipInputStream::openArchive(u"game.dat", u"");
    DPtr<lang::DObjectArrayOf<DString>> path = new lang::DObjectArrayOf<DString>(1);
    path[0] = size.folder;
    gamelib::GameLib::s_searchPath = path;
    // The fixture font is taken out so that loadFonts installs the data set's fonts, and the
    // assertion checks that it found at least one.
    removeFixtureFont();
    ImageFont::loadFonts(nullptr, u"", false);
    ASSERT_GE(ImageFont::s_fontCount, 1);
  }
  void TearDown() override {
    // engine is still null when SetUp skipped before the base SetUp, and then there is nothing to
    // close.
    if (!engine) return;
    io::D7zipInputStream::closeArchive();
    gamelib::GameLib::s_searchPath = nullptr;
    ToolkitTest::TearDown();
  }
  // Pushes the screen, ticks three times so queued actions and updates run, then paints onto a
  // black background and saves the pixels as SCREENS_DIR/toolkit_<name>_<w>x<h>.png, for example
  // toolkit_help_240x320.png.
  void render(const DPtr<GUIWidget>& screen, const std::string& name) {
    engine->pushScreen(screen);
    for (int i = 0; i < 3; ++i) tick();
    // Clearing first makes any area the screen leaves unpainted come out black instead of showing
    // the previous render.
    graphics->setColor(0x000000);
    graphics->fillRect(0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
    engine->paint(false);
    const int32_t w = ScreenCanvas::s_screenWidth, h = ScreenCanvas::s_screenHeight;
    DPtr<lang::DintArray> rgb = new lang::DintArray(w * h);
    screenImage->getRGB(rgb, 0, w, 0, 0, w, h);
    std::filesystem::create_directories(SCREENS_DIR);
    const std::string file = std::string(SCREENS_DIR) + "/toolkit_" + name + "_" +
                             std::to_string(w) + "x" + std::to_string(h) + ".png";
    ASSERT_TRUE(writePng(file, w, h, std::vector<uint32_t>(rgb->data, rgb->data + rgb->length)));
  }
  // Each soft key gets a face a quarter of the screen wide and 6 pixels taller than the font: 60
  // pixels wide at 240.
  DPtr<GUIWidget> softKey(const DPtr<GUIWidget>& button, const char16_t* label) {
    const int32_t w = ScreenCanvas::s_screenWidth / 4, h = ImageFont::getHeight() + 6;
    button->addAppearance(Part::Face, picture(w, h, 0x204080), 0, 0);
    button->getCaption()->setText(label);
    return button;
  }

  // A member, so the folder exists before SetUp copies the data set into it.
  TempProgramFolder m_folder;
};

TEST_P(GameDataScreens, HelpInAMessageBox) {
  DPtr<GUIMessageBox> box = new GUIMessageBox(1);
  box->addBoxPart(Part::Fill, 0x101828, -1, 0, 0);
  softKey(box->getLeftButton(), u"OK");
  softKey(box->getRightButton(), u"BACK");
  DPtr<GUIWidget> text = box->getTextWidget();
  // The text is inset 4 pixels from the top left and made 20 pixels narrower, which leaves room
  // for the 12-pixel scroll bar beside it.
  text->setClientRect(4, 4, text->width - 20, text->height - 8, false);
  text->addBoxPart(Part::Fill, 0x283848, 0xFFFFFF, 0, 0);
  text->getCaption()->alignment = 0;
  text->setText(helpAsMarkup());
  DPtr<GUIVScrollBar> bar = box->getScrollBar();
  bar->setSize(12, text->height);
  bar->addBoxPart(Part::Fill, 0x404040, -1, 0, 0);
  bar->upButton->addAppearance(Part::Face, picture(12, 12, 0x808080), 0, 0);
  bar->downButton->addAppearance(Part::Face, picture(12, 12, 0x808080), 0, 0);
  bar->thumb->addAppearance(Part::Face, picture(10, 30, 0xC0C0C0), 0, 0);
  render(box, "help");
  // The help is longer than the box, so it scrolls, and the words stay inside their box.
  EXPECT_GT(text->contentHeight, text->clientHeight);
  for (const DrawCall& call : graphics->of(DrawCall::Image))
    if (call.image == DPtr<DImage>(ImageFont::s_images[0]).get()) {
      EXPECT_GE(call.clipY, text->toScreenPoint({0, 0}).y);
    }
}

TEST_P(GameDataScreens, NameEntryWithTheKeyboard) {
  // Captions given by text keys come from the language's table, as in the game.
  engine->setStringManager(gamelib::StringManager::createAndLoad(
      u"/dat/cfg_en.dat", gamelib::StringManager::kModeUtfRecords, false));
  DPtr<GUIModalScreen> screen = new GUIModalScreen(1);
  screen->addBoxPart(Part::Fill, 0x102010, -1, 0, 0);
  softKey(screen->getLeftButton(), u"OK");
  softKey(screen->getRightButton(), u"BACK");
  DPtr<GUIWidget> title = screen->addChild(new GUIWidget(2));
  title->setSize(ScreenCanvas::s_screenWidth, ImageFont::getHeight() * 2);
  // The title's mark-up centres the line and shows the one word in the system font in yellow.
  title->setText(u"<align align=center>Your <font face=system color=ffff00>name</font>");
  DPtr<GUIVirtualKeyboard> keyboard = new GUIVirtualKeyboard(3, true);
  keyboard->parentAnchor = keyboard->anchor = 10;
  // 90% of the width and half the height: 216 x 160 on a 240 x 320 screen.
  keyboard->setBounds(0, 0, ScreenCanvas::s_screenWidth * 9 / 10, ScreenCanvas::s_screenHeight / 2);
  keyboard->setKeys(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  keyboard->setHighlightColor(0x40A040);
  keyboard->getTextBox()->cursorColor = 0xFFFFFF;
  screen->addChild(keyboard);
  render(screen, "keyboard");
  // The OK key's text key is answered by the table (with the key itself where it has none); the
  // backspace key's caption key is empty in this look.
  ASSERT_TRUE(keyboard->findKey(GUIVirtualKeyboard::kOkId)->getCaption()->getText());
  EXPECT_EQ(keyboard->findKey(GUIVirtualKeyboard::kOkId)->getCaption()->getText()->view(), u"OK");
  // Each character is fed in as a pressed key, and drain then dispatches the actions it raises.
  // '<' and space are not keys of this keyboard, so only Z, E and L reach the text box.
  for (const char16_t* typed : {u"Z", u"E", u"L", u"<", u" "}) {
    ScreenCanvas::s_actionFlags.anyKey = true;
    ScreenCanvas::s_keyCode = typed[0];
    ScreenCanvas::s_keyCodePressed = true;
    keyboard->processKeys();
    drain();
  }
  EXPECT_EQ(keyboard->getTextBox()->getText()->view(), u"ZEL");
  // render pushes the screen again, so it is popped first to keep a single copy on the stack.
  engine->popScreen();
  render(screen, "keyboard_typed");
}

// The suffix of each test name comes from the size, for example "240x320".
INSTANTIATE_TEST_SUITE_P(Sizes, GameDataScreens,
                         ::testing::Values(Size{240, 320, u"r240/"}, Size{480, 640, u"r480/"}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tqm::guilib::testing

#endif
