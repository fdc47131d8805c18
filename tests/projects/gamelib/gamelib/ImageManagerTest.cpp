#include "gamelib/ImageManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamelib/GameImage.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

namespace tqm::gamelib {
namespace image_manager_test {

using lang::DExceptionBase;
namespace Code = lang::DExceptionCode;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kUnwritten = 0x12345678;

// 4 x 4: the left half opaque red, the right half fully transparent.
std::string halfRedPng() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? kRed : kClear);
  return pngOf(4, 4, pixels);
}

// Every pixel as getRGB reports it; colour-key pixels stay kUnwritten.
std::vector<uint32_t> argbOf(const DPtr<DImage>& image) {
  const int32_t width = image->getWidth();
  const int32_t height = image->getHeight();
  DPtr<lang::DintArray> rgb = new lang::DintArray(width * height);
  for (int32_t i = 0; i < rgb->length; ++i) rgb[i] = static_cast<int32_t>(kUnwritten);
  image->getRGB(rgb, 0, width, 0, 0, width, height);
  return std::vector<uint32_t>(rgb->data, rgb->data + rgb->length);
}

bool isRed(uint32_t argb) { return (argb >> 16 & 0xFF) > 0xF0 && (argb & 0xFFFF) < 0x1010; }
bool isWhite(uint32_t argb) { return (argb & 0xF0F0F0) == 0xF0F0F0; }

// Mounts a pack "p" of the half-red image with `descriptor`.
DPtr<ImageManager> packOf(AssetArchive& archive, const std::string& descriptor) {
  archive.add("p.txt", descriptor).add("p.png", halfRedPng());
  archive.mount();
  return new ImageManager(u"p");
}

struct Frame {
  int32_t x, y, width, height;
  bool operator==(const Frame&) const = default;
};

std::optional<Frame> frameOf(ImageManager& pack, const char16_t* name) {
  DPtr<GameImage> image = pack.getImage(name);
  if (!image) return std::nullopt;
  return Frame{image->x, image->y, image->width, image->height};
}

