// Throughput of the raster library's hottest loops in Mpixel/s, next to memcpy and pixman on the
// same pixels, at three sizes, clipped and unclipped. After the run it prints the throughputs
// and each ratio ours/peer (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/RasterAlphaRuns.h"
#include "raster/RasterBlit.h"
#include "raster/RasterLibrary.h"
#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"

namespace {

// The screen that every case draws onto has this size, and place() relies on the full-screen entry
// of kSizes being the only one as wide as it.
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
// Key passed to blitKeyed; the RGB565 source pixels that carry it are written as 0xF81F in the
// Scene constructor.
constexpr uint32_t kKey = 0xFF00FF;

struct Size {
  int width;
  int height;
};
// A particle of the 480x640 game, a sprite, a tile and the whole screen.
const Size kSizes[] = {{14, 14}, {32, 32}, {64, 64}, {480, 640}};

// Where a source lands on the screen: unclipped fully inside it, clipped with a quarter of its
// width and height cut off on the left and the top.
struct Placement {
  int x;
  int y;
  int srcX;  // first visible source pixel
  int srcY;
  int width;  // visible part
  int height;
  double pixels() const { return double(width) * height; }
};

// Worked case: 14x14 unclipped lands at (8,8) with all 196 pixels visible, while 480x640 lands at
// (0,0) so that it still fits the screen; 14x14 clipped cuts 3 from each side, giving x = y = -3,
// srcX = srcY = 3 and an 11x11 visible part whose corner lands on screen pixel (0,0).
Placement place(Size size, bool clipped) {
  const bool fullScreen = size.width == kScreenWidth;
  if (!clipped) {
    const int at = fullScreen ? 0 : 8;
    return {at, at, 0, 0, size.width, size.height};
  }
  const int cutX = size.width / 4;
  const int cutY = size.height / 4;
  return {-cutX, -cutY, cutX, cutY, size.width - cutX, size.height - cutY};
}

// One fixed-seed engine is shared by every scene and by the frame's sprite places, so what a
// case's pixels hold depends on how many values earlier scenes drew, not only on its size.
std::mt19937& rng() {
  static std::mt19937 engine(7);
  return engine;
}

// Deleter that drops the image's pixman reference when a PixmanImage goes out of scope.
struct PixmanRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanRelease>;

// pixman's view of the same memory, made once like our surfaces.
PixmanImage pixmanImage(pixman_format_code_t format, const RasterSurface& s) {
  // pixman draws straight into the surface's own pixels with its pitch as the row stride, so ours
  // and pixman work on the same memory; the surface must outlive the image.
  const RasterDescriptor& d = s.descriptor();
  return PixmanImage(pixman_image_create_bits(format, d.width, d.height,
                                              static_cast<uint32_t*>(d.pixels), d.pitch));
}

// The screen and one source of every kind for a size, filled with varied pixels.
struct Scene {
  // Built once per registered case, before its timing loop, so filling and converting the pixels
  // is never timed.
  explicit Scene(Size size)
      : screen(RasterFormat::Rgb565, kScreenWidth, kScreenHeight, nullptr),
        rgb(RasterFormat::Rgb565, size.width, size.height, nullptr),
        argb(RasterFormat::Argb8888, size.width, size.height, nullptr),
        mask(RasterFormat::Alpha8, size.width, size.height, nullptr),
        sprite(RasterFormat::Argb8888, size.width, size.height, nullptr),
        spriteRgb565(RasterFormat::Rgb565, size.width, size.height, nullptr) {
    forEachPixel(screen, [](uint8_t* p) { store<uint16_t>(p, uint16_t(rng()())); });
    // A quarter of the RGB565 pixels carry the key.
    forEachPixel(rgb, [](uint8_t* p) {
      store<uint16_t>(p, rng()() % 4 == 0 ? uint16_t(0xF81F) : uint16_t(rng()()));
    });
    // Every alpha from 0 to 255, colours premultiplied so that pixman reads valid pixels.
    forEachPixel(argb, [](uint8_t* p) {
      // Each colour channel is drawn from 0..alpha, e.g. alpha 100 gives channels 0..100, which
      // keeps every pixel valid premultiplied.
      const uint32_t alpha = rng()() & 0xFF;
      const auto channel = [&] { return alpha ? uint32_t(rng()()) % (alpha + 1) : 0u; };
      store<uint32_t>(p, alpha << 24 | channel() << 16 | channel() << 8 | channel());
    });
    forEachPixel(mask, [](uint8_t* p) { *p = uint8_t(rng()()); });
    // A sprite as drawn sprites are: a disc, opaque within, with a soft rim three pixels wide
    // and nothing outside.
    const RasterDescriptor& d = sprite.descriptor();
    const double radius = std::min(size.width, size.height) / 2.0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const double dx = x + 0.5 - size.width / 2.0;
        const double dy = y + 0.5 - size.height / 2.0;
        // Alpha ramps over three pixels inside the edge: for 14x14 the radius is 7, a pixel centre
        // 5.5 from the middle gets (7 - 5.5) / 3 = 0.5, so alpha 127, and any centre within 4 is
        // opaque.
        const double inside = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / 3.0, 0.0, 1.0);
        const auto alpha = static_cast<uint32_t>(inside * 255.0);
        // At alpha 0 the modulus is 1, so fully transparent pixels are all zero.
        const auto channel = [&] { return uint32_t(rng()()) % (alpha + 1); };
        store<uint32_t>(static_cast<uint8_t*>(d.pixels) + y * d.pitch + x * 4,
                        alpha << 24 | channel() << 16 | channel() << 8 | channel());
      }
    }
    // The RGB565 copy of the sprite must be filled before the runs are made, since make reads both
    // surfaces.
    spriteRgb565.blit(0, 0, &sprite, nullptr, 0);
    spriteRuns = RasterAlphaRuns::make(sprite, spriteRgb565);
    pixmanScreen = pixmanImage(PIXMAN_r5g6b5, screen);
    pixmanRgb = pixmanImage(PIXMAN_r5g6b5, rgb);
    pixmanArgb = pixmanImage(PIXMAN_a8r8g8b8, argb);
    pixmanSprite = pixmanImage(PIXMAN_a8r8g8b8, sprite);
  }

  template <typename T>
  static void store(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
  }
  // Walks rows by the descriptor's pitch, not by width times bytes, and hands the setter the
  // address of each pixel.
  static void forEachPixel(const RasterSurface& s, const std::function<void(uint8_t*)>& set) {
    const RasterDescriptor& d = s.descriptor();
    const int bytes = rasterBytesPerPixel(d.format);
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        set(static_cast<uint8_t*>(d.pixels) + y * d.pitch + x * bytes);
      }
    }
  }

  // The surfaces are declared before the pixman images, so the images, which point into their
  // pixels, are destroyed first.
  RasterSurface screen;
  RasterSurface rgb;
  RasterSurface argb;
  RasterSurface mask;
  RasterSurface sprite;
  RasterSurface spriteRgb565;
  std::unique_ptr<RasterAlphaRuns> spriteRuns;
  PixmanImage pixmanScreen;
  PixmanImage pixmanRgb;
  PixmanImage pixmanArgb;
  PixmanImage pixmanSprite;
};


