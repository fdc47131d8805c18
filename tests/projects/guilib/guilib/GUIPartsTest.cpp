// Actions, drawables and fonts.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>

#include "guilib/GUIAction.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIFont.h"
#include "projects/guilib/guilib/ToolkitFixture.h"

namespace tqm::guilib::testing {
namespace {

using Actions = ToolkitTest;

std::vector<GUIAction*> queued(const DPtr<GUIEngine>& engine) {
  std::vector<GUIAction*> out;
  for (int32_t i = 0; i < engine->actions->size(); ++i)
    out.push_back(static_cast<GUIAction*>(engine->actions->elementAt(i)));
  return out;
}

TEST_F(Actions, AChainQueuesOneCopyEachWithItsOwnPayload) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  DPtr<GUIWidget> preset = new GUIWidget(2);
  w->addAction(Event::Fire, 1, 10, nullptr, nullptr);
  w->addActionFor(preset, Event::Fire, 1, 11, nullptr, nullptr);
  w->addAction(Event::Fire, 1, 12, nullptr, nullptr);
  w->setFlag(Flag::Focused, true);
  engine->actions->removeAllElements();
  const int32_t value = 42;
  w->handleEvent(Event::Fire, false, &value, 4);
  const std::vector<GUIAction*> copies = queued(engine);
  ASSERT_EQ(copies.size(), 3u);
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(copies[i]->code, 10 + static_cast<int32_t>(i));
    EXPECT_EQ(copies[i]->event, Event::Fire);
    int32_t payload = 0;
    EXPECT_TRUE(copies[i]->payloadInt(0, payload));
    EXPECT_EQ(payload, 42);
    EXPECT_EQ(copies[i]->next, nullptr);
  }
  EXPECT_NE(copies[0]->payloadData(), copies[2]->payloadData());
  EXPECT_EQ(copies[0]->source, w);
  EXPECT_EQ(copies[1]->source, preset);
}

TEST_F(Actions, AppendingAnActionAlreadyChainedIsIgnored) {
  DPtr<GUIAction> a = new GUIAction(1, 1, nullptr, nullptr);
  DPtr<GUIAction> b = new GUIAction(1, 2, nullptr, nullptr);
  a->append(b);
  a->append(a);
  a->append(b);
  b->append(a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, nullptr);
  DPtr<GUIWidget> w = new GUIWidget(1);
  a->fire(w, 1, nullptr, 0, nullptr);
  EXPECT_EQ(engine->actions->size(), 2);
  a->next = nullptr;
}

TEST_F(Actions, CallbacksConsumeAndLengthZeroCarriesNoPayload) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  const int32_t value = 1;
  GUIAction(0, 0, nullptr, nullptr).fire(w, 1, &value, 0, [](DPtr<GUIAction>) { return 1; });
  ASSERT_EQ(engine->actions->size(), 1);
  EXPECT_EQ(queued(engine)[0]->payloadData(), nullptr);
  // The default callback came along and consumes it; a sound without a manager is skipped.
  queued(engine)[0]->soundIndex = 3;
  EXPECT_EQ(engine->nextAction(), nullptr);
}

using Drawables = ToolkitTest;

TEST_F(Drawables, TilingStartsWhereTheAlignmentPutsTheRemainder) {
  DPtr<microedition::lcdui::DImage> tile = microedition::lcdui::DImage::createImage(10, 10);
  struct Case {
    int32_t align;
    std::vector<int32_t> xs;
  };
  const Case cases[] = {
      {0, {0, 10, 20}}, {1, {-5, 5, 15}}, {2, {-3, 7, 17}},
  };
  for (const Case& c : cases) {
    DPtr<GUIAnimation> part = new GUIAnimation(tile);
    part->tileAlign = c.align;
    graphics->calls.clear();
    part->drawTiled(graphics, 100, 50, 25, 10);
    std::vector<int32_t> xs;
    for (const DrawCall& call : graphics->of(DrawCall::Image)) xs.push_back(call.x - 100);
    EXPECT_EQ(xs, c.xs) << c.align;
  }
  // A remainder of 0 on the far edge starts a whole tile out.
  DPtr<GUIAnimation> part = new GUIAnimation(tile);
  part->tileAlign = 1;
  graphics->calls.clear();
  part->drawTiled(graphics, 0, 0, 20, 10);
  EXPECT_EQ(graphics->of(DrawCall::Image).front().x, -10);
  EXPECT_EQ(GUIEngine::getClip(graphics), (GUIRect{0, 0, 240, 320}));
}