TEST(ImageManagerTest, DescriptorLinesNameFrames) {
  struct Case {
    const char* what;
    std::string descriptor;
    const char16_t* name;
    std::optional<Frame> frame;
  };
  const Case cases[] = {
      {"five fields", "a;1;2;3;4\n", u"a", Frame{1, 2, 3, 4}},
      {"a sixth field is ignored", "a;1;2;3;4;extra\n", u"a", Frame{1, 2, 3, 4}},
      {"hexadecimal and negative numbers", "a;0x10;-2;3;4", u"a", Frame{16, -2, 3, 4}},
      {"the later of two lines wins", "a;1;1;1;1\na;2;2;2;2\n", u"a", Frame{2, 2, 2, 2}},
      {"names keep their case", "a;1;1;1;1\n", u"A", std::nullopt},
      {"names keep their blanks", " a;1;1;1;1\n", u" a", Frame{1, 1, 1, 1}},
      {"an empty descriptor", "", u"a", std::nullopt},
      {"empty lines are skipped", "\na;1;2;3;4\n\n\nb;5;6;7;8\r\n\r\n", u"b", Frame{5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    AssetArchive archive;
    DPtr<ImageManager> pack = packOf(archive, c.descriptor);
    EXPECT_EQ(frameOf(*pack, c.name), c.frame) << c.what;
  }
}

TEST(ImageManagerTest, ABadLineOrAMissingFileFailsThePack) {
  struct Case {
    const char* what;
    std::string descriptor;
    bool withImage;
    int32_t code;
  };
  const Case cases[] = {
      {"four fields", "a;1;2;3;4\nb;1;2;3\n", true, Code::IndexOutOfBounds},
      {"a field that is no number", "a;1;2;x;4\n", true, Code::NumberFormat},
      {"an upper-case hex prefix", "a;0X1;2;3;4\n", true, Code::NumberFormat},
      {"no pack image", "a;1;2;3;4\n", false, Code::NullPointer},
  };
  for (const Case& c : cases) {
    AssetArchive archive;
    archive.add("p.txt", c.descriptor);
    if (c.withImage) archive.add("p.png", halfRedPng());
    archive.mount();
    int32_t code = 0;
    try {
      DPtr<ImageManager> pack = new ImageManager(u"p");
    } catch (const DExceptionBase& e) {
      code = e.code;
    }
    EXPECT_EQ(code, c.code) << c.what;
  }
  AssetArchive archive;
  archive.add("p.png", halfRedPng());
  archive.mount();
  EXPECT_THROW(DPtr<ImageManager>(new ImageManager(u"p")), DExceptionBase) << "no descriptor";
}

TEST(ImageManagerTest, FrameSetsEndAtTheFirstGap) {
  std::string descriptor = "s0;0;0;1;1\ns1;1;0;1;1\ns3;3;0;1;1\nt1;0;0;1;1\n";
  for (int i = 0; i < 60; ++i) descriptor += "long" + std::to_string(i) + ";" + std::to_string(i) + ";0;1;1\n";
  AssetArchive archive;
  DPtr<ImageManager> pack = packOf(archive, descriptor);

  DPtr<lang::DTypedArray<GameImage>> set = pack->getImages(u"s");
  ASSERT_TRUE(set);
  ASSERT_EQ(set->length, 2);
  EXPECT_EQ(DPtr<GameImage>(set[1])->x, 1);
  EXPECT_FALSE(pack->getImages(u"t"));
  DPtr<lang::DTypedArray<GameImage>> longSet = pack->getImages(u"long");
  ASSERT_TRUE(longSet);
  ASSERT_EQ(longSet->length, 60);
  EXPECT_EQ(DPtr<GameImage>(longSet[59])->x, 59);
}

class FrameDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pack = packOf(m_archive, "whole;0;0;4;4\nright;2;0;2;4\n");
    m_target = DImage::createImage(8, 8);
    m_graphics = m_target->getGraphics();
    m_graphics->setColor(0xFFFFFF);
    m_graphics->fillRect(0, 0, 8, 8);
    m_graphics->setClip(2, 2, 3, 3);
  }
  uint32_t at(int x, int y) { return argbOf(m_target)[static_cast<size_t>(y * 8 + x)]; }
  void expectClipRestored() {
    EXPECT_EQ(m_graphics->getClipX(), 2);
    EXPECT_EQ(m_graphics->getClipY(), 2);
    EXPECT_EQ(m_graphics->getClipWidth(), 3);
    EXPECT_EQ(m_graphics->getClipHeight(), 3);
  }

  AssetArchive m_archive;
  DPtr<ImageManager> m_pack;
  DPtr<DImage> m_target;
  DPtr<DGraphics> m_graphics;
};

TEST_F(FrameDrawTest, AKeyedDrawStaysInsideTheCallersClip) {
  DPtr<GameImage> frame = m_pack->getImage(u"whole");
  m_pack = nullptr;  // the frame keeps its pack
  frame->draw(m_graphics, 1, 1, false, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inClip = x >= 2 && x < 5 && y >= 2 && y < 5;
      const bool opaquePixel = x >= 1 && x < 3 && y >= 1 && y < 5;
      EXPECT_EQ(isRed(at(x, y)), inClip && opaquePixel) << x << "," << y;
      EXPECT_EQ(isWhite(at(x, y)), !(inClip && opaquePixel)) << x << "," << y;
    }
  expectClipRestored();
}

TEST_F(FrameDrawTest, AnOpaqueDrawCoversTheWholeFrame) {
  m_pack->getImage(u"whole")->draw(m_graphics, 1, 1, true, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inFrame = x >= 1 && x < 5 && y >= 1 && y < 5;
      EXPECT_EQ(isWhite(at(x, y)), !inFrame) << x << "," << y;
    }
  EXPECT_TRUE(isRed(at(1, 1)));
  expectClipRestored();
}