// The same visible part as ours, onto the RGB565 screen.
void pixmanComposite(pixman_op_t op, pixman_image_t* source, pixman_image_t* screen,
                     const Placement& p) {
  // pixman gets the already-clipped rectangle, whereas our blits take the raw position and clip on
  // their own: for the clipped 14x14 case, source (3,3), destination (-3 + 3, -3 + 3) = (0,0),
  // 11x11.
  pixman_image_composite32(op, source, nullptr, screen, p.srcX, p.srcY, 0, 0, p.x + p.srcX,
                           p.y + p.srcY, p.width, p.height);
}

using Draw = std::function<void(Scene&, const Placement&)>;

// Twelve draw kinds; the part before the first slash names the implementation, and printRatios
// pairs cases by these full names.
const std::map<std::string, Draw>& draws() {
  static const std::map<std::string, Draw> table = {
      {"ours/copy565",
       [](Scene& s, const Placement& p) { s.screen.blit(p.x, p.y, &s.rgb, nullptr, 0); }},
      {"ours/alpha8888",
       [](Scene& s, const Placement& p) {
         s.screen.blitAlphaSurface(p.x, p.y, &s.argb, nullptr, kRasterNoKey, 0);
       }},
      {"ours/sprite8888",
       [](Scene& s, const Placement& p) {
         s.screen.blitAlphaSurface(p.x, p.y, &s.sprite, nullptr, kRasterNoKey, 0);
       }},
      {"ours/sprite8888runs",
       [](Scene& s, const Placement& p) {
         // Same sprite and alpha path as sprite8888 but through the precomputed runs, at constant
         // alpha 255 so only the sprite's own alpha shapes it.
         s.screen.blitConstantAlpha(p.x, p.y, &s.sprite, 255, nullptr, kRasterNoKey, 0,
                                    s.spriteRuns.get());
       }},
      {"ours/keyed565",
       [](Scene& s, const Placement& p) {
         s.screen.blitKeyed(p.x, p.y, &s.rgb, kKey, nullptr, 0, 0.0f);
       }},
      {"ours/tint8",
       [](Scene& s, const Placement& p) {
         s.screen.blitTintedMask(p.x, p.y, &s.mask, 0xFF3080C0, 0, 0);
       }},
      {"ours/constalpha565",
       [](Scene& s, const Placement& p) {
         s.screen.blitConstantAlpha(p.x, p.y, &s.rgb, 128, nullptr, kRasterNoKey, 0);
       }},
      {"ours/fillrect",
       [](Scene& s, const Placement& p) {
         // The rectangle has the full source size at the raw position, so fillRect does its own
         // clipping like the blits: clipped 14x14 gives {-3, -3, 14, 14}.
         s.screen.fillRect({p.x, p.y, p.width + p.srcX, p.height + p.srcY}, 0x336699);
       }},
      {"memcpy/copy565",
       [](Scene& s, const Placement& p) {
         const RasterDescriptor& src = s.rgb.descriptor();
         const RasterDescriptor& dst = s.screen.descriptor();
         // memcpy does no clipping, so the row copy starts at the visible part's screen corner and
         // source pixel, two bytes per RGB565 pixel.
         const int dx = p.x + p.srcX;
         const int dy = p.y + p.srcY;
         for (int row = 0; row < p.height; ++row) {
           std::memcpy(static_cast<uint8_t*>(dst.pixels) + (dy + row) * dst.pitch + dx * 2,
                       static_cast<const uint8_t*>(src.pixels) + (p.srcY + row) * src.pitch +
                           p.srcX * 2,
                       size_t(p.width) * 2);
         }
       }},
      {"pixman/src565",
       [](Scene& s, const Placement& p) {
         pixmanComposite(PIXMAN_OP_SRC, s.pixmanRgb.get(), s.pixmanScreen.get(), p);
       }},
      {"pixman/over8888",
       [](Scene& s, const Placement& p) {
         pixmanComposite(PIXMAN_OP_OVER, s.pixmanArgb.get(), s.pixmanScreen.get(), p);
       }},
      {"pixman/sprite8888",
       [](Scene& s, const Placement& p) {
         pixmanComposite(PIXMAN_OP_OVER, s.pixmanSprite.get(), s.pixmanScreen.get(), p);
       }},
  };
  return table;
}

