// The ready-made widgets: text box, virtual keyboard, modal screen, message box and scroll bar.
#include <gtest/gtest.h>

#include "common/io/DByteArrayInputStream.h"
#include "gamelib/StringManager.h"
#include "guilib/GUIMessageBox.h"
#include "guilib/GUIPayload.h"
#include "guilib/GUITextBox.h"
#include "guilib/GUIVirtualKeyboard.h"
#include "projects/guilib/guilib/ToolkitFixture.h"
#include "support/ByteArrays.h"
#include "support/Narrow.h"

namespace tqm::guilib::testing {
namespace {

// Fixture for a 100 by 10 text box whose Submit action counts submissions. type() delivers one key
// code as a TypedKey event and then drains the engine's queue, so whatever the event queued has
// run before the text is read.
class TextBox : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    box = new GUITextBox(1);
    box->setBounds(0, 0, 100, 10);
    // The comma expression counts the submission and then returns 1 from the action.
    box->bindAction(Event::Submit, 0, 0, nullptr, [](DPtr<GUIAction>) { return ++s_submits, 1; });
    // The counter is static so that the lambda, which captures nothing, can reach it. It is reset
    // on every SetUp.
    s_submits = 0;
  }
  void TearDown() override {
    box = nullptr;
    ToolkitTest::TearDown();
  }
  void type(int32_t code) {
    // The key code travels as a four-byte packed int, which is why the length passed is 4.
    const auto payload = packInts({code});
    box->handleEvent(Event::TypedKey, false, payload.data(), 4);
    drain();
  }
  std::string text() const { return narrow(box->getText()->view()); }

  static inline int32_t s_submits = 0;
  DPtr<GUITextBox> box;
};

// Each case starts from an empty box. A null allowed list accepts any character. Without case
// sensitivity, 'B' passes because 'b' is allowed, while 'd' is refused. Code 8 deletes the last
// character and does nothing on an empty box. Key codes outside plain characters (10000 and up,
// negatives, 9, 27 and 0x10041) type nothing.
TEST_F(TextBox, TypingTable) {
  struct Case {
    const char* name;
    const char16_t* allowed;
    bool caseSensitive;
    std::vector<int32_t> codes;
    std::string text;
  };
  const Case cases[] = {
      {"either case", u"abc", false, {'B', 'b', 'd'}, "Bb"},
      {"case sensitive", u"abc", true, {'B', 'b'}, "b"},
      {"backspace", nullptr, false, {'a', 'b', 8, 'c'}, "ac"},
      {"backspace on empty", nullptr, false, {8, 8}, ""},
      {"mark-up characters and blanks", nullptr, false, {'<', 'a', ' ', '&', '>'}, "<a &>"},
      {"keys that are not characters", nullptr, false,
       {10000, 10002, 10004, -6, -5, 9, 27, 0x10041, 'x'}, "x"},
  };
  for (const Case& c : cases) {
    box->setText(u"");
    box->setAllowedChars(c.allowed ? DPtr<DString>(c.allowed) : nullptr);
    box->caseSensitive = c.caseSensitive;
    for (int32_t code : c.codes) type(code);
    EXPECT_EQ(text(), c.text) << c.name;
    // The caption shows the text as it stands, and paints.
    box->paint(graphics, 0, 0);
  }
  // The last case left "x" in the box, so the caption must hold exactly that.
  EXPECT_EQ(narrow(box->getCaption()->getText()->view()), "x");
}

// The box holds at most 0xFFFF units, so the extra 'b' is dropped. Code 13 submits and code 8
// removes one unit. Once minSubmitLength is 3, the two-unit "ab" no longer submits, and a one-byte
// payload is too short to carry a key.
TEST_F(TextBox, MaximumLengthAndSubmit) {
  box->setText(DPtr<DString>(new DString(std::u16string(0xFFFF, u'a').c_str())));
  type('b');
  EXPECT_EQ(box->getText()->length(), 0xFFFF);
  type(13);
  EXPECT_EQ(s_submits, 1);
  type(8);
  EXPECT_EQ(box->getText()->length(), 0xFFFE);
  box->setText(u"ab");
  box->minSubmitLength = 3;
  type(13);
  EXPECT_EQ(s_submits, 1);
  // A short payload types nothing.
  box->handleEvent(Event::TypedKey, false, "x", 1);
  drain();
  EXPECT_EQ(text(), "ab");
}

