/*
 * Decodes PNG, JPEG and GIF fixtures through the image factory and compares every pixel with
 * stored reference words, in Rgb565 or Argb8888 depending on how each file decodes. Helpers feed
 * the factory a whole byte array, a stream with the palette flag set, or a stream for multi-frame
 * decoding, whose result array is cast back to DImageRaz. Beyond correct pictures, the tests cover
 * frame timing, chunked streams, signature matching, damaged and cut files, and declared sizes
 * that must be refused before any allocation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DObjectArray.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "support/ChunkedInputStream.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Thrown.h"
#include "ImageFixtures.h"

namespace {

using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DObjectArray;
using tqm::lang::DPtr;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageRaz;
namespace Code = tqm::lang::DExceptionCode;

class ImageDecodingTest : public ::testing::Test {
 protected:
  static DImageFactory& factory() { return DImageFactory::instance(); }

  // Decodes the whole string as one byte array starting at offset 0.
  static DPtr<DImage> decode(const std::string& bytes) {
    DPtr<DbyteArray> array = bytesOf(bytes);
    return factory().createImage(array, 0, array->length);
  }

  // The true flag asks for an indexed image that keeps its palette; StreamsAreReadToTheirEnd
  // passes false to get a plain one.
  static DPtr<DImage> decodePalette(const std::string& name) {
    return factory().createImage(DPtr<DInputStream>(new DByteArrayInputStream(fixtureArray(name))),
                                 0, true);
  }

  // createImages returns one object per shown frame, and each is cast to DImageRaz, which holds
  // only if the installed factory makes raster images.
  static std::vector<DPtr<DImageRaz>> frames(DPtr<DInputStream> stream) {
    DPtr<DObjectArray> images = factory().createImages(stream, 0);
    std::vector<DPtr<DImageRaz>> out;
    for (int i = 0; i < images->length; ++i)
      out.push_back(static_cast<DImageRaz*>(images->data[i].get()));
    return out;
  }

  static std::vector<DPtr<DImageRaz>> frames(const std::string& name) {
    return frames(new DByteArrayInputStream(fixtureArray(name)));
  }

  GraphicsScope graphics;
  DebugCapture quiet;
};

// One reference case: the file to decode, its reference words, its exact size and whether the
// transparent flag must be set.
struct Fixture {
  const char* file;
  const char* expected;  // .rgb565 or .argb
  int width;
  int height;
  bool transparent;
};

TEST_F(ImageDecodingTest, DecodesLikeTheReferenceDecoder) {
  const Fixture fixtures[] = {
      {"grey1.png", "grey1.rgb565", 13, 7, false},
      {"grey2.png", "grey2.rgb565", 13, 7, false},
      {"grey4.png", "grey4.rgb565", 13, 7, false},
      {"grey8.png", "grey8.rgb565", 13, 7, false},
      {"grey16.png", "grey16.rgb565", 13, 7, false},
      {"rgb.png", "rgb.rgb565", 13, 7, false},
      {"rgb16.png", "rgb16.rgb565", 13, 7, false},
      {"palette4.png", "palette4.rgb565", 13, 7, false},
      {"palette-key.png", "palette-key.rgb565", 13, 7, true},
      {"palette-partial.png", "palette-partial.rgb565", 13, 7, true},
      {"grey-alpha.png", "grey-alpha.rgb565", 13, 7, false},
      {"rgba.png", "rgba.argb", 13, 7, false},
      {"grey-trns.png", "grey-trns.rgb565", 13, 7, false},
      {"rgb-trns.png", "rgb-trns.rgb565", 13, 7, false},
      {"interlaced.png", "interlaced.rgb565", 13, 11, false},
      {"interlaced-rgba.png", "interlaced-rgba.argb", 13, 11, false},
      {"photo.jpg", "photo.rgb565", 32, 24, false},
      {"single.gif", "single.rgb565", 9, 6, true},
      {"transparent.gif", "transparent.rgb565", 9, 6, true},
      {"interlaced-rows.gif", "interlaced-rows.rgb565", 9, 11, true},
      {"big-frame.gif", "big-frame.rgb565", 6, 5, true},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.file);
    DPtr<DImage> image = decode(fixtureBytes(f.file));
    ASSERT_EQ(image->getWidth(), f.width);
    ASSERT_EQ(image->getHeight(), f.height);
    // Files whose reference is .argb must decode to Argb8888 with 4-byte words; all others,
    // grey-alpha included, decode to Rgb565 with 2-byte words.
    const bool argb = std::string(f.expected).ends_with(".argb");
    EXPECT_EQ(raz(image).surface().descriptor().format,
              argb ? RasterFormat::Argb8888 : RasterFormat::Rgb565);
    EXPECT_EQ(pixelsOf(raz(image)), expectedPixels(f.expected, argb ? 4 : 2));
    // Only keyed palettes and the GIFs set the transparent flag; tRNS in grey or RGB files leaves
    // it clear.
    EXPECT_EQ(raz(image).isTransparent(), f.transparent);
    const std::string size = std::to_string(f.width) + "x" + std::to_string(f.height);
    EXPECT_EQ(narrow(image->getName()->view()), "(DImageRaz) Size: " + size);
  }
}

TEST_F(ImageDecodingTest, PaletteDecoderKeepsIndicesAndColours) {
  for (const char* file :
       {"palette4.png", "palette-key.png", "palette-partial.png", "single.gif", "transparent.gif"}) {
    SCOPED_TRACE(file);
    DPtr<DImage> indexed = decodePalette(file);
    ASSERT_TRUE(indexed->hasPalette());
    DPtr<DImage> drawn = DImage::createImage(indexed->getWidth(), indexed->getHeight());
    // Drawing the indexed image opaque onto a fresh 16-bit image resolves its indices through the
    // palette, so the result must match the same reference as a plain decode.
    drawn->getGraphics()->drawImageOpaque(indexed, 0, 0, 0, 0);
    std::string base = std::string(file).substr(0, std::string(file).find('.'));
    EXPECT_EQ(pixelsOf(raz(drawn)), expectedPixels(base + ".rgb565", 2));
  }
  // Entry 2 of this file's palette is the key colour 0xFF00FF, which also marks the image
  // transparent.
  EXPECT_EQ(decodePalette("palette-key.png")->getPalette()->getColor(2), 0xFF00FF);
  EXPECT_TRUE(raz(decodePalette("palette-key.png")).isTransparent());
  // Files without a palette cannot be decoded as indexed images and throw IO.
  for (const char* file : {"rgb.png", "photo.jpg"})
    EXPECT_EQ(thrownBy([&] { decodePalette(file); }).code, Code::IO) << file;
}

TEST_F(ImageDecodingTest, AnimationsComposeFramesAndDropThoseWithoutTime) {
  struct Case {
    const char* file;
    std::vector<int> referenceFrames;  // ImageMagick's coalesced frames that we show
    std::vector<int> delays;
  };
  // In animated.gif the first frame's delay of 0 drops it, delay 5 is shown as 50, so delays are
  // scaled by ten, and a frame with no control block gets 100; the disposal files keep every
  // frame.
  const Case cases[] = {
      {"animated.gif", {1, 2}, {50, 100}},  // delay 0, delay 5, no control block
      {"dispose2.gif", {0, 1}, {100, 100}},
      {"dispose3.gif", {0, 1, 2}, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<DPtr<DImageRaz>> images = frames(c.file);
    ASSERT_EQ(images.size(), c.referenceFrames.size());
    std::string base = std::string(c.file).substr(0, std::string(c.file).find('.'));
    for (size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(pixelsOf(*images[i]),
                expectedPixels(base + "." + std::to_string(c.referenceFrames[i]) + ".rgb565", 2))
          << "frame " << i;
      EXPECT_EQ(images[i]->getFrameDelay(), c.delays[i]);
    }
  }
  // A still picture asking for no time still has its frame.
  std::vector<DPtr<DImageRaz>> still = frames("transparent.gif");
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(pixelsOf(*still[0]), expectedPixels("transparent.rgb565", 2));
  // A one-frame GIF gets delay 100, and a JPEG yields a single frame from createImages.
  EXPECT_EQ(frames("single.gif")[0]->getFrameDelay(), 100);
  EXPECT_EQ(frames("photo.jpg").size(), 1u);
}

TEST_F(ImageDecodingTest, StreamsAreReadToTheirEnd) {
  const std::string gif = fixtureBytes("animated.gif");
  std::vector<std::string> chunks;
  // Five-byte pieces make reads cross piece boundaries, so the GIF reader must keep reading until
  // the stream really ends.
  for (size_t at = 0; at < gif.size(); at += 5) chunks.push_back(gif.substr(at, 5));
  EXPECT_EQ(frames(new ChunkedInputStream(chunks)).size(), 2u);

  const std::string png = fixtureBytes("rgb.png");
  // The PNG is split after its first 30 bytes, which falls inside the header chunk, before its
  // end.
  DPtr<DImage> image =
      factory().createImage(DPtr<DInputStream>(new ChunkedInputStream({png.substr(0, 30),
                                                                       png.substr(30)})),
                            0, false);
  EXPECT_EQ(pixelsOf(raz(image)), expectedPixels("rgb.rgb565", 2));
}

TEST_F(ImageDecodingTest, GifDamageIsSurvived) {
  // No colour table at all: every index lies past the table and reads as 0.
  EXPECT_EQ(pixelsOf(raz(decode(fixtureBytes("no-colors.gif")))), std::vector<uint32_t>(12, 0));
  // Empty graphic-control and comment extensions are passed over; an empty application
  // extension ends the frames before there is one.
  EXPECT_EQ(pixelsOf(raz(decode(fixtureBytes("empty-extensions.gif")))),
            std::vector<uint32_t>(12, 0xF800));
  // Decoding the single picture and decoding all frames both fail with IO once the application
  // extension ends the file before any frame.
  EXPECT_EQ(thrownBy([&] { decode(fixtureBytes("empty-application.gif")); }).code, Code::IO);
  EXPECT_EQ(thrownBy([&] { frames("empty-application.gif"); }).code, Code::IO);
  // A background index past the table, even the first one past it, restores to the colour key.
  std::vector<DPtr<DImageRaz>> images = frames("background-past-table.gif");
  ASSERT_EQ(images.size(), 2u);
  std::vector<uint32_t> second(12, 0xF81F);
  // The picture is 4 pixels wide, so pixel (1,1) is element 1 x 4 + 1 = 5 and must be 0x0000,
  // while every other element is restored to the key colour 0xF81F.
  second[1 * 4 + 1] = 0x0000;
  EXPECT_EQ(pixelsOf(*images[1]), second);
}

TEST_F(ImageDecodingTest, RecognisesFormatsByTheirWholeSignature) {
  const std::string jfif = fixtureBytes("photo.jpg");
  struct Case {
    std::string bytes;
    int32_t code;
  };
  // A JFIF start is recognised only with 11 bytes: at 8 or 10 it is unknown and gives IO, and at
  // 11 it is taken as a JPEG whose missing picture yields NullPointer. Other unknown starts,
  // exif.jpg included, give IO.
  const Case cases[] = {
      {fixtureBytes("exif.jpg"), Code::IO},
      {jfif.substr(0, 8), Code::IO},  // a JFIF start too short for its signature
      {jfif.substr(0, 10), Code::IO},
      {jfif.substr(0, 11), Code::NullPointer},  // the whole signature: no picture follows it
      {fixtureBytes("rgb.png").substr(0, 8), Code::IO},
      {"GIF89a", Code::IO},
      {"GIF88a\x01\0\x01\0\0\0\0;", Code::IO},
      {std::string(64, 'x'), Code::IO},
      {fixtureBytes("grey.jpg"), Code::NullPointer},  // RGB output needs three components
  };
  for (const Case& c : cases)
    EXPECT_EQ(thrownBy([&] { decode(c.bytes); }).code, c.code) << c.bytes.size() << " bytes";
  // A null byte array is reported as IO rather than dereferenced.
  EXPECT_EQ(thrownBy([&] { factory().createImage(nullptr, 10); }).code, Code::IO);
}

TEST_F(ImageDecodingTest, CutJpegDataEndsThePicture) {
  const std::string jfif = fixtureBytes("photo.jpg");
  // Dropping the last 100 bytes still leaves a 32 x 24 image, while cutting at 100 bytes lands
  // inside the headers.
  DPtr<DImage> cut = decode(jfif.substr(0, jfif.size() - 100));
  EXPECT_EQ(cut->getWidth(), 32);
  EXPECT_EQ(cut->getHeight(), 24);
  // Cut inside the headers there is no picture at all.
  EXPECT_EQ(thrownBy([&] { decode(jfif.substr(0, 100)); }).code, Code::NullPointer);
}

// Every cut and a damaged byte at every position: each decodes or throws, and ASan sees no
// fault or leak. A PNG cut before its closing chunk has nothing to show.
TEST_F(ImageDecodingTest, DamagedFilesThrowOrDecode) {
  for (const char* file : {"rgb.png", "interlaced-rgba.png", "palette4.png", "photo.jpg",
                           "animated.gif", "interlaced-rows.gif", "dispose3.gif"}) {
    SCOPED_TRACE(file);
    const std::string bytes = fixtureBytes(file);
    const bool png = std::string(file).ends_with(".png");
    // 12 is the length of a PNG's IEND chunk: four length bytes, four type bytes and a four-byte
    // CRC. Prefixes shorter than the file minus that chunk must give IO; the last 12 cuts only
    // have to end without a fault.
    const size_t closingChunk = 12;
    for (size_t length = 1; length < bytes.size(); ++length) {
      Thrown thrown = thrownBy([&] { decode(bytes.substr(0, length)); });
      if (png && length < bytes.size() - closingChunk) {
        EXPECT_EQ(thrown.code, Code::IO) << length;
      }
      // Multi-frame decoding of each prefix is run only to catch faults; its outcome is not
      // checked.
      thrownBy([&] { frames(new DByteArrayInputStream(bytesOf(bytes.substr(0, length)))); });
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
      std::string damaged = bytes;
      // Each byte in turn is flipped with a fixed mask, and the decode may either throw or
      // succeed.
      damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
      thrownBy([&] { decode(damaged); });
    }
  }
}

TEST_F(ImageDecodingTest, HugeDeclaredSizesAreRefusedBeforeAllocation) {
  std::string png = fixtureBytes("rgb.png");
  // Bytes 16 to 23 of a PNG are the IHDR width and height, big-endian, and the size written there
  // must be refused with IO.
  png.replace(16, 8, std::string("\0\0\x7F\xFF\0\0\x7F\xFF", 8));  // 32767 x 32767, CRC now wrong
  EXPECT_EQ(thrownBy([&] { decode(png); }).code, Code::IO);
  std::string gif = fixtureBytes("single.gif");
  // Bytes 6 to 9 of a GIF are its logical screen width and height, little-endian.
  gif[6] = gif[7] = gif[8] = gif[9] = '\xFF';  // a 65535 x 65535 screen
  EXPECT_EQ(thrownBy([&] { decode(gif); }).code, Code::IO);
  // Found by the fuzz target: frames on a 1024 x 12544 screen took seconds each.
  EXPECT_EQ(thrownBy([&] { frames("fuzz-slow-screen.gif"); }).code, Code::IO);
  // Each frame of an animation is a whole screen: twenty of 2048 x 2048 are too many.
  EXPECT_EQ(decode(fixtureBytes("many-frames.gif"))->getWidth(), 2048);
  // A single 2048-wide frame decodes, but asking for every frame is refused with IO because each
  // frame costs a whole screen.
  EXPECT_EQ(thrownBy([&] { frames("many-frames.gif"); }).code, Code::IO);
}

}  // namespace