// For example "ours/copy565/14x14/clipped"; printRatios rebuilds names with this same function, so
// both must agree.
std::string caseName(const std::string& draw, Size size, bool clipped) {
  return draw + "/" + std::to_string(size.width) + "x" + std::to_string(size.height) +
         (clipped ? "/clipped" : "/unclipped");
}

// Registers 12 draws x 4 sizes x 2 placements = 96 cases.
void registerAll() {
  for (const auto& entry : draws()) {
    const std::string& name = entry.first;
    const Draw& draw = entry.second;
    for (const Size size : kSizes) {
      for (const bool clipped : {false, true}) {
        benchmark::RegisterBenchmark(
            caseName(name, size, clipped).c_str(), [draw, size, clipped](benchmark::State& state) {
              Scene scene(size);
              const Placement placement = place(size, clipped);
              for (auto _ : state) {
                draw(scene, placement);
                // Keeps the compiler from treating the drawn pixels as unused between iterations.
                benchmark::ClobberMemory();
              }
              // Only visible pixels are counted, e.g. 360x480 = 172800 per iteration for the
              // clipped full screen; kIsRate turns the total into pixels per second.
              state.counters["pixels"] = benchmark::Counter(
                  placement.pixels() * double(state.iterations()), benchmark::Counter::kIsRate);
            });
      }
    }
  }
}

