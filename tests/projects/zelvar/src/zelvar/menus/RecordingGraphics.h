#pragma once
// A graphics context over an image that draws as usual and writes down the calls the menu
// painters make, so that tests can compare positions with the layout tables. Frames of a pack
// are drawn as the pack image shifted by the frame's place; frameAt finds them by their own
// top-left corner. With ImageFont's system-font switch on, texts arrive here with the painter's
// own point and anchor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "raster/RasterSurface.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

struct DrawCall {
  enum Kind { Image, Opaque, Text, Fill };
  Kind kind;
  const void* image = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t anchor = 0;
  std::u16string text;
  int32_t colour = 0;

  bool operator==(const DrawCall&) const = default;
};

class RecordingGraphics : public tqm::microedition::lcdui::DGraphicsRaz {
 public:
  using DImage = tqm::microedition::lcdui::DImage;
  template <class T>
  using DPtr = tqm::lang::DPtr<T>;

  explicit RecordingGraphics(DPtr<DImage> target)
      : DGraphicsRaz(std::make_unique<RasterSurface>(
            static_cast<tqm::microedition::lcdui::DImageRaz*>(target.get())
                ->surface()
                .descriptor())),
        m_target(target) {}

  void drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                 int32_t transform) override {
    calls.push_back(
        {DrawCall::Image, image.get(), x, y, image->getWidth(), image->getHeight(), anchor, {}, 0});
    DGraphicsRaz::drawImage(image, x, y, anchor, transform);
  }
  void drawImageOpaque(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                       int32_t transform) override {
    calls.push_back({DrawCall::Opaque,
                     image.get(),
                     x,
                     y,
                     image->getWidth(),
                     image->getHeight(),
                     anchor,
                     {},
                     0});
    DGraphicsRaz::drawImageOpaque(image, x, y, anchor, transform);
  }
  void drawString(DPtr<tqm::lang::DString> text, int32_t x, int32_t y, int32_t anchor) override {
    calls.push_back({DrawCall::Text, nullptr, x, y, 0, 0, anchor, std::u16string(text->view()), 0});
    DGraphicsRaz::drawString(text, x, y, anchor);
  }
  void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    calls.push_back({DrawCall::Fill, nullptr, x, y, width, height, 0, {}, getColor()});
    DGraphicsRaz::fillRect(x, y, width, height);
  }

  // Draws of the frame with its top-left corner at (x, y): the pack image shifted by the frame's
  // place in it.
  int countFrameAt(const tqm::gamelib::GameImage& frame, int32_t x, int32_t y) const {
    int count = 0;
    for (const DrawCall& call : calls)
      if ((call.kind == DrawCall::Image || call.kind == DrawCall::Opaque) &&
          call.image == frame.owner->packImage().get() && call.x == x - frame.x &&
          call.y == y - frame.y)
        ++count;
    return count;
  }
  std::vector<DrawCall> texts() const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
      if (call.kind == DrawCall::Text) found.push_back(call);
    return found;
  }
  const DrawCall* textOf(const std::u16string& text) const {
    for (const DrawCall& call : calls)
      if (call.kind == DrawCall::Text && call.text == text) return &call;
    return nullptr;
  }

  std::vector<DrawCall> calls;

 private:
  DPtr<DImage> m_target;
};
