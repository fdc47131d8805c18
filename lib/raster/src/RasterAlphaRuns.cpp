#include "raster/RasterAlphaRuns.h"

#include <new>

#include "BlitRun.h"
#include "PixelAccess.h"
#include "raster/RasterPixelFormat.h"

namespace {

using Kind = RasterAlphaRuns::Kind;
using Run = RasterAlphaRuns::Run;

Kind kindOf(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  return alpha == 0 ? Kind::Skip : alpha == 255 ? Kind::Opaque : Kind::Blend;
}

// Appends a row's runs. A blend draws every pixel right, so a skip or opaque run too short to
// pay for a pass of its own is blended with a blend run beside it. Runs beside a blend run are
// thus a block long or more, which lets a draw widen a short blend run over them.
void appendRow(const uint8_t* pixels, int width, std::vector<Run>& runs) {
  std::vector<Run> found;
  for (int x = 0; x < width;) {
    const Kind kind = kindOf(loadPixel<uint32_t>(pixels + x * 4));
    int end = x + 1;
    while (end < width && kindOf(loadPixel<uint32_t>(pixels + end * 4)) == kind) ++end;
    found.push_back({end, kind});
    x = end;
  }
  const size_t first = runs.size();
  int start = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    const bool nextBlends = i + 1 < found.size() && found[i + 1].kind == Kind::Blend;
    const bool lastBlends = runs.size() > first && runs.back().kind == Kind::Blend;
    Kind kind = found[i].kind;
    if (found[i].end - start < kBlockPixels && (nextBlends || lastBlends)) kind = Kind::Blend;
    if (runs.size() > first && runs.back().kind == kind)
      runs.back().end = found[i].end;
    else
      runs.push_back({found[i].end, kind});
    start = found[i].end;
  }
}

}  // namespace

std::unique_ptr<RasterAlphaRuns> RasterAlphaRuns::make(const RasterSurface& source,
                                                       const RasterSurface& rgb565) {
  const RasterDescriptor& desc = source.descriptor();
  const RasterDescriptor& converted = rgb565.descriptor();
  if (desc.format != RasterFormat::Argb8888 || !desc.pixels || desc.width <= 0 ||
      desc.height <= 0 || converted.format != RasterFormat::Rgb565 || !converted.pixels ||
      converted.width != desc.width || converted.height != desc.height) {
    return nullptr;
  }
  std::unique_ptr<RasterAlphaRuns> made(new (std::nothrow) RasterAlphaRuns);
  if (!made) return nullptr;
  made->m_rgb565 = &rgb565;
  made->m_blocksPerRow = static_cast<size_t>((desc.width + kBlockColumns - 1) / kBlockColumns);
  try {
    made->m_firstInBlock.reserve(made->m_blocksPerRow * static_cast<size_t>(desc.height));
    for (int y = 0; y < desc.height; ++y) {
      const auto* row = static_cast<const uint8_t*>(desc.pixels) + y * ptrdiff_t{desc.pitch};
      auto first = static_cast<uint32_t>(made->m_runs.size());
      appendRow(row, desc.width, made->m_runs);
      for (int x = 0; x < desc.width; x += kBlockColumns) {
        while (made->m_runs[first].end <= x) ++first;
        made->m_firstInBlock.push_back(first);
      }
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  made->m_source = desc;
  return made;
}
