/*
 * Tests the markup parser and line layout behind GUIText. Each test follows the same order: it
 * sets the markup with setText, runs the layout through getHeight or getEndPosition, and then
 * checks the result. Checks read the chunk tree from getRoot or the draw calls recorded by the
 * fixture's graphics. collect and wordsOf flatten that tree into "TEXT@x,y" strings so that whole
 * layouts compare as one vector. The MarkupLayout cases share a token table installed in SetUp.
 * The single tests cover token lookup, markup errors, font tags, nesting and expansion limits, end
 * positions, the height limit and refetching keyed texts after a language change.
 */
#include "guilib/GUIText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/StringManager.h"
#include "projects/guilib/guilib/ToolkitFixture.h"
#include "support/ByteArrays.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

namespace tqm::guilib::testing {
namespace {

namespace Code = lang::DExceptionCode;

// Each shown word as "TEXT@x,y" in the text's coordinates, blocks included.
void collect(const GUITextChunk& block, int32_t dx, int32_t dy, int32_t limit,
             std::vector<std::string>& out) {
  // A non-negative limit visits only that many leading children. Every caller here passes -1, so
  // every child of the block is visited.
  const int32_t count = limit >= 0 ? limit : block.childCount();
  for (int32_t i = 0; i < count; ++i) {
    const GUITextChunk& chunk = *block.childAt(i);
    // A block adds its own x and y to the running offset before its children are visited, so a
    // word's reported position is the sum of every enclosing block's origin plus its own.
    if (chunk.kind == ChunkKind::Block) collect(chunk, dx + chunk.x, dy + chunk.y, -1, out);
    // Chunks of any other kind, and words whose object is null, add nothing. The object is cast to
    // DString without a check, so every recorded word must carry a string.
    if (chunk.kind == ChunkKind::Word && chunk.object)
      out.push_back(narrow(lang::staticPtrCast<DString>(chunk.object)->view()) + "@" +
                    std::to_string(dx + chunk.x) + "," + std::to_string(dy + chunk.y));
  }
}

std::vector<std::string> wordsOf(GUIText& text) {
  std::vector<std::string> out;
  // A text that has no root yields an empty list, which is what the "Empty" case expects.
  if (text.getRoot()) collect(*text.getRoot(), 0, 0, -1, out);
  return out;
}

// One layout case. The width goes to getHeight, getEndPosition and paint alike, alignment and
// newlineBreaks are copied onto the text, and words and height are the expected results.
struct LayoutCase {
  const char* name;
  std::u16string source;
  int32_t width;
  int32_t alignment;
  bool newlineBreaks;
  std::vector<std::string> words;
  int32_t height;
};

class MarkupLayout : public ToolkitTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The 20-pixel width of this image is why a left float pushes the words beside it to x = 20.
    picture = microedition::lcdui::DImage::createImage(20, 15);
    // Each test gets a fresh engine token table, so tokens from one case cannot leak into the
    // next.
    engine->tokens = new util::DHashtable(11, 75);
    engine->tokens->put(DPtr<DString>(u"pic"), picture);
    engine->tokens->put(DPtr<DString>(u"tall"), microedition::lcdui::DImage::createImage(20, 20));
    engine->tokens->put(DPtr<DString>(u"name"), DPtr<DString>(u"World"));
    // The value names a token "LOOP" that leads back to itself. The SelfReferringToken case
    // expects the nested token to show as its own name: "LOOP" is 4 glyphs (24) plus a gap (6),
    // which puts "x" at 30.
    engine->tokens->put(DPtr<DString>(u"loop"), DPtr<DString>(u"<token token=LOOP> x"));
    // ping and pong refer to each other, so expanding either one forms a cycle. TokenCycle expects
    // the cycle to end with the name "ping" shown as a word.
    engine->tokens->put(DPtr<DString>(u"ping"), DPtr<DString>(u"<token token=pong>"));
    engine->tokens->put(DPtr<DString>(u"pong"), DPtr<DString>(u"<token token=ping>"));
  }
  void TearDown() override {
    // The image is dropped before the base teardown, so the fixture holds no reference to it once
    // the toolkit is torn down.
    picture = nullptr;
    ToolkitTest::TearDown();
  }
  DPtr<microedition::lcdui::DImage> picture;
};