// With a cursor colour set, each paint draws exactly one line, and its x is the end of the text.
// "ab" is 12 wide, so left alignment gives 12 and centring gives (100 - 12) / 2 + 12 = 56. The
// blank in "a b" counts as a 6-pixel glyph, giving 18. An empty right-aligned box puts the cursor
// at 100.
TEST_F(TextBox, CursorFollowsTheTextAndItsAlignment) {
  box->cursorColor = 0xFF0000;
  struct Case {
    int32_t alignment;
    const char16_t* text;
    int32_t x;
  };
  for (const Case& c : {Case{0, u"ab", 12}, Case{2, u"ab", 56}, Case{0, u"a b", 18}, Case{1, u"", 100}}) {
    box->getCaption()->alignment = c.alignment;
    box->setText(c.text);
    graphics->calls.clear();
    box->paint(graphics, 0, 0);
    const std::vector<DrawCall> lines = graphics->of(DrawCall::Line);
    ASSERT_EQ(lines.size(), 1u) << narrow(std::u16string_view(c.text));
    EXPECT_EQ(lines[0].x, c.x) << narrow(std::u16string_view(c.text));
  }
}

// Two letters followed by two backspaces must leave the cursor at x 0, not where the removed text
// ended.
TEST_F(TextBox, AnEmptiedBoxPutsTheCursorBackAtTheStart) {
  box->cursorColor = 0xFF0000;
  for (const int32_t code : {'A', 'B'}) type(code);
  box->paint(graphics, 0, 0);
  for (const int32_t code : {8, 8}) type(code);
  graphics->calls.clear();
  box->paint(graphics, 0, 0);
  const std::vector<DrawCall> lines = graphics->of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x, 0);
}

// Setting the text through the GUIWidget base still escapes it for the caption. Markup characters
// become entities and the blank becomes &nbsp;, so the caption lays out as one 10-pixel word.
TEST_F(TextBox, TextSetThroughTheWidgetIsEscapedAlike) {
  const DPtr<GUIWidget> widget = box;
  widget->setText(u"<a b>");
  EXPECT_EQ(text(), "<a b>");
  EXPECT_EQ(narrow(box->getCaption()->getText()->view()), "&lt;a&nbsp;b&gt;");
  EXPECT_EQ(box->getCaption()->getHeight(100), 10);
}

// The keyed text is taken once as the box's start, and typing appends to it. A later language
// change does not overwrite what was typed. Clearing the key leaves a null text, and a key that no
// string table can resolve gives an empty one.
TEST_F(TextBox, AKeyGivesTheTypedTextItsStartOnce) {
  DPtr<gamelib::StringManager> table = new gamelib::StringManager(false);
  table->parse(u"t", new io::DByteArrayInputStream(bytesOf("GREETING=<Hi you>\n")),
               gamelib::StringManager::kModeUtf8, true, false);
  engine->setStringManager(table);
  const DPtr<GUIWidget> widget = box;
  widget->setTextKey(u"GREETING");
  EXPECT_EQ(text(), "<Hi you>");
  type('!');
  EXPECT_EQ(text(), "<Hi you>!");
  // A language change leaves what was typed alone.
  engine->languageStamp = 5;
  box->paint(graphics, 0, 0);
  EXPECT_EQ(narrow(box->getCaption()->getText()->view()), "&lt;Hi&nbsp;you&gt;!");
  // Without a key the box is empty, and typing starts it again.
  widget->setTextKey(nullptr);
  EXPECT_EQ(box->getText(), nullptr);
  type('a');
  EXPECT_EQ(text(), "a");
  // A key that no table can give yet: an empty text.
  engine->setStringManager(nullptr);
  widget->setTextKey(u"GREETING");
  EXPECT_EQ(text(), "");
}

// A new box takes its height from the engine font, which is 10 pixels. With no font the height is
// 0.
TEST_F(TextBox, NewBoxTakesTheFontsHeight) {
  EXPECT_EQ(box->height, 10);
  engine->setFont(nullptr);
  DPtr<GUITextBox> bare = new GUITextBox(2);
  EXPECT_EQ(bare->height, 0);
}