TEST_F(Drawables, EmptyPartsDrawNothing) {
  graphics->calls.clear();
  DPtr<GUIAnimation> box = new GUIAnimation(0xFF0000, 0x00FF00);
  box->draw(graphics, 0, 0);
  DPtr<GUIAnimation> noImage = new GUIAnimation(DPtr<microedition::lcdui::DImage>());
  noImage->drawTiled(graphics, 0, 0, 50, 50);
  DPtr<GUIAnimation> emptyImage =
      new GUIAnimation(microedition::lcdui::DImage::createImage(0, 5));
  emptyImage->drawTiled(graphics, 0, 0, 50, 50);
  EXPECT_TRUE(graphics->calls.empty());
  box->width = 4;
  box->height = 3;
  box->draw(graphics, 1, 2);
  ASSERT_EQ(graphics->calls.size(), 2u);
  EXPECT_EQ(graphics->calls[1].kind, DrawCall::Outline);
  EXPECT_EQ(graphics->calls[1].width, 3);
}

// An animation whose frame draw marks the drawing point with one pixel and writes down the step
// and the two values it was handed; it runs `steps` steps.
class MarkingAnimation : public gamelib::Animation {
 public:
  MarkingAnimation(Box bounds, Offset offset, int32_t steps = 1)
      : Animation(nullptr, bounds, offset), steps(steps) {}
  int32_t drawFrame(const DPtr<microedition::lcdui::DGraphics>& g, int32_t x, int32_t y,
                    int32_t step, int32_t a, int32_t b) override {
    g->fillRect(x, y, 1, 1);
    handed.push_back({step, a, b});
    return step + 1 < steps ? step + 1 : 0;
  }
  int32_t steps;
  std::vector<std::array<int32_t, 3>> handed;
};

std::vector<GUIPoint> marks(const RecordingGraphics& g) {
  std::vector<GUIPoint> out;
  for (const DrawCall& call : g.of(DrawCall::Fill)) out.push_back({call.x, call.y});
  return out;
}

DPtr<GUIAnimation> packOf(std::initializer_list<DPtr<gamelib::Animation>> animations,
                          int32_t frameIndex) {
  DPtr<AnimationPack> pack = new AnimationPack(static_cast<int32_t>(animations.size()));
  int32_t i = 0;
  for (const DPtr<gamelib::Animation>& animation : animations) pack[i++] = animation;
  return new GUIAnimation(pack, frameIndex);
}

TEST_F(Drawables, FramesAreDrawnAtThePointLessTheBoundsCornerPlusTheOffsetWhenAsked) {
  // 16 x 12 around the drawing point, from 4 left and 2 above it; offset (3, 5).
  DPtr<GUIAnimation> walker = packOf({new MarkingAnimation({-4, -2, 12, 10}, {3, 5})}, 0);
  walker->loop = true;
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::vector<GUIPoint> marks;
  };
  const Case cases[] = {
      {"once", [&] { walker->draw(graphics, 100, 50); }, {{104, 52}}},
      {"once with the offset", [&] { walker->draw(graphics, 100, 50, true); }, {{107, 57}}},
      {"tiled", [&] { walker->drawTiled(graphics, 0, 0, 32, 24); },
       {{4, 2}, {20, 2}, {4, 14}, {20, 14}}},
      // The offset moves the whole tiled rectangle, clip included.
      {"tiled with the offset", [&] { walker->drawTiled(graphics, 0, 0, 20, 10, true); },
       {{7, 7}, {23, 7}}},
  };
  for (const Case& c : cases) {
    graphics->calls.clear();
    c.draw();
    EXPECT_EQ(marks(*graphics), c.marks) << c.what;
    EXPECT_EQ(GUIEngine::getClip(graphics), (GUIRect{0, 0, 240, 320})) << c.what;
  }
  // An effect draw draws nothing.
  walker->effectMode = 1;
  graphics->calls.clear();
  walker->draw(graphics, 0, 0);
  EXPECT_TRUE(graphics->calls.empty());
}