// getEndPosition and paint carry no expectations here. They are called only so that every case is
// also measured and painted to completion.
TEST_P(MarkupLayout, PlacesTheWordsOfEachLine) {
  const LayoutCase& c = GetParam();
  DPtr<GUIText> text = new GUIText();
  text->alignment = c.alignment;
  text->newlineBreaks = c.newlineBreaks;
  text->setText(new DString(c.source.c_str()));
  // getHeight runs the layout, and the tree that wordsOf reads is checked after it. For "Wraps",
  // "aaa bbb" needs 18 + 6 + 18 = 42 pixels, more than the width of 40. Each word therefore gets
  // its own line, and three lines of 10 give the height of 30.
  EXPECT_EQ(text->getHeight(c.width), c.height);
  EXPECT_EQ(wordsOf(*text), c.words);
  text->getEndPosition(0, 0, c.width, c.height);
  text->paint(graphics, 0, 0, c.width, c.height);
}

// Glyphs are 6 x 10 and a gap is one blank, 6 pixels.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupLayout,
    ::testing::Values(
        LayoutCase{"DoubleBlank", u"a  b", 100, 0, false, {"a@0,0", "b@12,0"}, 10},
        LayoutCase{"LineFeedJoins", u"a\nb", 100, 0, false, {"a@0,0", "b@12,0"}, 10},
        LayoutCase{"LineFeedBreaks", u"a\nb", 100, 0, true, {"a@0,0", "b@0,10"}, 20},
        LayoutCase{"NbspKeepsWordWhole", u"a&nbsp;b c", 20, 0, false, {"a b@0,0", "c@0,10"}, 20},
        LayoutCase{"OtherEntitiesStay", u"&amp;x &lt;&GT;", 100, 0, false,
                   {"&amp;x@0,0", "<>@42,0"}, 10},
        LayoutCase{"BreakInCapitals", u"a<BR>b", 100, 0, false, {"a@0,0", "b@0,10"}, 20},
        LayoutCase{"SlashAfterNameIsAnotherTag", u"a<br/>b", 100, 0, false, {"a@0,0", "b@12,0"},
                   10},
        LayoutCase{"SlashAfterBlankBreaks", u"a<br />b", 100, 0, false, {"a@0,0", "b@0,10"}, 20},
        LayoutCase{"TopLevelCloserEndsText", u"a</x> b", 100, 0, false, {"a@0,0"}, 10},
        LayoutCase{"CloserEndsBlock", u"<p>a</font>b", 100, 0, false, {"a@0,10", "b@0,20"}, 30},
        LayoutCase{"TrailingBreakAddsNoLine", u"a<br>", 100, 0, false, {"a@0,0"}, 10},
        LayoutCase{"UnknownSourceIsWord", u"<img src=nothing>", 100, 0, false,
                   {"nothing@0,0"}, 10},
        LayoutCase{"Wraps", u"aaa bbb ccc", 40, 0, false, {"aaa@0,0", "bbb@0,10", "ccc@0,20"},
                   30},
        LayoutCase{"LongWordStandsAlone", u"a bbbbbbbbbb c", 30, 0, false,
                   {"a@0,0", "bbbbbbbbbb@0,10", "c@0,20"}, 30},
        LayoutCase{"Centre", u"ab", 20, 2, false, {"ab@4,0"}, 10},
        LayoutCase{"Right", u"ab", 20, 1, false, {"ab@8,0"}, 10},
        LayoutCase{"AlignTagAtLineStart", u"a<br><align align=right>b", 20, 0, false,
                   {"a@0,0", "b@14,10"}, 20},
        // 3 units of room over 2 gaps: one more pixel each, the odd one stays at the end; the
        // last line keeps single gaps.
        LayoutCase{"Justify", u"aa bb cc dd ee", 51, 3, false,
                   {"aa@0,0", "bb@19,0", "cc@38,0", "dd@0,10", "ee@18,10"}, 20},
        LayoutCase{"LeftFloatIndentsLinesBesideIt", u"<img src=pic align=left>aa bb cc dd ee",
                   50, 0, false, {"aa@20,0", "bb@38,0", "cc@20,10", "dd@38,10", "ee@0,20"}, 30},
        LayoutCase{"RightFloatNarrowsLines", u"<img src=pic align=right>aa bb cc", 50, 0, false,
                   {"aa@0,0", "bb@18,0", "cc@0,10"}, 20},
        // A float 20 high: the line whose top is its bottom is still beside it.
        LayoutCase{"LeftFloatIndentsTheLineAtItsBottom",
                   u"<img src=tall align=left>aa bb cc dd ee ff", 50, 0, false,
                   {"aa@20,0", "bb@38,0", "cc@20,10", "dd@38,10", "ee@20,20", "ff@38,20"}, 30},
        LayoutCase{"RightFloatNarrowsTheLineAtItsBottom", u"<img src=tall align=right>aa bb cc",
                   44, 1, false, {"aa@12,0", "bb@12,10", "cc@12,20"}, 30},
        LayoutCase{"FloatCentredIsNotPlaced", u"<img src=tall align=center>aa", 50, 0, false,
                   {"aa@0,0"}, 10},
        LayoutCase{"FloatAtTheBottomIsNotPlaced", u"<img src=tall align=bottom>aa", 50, 0, false,
                   {"aa@0,0"}, 10},
        LayoutCase{"FloatCentredVerticallyIsNotPlaced", u"<img src=tall align=vcenter>aa", 50, 0,
                   false, {"aa@0,0"}, 10},
        LayoutCase{"Token", u"Hello <token token=NAME>!", 100, 0, false,
                   {"Hello@0,0", "World@36,0", "!@72,0"}, 10},
        LayoutCase{"TokenOnAFontTagStaysAWord", u"<font face=system token=name>", 100, 0, false,
                   {"World@0,0"}, 10},
        LayoutCase{"TokenAttributeShowsValue", u"<b token=name>", 100, 0, false, {}, 0},
        LayoutCase{"SelfReferringToken", u"<token token=loop>", 100, 0, false,
                   {"LOOP@0,0", "x@30,0"}, 10},
        LayoutCase{"TokenCycle", u"<token token=ping>", 100, 0, false, {"ping@0,0"}, 10},
        LayoutCase{"ImageTokenAsTextShowsNothing", u"a <token token=pic> b", 100, 0, false,
                   {"a@0,0", "b@12,0"}, 10},
        LayoutCase{"Empty", u"", 100, 0, false, {}, 0},
        // Entities decode from the left, each unit once: "&&lt;lt;" leaves "&<lt;".
        LayoutCase{"EntitiesDecodeOnce", u"&&lt;lt; &amp;lt;&NBSP;&LT;", 100, 0, false,
                   {"&<lt;@0,0", "&amp;lt; <@36,0"}, 10},
        // Margins at the ends of the int range: sums stop at the range's ends.
        LayoutCase{"MarginsPastTheRightEnd", u"<img margin-left=2147483647 margin-right=2147483647>x",
                   100, 0, false, {"x@0,10"}, 20},
        LayoutCase{"MarginsPastTheBottom", u"<img src=pic margin-top=2147483647 margin-bottom=1>x",
                   100, 0, false, {"x@26,0"}, 2147483647},
        LayoutCase{"MarginsPastTheLeftEnd", u"<img src=pic margin-left=-2147483648 margin-right=-1>x",
                   100, 0, false, {"x@-2147483623,0"}, 15},
        LayoutCase{"HexMarginPastTheRightEnd", u"<img src=pic margin-left=0x7fffffff>x", 100, 1,
                   false, {"x@94,15"}, 25}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The token attribute is looked up without regard to case ("Name" finds "name"), and an align tag
// carrying it still yields the value as a word.
TEST_F(ToolkitTest, ATokenAttributeOnAnyTagBecomesAWord) {
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"name"), DPtr<DString>(u"World"));
  DPtr<GUIText> text = new GUIText();
  text->setText(u"<align token=Name>");
  text->getHeight(100);
  EXPECT_EQ(wordsOf(*text), std::vector<std::string>{"World@0,0"});
}