// Fixture for a 100 by 50 virtual keyboard. layOut drains queued actions and then runs update so
// that the keys receive their bounds.
class Keyboard : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    keyboard = new GUIVirtualKeyboard(1, true);
    keyboard->setBounds(0, 0, 100, 50);
  }
  void TearDown() override {
    keyboard = nullptr;
    ToolkitTest::TearDown();
  }
  void layOut() {
    drain();
    keyboard->update(GUIEngine::getScreenRect(), 0, 0);
  }
  GUIRect keyRect(int32_t id) {
    DPtr<GUIWidget> key = keyboard->findKey(id);
    return {key->x, key->y, key->width, key->height};
  }
  DPtr<GUIVirtualKeyboard> keyboard;
};

// Ten letters and two further keys, OK among them, make 12 keys in two rows of six. Each key is 16
// wide (96 in all), leaving a 2-pixel margin on each side, and each row is 20 high to fill the
// 40-pixel key panel.
TEST_F(Keyboard, DefaultLookFillsTheKeyAreaWithSquareishKeys) {
  keyboard->setKeys(u"ABCDEFGHIJ");
  layOut();
  EXPECT_EQ(keyboard->getKeyPanel()->clientHeight, 40);
  EXPECT_EQ(keyRect('A'), (GUIRect{2, 0, 16, 20}));
  EXPECT_EQ(keyRect('F'), (GUIRect{82, 0, 16, 20}));
  EXPECT_EQ(keyRect('G'), (GUIRect{2, 20, 16, 20}));
  EXPECT_EQ(keyRect(GUIVirtualKeyboard::kOkId), (GUIRect{82, 20, 16, 20}));
}

// Replacing "ABC" with "XY" leaves 2 letters plus the 2 fixed keys. The registry shrinks by one
// (three letters out, two in), the old keys are gone, and exactly one key, "X", holds focus.
TEST_F(Keyboard, SettingKeysAgainReplacesThemWithOneFocusedKey) {
  keyboard->setKeys(u"ABC");
  const int32_t registered = engine->widgets->size();
  keyboard->setKeys(u"XY");
  layOut();
  EXPECT_EQ(keyboard->getKeyPanel()->getChildren(0)->size(), 4);
  EXPECT_EQ(engine->widgets->size(), registered - 1);
  EXPECT_EQ(keyboard->findKey('A'), nullptr);
  int32_t focused = 0;
  for (const DPtr<GUIWidget>& key : keyboard->getKeyPanel()->childrenOf(0))
    focused += key->hasFlags(Flag::Focused);
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(keyboard->getKeyPanel()->focusedChild, keyboard->findKey('X'));
}

// With no letters only the two fixed keys remain. A key image of size 0 by 0 must still let update
// complete and clear needsLayout.
TEST_F(Keyboard, EmptyKeysAndImagesWithoutSizeLayOutSafely) {
  keyboard->setKeys(u"");
  layOut();
  EXPECT_EQ(keyboard->getKeyPanel()->getChildren(0)->size(), 2);
  DPtr<GUIVirtualKeyboard> images = new GUIVirtualKeyboard(2, false);
  images->keyImages[0] = new GUIAnimation(microedition::lcdui::DImage::createImage(0, 0));
  images->setKeys(u"AB");
  images->update(GUIEngine::getScreenRect(), 0, 0);
  EXPECT_FALSE(images->needsLayout);
}

// processKeys reads the key state from the ScreenCanvas statics. The expectations: 'b' on
// uppercase keys types "b", 'B' on lowercase keys types nothing, a non-character code types
// nothing, and a key that is not pressed types nothing.
TEST_F(Keyboard, TypedKeysReachTheBoxAsTyped) {
  struct Case {
    const char16_t* keys;
    int32_t typed;
    bool pressed;  // false: the tick takes the key's release while another key's press has come
    std::string text;
  };
  for (const Case& c : {Case{u"ABC", 'b', true, "b"}, Case{u"abc", 'B', true, ""},
                        Case{u"ABC", 10002, true, ""}, Case{u"ABC", 'b', false, ""}}) {
    keyboard->setKeys(c.keys);
    keyboard->getTextBox()->setText(u"");
    ScreenCanvas::s_actionFlags.anyKey = true;
    ScreenCanvas::s_keyCode = c.typed;
    ScreenCanvas::s_keyCodePressed = c.pressed;
    keyboard->processKeys();
    drain();
    EXPECT_EQ(narrow(keyboard->getTextBox()->getText()->view()), c.text) << c.typed;
  }
}