TEST_F(FrameDrawTest, AFrameDrawsOnlyItsOwnRectangle) {
  // "right" is the transparent half: drawn opaque it copies those pixels, none of the red.
  m_graphics->setClip(0, 0, 8, 8);
  m_pack->getImage(u"right")->draw(m_graphics, 0, 0, true, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(isRed(at(x, y))) << x << "," << y;
  EXPECT_TRUE(isWhite(at(2, 0)));
}

TEST_F(FrameDrawTest, ATranslucentDrawBlends) {
  m_pack->getImage(u"whole")->draw(m_graphics, 2, 2, false, 150);
  const uint32_t blended = at(2, 2);
  EXPECT_FALSE(isRed(blended));
  EXPECT_FALSE(isWhite(blended));
  EXPECT_GT(blended >> 16 & 0xFF, blended & 0xFF);
  EXPECT_TRUE(isWhite(at(4, 2)));
  expectClipRestored();
}

TEST_F(FrameDrawTest, ACopyKeepsTransparentPixelsAsTheColourKey) {
  DPtr<DImage> copy = m_pack->createImage(u"whole");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getWidth(), 4);
  EXPECT_EQ(copy->getHeight(), 4);
  const std::vector<uint32_t> pixels = argbOf(copy);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * 4 + x)];
      if (x < 2)
        EXPECT_TRUE(isRed(p)) << x << "," << y;
      else
        EXPECT_EQ(p, kUnwritten) << x << "," << y;
    }
  EXPECT_FALSE(m_pack->createImage(u"absent"));
}

// A copy is allocated at the descriptor's size: frames the 4 x 4 pack image does not hold give
// none, however large they claim to be.
TEST(ImageManagerTest, OnlyFramesInsideThePackImageAreCopied) {
  struct Case {
    const char16_t* name;
    int32_t width;  // 0: no copy
  };
  const Case cases[] = {
      {u"corner", 2},   {u"whole", 4},        {u"pastRight", 0}, {u"pastBottom", 0},
      {u"leftOf", 0},   {u"above", 0},        {u"empty", 0},     {u"negative", 0},
      {u"flat", 0},     {u"huge", 0},         {u"wrapsAround", 0},
  };
  AssetArchive archive;
  DPtr<ImageManager> pack = packOf(archive,
                                   "corner;2;2;2;2\nwhole;0;0;4;4\npastRight;3;0;2;1\n"
                                   "pastBottom;0;3;1;2\nleftOf;-1;0;2;2\nabove;0;-1;2;2\n"
                                   "empty;0;0;0;4\nflat;0;0;4;0\nnegative;1;1;-1;2\n"
                                   "huge;0;0;2000000000;2000000000\n"
                                   "wrapsAround;2147483647;0;2;2\n");
  for (const Case& c : cases) {
    DPtr<DImage> copy = pack->createImage(c.name);
    EXPECT_EQ(copy ? copy->getWidth() : 0, c.width) << narrow(c.name);
  }
}

// Frames of a damaged descriptor, some placed where the pack's position for them is beyond the
// int range: every way of drawing them leaves the target and its clip as they were.
TEST(ImageManagerTest, FramesOutsideThePackImageDrawNothing) {
  AssetArchive archive;
  DPtr<ImageManager> pack = packOf(archive,
                                   "far;2147483647;0;2;2\nfarBelow;0;2147483647;2;2\n"
                                   "farLeft;-2147483647;0;2147483647;2\nleftOf;-1;0;2;2\n");
  DPtr<DImage> target = DImage::createImage(4, 4);
  DPtr<DGraphics> g = target->getGraphics();
  g->setColor(0xFFFFFF);
  g->fillRect(0, 0, 4, 4);
  g->setClip(0, 0, 4, 4);
  struct Case {
    const char16_t* name;
    int32_t atX, atY;
  };
  for (const Case& c : {Case{u"far", -2, 0}, {u"farBelow", 0, -2}, {u"farLeft", 2, 0},
                        {u"leftOf", 0, 0}})
    for (const auto& [opaque, alpha] : {std::pair{false, 255}, {false, 128}, {true, 255}}) {
      pack->getImage(c.name)->draw(g, c.atX, c.atY, opaque, alpha);
      for (uint32_t p : argbOf(target))
        EXPECT_TRUE(isWhite(p)) << narrow(c.name) << " opaque " << opaque << " alpha " << alpha;
      EXPECT_EQ(g->getClipWidth(), 4);
    }
}