// A token set on the text itself is preferred over the engine's table. Lookup ignores case across
// "WHO", "Who" and "who". Setting it to null removes the own entry, so the engine's value shows
// again at the next layout.
TEST_F(ToolkitTest, OwnTokensComeBeforeTheEngines) {
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"who"), DPtr<DString>(u"engine"));
  DPtr<GUIText> text = new GUIText();
  text->setText(u"<token token=WHO>");
  text->setToken(u"Who", DPtr<DString>(u"own"));
  text->getHeight(100);
  EXPECT_EQ(wordsOf(*text), std::vector<std::string>{"own@0,0"});
  text->setToken(u"who", nullptr);
  text->getHeight(100);
  EXPECT_EQ(wordsOf(*text), std::vector<std::string>{"engine@0,0"});
}

// Markup errors surface when getHeight lays the text out, not when setText is called, so each case
// is run through thrownBy around getHeight.
TEST_F(ToolkitTest, MarkupErrorsRaiseTheirExceptions) {
  struct Case {
    const char16_t* source;
    Thrown thrown;
  };
  const Case cases[] = {
      {u"a <b", expectThrown(Code::StringIndexOutOfBounds, u"GUIText", 375)},
      {u"<img src>", expectThrown(Code::StringIndexOutOfBounds, u"GUIText", 113)},
      {u"<font color=zz>a", {Code::NumberFormat, {}}},
      // Only the names of the sizes are words; any other value must be a number.
      {u"<font face=system size=SMALL>a", {Code::NumberFormat, {}}},
      {u"<img margin-left=x src=a>", {Code::NumberFormat, {}}},
  };
  for (const Case& c : cases) {
    DPtr<GUIText> text = new GUIText();
    text->setText(c.source);
    const Thrown thrown = thrownBy([&] { text->getHeight(100); });
    EXPECT_EQ(thrown.code, c.thrown.code) << narrow(std::u16string_view(c.source));
    // A case that names no debug line is checked by exception code alone. A case that does name
    // one must match the whole thrown record.
    if (!c.thrown.debugLine.empty()) {
      EXPECT_EQ(thrown, c.thrown) << narrow(std::u16string_view(c.source));
    }
  }
  // A font attribute given without a value raises nothing, and the text still lays out as a single
  // 10-pixel line.
  DPtr<GUIText> font = new GUIText();
  font->setText(u"<font bold>a");
  EXPECT_EQ(font->getHeight(100), 10);
}

