/*
 * Each override builds a DrawCall from its arguments. record() stamps it with the current colour
 * and clip and appends it to `calls`, and only then does the base class draw, so the list keeps
 * every call in order and the pixels still change. Tests read `calls` directly or filter it with
 * of() and textOf(). Drawing goes into the target image through a surface made from the target's
 * descriptor.
 */
#pragma once
// A graphics context over an image that draws as usual and writes down the drawing calls, each
// with the colour and clip in force at the time, so that tests can compare positions with layout
// tables. Texts arrive here only when the painter draws through drawString (ImageFont's
// system-font switch), with the painter's own point and anchor.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/lang/DString.h"
#include "raster/RasterSurface.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

// One recorded call; the defaulted == compares every field, image address and clip included, so a
// test can match a whole expected call.
struct DrawCall {
  enum Kind { Image, Opaque, Text, Fill, Outline, Line };
  Kind kind;
  const void* image = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  // The image's or the rectangle's size; the end point of a line.
  int32_t width = 0;
  int32_t height = 0;
  int32_t anchor = 0;
  std::u16string text{};
  int32_t colour = 0;
  int32_t clipX = 0;
  int32_t clipY = 0;
  int32_t clipWidth = 0;
  int32_t clipHeight = 0;

  bool operator==(const DrawCall&) const = default;
};

class RecordingGraphics : public tqm::microedition::lcdui::DGraphicsRaz {
 public:
  using DImage = tqm::microedition::lcdui::DImage;
  template <class T>
  using DPtr = tqm::lang::DPtr<T>;

  // `target` must be a DImageRaz, whose descriptor gives the new surface its pixels, pitch and
  // format; m_target keeps a reference to the image while this graphics lives.
  explicit RecordingGraphics(DPtr<DImage> target)
      : DGraphicsRaz(std::make_unique<RasterSurface>(
            static_cast<tqm::microedition::lcdui::DImageRaz*>(target.get())
                ->surface()
                .descriptor())),
        m_target(target) {}

  void drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                 int32_t transform) override {
    // Recording before delegating captures the image's size and the colour and clip as they were
    // when the draw began.
    recordImage(DrawCall::Image, *image, x, y, anchor);
    DGraphicsRaz::drawImage(image, x, y, anchor, transform);
  }
  void drawImageOpaque(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                       int32_t transform) override {
    recordImage(DrawCall::Opaque, *image, x, y, anchor);
    DGraphicsRaz::drawImageOpaque(image, x, y, anchor, transform);
  }
  void drawString(DPtr<tqm::lang::DString> text, int32_t x, int32_t y, int32_t anchor) override {
    record({.kind = DrawCall::Text,
            .x = x,
            .y = y,
            .anchor = anchor,
            .text = std::u16string(text->view())});
    DGraphicsRaz::drawString(text, x, y, anchor);
  }
  void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    record({.kind = DrawCall::Fill, .x = x, .y = y, .width = width, .height = height});
    DGraphicsRaz::fillRect(x, y, width, height);
  }
  void drawRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    record({.kind = DrawCall::Outline, .x = x, .y = y, .width = width, .height = height});
    DGraphicsRaz::drawRect(x, y, width, height);
  }
  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    // drawLine(1, 2, 5, 2) is recorded as x 1, y 2, width 5, height 2.
    record({.kind = DrawCall::Line, .x = x1, .y = y1, .width = x2, .height = y2});
    DGraphicsRaz::drawLine(x1, y1, x2, y2);
  }

  // A copy of the calls of one kind, in the order they were made.
  std::vector<DrawCall> of(DrawCall::Kind kind) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
      if (call.kind == kind) found.push_back(call);
    return found;
  }
  // The first text call with exactly this text, or null; the pointer points into `calls` and is
  // invalid once another call is recorded.
  const DrawCall* textOf(const std::u16string& text) const {
    for (const DrawCall& call : calls)
      if (call.kind == DrawCall::Text && call.text == text) return &call;
    return nullptr;
  }

  std::vector<DrawCall> calls;

 private:
  void recordImage(DrawCall::Kind kind, DImage& image, int32_t x, int32_t y, int32_t anchor) {
    record({.kind = kind,
            .image = &image,
            .x = x,
            .y = y,
            .width = image.getWidth(),
            .height = image.getHeight(),
            .anchor = anchor});
  }
  // Colour and clip come from the getters and not from the caller, so every kind records them the
  // same way.
  void record(DrawCall call) {
    call.colour = getColor();
    call.clipX = getClipX();
    call.clipY = getClipY();
    call.clipWidth = getClipWidth();
    call.clipHeight = getClipHeight();
    calls.push_back(std::move(call));
  }

  DPtr<DImage> m_target;
};