// A pack image of 8 x 12 whose every pixel differs, some fully transparent, some half.
constexpr int kPackWidth = 8;
constexpr int kPackHeight = 12;
std::vector<uint32_t> packPixels() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kPackHeight; ++y)
    for (int x = 0; x < kPackWidth; ++x) {
      const uint32_t alpha = (x + y) % 3 == 0 ? 0x00 : x % 2 ? 0xFF : 0x80;
      pixels.push_back(alpha << 24 | static_cast<uint32_t>(y * 20) << 16 |
                       static_cast<uint32_t>(x * 30) << 8 | 0x40);
    }
  return pixels;
}

// Sets "top" and "mid" (overlapping rows), "last" (the last two rows) and frames outside.
constexpr char kPackDescriptor[] =
    "top0;0;0;4;2\ntop1;4;1;4;2\nmid0;2;2;3;3\nmid1;0;6;8;1\nlast0;2;10;3;2\n"
    "below0;0;11;8;4\nright0;6;0;3;1\nhuge0;0;0;2000000000;2000000000\n";
constexpr const char16_t* kFrameNames[] = {u"top0", u"top1",   u"mid0",   u"mid1",
                                           u"last0", u"below0", u"right0", u"huge0"};

// How a frame shows: its copy with the colour key, and drawn opaque and half blended onto white.
std::vector<uint32_t> looksOf(ImageManager& pack, const char16_t* name) {
  std::vector<uint32_t> looks;
  if (DPtr<DImage> copy = pack.createImage(name)) looks = argbOf(copy);
  for (const auto& [opaque, alpha] : {std::pair{true, 255}, {false, 128}}) {
    DPtr<DImage> target = DImage::createImage(10, 10);
    DPtr<DGraphics> g = target->getGraphics();
    g->setColor(0xFFFFFF);
    g->fillRect(0, 0, 10, 10);
    pack.getImage(name)->draw(g, 1, 1, opaque, alpha);
    for (uint32_t p : argbOf(target)) looks.push_back(p);
  }
  return looks;
}

std::string noted() {
  return GameLib::s_damagedEntry ? narrow(GameLib::s_damagedEntry->view()) : "";
}

// Mounts (again) the pack "p" with `png` as its image.
void mountPack(AssetArchive& archive, const std::string& png) {
  if (tqm::io::D7zipInputStream::getCurrentArchive()) tqm::io::D7zipInputStream::closeArchive();
  archive.add("p.txt", kPackDescriptor).add("p.png", png);
  archive.mount();
}

// The pack's image with its data in small chunks, the last rows' cut short.
std::string cutShortAtTheEnd(PngLayout layout) {
  layout.chunkBytes = 16;
  const std::string png = pngOf(kPackWidth, kPackHeight, packPixels(), layout);
  return png.substr(0, png.size() - 12 - 12);
}

// Whatever the sets held and however the image is laid out, every frame shows as it does from
// a pack held whole.
TEST(ImageManagerTest, APackHoldingSomeRowsShowsEveryFrameAsAWholeOne) {
  for (bool interlaced : {false, true}) {
    AssetArchive archive;
    mountPack(archive, pngOf(kPackWidth, kPackHeight, packPixels(), {.interlaced = interlaced}));
    DPtr<ImageManager> whole = new ImageManager(u"p");
    struct Case {
      const char* what;
      std::vector<DPtr<DString>> first, then;
    };
    const Case cases[] = {
        {"nothing held", {}, {}},
        {"one set", {u"top"}, {}},
        {"overlapping sets", {u"top", u"mid"}, {u"mid"}},
        {"the last rows", {u"last"}, {u"last", u"top"}},
        {"a set outside the image", {u"below", u"right", u"huge"}, {u"absent"}},
    };
    for (const Case& c : cases) {
      DPtr<ImageManager> sparse = new ImageManager(u"p", c.first);
      EXPECT_FALSE(sparse->packImage());
      for (int step = 0; step < 2; ++step) {
        for (const char16_t* name : kFrameNames)
          EXPECT_EQ(looksOf(*sparse, name), looksOf(*whole, name))
              << c.what << (interlaced ? ", interlaced, " : ", ") << narrow(name) << ", step "
              << step;
        sparse->hold(c.then);
      }
    }
  }
}