// The first tick shows the keyboard screen and layOut places the keys before the pen point is
// taken. The previous pointer position equals the current one, so press and release read as a tap
// on "B", which types it and moves focus from "A" to "B".
TEST_F(Keyboard, PressingAKeyTypesIt) {
  keyboard->setKeys(u"ABC");
  engine->pushScreen(keyboard);
  tick();
  layOut();
  const GUIPoint at = keyboard->findKey('B')->toScreenPoint({2, 2});
  ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = at.x;
  ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = at.y;
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  ScreenCanvas::s_actionFlags.pointerPressed = false;
  tick();
  drain();
  EXPECT_EQ(narrow(keyboard->getTextBox()->getText()->view()), "B");
  EXPECT_TRUE(keyboard->findKey('B')->hasFlags(Flag::Focused));
  EXPECT_FALSE(keyboard->findKey('A')->hasFlags(Flag::Focused));
}

using Screens = ToolkitTest;

// A 12-pixel bar placed at x 228 sits flush with the right edge of the 240-wide text area.
TEST_F(Screens, MessageBoxCentresItsTextWithTheBarAtTheRight) {
  DPtr<GUIMessageBox> box = new GUIMessageBox(1);
  box->getScrollBar()->setSize(12, 100);
  EXPECT_EQ(box->getTextWidget()->getBounds(), (GUIRect{0, 0, 240, 240}));
  EXPECT_EQ(box->getTextWidget()->placeInParent({0, 0}, true), (GUIPoint{0, 40}));
  EXPECT_EQ(box->getScrollBar()->placeInParent({0, 0}, true), (GUIPoint{228, 110}));
  EXPECT_EQ(box->getTextWidget()->getAction(Event::PageDown)->code, 120);
}

TEST_F(Screens, SoftKeysAndFocusKeysReachTheTopScreen) {
  DPtr<GUIModalScreen> screen = new GUIModalScreen(1);
  DPtr<GUIAnimation> face = new GUIAnimation(microedition::lcdui::DImage::createImage(40, 20));
  screen->getLeftButton()->addAppearance(Part::Face, face, 0, 0);
  // The counter is a static local so that the capture-less action lambda can reach it.
  static int32_t s_confirms;
  s_confirms = 0;
  screen->bindAction(Event::LeftSoft, 0, 0, nullptr, [](DPtr<GUIAction>) { return ++s_confirms, 1; });
  DPtr<GUIWidget> first = screen->addChild(new GUIWidget(2));
  DPtr<GUIWidget> second = screen->addChild(new GUIWidget(3));
  first->focusOrder = 0;
  second->focusOrder = 1;
  engine->pushScreen(screen);
  tick();
  // The left soft button takes the 40 by 20 size of its face image.
  EXPECT_EQ(screen->getLeftButton()->getBounds(), (GUIRect{0, 0, 40, 20}));
  ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = 5;
  ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = 310;
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  ScreenCanvas::s_actionFlags.pointerPressed = false;
  tick();
  drain();
  EXPECT_EQ(s_confirms, 1);
  // Each Down moves focus to the next child in focusOrder, and Up moves it back.
  screen->handleEvent(Event::Down, false, nullptr, 0);
  drain();
  EXPECT_TRUE(first->hasFlags(Flag::Focused));
  screen->handleEvent(Event::Down, false, nullptr, 0);
  drain();
  EXPECT_TRUE(second->hasFlags(Flag::Focused));
  screen->handleEvent(Event::Up, false, nullptr, 0);
  drain();
  EXPECT_TRUE(first->hasFlags(Flag::Focused));
}

