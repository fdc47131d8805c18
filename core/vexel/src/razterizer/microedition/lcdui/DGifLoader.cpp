/*
 * Decodes GIF frames one at a time through giflib. loadFrame walks the records, gathers the
 * graphic control extension into a FrameControl, and on an image descriptor hands off to
 * composeFrame or indexedFrame according to keepPalette. Composed frames are drawn onto a lasting
 * RGB565 canvas that starts as the key colour. Each frame's disposal is applied just before the
 * next frame is drawn, from the area, fill and snapshot saved by the frame before, and the output
 * is a full-size copy of the canvas. Indexed frames copy palette indices into an Index8 image with
 * the frame's colour table. close releases the giflib handle, and the destructor calls it.
 */
#include "razterizer/microedition/lcdui/DGifLoader.h"

#include <gif_lib.h>

#include <array>

#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/DecodedRows.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr int kGraphicControl = GRAPHICS_EXT_FUNC_CODE;
constexpr int kApplication = APPLICATION_EXT_FUNC_CODE;
// The graphic control block holds flags, delay low byte, delay high byte and transparent index; a
// block of any other length stops the frames.
constexpr int kGraphicControlLength = 4;
constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;
// GIF delays count hundredths of a second, so a delay of 7 shows for 70 ms.
constexpr int kMillisecondsPerDelayUnit = 10;
// The key colour as an RGB565 pixel, worked out once for the canvas fills.
const uint16_t kKeyRgb565 = static_cast<uint16_t>(rasterColorToPixel(RasterFormat::Rgb565, kKeyColor));

uint32_t colorOf(const GifColorType& c) {
  return static_cast<uint32_t>(c.Red) << 16 | static_cast<uint32_t>(c.Green) << 8 | c.Blue;
}

uint32_t backgroundOf(const GifFileType& gif) {
  const ColorMapObject* map = gif.SColorMap;
  // A missing global table, or a background index outside it, gives the key colour.
  if (!map || gif.SBackGroundColor < 0 || gif.SBackGroundColor >= map->ColorCount) return kKeyColor;
  return colorOf(map->Colors[gif.SBackGroundColor]);
}

// The frame's own colour table, else the file's; none at all reads as an empty table.
const ColorMapObject* frameColors(const GifFileType& gif) {
  return gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
}

int colorCount(const ColorMapObject* map) { return map ? map->ColorCount : 0; }

}  // namespace

DGifLoader::DGifLoader(GifFileType* gif, bool keepPalette)
    : m_gif(gif),
      m_keepPalette(keepPalette),
      m_width(gif->SWidth),
      m_height(gif->SHeight),
      m_backgroundColor(backgroundOf(*gif)) {
  // Nothing is drawn yet: the whole screen shows through.
  if (!keepPalette) m_canvas.assign(static_cast<size_t>(m_width) * m_height, kKeyRgb565);
}

DGifLoader::~DGifLoader() { close(); }

void DGifLoader::close() {
  if (m_gif) {
    int error = 0;
    DGifCloseFile(m_gif, &error);
    m_gif = nullptr;
  }
  m_line = {};
}

DPtr<DImageRaz> DGifLoader::loadFrame() {
  // After close, every call yields null.
  if (!m_gif) return nullptr;
  FrameControl control;
  for (;;) {
    GifRecordType type;
    // A failed record read ends the sequence with null, the same as the trailer does.
    if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) return nullptr;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!readExtension(control)) return nullptr;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return nullptr;  // the trailer, or a damaged record
    // A descriptor that fails to read is passed over and the next record is tried, keeping the
    // control gathered so far.
    if (DGifGetImageDesc(m_gif) == GIF_ERROR) continue;
    // control is fresh on each call, so a graphic control extension applies only to the next image
    // that follows it.
    return m_keepPalette ? indexedFrame(control) : composeFrame(control);
  }
}

bool DGifLoader::readExtension(FrameControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) return false;
  // An application block without data ends the frames; an empty graphic control or any other
  // empty extension is passed over.
  if (code == kApplication && !block) return false;
  if (code == kGraphicControl && block) {
    if (block[0] != kGraphicControlLength) return false;
    // The delay is little-endian: bytes 0x2C 0x01 give 0x012C = 300, which shows for 3000 ms.
    control.delay = block[2] | block[3] << 8;
    // Disposal is bits 2 to 4 of the flags, so flags 0x09 give disposal 2; bit 0, set in 0x09,
    // says a transparent index is present.
    control.disposal = (block[1] >> 2) & 7;
    control.transparentIndex = (block[1] & 1) ? block[4] : -1;
  }
  // The remaining sub-blocks must be read off before the next record; giflib sets block to null
  // after the last one.
  while (block)
    if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) return false;
  return true;
}

template <class Store>
bool DGifLoader::readRows(Store store) {
  const GifImageDesc& frame = m_gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) return skipPixels();
  m_line.resize(static_cast<size_t>(frame.Width));
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};
  // Interlaced rows arrive in four passes: rows 0, 8, 16 and so on, then 4, 12, then 2, 6, 10,
  // then the odd rows. y is the row's place in the frame, so store writes each row where it
  // belongs whatever the order.
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? kPassStart[pass] : 0;
    const int step = frame.Interlace ? kPassStep[pass] : 1;
    for (int y = start; y < frame.Height; y += step) {
      // A failure mid-frame makes the caller drop the whole frame and yield null.
      if (DGifGetLine(m_gif, m_line.data(), frame.Width) == GIF_ERROR) return false;
      store(y);
    }
  }
  return true;
}

