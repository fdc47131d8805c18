#pragma once
// The frame push under pixel doubling: every source pixel fills a 2 x 2 block of the
// destination, which may be RGB565 or the "gdi" driver's 5-5-5.
class RasterSurface;

namespace tqm::host {

// Copies as much of the RGB565 `source` as fits doubled into `destination` from their top-left
// corners; nothing outside that area is written.
void doublePixels(const RasterSurface& source, RasterSurface& destination);

}  // namespace tqm::host