TEST_F(Drawables, EachDrawRunsOneStepAndHandsItsValuesOn) {
  DPtr<MarkingAnimation> frames = new MarkingAnimation({0, 0, 4, 4}, {}, 3);
  DPtr<GUIAnimation> once = packOf({frames}, 0);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(once->isFinished()) << i;
    engine->stepRequested = false;
    once->draw(graphics, 0, 0, false, 7, -9);
    // The last step ends the run instead of asking for another.
    EXPECT_EQ(engine->stepRequested, i < 2) << i;
  }
  EXPECT_TRUE(once->isFinished());
  EXPECT_EQ(frames->handed, (std::vector<std::array<int32_t, 3>>{{0, 7, -9}, {1, 7, -9}, {2, 7, -9}}));
  // Looping starts again from the step the run ended on.
  once->loop = true;
  once->draw(graphics, 0, 0);
  EXPECT_FALSE(once->isFinished());
  EXPECT_TRUE(engine->stepRequested);
  EXPECT_EQ(frames->handed.back(), (std::array<int32_t, 3>{2, 0, 0}));
  EXPECT_TRUE(GUIAnimation(1, -1).isFinished());
}

TEST_F(Drawables, FramesWithoutAnAnimationEndTheirRunAtTheFirstDraw) {
  // No pack, an empty pack slot and an index past the pack: nothing to draw or measure, but a
  // transition waiting on the run still completes, looped or not; a looped one asking for
  // steps would keep the screen busy for ever.
  for (const bool loop : {false, true}) {
    DPtr<GUIAnimation> cases[] = {new GUIAnimation(DPtr<AnimationPack>(), 0), frameAnimation(),
                                  packOf({nullptr}, 0), packOf({}, 2)};
    cases[1]->frameIndex = 1;
    for (const DPtr<GUIAnimation>& none : cases) {
      none->loop = loop;
      graphics->calls.clear();
      engine->stepRequested = false;
      EXPECT_EQ(none->getSize(), GUIPoint{});
      EXPECT_EQ(none->getArea(3), GUIRect{});
      EXPECT_FALSE(none->isFinished());
      none->draw(graphics, 0, 0);
      none->drawTiled(graphics, 0, 0, 40, 40, true);
      EXPECT_TRUE(none->isFinished()) << "loop " << loop;
      EXPECT_FALSE(engine->stepRequested) << "loop " << loop;
      EXPECT_TRUE(graphics->calls.empty());
    }
  }
}

