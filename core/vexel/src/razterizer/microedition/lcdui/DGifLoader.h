#pragma once
// The decoder of one GIF file, one frame per call. Frames are composed on a canvas the size of
// the logical screen at their own offsets (larger frames are cut to it), and each frame's
// disposal is applied before the next is drawn: 2 restores its area to the background, 3 to
// what it covered.
#include <cstdint>
#include <vector>

#include "common/lang/DObject.h"
#include "raster/RasterGeometry.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

struct GifFileType;

namespace tqm::microedition::lcdui {

class DGifLoader : public lang::DObject {
 public:
  // Takes the handle, whose logical screen must be decodable (decodableSize). With
  // keepPalette frames keep their indices and colour table (format 5).
  DGifLoader(GifFileType* gif, bool keepPalette);
  ~DGifLoader() override;
  DGifLoader(const DGifLoader&) = delete;
  DGifLoader& operator=(const DGifLoader&) = delete;

  // The next frame with its display time (0 for a frame asked to show no time), or null after
  // the last one, on a damaged record, and after close.
  DPtr<DImageRaz> loadFrame();
  // Gives the handle back to the library.
  void close();

 private:
  struct FrameControl {
    int32_t delay = 10;  // hundredths of a second
    int32_t disposal = 0;
    int32_t transparentIndex = -1;
  };

  bool readExtension(FrameControl& control);
  void disposePrevious();
  // Reads the frame's rows in their stored order (four passes when interlaced) and hands each
  // to `store`, which receives the row's y within the frame.
  template <class Store>
  bool readRows(Store store);
  bool skipPixels();
  DPtr<DImageRaz> composeFrame(const FrameControl& control);
  DPtr<DImageRaz> indexedFrame(const FrameControl& control);

  GifFileType* m_gif;
  bool m_keepPalette;
  int32_t m_width;
  int32_t m_height;
  uint32_t m_backgroundColor;
  // The previous frame: its disposal, the part of the canvas it covered and the colour its
  // area is restored to.
  int32_t m_disposal = 0;
  RasterRect m_previousArea;
  uint32_t m_backgroundFill = kKeyColor;
  std::vector<uint16_t> m_canvas;
  std::vector<uint16_t> m_beforePrevious;
  std::vector<uint8_t> m_line;
};

}  // namespace tqm::microedition::lcdui