// A frame's sprites as they meet memory: the screen is first covered by a full-screen copy (a
// background), then a hundred 14x14 sprites are drawn at scattered places. Counted per sprite
// pixel, with the background's copy left out of the time.
void registerSpriteFrame() {
  for (const bool withRuns : {false, true}) {
    const std::string name =
        std::string("frame/sprites8888") + (withRuns ? "runs" : "") + "/100x14x14";
    benchmark::RegisterBenchmark(name.c_str(), [withRuns](benchmark::State& state) {
      Scene scene({14, 14});
      RasterSurface background(RasterFormat::Rgb565, kScreenWidth, kScreenHeight, nullptr);
      std::vector<RasterPoint> places(100);
      for (RasterPoint& p : places) {
        // Places are limited to the screen minus the sprite size, so each of the 100 sprites lands
        // wholly on screen and none is clipped.
        p = {int(rng()() % (kScreenWidth - 14)), int(rng()() % (kScreenHeight - 14))};
      }
      for (auto _ : state) {
        // The background copy restores the screen each frame but is left out of the time, so only
        // the 19600 sprite pixels are measured.
        state.PauseTiming();
        scene.screen.blit(0, 0, &background, nullptr, 0);
        state.ResumeTiming();
        for (const RasterPoint& p : places) {
          scene.screen.blitConstantAlpha(p.x, p.y, &scene.sprite, 255, nullptr, kRasterNoKey, 0,
                                         withRuns ? scene.spriteRuns.get() : nullptr);
        }
        benchmark::ClobberMemory();
      }
      state.counters["pixels"] = benchmark::Counter(14.0 * 14 * 100 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    });
  }
}

// Keeps every case's throughput for the ratios printed at the end: the median when the run is
// repeated, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Mean and standard deviation rows are skipped; a median row arrives after the repetitions
      // it summarises and overwrites their entry.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto counter = run.counters.find("pixels");
      // The pixels counter is already a rate, so dividing by 1e6 gives Mpixel/s.
      if (counter != run.counters.end()) m_mpix[run.run_name.str()] = counter->second.value / 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printThroughputs() const {
    std::printf("\nMpixel/s\n");
    for (const auto& [name, mpix] : m_mpix) std::printf("  %-40s %9.1f\n", name.c_str(), mpix);
  }

  // Pairs whose cases were not run, for example when filtered out, are skipped; the target column
  // is printed as written and is not checked.
  void printRatios() const {
    struct Pair {
      const char* ours;
      const char* peer;
      const char* target;
    };
    const Pair pairs[] = {
        {"ours/copy565", "memcpy/copy565", ">= 0.80"},
        {"ours/copy565", "pixman/src565", ""},
        {"ours/alpha8888", "pixman/over8888", ">= 1.00"},
        {"ours/sprite8888", "pixman/sprite8888", ">= 1.00"},
        {"ours/sprite8888runs", "pixman/sprite8888", ">= 1.00"},
        {"ours/sprite8888runs", "ours/sprite8888", ""},
    };
    std::printf("\nThroughput ratio ours/peer (above 1: ours is faster)\n");
    for (const Pair& pair : pairs) {
      for (const Size size : kSizes) {
        for (const bool clipped : {false, true}) {
          const auto ours = m_mpix.find(caseName(pair.ours, size, clipped));
          const auto peer = m_mpix.find(caseName(pair.peer, size, clipped));
          if (ours == m_mpix.end() || peer == m_mpix.end()) continue;
          std::printf("  %-16s / %-16s %4dx%-4d %-9s %6.2f  %s\n", pair.ours, pair.peer,
                      size.width, size.height, clipped ? "clipped" : "unclipped",
                      ours->second / peer->second, pair.target);
        }
      }
    }
  }

 private:
  std::map<std::string, double> m_mpix;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialised before any scene is built and shut down only after every case and both reports are
  // done.
  rasterInit();
  registerAll();
  registerSpriteFrame();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printThroughputs();
  reporter.printRatios();
  benchmark::Shutdown();
  rasterShutdown();
  return 0;
}
