#pragma once
// An ARGB8888 surface made ready for drawing onto RGB565 next to its RGB565 conversion: each
// row cut into runs that draw nothing (alpha 0), opaque runs and runs to blend, so that a draw
// skips and copies what needs no blending and blends only the rest. Made from the surface's
// pixels as they are: whoever changes them must drop it.
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/RasterSurface.h"

class RasterAlphaRuns {
 public:
  enum class Kind : uint8_t { Skip, Opaque, Blend };
  struct Run {
    int end;  // one past the run's last column
    Kind kind;
  };

  // `rgb565` holds the source's pixels as a plain copy converts them, and must outlive the
  // runs. Null when the source is not ARGB8888, the conversion does not match it, or memory is
  // short.
  static std::unique_ptr<RasterAlphaRuns> make(const RasterSurface& source,
                                               const RasterSurface& rgb565);

  const RasterSurface& rgb565() const { return *m_rgb565; }
  // Whether `source` describes the very pixels the runs were made from.
  bool madeFrom(const RasterDescriptor& source) const {
    return source.pixels == m_source.pixels && source.pitch == m_source.pitch &&
           source.format == m_source.format && source.width == m_source.width &&
           source.height == m_source.height;
  }
  // The run of row y that holds column x (0 <= x < width); the row's later runs follow it, the
  // last one ending at the width.
  const Run* runAt(int y, int x) const {
    const Run* at = m_runs.data() + m_firstInBlock[static_cast<size_t>(y) * m_blocksPerRow +
                                                   static_cast<size_t>(x / kBlockColumns)];
    while (at->end <= x) ++at;
    return at;
  }

 private:
  // Columns per entry of the index that finds a row's run for a column in a few steps.
  static constexpr int kBlockColumns = 16;

  RasterAlphaRuns() = default;

  RasterDescriptor m_source;
  const RasterSurface* m_rgb565 = nullptr;
  size_t m_blocksPerRow = 0;
  std::vector<uint32_t> m_firstInBlock;  // per row and block: the run holding its first column
  std::vector<Run> m_runs;
};
