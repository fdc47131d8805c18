/*
 * Wraps the rasterizer's graphics over a target image. Each image, fill, outline and line call is
 * first appended to `calls` with its position, size, the current colour and the clip in force,
 * then passed to the base class, which draws it into the target's pixels. Tests can read the
 * pixels back from the image or check the recorded calls, on their own or filtered by kind with
 * `of`.
 */
#pragma once
// A graphics context over an image that draws as usual and writes down the toolkit's drawing
// calls with the clip in force at the time.
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/RasterSurface.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

// One recorded drawing call. Which fields mean what depends on kind, and the values are taken
// before the base class draws.
struct Drawn {
  enum Kind { Image, Fill, Outline, Line };
  Kind kind;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;   // the image's or the rectangle's; the end point of a line
  int32_t height = 0;
  int32_t colour = 0;
  int32_t clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  // Only an identity to compare against a known image's pointer; it is never dereferenced here.
  const void* image = nullptr;
};

class RecordingGraphics : public tqm::microedition::lcdui::DGraphicsRaz {
 public:
  using DImage = tqm::microedition::lcdui::DImage;
  template <class T>
  using DPtr = tqm::lang::DPtr<T>;

  // The raster surface is built over the target image's own surface descriptor, so drawing lands
  // in that image. m_target keeps the image alive as long as this context.
  explicit RecordingGraphics(DPtr<DImage> target)
      : DGraphicsRaz(std::make_unique<RasterSurface>(
            static_cast<tqm::microedition::lcdui::DImageRaz*>(target.get())->surface().descriptor())),
        m_target(target) {}

  void drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                 int32_t transform) override {
    // The image's full size is recorded, not what the anchor, transform or clip let through.
    record(Drawn::Image, x, y, image->getWidth(), image->getHeight(), image.get());
    DGraphicsRaz::drawImage(image, x, y, anchor, transform);
  }
  void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    record(Drawn::Fill, x, y, width, height, nullptr);
    DGraphicsRaz::fillRect(x, y, width, height);
  }
  void drawRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    record(Drawn::Outline, x, y, width, height, nullptr);
    DGraphicsRaz::drawRect(x, y, width, height);
  }
  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    record(Drawn::Line, x1, y1, x2, y2, nullptr);
    DGraphicsRaz::drawLine(x1, y1, x2, y2);
  }

  // Copies the matching calls in the order they were made; calls itself is left as it is.
  std::vector<Drawn> of(Drawn::Kind kind) const {
    std::vector<Drawn> found;
    for (const Drawn& call : calls)
      if (call.kind == kind) found.push_back(call);
    return found;
  }

  // Every call since construction, in order; nothing here clears it.
  std::vector<Drawn> calls;

 private:
  void record(Drawn::Kind kind, int32_t x, int32_t y, int32_t w, int32_t h, const void* image) {
    calls.push_back({kind, x, y, w, h, getColor(), getClipX(), getClipY(), getClipWidth(),
                     getClipHeight(), image});
  }

  DPtr<DImage> m_target;
};
