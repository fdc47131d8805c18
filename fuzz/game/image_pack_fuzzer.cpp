// Arbitrary bytes as an image pack's descriptor over a small real picture, read through
// ImageManager from a mounted archive, held whole and held in the rows of some of its frame
// sets; every named frame is then handed out, drawn and copied, wherever its rectangle lies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "projects/gamelib/gamelib/AssetArchive.h"

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageManager;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DImage;

namespace {

constexpr size_t kNamesTried = 16;
constexpr int kPictureWidth = 16;
constexpr int kPictureHeight = 8;

// The first field of each line: the names the descriptor gives its frames.
std::vector<std::u16string> frameNames(std::string_view text) {
  std::vector<std::u16string> names;
  while (!text.empty() && names.size() < kNamesTried) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    const std::string_view name = line.substr(0, line.find(';'));
    names.emplace_back(name.begin(), name.end());
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  const std::string_view descriptor(reinterpret_cast<const char*>(data), size);
  static const std::string picture = plainPng(kPictureWidth, kPictureHeight, 0xFF3050A0);
  MountedEntries archive({{"img/p.txt", std::string(descriptor)}, {"img/p.png", picture}});
  const std::vector<std::u16string> names = frameNames(descriptor);
  // The names as frame sets: those of even places held from the start, the others later.
  std::vector<DPtr<DString>> heldFirst, heldThen;
  for (size_t i = 0; i < names.size(); ++i)
    (i % 2 ? heldThen : heldFirst).push_back(DPtr<DString>(names[i].c_str()));
  DPtr<ImageManager> packs[2];
  try {
    packs[0] = new ImageManager(u"/img/p");
    packs[1] = new ImageManager(u"/img/p", heldFirst);
  } catch (const tqm::lang::DExceptionBase& e) {
    if (!e.matches(tqm::lang::DExceptionCode::Any)) throw;
    return 0;
  }
  DPtr<DImage> target = DImage::createImage(32, 32);
  DPtr<tqm::microedition::lcdui::DGraphics> graphics = target->getGraphics();
  for (const DPtr<ImageManager>& pack : packs) {
    bool opaque = false;
    for (size_t i = 0; i < names.size(); ++i) {
      if (i == names.size() / 2) pack->hold(heldThen);
      DPtr<DString> key(names[i].c_str());
      if (DPtr<GameImage> drawn = pack->getImage(key)) drawn->draw(graphics, -3, 5, opaque, 128);
      opaque = !opaque;
      // createImage allocates the frame's size as the descriptor gives it: only frames within
      // the pack picture are copied.
      const DPtr<GameImage> frame = pack->getImage(key);
      if (frame && frame->width <= kPictureWidth && frame->height <= kPictureHeight) {
        try {
          pack->createImage(key);
        } catch (const tqm::lang::DExceptionBase&) {
          // An empty or negative size fails as the image factory fails.
        }
      }
      pack->getImages(key);
    }
  }
  return 0;
}
