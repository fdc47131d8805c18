/*
 * Loads an image pack. readDescriptor maps each frame name to its rectangle. Then either the whole
 * pack image is loaded or, for a pack of held sets, only horizontal bands of its rows are decoded.
 * rowsOf turns frame sets into sorted, merged row ranges; readBands decodes those ranges in one
 * pass; hold swaps the kept bands for those of a new list of sets. getImage hands out a GameImage
 * over the whole image, or over the band holding the frame, reading a band of its own when no band
 * does. Each read failure notes the damaged entry through GameLib before throwing.
 */
#include "gamelib/ImageManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

#include "common/io/D7zipInputStream.h"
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
using microedition::lcdui::copyOfRows;
using microedition::lcdui::DecodedBands;
using microedition::lcdui::RowRange;

namespace {

// Source name passed with each null-pointer failure thrown here.
constexpr const char16_t* kImageManagerSource = u"..\\..\\gamelib\\ImageManager";

}  // namespace

ImageManager::ImageManager(DPtr<DString> packName)
    : m_packName(packName),
      m_descriptor(packName + u".txt"),
      m_frames(new util::DHashtable(11, 75)) {
  // The descriptor is read first, so a pack whose text is damaged fails before its image is read.
  readDescriptor();
  m_image = GameLib::loadImage(packName);
  if (!m_image) {
    GameLib::noteDamagedEntry(GameLib::resourceEntry(packName + u".png"));
    lang::throwNullPointer(nullptr, u"DImage", kImageManagerSource, __LINE__);
  }
}

ImageManager::ImageManager(DPtr<DString> packName, const std::vector<DPtr<DString>>& heldSets)
    : m_packName(packName),
      m_descriptor(packName + u".txt"),
      m_frames(new util::DHashtable(11, 75)),
      m_width(INT32_MAX),
      m_height(INT32_MAX) {
  readDescriptor();
  // rowsOf must run after readDescriptor because the sets are counted from the frame table.
  // readBands then replaces the width and height with the image's own.
  m_bands = readBands(rowsOf(heldSets));
}

void ImageManager::readDescriptor() {
  DPtr<io::DInputStream> stream = GameLib::loadResource(m_descriptor);
  if (!stream) {
    GameLib::noteDamagedEntry(GameLib::resourceEntry(m_descriptor));
    lang::throwNullPointer(nullptr, u"DInputStream", kImageManagerSource, __LINE__);
  }
  try {
    readFrames(new io::DDataInputStream(std::move(stream)));
  } catch (const lang::DExceptionBase& e) {
    // Any library failure while parsing notes the descriptor. Every exception is rethrown, so the
    // pack still fails.
    if (e.matches(lang::DExceptionCode::Any))
      GameLib::noteDamagedEntry(GameLib::resourceEntry(m_descriptor));
    throw;
  }
}

std::vector<RowRange> ImageManager::rowsOf(const std::vector<DPtr<DString>>& prefixes) {
  std::vector<RowRange> ranges;
  for (const DPtr<DString>& prefix : prefixes) {
    // Frames prefix + 0, prefix + 1 and so on are taken until the first missing index, the same
    // count getImages hands out.
    for (int32_t i = 0;; ++i) {
      const auto* frame = static_cast<DintArray*>(m_frames->get(prefix + i));
      if (!frame) break;
      const int32_t* f = frame->data;
      if (liesInside(f[0], f[1], f[2], f[3], m_width, m_height))
        ranges.push_back({f[1], f[1] + f[3]});
    }
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const RowRange& a, const RowRange& b) { return a.top < b.top; });
  // Ranges that overlap or touch are merged: [0,10), [10,20) and [30,40) become [0,20) and
  // [30,40), so no row is decoded twice.
  std::vector<RowRange> merged;
  for (const RowRange& range : ranges) {
    if (!merged.empty() && range.top <= merged.back().bottom)
      merged.back().bottom = std::max(merged.back().bottom, range.bottom);
    else
      merged.push_back(range);
  }
  return merged;
}

std::vector<ImageManager::Band> ImageManager::readBands(const std::vector<RowRange>& ranges) {
  std::optional<DecodedBands> decoded;
  // A missing entry and a failed decode end the same way below: no decoded image, the png entry
  // noted, and a null-pointer failure thrown.
  if (DPtr<DString> entry = GameLib::imageEntry(m_packName)) {
    try {
      DPtr<io::DInputStream> stream = io::D7zipInputStream::open(entry);
      decoded = decodeImageBands(*stream, ranges);
    } catch (const lang::DExceptionBase& e) {
      if (!e.matches(lang::DExceptionCode::Any)) throw;
    }
  }
  if (!decoded) {
    GameLib::noteDamagedEntry(GameLib::resourceEntry(m_packName + u".png"));
    lang::throwNullPointer(nullptr, u"DImage", kImageManagerSource, __LINE__);
  }
  m_width = decoded->width;
  m_height = decoded->height;
  std::vector<Band> bands;
  for (size_t i = 0; i < ranges.size(); ++i) {
    // A range that yielded no rows makes no band, so the result can be shorter than the ranges. A
    // range reaching above row 0 starts at 0, and its bottom follows the rows actually decoded.
    if (!decoded->bands[i]) continue;
    const int32_t top = std::max(ranges[i].top, 0);
    bands.push_back({top, top + decoded->bands[i]->getHeight(), decoded->bands[i]});
  }
  return bands;
}