// The list shows 101 of 1001 pixels, a scroll range of 900. The two 10-pixel buttons leave a track
// of 81, and a 10-pixel thumb leaves 71 of travel, so the thumb's y is 71 × scrollY / 900.
TEST_F(Screens, ScrollBarPagesFollowsAndDrags) {
  DPtr<GUIWidget> screen = new GUIWidget(1);
  screen->setFullScreen();
  DPtr<GUIWidget> list = screen->addChild(new GUIWidget(2));
  list->setBounds(0, 0, 200, 101);
  DPtr<GUIWidget> content = list->addChild(new GUIWidget(3));
  content->setBounds(0, 0, 200, 1001);
  DPtr<GUIVScrollBar> bar = new GUIVScrollBar(list, 0, 0, 0, 0, 4);
  bar->setBounds(200, 0, 10, 101);
  screen->addChild(bar);
  DPtr<microedition::lcdui::DImage> square = microedition::lcdui::DImage::createImage(10, 10);
  for (const DPtr<GUIWidget>& part : {bar->upButton, bar->downButton, bar->thumb})
    part->addAppearance(Part::Face, new GUIAnimation(square), 0, 0);
  EXPECT_EQ(list->getAction(Event::PageUp)->code, 50);
  engine->pushScreen(screen);
  tick();
  tick();
  EXPECT_EQ(bar->track->height, 81);
  // Holding the down button scrolls by the default step each tick; the thumb follows.
  ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = 205;
  // The point (205, 95) lies inside the down button, which covers y 91 to 100 at the bottom of the
  // bar.
  ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = 95;
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  tick();
  EXPECT_EQ(list->targetScrollY, 40);
  ScreenCanvas::s_actionFlags.pointerPressed = false;
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_GE(list->scrollY, 40);
  EXPECT_EQ(bar->thumb->y, 71 * list->scrollY / 900);
  // Dragging the thumb to the track's middle sets the position at once.
  const GUIPoint thumb = bar->thumb->toScreenPoint({5, 5});
  ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = thumb.x;
  ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = thumb.y;
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  // The drag starts on the thumb, then the pen goes on to the track's middle.
  ScreenCanvas::s_pointerPrevY = thumb.y;
  ScreenCanvas::s_pointerY = thumb.y + 5;
  ScreenCanvas::s_actionFlags.pointerDragged = true;
  tick();
  ScreenCanvas::s_pointerPrevY = ScreenCanvas::s_pointerY;
  // The up button takes the first 10 pixels, so y 50 lies 40 into the track. Less the 5-pixel grab
  // offset, that gives a thumb y of 35 and a scroll of 900 × 35 / 71 = 443.
  ScreenCanvas::s_pointerY = 10 + 40;
  tick();
  tick();
  EXPECT_EQ(bar->thumb->y, 35);
  EXPECT_EQ(list->scrollY, 900 * 35 / 71);
  ScreenCanvas::s_actionFlags.pointerPressed = ScreenCanvas::s_actionFlags.pointerDragged = false;
  tick();
}

// After dispose the bar is still one of the screen's two children. The test expects it to draw
// nothing in its own area at x 200 and above, and to refuse ScreenShown.
TEST_F(Screens, ADisposedScrollBarStillInItsParentDoesNothing) {
  DPtr<GUIWidget> screen = new GUIWidget(1);
  screen->setFullScreen();
  DPtr<GUIWidget> list = screen->addChild(new GUIWidget(2));
  list->setBounds(0, 0, 200, 101);
  DPtr<GUIVScrollBar> bar = new GUIVScrollBar(list, 0, 0, 0, 0, 3);
  bar->setBounds(200, 0, 10, 101);
  bar->addBoxPart(Part::Fill, 0x808080, -1, 0, 0);
  bar->setFlag(Flag::Focused, true);
  screen->addChild(bar);
  engine->pushScreen(screen);
  tick();
  bar->dispose();
  // Both layers are summed, so the count does not depend on which layer holds the bar.
  ASSERT_EQ(screen->getChildren(1)->size() + screen->getChildren(0)->size(), 2);
  graphics->calls.clear();
  ScreenCanvas::s_actionFlags.fire = true;
  tick();
  engine->paint(false);
  for (const DrawCall& call : graphics->calls) EXPECT_LT(call.x, 200);
  EXPECT_FALSE(bar->handleEvent(Event::ScreenShown, true, nullptr, 0));
}

}  // namespace
}  // namespace tqm::guilib::testing
