/*
 * Tests RasterSurface allocation, clipping and the wrapping of caller memory, and how surfaces
 * share reference-counted allocators. Most tests run between rasterInit and rasterShutdown through
 * a fixture, so a surface given no allocator takes the library's default one. CountingAllocator
 * extends the heap allocator to count live blocks, showing when a surface frees memory and when
 * the allocator itself dies. The last tests cover in-place and copying transforms and compatible
 * surfaces.
 */
#include "raster/RasterSurface.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/RasterBlit.h"
#include "raster/RasterLibrary.h"
#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"

namespace {

class RasterLibraryFixture : public ::testing::Test {
 protected:
  // rasterInit runs before each test, so a surface given a null allocator gets the library's
  // default one.
  void SetUp() override { rasterInit(); }
  void TearDown() override { rasterShutdown(); }
};

using RasterSurfaceTest = RasterLibraryFixture;

TEST_F(RasterSurfaceTest, RowsArePaddedToWholeWords) {
  struct Case {
    int format;
    int width;
    int expectedPitch;
  };
  // Rows of 2- and 4-byte pixels are rounded up: a 3-wide Rgb565 row of 6 bytes gets a pitch of 8.
  // The one-byte formats shown keep their width.
  const Case cases[] = {
      {RasterFormat::Rgb565, 3, 8},   {RasterFormat::Rgb565, 2, 4},
      {RasterFormat::Alpha8, 5, 5},   {RasterFormat::Argb8888, 3, 12},
      {RasterFormat::Bgr24, 1, 5},    {RasterFormat::Bgr24, 4, 12},
      {RasterFormat::Index8, 7, 7},
  };
  for (const Case& c : cases) {
    RasterSurface surface(c.format, c.width, 2, nullptr);
    EXPECT_EQ(surface.descriptor().pitch, c.expectedPitch) << c.format << " x " << c.width;
    EXPECT_NE(surface.descriptor().pixels, nullptr);
    // An allocated surface has extra set to 1, and its clip starts as the whole surface.
    EXPECT_EQ(surface.descriptor().extra, 1);
    EXPECT_TRUE(rasterRectEquals(surface.clip(), {0, 0, c.width, 2}));
  }
}

// Sizes are worked out in 64 bits: a size that is negative or does not fit is a failed
// allocation (no pixels), never an undersized block.
TEST_F(RasterSurfaceTest, NegativeOrOverflowingSizesAllocateNothing) {
  struct Case {
    int format;
    int width;
    int height;
  };
  const Case cases[] = {
      {RasterFormat::Rgb565, -1, 4},
      {RasterFormat::Rgb565, 4, -1},
      {RasterFormat::Rgb565, 46341, 46341},        // 32-bit product wraps to a small block
      {RasterFormat::Argb8888, 65536, 65536},      // wraps to 0
      {RasterFormat::Argb8888, 0x40000000, 1},     // the row alone overflows
      {RasterFormat::Alpha8, 0x7FFFFFFF, 2},
  };
  for (const Case& c : cases) {
    RasterSurface surface(c.format, c.width, c.height, nullptr);
    EXPECT_EQ(surface.descriptor().pixels, nullptr) << c.width << " x " << c.height;
    // Drawing into a surface without pixels must do nothing.
    surface.fillRect({0, 0, 100, 100}, 0xFFFFFFFF);  // must not touch memory
  }
}

TEST_F(RasterSurfaceTest, EmptySizesStillAllocate) {
  // Zero widths and heights still get a non-null block, and they can be cloned and filled.
  for (const auto& [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    RasterSurface surface(RasterFormat::Rgb565, width, height, nullptr);
    EXPECT_NE(surface.descriptor().pixels, nullptr);
    EXPECT_NE(surface.clone(nullptr), nullptr);
    surface.fillRect({0, 0, 5, 5}, 0);
  }
}

TEST_F(RasterSurfaceTest, PaletteSurfaceStartsWithAZeroedPalette) {
  // An Index8 surface gets a 256-entry palette with every colour 0 and no converted block.
  RasterSurface surface(RasterFormat::Index8, 4, 4, nullptr);
  RasterPalette* palette = surface.descriptor().palette;
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->count(), 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(palette->getColor(i), 0u) << i;
  EXPECT_EQ(palette->convertedFormat(), 0);
}

TEST_F(RasterSurfaceTest, PlanarFormatGivesAnUndrawableEmptySurface) {
  // Yuv420 is planar and is not allocated here: the descriptor is left zeroed and no allocator is
  // held.
  RasterSurface surface(RasterFormat::Yuv420, 16, 16, nullptr);
  EXPECT_EQ(surface.descriptor().format, 0);
  EXPECT_EQ(surface.descriptor().width, 0);
  EXPECT_EQ(surface.descriptor().height, 0);
  EXPECT_EQ(surface.descriptor().extra, 0);
  EXPECT_EQ(surface.allocator(), nullptr);
}

TEST_F(RasterSurfaceTest, SetClipKeepsTheClipInsideTheSurface) {
  RasterSurface surface(RasterFormat::Rgb565, 16, 16, nullptr);
  struct Case {
    RasterRect asked;
    RasterRect stored;
  };
  // The stored x and y are the asked ones raised to 0, and an empty overlap on either axis zeroes
  // both sizes. For example, {-5,2,3,3} ends at x = -2, so it becomes {0,2,0,0}. The 0x7FFFFFF0
  // case must not wrap when adding x to width.
  const Case cases[] = {
      {{-10, -10, 30, 30}, {0, 0, 16, 16}},
      {{20, 0, 5, 5}, {20, 0, 0, 0}},
      {{3, 4, 5, 6}, {3, 4, 5, 6}},
      {{-5, 2, 3, 3}, {0, 2, 0, 0}},
      {{0x7FFFFFF0, 0, 0x7FFFFFF0, 4}, {0x7FFFFFF0, 0, 0, 0}},
      {{-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, {0, 0, 0, 0}},
      {{-0x7FFFFFFF, -3, 0x7FFFFFFF, 0x7FFFFFFF}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(rasterRectEquals(surface.setClip(c.asked), c.stored))
        << c.asked.x << "," << c.asked.y << "," << c.asked.width << "," << c.asked.height;
  }
}

TEST_F(RasterSurfaceTest, WrappedMemoryStaysTheCallers) {
  std::vector<uint16_t> pixels(6, 0);
  // The fields are format, width, height, pitch, pixels, palette and extra. The pitch of 6 bytes
  // is 3 pixels of 2 bytes each.
  RasterDescriptor desc{RasterFormat::Rgb565, 3, 2, 6, pixels.data(), nullptr, 1};
  {
    RasterSurface surface(desc);
    // A wrapping surface holds no allocator, so its destructor has no block to free.
    EXPECT_EQ(surface.allocator(), nullptr);
    surface.fillRect({0, 0, 3, 2}, 0xFFFFFF);
  }
  EXPECT_EQ(pixels[5], 0xFFFF);  // still readable: the wrapper freed nothing
}

// Counts live allocations so that tests see what a surface frees and when.
class CountingAllocator : public RasterHeapAllocator {
 public:
  // countAtDeath, if given, receives the reference count that the destructor sees.
  explicit CountingAllocator(int* live, int32_t* countAtDeath = nullptr)
      : m_live(live), m_countAtDeath(countAtDeath) {}
  ~CountingAllocator() override {
    if (m_countAtDeath) *m_countAtDeath = refCount();
  }
  // The count goes up before the base allocation. rawFree counts down only for a non-null block.
  void* rawAlloc(size_t bytes, int rows) override {
    ++*m_live;
    return RasterHeapAllocator::rawAlloc(bytes, rows);
  }
  void rawFree(void* block) override {
    if (block) --*m_live;
    RasterHeapAllocator::rawFree(block);
  }

 private:
  int* m_live;
  int32_t* m_countAtDeath;
};

TEST_F(RasterSurfaceTest, SurfacesHoldTheirAllocatorUntilTheLastGoes) {
  int live = 0;
  int32_t countAtDeath = 0;
  // The test never deletes this allocator. It expects the allocator's destructor to have run with
  // the dead count once the last surface let go.
  auto* allocator = new CountingAllocator(&live, &countAtDeath);
  {
    RasterSurface a(RasterFormat::Rgb565, 4, 4, allocator);
    EXPECT_EQ(allocator->refCount(), 1);
    {
      RasterSurface b(RasterFormat::Index8, 4, 4, allocator);
      EXPECT_EQ(allocator->refCount(), 2);
      EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 1);
    EXPECT_EQ(allocator->refCount(), 1);
  }
  EXPECT_EQ(live, 0);
  EXPECT_EQ(countAtDeath, RasterAllocator::kDeadCount);
}

TEST_F(RasterSurfaceTest, AttachFreesOwnedMemoryAndWrapsTheNewBlock) {
  int live = 0;
  auto* allocator = new CountingAllocator(&live);
  // The extra reference keeps the allocator alive after the surface drops it, and the dropRef at
  // the end releases it.
  allocator->addRef();  // keep it for the checks below
  std::vector<uint16_t> frame(20, 0);
  RasterSurface surface(RasterFormat::Rgb565, 8, 8, allocator);
  surface.setClip({1, 1, 2, 2});
  // attach frees the 8 x 8 block and releases the allocator. It then wraps the frame and resets
  // the clip to the new 5 x 4 size.
  surface.attach({RasterFormat::Rgb565, 5, 4, 10, frame.data(), nullptr, 1});
  EXPECT_EQ(live, 0);
  EXPECT_EQ(surface.allocator(), nullptr);
  EXPECT_EQ(allocator->refCount(), 1);
  EXPECT_TRUE(rasterRectEquals(surface.clip(), {0, 0, 5, 4}));
  // The fill is clipped to 5 x 4, so frame[19], the last pixel, is painted.
  surface.fillRect({0, 0, 99, 99}, 0xFFFFFF);
  EXPECT_EQ(frame[19], 0xFFFF);
  allocator->dropRef();
}

TEST(RasterLibraryTest, DefaultAllocatorLivesFromInitToShutdownOrItsLastSurface) {
  // No fixture here: the test drives init and shutdown itself, starting with no default allocator.
  EXPECT_EQ(rasterGetDefaultAllocator(), nullptr);
  {
    // Outside the library's life a surface cannot get memory but stays safe to use.
    RasterSurface early(RasterFormat::Rgb565, 4, 4, nullptr);
    EXPECT_EQ(early.descriptor().pixels, nullptr);
  }
  rasterInit();
  // A second rasterInit keeps the same allocator and adds no reference.
  rasterInit();
  RasterAllocator* allocator = rasterGetDefaultAllocator();
  ASSERT_NE(allocator, nullptr);
  EXPECT_EQ(rasterGetDefaultAllocator(), allocator);
  EXPECT_EQ(allocator->refCount(), 1);
  {
    RasterSurface surface(RasterFormat::Rgb565, 4, 4, nullptr);
    EXPECT_EQ(surface.allocator(), allocator);
    EXPECT_EQ(allocator->refCount(), 2);
    // Shutdown drops the library's reference. The surface's reference keeps the allocator alive
    // until the surface is destroyed.
    rasterShutdown();
    EXPECT_EQ(rasterGetDefaultAllocator(), nullptr);
    EXPECT_EQ(allocator->refCount(), 1);
  }
  rasterShutdown();  // already down: nothing to do
}

TEST_F(RasterSurfaceTest, TransformInPlaceSwapsTheBlockAndKeepsThePalette) {
  RasterSurface surface(RasterFormat::Index8, 3, 2, nullptr);
  auto* pixels = static_cast<uint8_t*>(surface.descriptor().pixels);
  // Pixel i goes to row i / 3 and column i % 3, using the surface's pitch.
  for (int i = 0; i < 6; ++i) pixels[(i / 3) * surface.descriptor().pitch + i % 3] = uint8_t(i);
  surface.descriptor().palette->setColor(5, 0x123456);
  surface.setClip({1, 1, 1, 1});

  // Rotate90 swaps width and height, resets the clip to the new size and keeps the palette. The
  // result at (x, y) is the source at (y, 2 - 1 - x), so out[0] reads source (0,1) = 3.
  ASSERT_TRUE(surface.transformInPlace(RasterOrientation::Rotate90, nullptr));
  const RasterDescriptor& d = surface.descriptor();
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.height, 3);
  EXPECT_TRUE(rasterRectEquals(surface.clip(), {0, 0, 2, 3}));
  EXPECT_EQ(d.palette->getColor(5), 0x123456u);
  // Clockwise: the bottom-left source pixel becomes the top-left one.
  const auto* out = static_cast<const uint8_t*>(d.pixels);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2 * d.pitch + 1], 2);

  std::vector<uint8_t> memory(6);
  RasterSurface wrapper({RasterFormat::Index8, 3, 2, 3, memory.data(), nullptr, 1});
  // The wrapper has no allocator to get a new block from, so the in-place transform is refused.
  EXPECT_FALSE(wrapper.transformInPlace(RasterOrientation::Rotate90, nullptr));
}

TEST_F(RasterSurfaceTest, CopiesRefuseWhatTheyCannotMake) {
  RasterSurface bgr(RasterFormat::Bgr24, 3, 2, nullptr);
  EXPECT_NE(bgr.clone(nullptr), nullptr);
  // A Bgr24 surface can be cloned but not transformed, the Free orientation is refused, and a
  // negative width gives no compatible surface.
  EXPECT_EQ(bgr.transformed(RasterOrientation::MirrorX, nullptr), nullptr);
  RasterSurface rgb(RasterFormat::Rgb565, 3, 2, nullptr);
  EXPECT_EQ(rgb.transformed(RasterOrientation::Free, nullptr), nullptr);
  auto compatible = rgb.createCompatible(7, 5, nullptr);
  ASSERT_NE(compatible, nullptr);
  EXPECT_EQ(compatible->descriptor().format, RasterFormat::Rgb565);
  EXPECT_EQ(compatible->descriptor().width, 7);
  EXPECT_EQ(rgb.createCompatible(-1, 5, nullptr), nullptr);
}

}  // namespace