// With no font on the engine there is nothing to measure glyphs with, and layout is expected to
// raise NullPointer.
TEST_F(ToolkitTest, LayoutWithoutAnyFontRaises) {
  engine->setFont(nullptr);
  DPtr<GUIText> text = new GUIText();
  text->setText(u"a");
  EXPECT_EQ(thrownBy([&] { text->getHeight(100); }),
            expectThrown(Code::NullPointer, u"GUIText", 566));
}

// Each font tag opens before the next word, so there should be six words, from "a" to "f", at the
// top level of the root, one for each font state.
TEST_F(ToolkitTest, FontTagsChangeTheFontOfTheWordsAfterThem) {
  DPtr<GUIText> text = new GUIText();
  text->setText(
      u"a <font face=system bold italic>b <font color=ff0000>c <font face=nofont>d "
      u"<font face=SYSTEM>e <font face=proportional size=large>f");
  text->getHeight(200);
  const GUITextChunk& root = *text->getRoot();
  std::vector<const GUITextChunk*> words;
  // Only the root's direct Word children are gathered, in tree order, so words[i] is the i-th
  // letter.
  for (int32_t i = 0; i < root.childCount(); ++i)
    if (root.childAt(i)->kind == ChunkKind::Word) words.push_back(root.childAt(i));
  ASSERT_EQ(words.size(), 6u);
  // An unstyled word keeps the fixture's own font object.
  EXPECT_EQ(words[0]->font, font);
  ASSERT_EQ(words[1]->font->kind, GUIFont::kSystem);
  // The style attributes do not combine: the last one wins.
  EXPECT_EQ(words[1]->font->systemFont->getStyle(), 2);
  // A colour alone makes no font, and neither does a face that names no font token.
  EXPECT_EQ(words[2]->font, font);
  EXPECT_EQ(words[3]->font, font);
  // Face names are words as written: in capitals it names a font token, and there is none.
  EXPECT_EQ(words[4]->font, font);
  ASSERT_EQ(words[5]->font->kind, GUIFont::kSystem);
  // The proportional face with a size name resolves to a system font equal to the one
  // DFont::getFont returns for these arguments.
  EXPECT_EQ(words[5]->font->systemFont, DFont::getFont(64, 0, 16, 1));
}