TEST_F(Drawables, SizeAndAreasFollowTheAnimationInUse) {
  // The records of step 0 of the first animation: key 3 names the rectangle (2, 1, 6, 4).
  DPtr<lang::DintArray> step = new lang::DintArray(5);
  for (int32_t i = 0; i < 5; ++i) step[i] = std::array<int32_t, 5>{3, 2, 1, 6, 4}[i];
  DPtr<lang::DObjectArrayOf<lang::DintArray>> records = new lang::DObjectArrayOf<lang::DintArray>(1);
  records[0] = step;
  DPtr<GUIAnimation> face = packOf({new gamelib::Animation(records, {-4, -2, 12, 10}),
                                    new gamelib::Animation(nullptr, {0, 0, 30, 5})},
                                   0);
  EXPECT_EQ(face->getSize(), (GUIPoint{16, 12}));
  EXPECT_EQ(face->getArea(3), (GUIRect{2, 1, 6, 4}));
  EXPECT_EQ(face->getArea(4), GUIRect{});
  EXPECT_EQ(face->getFrameImage(), DPtr<gamelib::Animation>(face->pack[0]));
  // A widget sized by its face takes the pen over the frame's whole rectangle.
  DPtr<GUIWidget> screen = new GUIWidget(1);
  screen->setFullScreen();
  DPtr<EventLog> button = new EventLog(2);
  button->autoSize = true;
  button->addAppearance(Part::Face, face, 0, 0);
  button->setPosition(20, 30);
  screen->addChild(button);
  engine->pushScreen(screen);
  tick();
  EXPECT_EQ(button->getBounds(), (GUIRect{20, 30, 16, 12}));
  auto press = [&](int32_t x, int32_t y) {
    ScreenCanvas::s_actionFlags.pointerPressed = false;
    tick();
    button->events.clear();
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = x;
    ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = y;
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    tick();
    return button->count(Event::PenHeld) == 1;
  };
  EXPECT_TRUE(press(35, 41));
  EXPECT_FALSE(press(45, 33));
  // Another animation of the pack: its rectangle, and none of the first one's areas.
  face->frameIndex = 1;
  EXPECT_EQ(face->getSize(), (GUIPoint{30, 5}));
  EXPECT_EQ(face->getArea(3), GUIRect{});
  EXPECT_EQ(button->getBounds(), (GUIRect{20, 30, 30, 5}));
  EXPECT_TRUE(press(45, 33));
  EXPECT_FALSE(press(35, 41));
  // A looping frame tiled over a rectangle keeps asking for steps.
  face->loop = true;
  engine->stepRequested = false;
  face->drawTiled(graphics, 0, 0, 40, 30, true);
  EXPECT_TRUE(engine->stepRequested);
}

using Fonts = ToolkitTest;

TEST_F(Fonts, SystemFontsPutTheColourAndFontBack) {
  DPtr<DFont> system = DFont::getFont(0, 0, 0, 1);
  graphics->setColor(0x123456);
  DPtr<DFont> before = graphics->getFont();
  GUIFont(system, -1).drawString(graphics, u"a", 0, 0, 0, 0);
  EXPECT_EQ(graphics->getColor(), 0x123456);
  GUIFont(system, 0xFF0000).drawString(graphics, u"a", 0, 0, 0, 0);
  EXPECT_EQ(graphics->getColor(), 0x123456);
  EXPECT_EQ(graphics->getFont(), before);
}

TEST_F(Fonts, BitmapTextIsShortenedToTheWidthAndStaysInTheClip) {
  struct Case {
    int32_t maxWidth;
    int32_t glyphs;
  };
  // "ABCDE" is 30 wide; "..." alone is 18.
  for (const Case& c : {Case{30, 5}, Case{29, 1 + 3}, Case{10, 3}, Case{0, 5}}) {
    graphics->calls.clear();
    graphics->setClip(5, 0, 100, 100);
    font->drawString(graphics, u"ABCDE", 0, 0, 0, c.maxWidth);
    EXPECT_EQ(static_cast<int32_t>(graphics->of(DrawCall::Image).size()), c.glyphs) << c.maxWidth;
    for (const DrawCall& call : graphics->of(DrawCall::Image)) EXPECT_GE(call.clipX, 5);
    EXPECT_EQ(GUIEngine::getClip(graphics), (GUIRect{5, 0, 100, 100}));
  }
  // With a glyph that steps back, widths do not grow with the length: the longest prefix that
  // fits with "..." is kept, even past longer ones that do not. "ABCDE" is 30, "ZZ" takes 24
  // back, "FFFF" adds 24: "ABCDEZZ" is 6 and fits 29 with "...", "ABCDEZZF" does not.
  ImageFont::s_glyphWidths[0][26] = -12;
  graphics->calls.clear();
  font->drawString(graphics, u"ABCDEZZFFFF", 0, 0, 0, 29);
  EXPECT_EQ(graphics->of(DrawCall::Image).size(), 10u);
  GUIFont nothing(DPtr<ImageFontRef>(new ImageFontRef()));
  nothing.kind = 7;
  EXPECT_EQ(nothing.getHeight(), 0);
  EXPECT_EQ(nothing.stringWidth(u"abc"), 0);
}

}  // namespace
}  // namespace tqm::guilib::testing
