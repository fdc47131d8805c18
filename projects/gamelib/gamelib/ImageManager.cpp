#include "gamelib/ImageManager.h"

#include <vector>

#include "common/io/DDataInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

namespace tqm::gamelib {

using lang::DintArray;
using lang::DInteger;

namespace {

constexpr const char16_t* kImageManagerSource = u"..\\..\\gamelib\\ImageManager";

}  // namespace

ImageManager::ImageManager(DPtr<DString> packName)
    : m_descriptor(packName + u".txt"), m_frames(new util::DHashtable(11, 75)) {
  DPtr<io::DInputStream> stream = GameLib::loadResource(m_descriptor);
  if (!stream) {
    GameLib::noteDamagedEntry(GameLib::resourceEntry(m_descriptor));
    lang::throwNullPointer(nullptr, u"DInputStream", kImageManagerSource, __LINE__);
  }
  try {
    readFrames(new io::DDataInputStream(std::move(stream)));
  } catch (const lang::DExceptionBase& e) {
    if (e.matches(lang::DExceptionCode::Any))
      GameLib::noteDamagedEntry(GameLib::resourceEntry(m_descriptor));
    throw;
  }
  m_image = GameLib::loadImage(packName);
  if (!m_image) {
    GameLib::noteDamagedEntry(GameLib::resourceEntry(packName + u".png"));
    lang::throwNullPointer(nullptr, u"DImage", kImageManagerSource, __LINE__);
  }
}

void ImageManager::convertForScreen() {
  if (auto* raz = dynamic_cast<microedition::lcdui::DImageRaz*>(m_image.get()))
    raz->convertForScreen();
}

void ImageManager::readFrames(DPtr<io::DDataInputStream> in) {
  while (DPtr<DString> line = StringManager::readLine(in, StringManager::kModeBytes)) {
    // A blank line (the LF of a doubled line end) names no frame.
    if (line->length() == 0) continue;
    DPtr<DObjectArrayOf<DString>> fields = StringManager::split(line, u';');
    DPtr<DintArray> frame = new DintArray(4);
    for (int32_t i = 0; i < 4; ++i) frame[i] = DInteger::parseInt(fields[i + 1]);
    m_frames->put(DPtr<DString>(fields[0]), frame);
  }
  in->close();
}

DPtr<GameImage> ImageManager::getImage(DPtr<DString> name) {
  DintArray* frame = static_cast<DintArray*>(m_frames->get(name));
  if (!frame) return nullptr;
  return new GameImage(this, frame->data[0], frame->data[1], frame->data[2], frame->data[3]);
}

DPtr<DImage> ImageManager::createImage(DPtr<DString> name) {
  DPtr<GameImage> frame = getImage(std::move(name));
  // The copy is as large as the descriptor says: only a frame the pack image holds is copied.
  if (!frame || !frame->liesInside(*m_image)) return nullptr;
  DPtr<DImage> copy = DImage::createImage(frame->width, frame->height);
  copy->clearToKeyColor();
  frame->draw(copy->getGraphics(), 0, 0, false, 255);
  return copy;
}

DPtr<lang::DTypedArray<GameImage>> ImageManager::getImages(DPtr<DString> prefix) {
  // Grows with the set: a set of any length is whole.
  std::vector<DPtr<GameImage>> found;
  while (DPtr<GameImage> frame = getImage(prefix + static_cast<int32_t>(found.size())))
    found.push_back(std::move(frame));
  if (found.empty()) return nullptr;
  DPtr<lang::DTypedArray<GameImage>> frames =
      new lang::DTypedArray<GameImage>(static_cast<int32_t>(found.size()));
  for (int32_t i = 0; i < frames->length; ++i) frames[i] = found[static_cast<size_t>(i)];
  return frames;
}

}  // namespace tqm::gamelib