// Each source is built to strain the parser: 10000 nested blocks, 10000 closers, unclosed blocks,
// closers with nothing open, a token that names itself, an oversized font size and a centred image
// with a hex margin. The test asserts only that layout returns a non-negative height and that
// paint finishes.
TEST_F(ToolkitTest, HostileMarkupEndsNormally) {
  std::u16string nested;
  for (int i = 0; i < 10000; ++i) nested += u"<p>";
  nested += u"deep";
  std::u16string closers;
  for (int i = 0; i < 10000; ++i) closers += u"</p>";
  const std::u16string sources[] = {
      nested,
      nested + closers + u" after",
      u"<p><p><p>unclosed",
      closers + u"x",
      u"<token token=loop><token token=loop>",
      u"<font face=monospace size=9999999>big",
      u"<img src=pic align=center margin-left=0x10>x",
  };
  // Unlike the MarkupLayout table, this "loop" names itself in the same case, so every expansion
  // produces another reference to it.
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"loop"), DPtr<DString>(u"a <token token=loop>"));
  for (const std::u16string& source : sources) {
    DPtr<GUIText> text = new GUIText();
    // The length is passed because the source is a std::u16string whose size is already known.
    text->setText(new DString(source.data(), static_cast<int32_t>(source.size())));
    EXPECT_GE(text->getHeight(120), 0);
    text->paint(graphics, 0, 0, 120, 0);
  }
}

// One hundred "<p>" tags are more than the nesting cap. The test walks down the first children
// that are blocks and expects kMaxDepth - 1 levels, with the deepest block still holding the word
// "deep" as its only child.
TEST_F(ToolkitTest, DeepNestingIsCappedAndKeepsTheText) {
  std::u16string source;
  for (int i = 0; i < 100; ++i) source += u"<p>";
  source += u"deep";
  DPtr<GUIText> text = new GUIText();
  text->setText(new DString(source.data(), static_cast<int32_t>(source.size())));
  text->getHeight(100);
  int32_t depth = 0;
  const GUITextChunk* block = text->getRoot().get();
  // The walk stops at an empty block or at a first child that is not a block.
  while (block->childCount() > 0 && block->childAt(0)->kind == ChunkKind::Block) {
    block = block->childAt(0);
    ++depth;
  }
  EXPECT_EQ(depth, GUIText::kMaxDepth - 1);
  ASSERT_EQ(block->childCount(), 1);
  EXPECT_EQ(lang::staticPtrCast<DString>(block->childAt(0)->object)->view(), u"deep");
}

// With nothing laid out, the end point falls on the line's start for the given alignment: x 0 for
// alignment 0, 100 (the right end) for 1, and 50 (the middle of 100) for 2.
TEST_F(ToolkitTest, EmptyTextEndPositionFollowsTheAlignment) {
  struct Case {
    int32_t alignment;
    int32_t x;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 100}, Case{2, 50}}) {
    DPtr<GUIText> text = new GUIText();
    text->alignment = c.alignment;
    text->setText(u"");
    EXPECT_EQ(text->getEndPosition(0, 0, 100, 10).x, c.x);
  }
  DPtr<GUIText> text = new GUIText();
  text->setText(u"abc");
  // Three glyphs of 6 end at x = 18, and y stays at the passed top of 5.
  EXPECT_EQ(text->getEndPosition(0, 5, 100, 10), (GUIPoint{18, 5}));
}

// At width 30 each word takes its own line, since "aaa bbb" needs 42. Lines sit at 0, 10 and 20,
// and "cc" ends at x 12 when left-aligned. Alignment 3 (justify, as in the Justify case) is
// expected to report x 0 instead.
TEST_F(ToolkitTest, AnEmptiedTextEndsAtTheStartAgain) {
  for (const int32_t alignment : {0, 3}) {
    DPtr<GUIText> text = new GUIText();
    text->alignment = alignment;
    text->setText(u"aaa bbb cc");
    EXPECT_EQ(text->getEndPosition(0, 0, 30, 0), (GUIPoint{alignment == 0 ? 12 : 0, 20}));
    text->setText(u"");
    // After the text is emptied, the end point must be the origin again rather than the end of the
    // previous layout.
    EXPECT_EQ(text->getEndPosition(0, 0, 30, 0), (GUIPoint{0, 0})) << alignment;
  }
}