// What is read when: the sets held, at the start as later, come from a read that ends after
// their rows; rows held are not read again, rows let go of are.
// The image is swapped under the pack to show which calls read it.
TEST(ImageManagerTest, OnlyRowsNotHeldAreReadAndOnlyAsFarAsNeeded) {
  AssetArchive archive;
  const std::string intact = pngOf(kPackWidth, kPackHeight, packPixels());
  mountPack(archive, intact);
  DPtr<ImageManager> pack = new ImageManager(u"p", {u"top", u"last"});
  const std::vector<uint32_t> top0 = looksOf(*pack, u"top0");
  const std::vector<uint32_t> mid1 = looksOf(*pack, u"mid1");

  mountPack(archive, "no image");
  EXPECT_EQ(looksOf(*pack, u"top0"), top0) << "held rows are not read again";
  EXPECT_NO_THROW(looksOf(*pack, u"last0"));
  pack->hold({u"top"});
  EXPECT_EQ(looksOf(*pack, u"top0"), top0);
  GameLib::s_damagedEntry = nullptr;
  EXPECT_EQ(thrownBy([&] { pack->getImage(u"last0"); }).code, Code::NullPointer)
      << "the last rows were let go of";
  EXPECT_EQ(noted(), "p.png");
  EXPECT_EQ(thrownBy([&] { pack->hold({u"mid"}); }).code, Code::NullPointer);

  mountPack(archive, cutShortAtTheEnd({}));
  pack->hold({u"mid"});
  EXPECT_EQ(looksOf(*pack, u"mid1"), mid1) << "a later read ends before the damaged rows";
  EXPECT_EQ(thrownBy([&] { pack->hold({u"last"}); }).code, Code::NullPointer);
}

// Rows read in one band for overlapping sets are let go of with their set: the other set's rows
// stay held on their own.
TEST(ImageManagerTest, RowsReadTogetherAreLetGoOfSetBySet) {
  AssetArchive archive;
  mountPack(archive, pngOf(kPackWidth, kPackHeight, packPixels()));
  DPtr<ImageManager> pack = new ImageManager(u"p", {u"top", u"mid"});
  const std::vector<uint32_t> top1 = looksOf(*pack, u"top1");
  pack->hold({u"top"});
  mountPack(archive, "no image");
  EXPECT_EQ(looksOf(*pack, u"top1"), top1);
  EXPECT_EQ(thrownBy([&] { pack->getImage(u"mid0"); }).code, Code::NullPointer);
}

// A damaged or missing image fails a pack, with the image entry noted: a whole pack at its
// start, a pack holding some rows when the rows it reads reach the damage, at its start or when
// it holds more. An interlaced image is read whole.
TEST(ImageManagerTest, ADamagedImageFailsThePackWhenItsRowsAreRead) {
  struct Case {
    const char* what;
    std::optional<std::string> png;
    bool failsAtTheStartHoldingTheTop;
  };
  const Case cases[] = {
      {"no image", std::nullopt, true},
      {"no PNG", "no image at all", true},
      {"the last rows cut short", cutShortAtTheEnd({}), false},
      {"the last rows cut short, interlaced", cutShortAtTheEnd({.interlaced = true}), true},
  };
  for (const Case& c : cases) {
    for (bool whole : {true, false}) {
      const std::string what = std::string(c.what) + (whole ? ", whole" : "");
      AssetArchive archive;
      archive.add("p.txt", kPackDescriptor);
      if (c.png) archive.add("p.png", *c.png);
      archive.mount();
      GameLib::s_damagedEntry = nullptr;
      DPtr<ImageManager> pack;
      const int32_t code = thrownBy([&] {
        pack = whole ? new ImageManager(u"p") : new ImageManager(u"p", {u"top"});
      }).code;
      if (whole || c.failsAtTheStartHoldingTheTop) {
        EXPECT_NE(code, 0) << what;
        EXPECT_EQ(noted(), "p.png") << what;
        continue;
      }
      ASSERT_TRUE(pack) << what << ": the damage lies after the rows held";
      EXPECT_EQ(noted(), "") << what;
      EXPECT_EQ(thrownBy([&] { pack->hold({u"top", u"last"}); }).code, Code::NullPointer) << what;
      EXPECT_EQ(noted(), "p.png") << what;
    }
  }
}

}  // namespace image_manager_test
}  // namespace tqm::gamelib
