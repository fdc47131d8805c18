/*
 * Handles cairo's premultiplied ARGB32 pixels for the key-colour checks. `settleOnto` makes every
 * pixel fully opaque or fully transparent. `checkKeyFringes` rereads each PNG of the data set,
 * splits packs into frames by their descriptor and gives each frame to `key_tint::tintedPixels`.
 * Frames listed by `keyedCopies` are first laid over the key colour as the game's copy holds them,
 * and other pixels are unpremultiplied. A frame with tinted pixels is reported with their count
 * and the first one's position.
 */
#include "art/KeyFringe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "art/KeyTint.h"
#include "art/PackInventory.h"
#include "art/PackRules.h"

namespace datagen::art {

namespace {

// Red, green and blue of the key colour that KeyTint.h tests for.
constexpr std::uint32_t kKeyChannels[3] = {0xFF, 0x00, 0xFF};

// Maps 0..1 to 0..255, rounding half up and clamping out-of-range values. For example, 0.5 gives
// 128.
std::uint32_t channel(double v) { return static_cast<std::uint32_t>(std::clamp(v * 255 + 0.5, 0.0, 255.0)); }

// The frame r of the image as straight 0xAARRGGBB pixels; `copied`: drawn onto the key colour
// first, as the game's copy holds it.
std::vector<std::uint32_t> keyedView(cairo_surface_t* image, const FrameRect& r, bool copied) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(r.w) * r.h);
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      std::uint32_t p;
      // Cairo stores ARGB32 as native 32-bit words, so reading a whole word puts alpha in the top
      // byte whatever the byte order.
      std::memcpy(&p, data + y * stride + x * 4, 4);
      const std::uint32_t a = p >> 24;
      std::uint32_t out = (copied ? 0xFFu : a) << 24;
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t premultiplied = (p >> (16 - 8 * i)) & 0xFF;
        // A copied pixel is composited over the key and made opaque: with a=0x80 and premultiplied
        // red 0x40, red becomes 0x40+127=191. Otherwise the channel is unpremultiplied with
        // rounding: the same pixel gives (64·255+64)/128=128, and a=0 gives 0.
        const std::uint32_t c = copied ? premultiplied + (0xFF - a) * kKeyChannels[i] / 0xFF
                                       : (a ? (premultiplied * 0xFF + a / 2) / a : 0);
        out |= c << (16 - 8 * i);
      }
      pixels.push_back(out);
    }
  return pixels;
}

void checkPicture(const std::string& entry, const std::string& name, cairo_surface_t* image, const FrameRect& r,
                  bool copied, Report& report) {
  const std::vector<std::uint32_t> pixels = keyedView(image, r, copied);
  const key_tint::Tinted tinted = key_tint::tintedPixels({pixels.data(), r.w, r.h});
  if (tinted.count > 0)
    report.fail(entry, name,
                std::to_string(tinted.count) + " pixels next to the key colour are blends of it, the first at " +
                    std::to_string(tinted.firstX) + "," + std::to_string(tinted.firstY));
}

}  // namespace

// Pixels under half coverage become zero. The others keep their premultiplied colour plus the
// backdrop's share. For example, a=0x90, channel 0x60 and backdrop 0x20 give
// 96+(111·32+127)/255=110.
void settleOnto(cairo_surface_t* s, Rgb backdrop) {
  // Cairo requires a flush before direct pixel access and `mark_dirty` afterwards, so it drops any
  // cached copy.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const std::uint32_t under[3] = {channel(backdrop.r), channel(backdrop.g), channel(backdrop.b)};
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
      std::uint32_t p;
      std::memcpy(&p, data + y * stride + x * 4, 4);
      const std::uint32_t a = p >> 24;
      std::uint32_t out = 0;
      if (a >= 0x80) {
        out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
          const std::uint32_t premultiplied = (p >> (16 - 8 * i)) & 0xFF;
          out |= (premultiplied + ((0xFF - a) * under[i] + 0x7F) / 0xFF) << (16 - 8 * i);
        }
      }
      std::memcpy(data + y * stride + x * 4, &out, 4);
    }
  cairo_surface_mark_dirty(s);
}

void checkKeyFringes(const DataSet& data, Report& report) {
  for (const auto& [entry, bytes] : data.entries()) {
    if (!entry.ends_with(".png")) continue;
    Report ignored;  // a picture that does not decode or a malformed descriptor is reported by its stage
    const Surface image = decodePng(entry, std::string(bytes.begin(), bytes.end()), ignored);
    if (!image) continue;
    const std::string base = entry.substr(0, entry.size() - 4);
    const Bytes* descriptor = data.find(base + ".txt");
    // A PNG without a descriptor is checked as one whole picture, unpremultiplied.
    if (!descriptor) {
      checkPicture(entry, "image", image.get(),
                   {0, 0, cairo_image_surface_get_width(image.get()), cairo_image_surface_get_height(image.get())},
                   false, report);
      continue;
    }
    // Frames whose rectangle falls outside the image are skipped. Only frames named in
    // `keyedCopies` are viewed as laid onto the key.
    const std::vector<std::string>& copies = keyedCopies(base);
    for (const auto& [name, r] :
         parseDescriptor(base + ".txt", std::string(descriptor->begin(), descriptor->end()), ignored))
      if (liesInside(r, image.get()))
        checkPicture(base, name, image.get(), r, std::ranges::find(copies, name) != copies.end(), report);
  }
}

}  // namespace datagen::art