// An empty frame still carries its compressed data, which must be passed over.
bool DGifLoader::skipPixels() {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(m_gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block)
    if (DGifGetCodeNext(m_gif, &block) == GIF_ERROR) return false;
  return true;
}

void DGifLoader::disposePrevious() {
  const RasterRect& area = m_previousArea;
  // Disposal 2 fills the previous frame's area with m_backgroundFill; disposal 3 copies that area
  // back from the snapshot taken before the previous frame; any other value leaves the canvas as
  // drawn.
  for (int32_t y = area.y; y < area.y + area.height; ++y) {
    uint16_t* row = m_canvas.data() + static_cast<size_t>(y) * m_width;
    if (m_disposal == kDisposeToBackground) {
      std::fill_n(row + area.x, area.width,
                  rasterColorToPixel(RasterFormat::Rgb565, m_backgroundFill));
    } else if (m_disposal == kDisposeToPrevious) {
      const uint16_t* before = m_beforePrevious.data() + static_cast<size_t>(y) * m_width;
      std::copy_n(before + area.x, area.width, row + area.x);
    }
  }
}

DPtr<DImageRaz> DGifLoader::composeFrame(const FrameControl& control) {
  disposePrevious();
  // The snapshot is taken after the old disposal but before this frame draws, so disposing this
  // frame later brings back what lay under it.
  if (control.disposal == kDisposeToPrevious) m_beforePrevious = m_canvas;
  const GifImageDesc& frame = m_gif->Image;
  const ColorMapObject* map = frameColors(*m_gif);
  // The table starts all zero, so an index past the frame's colour count draws pixel 0. Indices
  // are bytes, so 256 entries cover every one.
  std::array<uint16_t, 256> colors{};
  for (int i = 0; i < colorCount(map) && i < 256; ++i)
    colors[i] = static_cast<uint16_t>(rasterColorToPixel(RasterFormat::Rgb565, colorOf(map->Colors[i])));
  const RasterRect area =
      rasterIntersect({frame.Left, frame.Top, frame.Width, frame.Height}, {0, 0, m_width, m_height});
  const bool drawn = readRows([&](int y) {
    const int32_t canvasY = frame.Top + y;
    if (canvasY < area.y || canvasY >= area.y + area.height) return;
    uint16_t* row = m_canvas.data() + static_cast<size_t>(canvasY) * m_width;
    for (int32_t x = area.x; x < area.x + area.width; ++x) {
      const GifPixelType index = m_line[static_cast<size_t>(x - frame.Left)];
      // Transparent pixels leave what lies below. transparentIndex is -1 when there is none, and
      // no index equals it.
      if (index != control.transparentIndex) row[x] = colors[index];
    }
  });
  if (!drawn) return nullptr;
  m_disposal = control.disposal;
  m_previousArea = area;
  // A frame with transparency later disposes to the key colour rather than the file's background,
  // so its disposed area becomes see-through.
  m_backgroundFill = control.transparentIndex >= 0 ? kKeyColor : m_backgroundColor;

  // The image is left unfilled because the copy below overwrites every row.
  DPtr<DImageRaz> image = DImageRaz::createUnfilled(m_width, m_height, RasterFormat::Rgb565);
  for (int32_t y = 0; y < m_height; ++y)
    std::copy_n(m_canvas.data() + static_cast<size_t>(y) * m_width, m_width,
                reinterpret_cast<uint16_t*>(pixelRow(image->surface(), y)));
  image->setTransparent(true);
  image->setFrameDelay(control.delay * kMillisecondsPerDelayUnit);
  return image;
}

// Indices are copied as they are, the frame's colour table going with them; frames are not
// composed, so a disposal that needs the previous picture ends the sequence.
DPtr<DImageRaz> DGifLoader::indexedFrame(const FrameControl& control) {
  if (m_disposal == kDisposeToBackground || m_disposal == kDisposeToPrevious) return nullptr;
  const GifImageDesc& frame = m_gif->Image;
  const ColorMapObject* map = frameColors(*m_gif);
  RasterPalette colors(colorCount(map));
  for (int i = 0; i < colors.count(); ++i) colors.setColor(i, colorOf(map->Colors[i]));
  // The transparent index is marked in the palette itself, as the key colour.
  if (control.transparentIndex >= 0) colors.setColor(control.transparentIndex, kKeyColor);

  DPtr<DImageRaz> image = DImageRaz::createImage(m_width, m_height, RasterFormat::Index8);
  image->surface().descriptor().palette->assign(colors);
  const RasterRect area =
      rasterIntersect({frame.Left, frame.Top, frame.Width, frame.Height}, {0, 0, m_width, m_height});
  RasterSurface& pixels = image->surface();
  const bool drawn = readRows([&](int y) {
    const int32_t canvasY = frame.Top + y;
    if (canvasY < area.y || canvasY >= area.y + area.height) return;
    // area.x - frame.Left is the offset in m_line of the first visible column, and area.width
    // columns are copied from there.
    std::copy_n(m_line.data() + (area.x - frame.Left), area.width,
                pixelRow(pixels, canvasY) + area.x);
  });
  if (!drawn) return nullptr;
  // Only the disposal is kept: indexed frames have no canvas, so the next call only checks whether
  // it can go on.
  m_disposal = control.disposal;
  image->setTransparent(true);
  image->setFrameDelay(control.delay * kMillisecondsPerDelayUnit);
  return image;
}

}  // namespace tqm::microedition::lcdui
