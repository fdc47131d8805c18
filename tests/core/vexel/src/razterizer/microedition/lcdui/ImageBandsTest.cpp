#include "razterizer/microedition/lcdui/ImageBands.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Thrown.h"
#include "ImageFixtures.h"

namespace {

using tqm::io::DByteArrayInputStream;
using tqm::lang::DPtr;
using tqm::microedition::lcdui::DecodedBands;
using tqm::microedition::lcdui::decodeImageBands;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::RowRange;
namespace Code = tqm::lang::DExceptionCode;

DecodedBands bandsOf(const std::string& bytes, const std::vector<RowRange>& ranges) {
  DByteArrayInputStream stream(bytesOf(bytes));
  return decodeImageBands(stream, ranges);
}

DPtr<DImage> wholeImageOf(const std::string& bytes) {
  return DImageFactory::instance().createImage(bytesOf(bytes), 0,
                                               static_cast<int32_t>(bytes.size()));
}

// Rows [top, bottom) of `image`, row by row.
std::vector<uint32_t> rowsOf(DImageRaz& image, int32_t top, int32_t bottom) {
  const std::vector<uint32_t> all = pixelsOf(image);
  const auto width = static_cast<size_t>(image.getWidth());
  return {all.begin() + static_cast<ptrdiff_t>(top * width),
          all.begin() + static_cast<ptrdiff_t>(bottom * width)};
}

class ImageBandsTest : public ::testing::Test {
 protected:
  GraphicsScope graphics;
  DebugCapture quiet;
};

// Each band holds the same pixels as the same rows of a whole decode, in the same format, for
// every kind of row the decoder turns out (straight ARGB, converted RGB, palette, sixteen-bit
// grey, interlaced passes) and for the formats decoded whole.
TEST_F(ImageBandsTest, BandsHoldTheRowsOfAWholeDecode) {
  struct Case {
    const char* what;
    std::vector<RowRange> (*ranges)(int32_t height);  // every fixture is at least 6 rows high
  };
  const Case cases[] = {
      {"every row", [](int32_t h) { return std::vector<RowRange>{{0, h}}; }},
      {"two bands with a gap", [](int32_t) { return std::vector<RowRange>{{1, 3}, {4, 6}}; }},
      {"the last row alone", [](int32_t h) { return std::vector<RowRange>{{h - 1, h}}; }},
      {"a band running past the bottom",
       [](int32_t h) { return std::vector<RowRange>{{h - 2, h + 5}}; }},
      {"a band starting above the top", [](int32_t) { return std::vector<RowRange>{{-3, 2}}; }},
      {"adjacent bands", [](int32_t) { return std::vector<RowRange>{{0, 2}, {2, 3}}; }},
  };
  for (const char* file : {"rgba.png", "rgb.png", "palette-key.png", "grey16.png",
                           "interlaced.png", "interlaced-rgba.png", "photo.jpg", "single.gif"}) {
    const std::string bytes = fixtureBytes(file);
    DPtr<DImage> whole = wholeImageOf(bytes);
    const int32_t height = whole->getHeight();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + ": " + c.what);
      const std::vector<RowRange> ranges = c.ranges(height);
      const DecodedBands decoded = bandsOf(bytes, ranges);
      EXPECT_EQ(decoded.width, whole->getWidth());
      EXPECT_EQ(decoded.height, height);
      ASSERT_EQ(decoded.bands.size(), ranges.size());
      for (size_t i = 0; i < ranges.size(); ++i) {
        const int32_t top = std::max(ranges[i].top, 0);
        const int32_t bottom = std::min(ranges[i].bottom, height);
        DImageRaz& band = *decoded.bands[i];
        ASSERT_EQ(band.getHeight(), bottom - top);
        EXPECT_EQ(band.surface().descriptor().format, raz(whole).surface().descriptor().format);
        EXPECT_EQ(band.isTransparent(), raz(whole).isTransparent());
        EXPECT_EQ(pixelsOf(band), rowsOf(raz(whole), top, bottom)) << "band " << i;
      }
    }
  }
}

TEST_F(ImageBandsTest, RangesWithoutRowsInThePictureGiveNoBand) {
  for (const char* file : {"rgba.png", "interlaced.png", "photo.jpg"}) {
    SCOPED_TRACE(file);
    const DecodedBands decoded =
        bandsOf(fixtureBytes(file), {{-5, 0}, {0, 1}, {2, 2}, {4, 3}, {500, 600}});
    ASSERT_EQ(decoded.bands.size(), 5u);
    EXPECT_FALSE(decoded.bands[0]);
    ASSERT_TRUE(decoded.bands[1]);
    EXPECT_EQ(decoded.bands[1]->getHeight(), 1);
    EXPECT_FALSE(decoded.bands[2]);
    EXPECT_FALSE(decoded.bands[3]);
    EXPECT_FALSE(decoded.bands[4]);
  }
}

// `png` with its image data cut 12 bytes short: the first IDAT chunk ends there and a second
// one's header announces the rest, which never comes. The first rows decode, the last do not.
std::string cutShortAtTheEnd(const std::string& png) {
  const size_t type = png.find("IDAT");
  const auto length = static_cast<uint32_t>(static_cast<uint8_t>(png[type - 4]) << 24 |
                                            static_cast<uint8_t>(png[type - 3]) << 16 |
                                            static_cast<uint8_t>(png[type - 2]) << 8 |
                                            static_cast<uint8_t>(png[type - 1]));
  const std::string kept = png.substr(type, 4 + length - 12);
  auto put32 = [](std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
  };
  std::string out = png.substr(0, type - 4);
  put32(out, length - 12);
  out += kept;
  put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(kept.data()),
                                         static_cast<uInt>(kept.size()))));
  put32(out, 12);
  return out + "IDAT";
}

// Damage past the last band goes unnoticed by the bands but not by a whole decode; an
// interlaced picture is always read whole, since its last pass reaches every row.
TEST_F(ImageBandsTest, OnlyAWholeDecodeMeetsDamageAfterTheBands) {
  struct Case {
    const char* file;
    bool noticedByTheBands;
  };
  for (const Case& c : {Case{"rgb.png", false}, Case{"interlaced.png", true}}) {
    SCOPED_TRACE(c.file);
    const std::string damaged = cutShortAtTheEnd(fixtureBytes(c.file));
    const std::vector<RowRange> firstRow{{0, 1}};
    EXPECT_EQ(thrownBy([&] { wholeImageOf(damaged); }).code, Code::IO);
    if (c.noticedByTheBands) {
      EXPECT_EQ(thrownBy([&] { bandsOf(damaged, firstRow); }).code, Code::IO);
    } else {
      const DecodedBands decoded = bandsOf(damaged, firstRow);
      const DecodedBands intact = bandsOf(fixtureBytes(c.file), firstRow);
      EXPECT_EQ(pixelsOf(*decoded.bands.front()), pixelsOf(*intact.bands.front()));
    }
  }
}

}  // namespace