void ImageManager::hold(const std::vector<DPtr<DString>>& prefixes) {
  // A pack loaded whole has no bands to change.
  if (m_image) return;
  std::vector<Band> held;
  std::vector<RowRange> missing;
  for (const RowRange& range : rowsOf(prefixes)) {
    // Each needed range is served by a held band that contains it. The band is shared as is when
    // it matches exactly; otherwise its rows in the range are copied, so the larger band can be
    // let go of. Example: band [0,40) and range [10,20) give a copy of the band's rows 10 to 20.
    const auto band = std::find_if(m_bands.begin(), m_bands.end(), [&](const Band& b) {
      return b.top <= range.top && range.bottom <= b.bottom;
    });
    if (band == m_bands.end())
      missing.push_back(range);
    else if (band->top == range.top && band->bottom == range.bottom)
      held.push_back(*band);
    else
      held.push_back({range.top, range.bottom,
                      copyOfRows(*band->rows, range.top - band->top, range.bottom - band->top)});
  }
  // Ranges that no held band covers are read together in one call, so the image is decoded once.
  if (!missing.empty())
    for (Band& band : readBands(missing)) held.push_back(std::move(band));
  // Bands not taken over are dropped here. Frames handed out earlier still hold the rows they draw
  // from.
  m_bands = std::move(held);
}

void ImageManager::convertForScreen() {
  // Only a whole pack image that is a DImageRaz is converted. For a banded pack m_image is null
  // and the cast yields null.
  if (auto* raz = dynamic_cast<microedition::lcdui::DImageRaz*>(m_image.get()))
    raz->convertForScreen();
}

void ImageManager::readFrames(DPtr<io::DDataInputStream> in) {
  while (DPtr<DString> line = StringManager::readLine(in, StringManager::kModeBytes)) {
    // A blank line (the LF of a doubled line end) names no frame.
    if (line->length() == 0) continue;
    // Field 0 is the frame name, and fields 1 to 4 are x, y, width and height.
    DPtr<DObjectArrayOf<DString>> fields = StringManager::split(line, u';');
    DPtr<DintArray> frame = new DintArray(4);
    for (int32_t i = 0; i < 4; ++i) frame[i] = DInteger::parseInt(fields[i + 1]);
    m_frames->put(DPtr<DString>(fields[0]), frame);
  }
  in->close();
}

DPtr<GameImage> ImageManager::getImage(DPtr<DString> name) {
  const auto* frame = static_cast<DintArray*>(m_frames->get(name));
  if (!frame) return nullptr;
  const auto [x, y, width, height] = std::array{frame->data[0], frame->data[1], frame->data[2],
                                                frame->data[3]};
  // A whole pack needs no rows of its own. In a banded pack, a frame outside the image gets a
  // GameImage with no rows, which createImage turns into null. A frame inside the image draws from
  // the first held band that contains all its rows.
  if (m_image) return new GameImage(this, x, y, width, height);
  if (!liesInside(x, y, width, height, m_width, m_height))
    return new GameImage(this, x, y, width, height, nullptr, 0);
  for (const Band& band : m_bands)
    if (band.top <= y && y + height <= band.bottom)
      return new GameImage(this, x, y, width, height, band.rows, band.top);
  // A frame that no held band covers reads just its own rows. That band goes only to this
  // GameImage and is not added to the held bands.
  const Band own = readBands({{y, y + height}}).front();
  return new GameImage(this, x, y, width, height, own.rows, own.top);
}

DPtr<DImage> ImageManager::createImage(DPtr<DString> name) {
  DPtr<GameImage> frame = getImage(std::move(name));
  // The copy is as large as the descriptor says: only a frame the pack image holds is copied.
  if (!frame || !frame->hasPixels()) return nullptr;
  DPtr<DImage> copy = DImage::createImage(frame->width, frame->height);
  // The copy is cleared to the colour key first, so pixels the frame leaves transparent stay
  // transparent in the copy.
  copy->clearToKeyColor();
  frame->draw(copy->getGraphics(), 0, 0, false, 255);
  return copy;
}

DPtr<GameImage> ImageManager::requireImage(DPtr<DString> name) {
  DPtr<GameImage> frame = getImage(std::move(name));
  if (!frame) failAsDamaged();
  return frame;
}

DPtr<lang::DTypedArray<GameImage>> ImageManager::requireImages(DPtr<DString> prefix,
                                                               int32_t count) {
  DPtr<lang::DTypedArray<GameImage>> frames = getImages(std::move(prefix));
  // Having fewer frames than the game needs also counts as damage. failAsDamaged does not return.
  if (!frames || frames->length < count) failAsDamaged();
  return frames;
}

void ImageManager::failAsDamaged() const {
  GameLib::failOnDamagedEntry(GameLib::resourceEntry(m_descriptor));
}

DPtr<lang::DTypedArray<GameImage>> ImageManager::getImages(DPtr<DString> prefix) {
  // Grows with the set: a set of any length is whole.
  std::vector<DPtr<GameImage>> found;
  // For a banded pack, each getImage call may read rows from the image for a frame that no band
  // holds.
  while (DPtr<GameImage> frame = getImage(prefix + static_cast<int32_t>(found.size())))
    found.push_back(std::move(frame));
  if (found.empty()) return nullptr;
  DPtr<lang::DTypedArray<GameImage>> frames =
      new lang::DTypedArray<GameImage>(static_cast<int32_t>(found.size()));
  for (int32_t i = 0; i < frames->length; ++i) frames[i] = found[static_cast<size_t>(i)];
  return frames;
}

}  // namespace tqm::gamelib