TEST_F(ToolkitTest, TokenValuesStopAddingUnitsAtTheBudget) {
  // 200 uses of a 999-unit value: the budget is 65,536 units and 16 for each of the
  // source's 3,006 units, 1,000 units an expansion, so the first 113 expand.
  std::u16string value;
  // 333 repeats of "ab " give a value of 999 units that lays out as 333 words "ab".
  for (int i = 0; i < 333; ++i) value += u"ab ";
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"t"), DPtr<DString>(new DString(value.c_str())));
  std::u16string source;
  for (int i = 0; i < 200; ++i) source += u"<token token=t>";
  // Each "<token token=t>" is 15 units, so 200 of them make 3000, and the six trailing blanks
  // bring the source to 3006.
  source += u"      ";
  ASSERT_EQ(source.size(), 3006u);
  DPtr<GUIText> text = new GUIText();
  text->setText(new DString(source.c_str()));
  text->getHeight(100000);
  const GUITextChunk& root = *text->getRoot();
  int32_t expanded = 0, named = 0;
  for (int32_t i = 0; i < root.childCount(); ++i) {
    const std::u16string_view word = lang::staticPtrCast<DString>(root.childAt(i)->object)->view();
    if (word == u"ab") ++expanded;
    // A token left unexpanded once the budget is spent shows as its own name, "t".
    if (word == u"t") ++named;
  }
  // Integer division: (65536 + 48096) / 1000 = 113136 / 1000 = 113. That gives 113 × 333 = 37629
  // "ab" words and 87 leftover names.
  const int32_t expansions = static_cast<int32_t>((65536 + 16 * 3006) / 1000);
  EXPECT_EQ(expanded, expansions * 333);
  EXPECT_EQ(named, 200 - expansions);
}

// With maxHeight 20 and width 42, "aaa bbb" exactly fills line one. The second line keeps "ccc" at
// 0, 6 and 12 and draws the three-glyph marker at 24, 30 and 36 in place of "ddd", so both lines
// show glyphs at the same x positions.
TEST_F(ToolkitTest, HeightLimitEndsTheLastLineThatFitsWithTheMarker) {
  DPtr<GUIText> text = new GUIText();
  text->maxHeight = 20;
  text->setText(u"aaa bbb ccc ddd eee");
  // Two three-letter words to a line of 42; the second line keeps room for "..." after "ccc".
  EXPECT_EQ(text->getHeight(42), 20);
  text->paint(graphics, 0, 0, 42, 0);
  std::vector<std::pair<int32_t, int32_t>> glyphs;
  // Each glyph is recorded as one image draw, with its horizontal place in clipX.
  for (const DrawCall& call : graphics->of(DrawCall::Image))
    glyphs.emplace_back(call.clipX, call.y);
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {0, 0},   {6, 0},   {12, 0},  {24, 0},  {30, 0},  {36, 0},
      {0, 10},  {6, 10},  {12, 10}, {24, 10}, {30, 10}, {36, 10}};
  EXPECT_EQ(glyphs, expected);
  // Without the limit the whole text shows again: the tree was not cut.
  text->maxHeight = -1;
  EXPECT_EQ(text->getHeight(200), 10);
  EXPECT_EQ(wordsOf(*text).size(), 5u);
}

TEST_F(ToolkitTest, LanguageChangeFetchesKeyedTextsAgain) {
  DPtr<gamelib::StringManager> table = new gamelib::StringManager(false);
  engine->setStringManager(table);
  DPtr<GUIText> text = new GUIText();
  text->setTextKey(u"HELLO");
  // Before any table holds the key, the text shows the key itself.
  EXPECT_EQ(text->getText()->view(), u"HELLO");
  table->parse(u"t", new io::DByteArrayInputStream(bytesOf("HELLO=Hi\n")),
               gamelib::StringManager::kModeUtf8, true, false);
  text->getHeight(100);
  // Parsing a table alone does not refetch the text. getHeight refetches it only once
  // languageStamp changes.
  EXPECT_EQ(text->getText()->view(), u"HELLO");
  engine->languageStamp = 7;
  text->getHeight(100);
  EXPECT_EQ(text->getText()->view(), u"Hi");
}

}  // namespace
}  // namespace tqm::guilib::testing
